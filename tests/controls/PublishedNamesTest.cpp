// What a window's text form sets on the controls reads, binds the handlers it
// names, and is written back when the window is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/ShellControls.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/FormText.h"

namespace {

// A window whose handlers count their calls.
class TControlsPublishingForm : public TForm {
  KES_CLASS(TControlsPublishingForm, TForm)

 public:
  explicit TControlsPublishingForm(TComponent* owner) : TForm(owner) {}
  void Notify(TPersistent*) { ++Notified; }
  void FolderChanged() {}

  int Notified = 0;
};

}  // namespace

KES_PUBLISHED(TControlsPublishingForm) {
  b.Method(u"Notify", &TControlsPublishingForm::Notify);
  b.Method(u"FolderChanged", &TControlsPublishingForm::FolderChanged);
}

namespace {

std::u16string WindowText(const std::u16string& inner) {
  return u"object Window: TControlsPublishingForm\n  Width = 400\n  Height = 300\n" + inner + u"end\n";
}

// A pager with two pages; a line that is not empty goes to the pager or to a page.
std::u16string PagerText(const std::u16string& pagerLine, const std::u16string& page1Line,
                         const std::u16string& page2Line = u"") {
  auto lines = [](const std::u16string& line, const char16_t* indent) {
    return line.empty() ? std::u16string() : indent + line + u"\n";
  };
  return u"  object Pager: TVadSmoothTabPager\n" + lines(pagerLine, u"    ") +
         u"    object Page1: TVadSmoothTabPage\n" + lines(page1Line, u"      ") +
         u"    end\n    object Page2: TVadSmoothTabPage\n" + lines(page2Line, u"      ") + u"    end\n  end\n";
}

struct TNestedEventCase {
  const char16_t* PagerLine;
  const char16_t* PageLine;
  // A change a program makes that the record reports.
  void (*Change)(TVadSmoothTabPager& pager);
};

// The pager's records report their changes to a handler the window's text names.
TEST(PublishedNames, TheTabPagerRecordsBindTheHandlersATextNames) {
  RegisterSmoothTabPagerClasses();
  const TNestedEventCase cases[] = {
      {u"TabSettings.OnChange = Notify", u"", [](TVadSmoothTabPager& p) { p.TabSettings()->SetSpacing(9); }},
      {u"", u"TabAppearance.OnChange = Notify",
       [](TVadSmoothTabPager& p) { p.VadSmoothTabPages(0)->TabAppearance()->SetColor(clRed); }},
      {u"", u"TabAppearance.Status.OnChange = Notify",
       [](TVadSmoothTabPager& p) { p.VadSmoothTabPages(0)->TabAppearance()->Status()->SetCaption(u"7"); }},
  };
  for (const TNestedEventCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(std::u16string(c.PagerLine) + c.PageLine));
    auto window = std::make_unique<TControlsPublishingForm>(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(*window, WindowText(PagerText(c.PagerLine, c.PageLine))));
    auto* pager = static_cast<TVadSmoothTabPager*>(window->FindComponent(u"Pager"));
    const int before = window->Notified;
    c.Change(*pager);
    EXPECT_EQ(window->Notified, before + 1);
  }
}

// A page's text that sets its index moves it; the written window keeps the new
// order through the order of the pages, not through the index.
TEST(PublishedNames, APageIndexATextSetsMovesThePage) {
  RegisterSmoothTabPagerClasses();
  TControlsPublishingForm window(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(window, WindowText(PagerText(u"", u"", u"PageIndex = 0"))));
  auto* pager = static_cast<TVadSmoothTabPager*>(window.FindComponent(u"Pager"));
  ASSERT_EQ(pager->VadSmoothTabPageCount(), 2);
  EXPECT_EQ(pager->VadSmoothTabPages(0)->Name(), u"Page2");
  const std::u16string written = test_support::WrittenFormText(window);
  EXPECT_LT(written.find(u"object Page2"), written.find(u"object Page1")) << StringToUtf8(written);
  EXPECT_EQ(written.find(u"PageIndex"), std::u16string::npos) << StringToUtf8(written);
}

// The folder watcher's handler is named by the text, bound, and written back.
TEST(PublishedNames, TheFolderWatcherKeepsItsHandler) {
  RegisterShellControlsClasses();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kes-published-watcher";
  std::filesystem::create_directories(folder);
  const std::u16string root = Utf8ToString(folder.string());
  TControlsPublishingForm window(nullptr);
  const std::u16string inner =
      u"  object Watcher: TShellChangeNotifier\n    Root = '" + root + u"'\n    OnChange = FolderChanged\n  end\n";
  ASSERT_NO_THROW(test_support::ReadFormText(window, WindowText(inner)));
  auto* watcher = static_cast<TShellChangeNotifier*>(window.FindComponent(u"Watcher"));
  EXPECT_TRUE(static_cast<bool>(watcher->OnChange()));
  const std::u16string written = test_support::WrittenFormText(window);
  EXPECT_NE(written.find(u"    OnChange = FolderChanged\n"), std::u16string::npos) << StringToUtf8(written);
}

}  // namespace
