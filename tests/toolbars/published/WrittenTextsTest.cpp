// A window of the family written to text and read again: what no text can hold is left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/ribbon/parts/VadCaptionLayer.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::ControlPlaces;

namespace toolbar_written_texts {
namespace {

void RegisterFamily() {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterQuickAccessClasses();
  RegisterCustomizerClasses();
  RegisterVadMenuClasses();
  RegisterClasses<TForm, TImageList, TPopupMenu, TMainMenu, TVadToolBarOfficeStyler, TCaptionLayer, TVTBPopupWindow,
                  TOptionSelectorWindow, TVadMenuStyler>();
}

// The styler made to follow the desktop theme gets the process's theme notifier, which no text
// can hold.
TEST(WrittenTexts, AThemeFollowingStylerWindowIsWrittenAndReadTwice) {
  RegisterFamily();
  const std::u16string designed =
      u"object Window: TForm\n  object Styler: TVadToolBarOfficeStyler\n    AutoThemeAdapt = True\n  end\nend\n";
  TForm first(nullptr);
  test_support::ReadFormText(first, designed);
  const std::u16string written = test_support::WrittenFormText(first);
  EXPECT_EQ(written.find(u"TThemeNotifier"), std::u16string::npos) << StringToUtf8(written);
  TForm second(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(second, written));
  EXPECT_TRUE(static_cast<TVadToolBarOfficeStyler*>(second.FindComponent(u"Styler"))->AutoThemeAdapt());
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(second)), StringToUtf8(written));
}

// A ribbon a program makes in code: a pager on the window and a quick access toolbar with buttons.
void MakeRibbon(TForm& window) {
  window.SetName(u"Window");
  window.SetBounds(40, 40, 600, 200);
  auto* pager = new TVadToolBarPager(&window);
  pager->SetName(u"Pager");
  pager->SetParent(&window);
  auto* bar = new TVadQuickAccessToolBar(&window);
  bar->SetName(u"Bar");
  bar->SetParent(pager);
  for (const char16_t* name : {u"Open", u"Save", u"Burn"}) {
    auto* button = new TVadGlowButton(&window);
    button->SetName(name);
    button->SetBounds(0, 0, 22, 22);
    bar->AddToolBarControl(button);
  }
}

// The quick access toolbar shows all its buttons in the caption, as it does once read: the
// window read writes the text the window made gave.
TEST(WrittenTexts, ARibbonMadeInCodeKeepsItsQuickAccessButtonsThroughAWriteAndARead) {
  RegisterFamily();
  TForm made(nullptr);
  MakeRibbon(made);
  EXPECT_TRUE(static_cast<TVadQuickAccessToolBar*>(made.FindComponent(u"Bar"))->HiddenControls().empty());
  const std::u16string written = test_support::WrittenFormText(made);
  TForm read(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(read, written));
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(read)), StringToUtf8(written));
}

// A ribbon of three pages and a quick access toolbar, the first page showing.
const char16_t* const kRibbonWindow =
    u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 600\n  ClientHeight = 300\n"
    u"  object Pager: TVadToolBarPager\n    ActivePage = Page1\n"
    u"    object Bar: TVadQuickAccessToolBar\n      object Save: TVadGlowButton\n        Caption = 'Save'\n"
    u"      end\n    end\n"
    u"    object Page1: TVadPage\n      Caption = 'Home'\n    end\n"
    u"    object Page2: TVadPage\n      Caption = 'Insert'\n    end\n"
    u"    object Page3: TVadPage\n      Caption = 'View'\n    end\n  end\nend\n";

// What the pager has: its pages in tab order, the one showing, and its quick access toolbar.
std::string PagerParts(TForm& window) {
  auto& pager = *static_cast<TVadToolBarPager*>(window.FindComponent(u"Pager"));
  std::string parts;
  for (int i = 0; i < pager.VadPageCount(); ++i) parts += StringToUtf8(pager.VadPages(i)->Name()) + " ";
  parts += "showing " + (pager.ActivePage() ? StringToUtf8(pager.ActivePage()->Name()) : std::string("none"));
  return parts + (pager.QuickAccessToolBar() ? ", bar" : ", no bar");
}

// A page or the quick access toolbar a program takes out with SetParent(nullptr), and maybe puts
// back into the pager: the pager goes on as if it were removed or added again, a page put back
// coming last, and the window written then reads back so, placed the same, and writes the same
// text. The bar or the last page put back stands where it stood: the window writes as before.
TEST(WrittenTexts, APartTakenOutOfItsPagerOrPutBackReadsBackAsItWasLeft) {
  RegisterFamily();
  const struct {
    const char16_t* Part;
    bool PutBack;
    const char* Left;
    bool AsBefore;
  } cases[] = {
      {u"Page3", false, "Page1 Page2 showing Page1, bar", false},
      {u"Bar", false, "Page1 Page2 Page3 showing Page1, no bar", false},
      {u"Page1", false, "Page2 Page3 showing Page2, bar", false},
      {u"Page3", true, "Page1 Page2 Page3 showing Page1, bar", true},
      {u"Page1", true, "Page2 Page3 Page1 showing Page2, bar", false},
      {u"Bar", true, "Page1 Page2 Page3 showing Page1, bar", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Part) + (c.PutBack ? " put back" : " taken out"));
    TForm window(nullptr);
    test_support::ReadFormText(window, kRibbonWindow);
    window.Show();
    Application->ProcessMessages();
    auto& part = *static_cast<TControl*>(window.FindComponent(c.Part));
    const std::u16string before = test_support::WrittenFormText(window);
    part.SetParent(nullptr);
    if (c.PutBack) part.SetParent(static_cast<TWinControl*>(window.FindComponent(u"Pager")));
    Application->ProcessMessages();
    EXPECT_EQ(PagerParts(window), c.Left);
    if (c.AsBefore) {
      EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(window)), StringToUtf8(before));
    }
    window.Hide();
    const std::u16string written = test_support::WrittenFormText(window);
    TForm read(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(read, written)) << StringToUtf8(written);
    EXPECT_EQ(PagerParts(read), c.Left);
    EXPECT_EQ(static_cast<TControl*>(read.FindComponent(c.Part))->Parent() != nullptr, c.PutBack);
    read.Show();
    Application->ProcessMessages();
    EXPECT_EQ(ControlPlaces(read), ControlPlaces(window)) << StringToUtf8(written);
    read.Hide();
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(read)), StringToUtf8(written));
  }
}

// The window narrowed while the bar was out: put back, the bar takes the place a bar that never
// left has in a window as narrow.
TEST(WrittenTexts, AQuickAccessToolBarPutBackIntoANarrowedPagerStandsAsOneThatStayed) {
  RegisterFamily();
  TForm stayed(nullptr);
  test_support::ReadFormText(stayed, kRibbonWindow);
  stayed.Show();
  stayed.SetClientWidth(250);
  Application->ProcessMessages();
  TForm window(nullptr);
  test_support::ReadFormText(window, kRibbonWindow);
  window.Show();
  Application->ProcessMessages();
  auto& bar = *static_cast<TControl*>(window.FindComponent(u"Bar"));
  bar.SetParent(nullptr);
  window.SetClientWidth(250);
  Application->ProcessMessages();
  bar.SetParent(static_cast<TWinControl*>(window.FindComponent(u"Pager")));
  Application->ProcessMessages();
  EXPECT_EQ(ControlPlaces(window), ControlPlaces(stayed));
}

// The quick access toolbar taken out and put back, once or twice, in the states a person or a
// program leaves the pager in: the window writes the text it wrote before, stands as it stood,
// and the text read again writes the same.
TEST(WrittenTexts, AQuickAccessToolBarPutBackWritesAsBeforeInEveryStateOfItsPager) {
  RegisterFamily();
  const struct {
    const char* State;
    bool Shown;
    bool Below;
    bool Collapsed;
    int ClientWidth;  // 0: as the text gives it
    int Times;
  } cases[] = {
      {"shown", true, false, false, 0, 1},
      {"shown, twice", true, false, false, 0, 2},
      {"never shown", false, false, false, 0, 1},
      {"minimized", true, false, true, 0, 1},
      {"narrowed", true, false, false, 250, 1},
      {"below the pages", true, true, false, 0, 1},
      {"below the pages, twice", true, true, false, 0, 2},
      {"below the pages, never shown", false, true, false, 0, 1},
      {"below the pages, minimized", true, true, true, 0, 1},
      {"below the pages, narrowed", true, true, false, 250, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    std::u16string text = kRibbonWindow;
    if (c.Below) text.insert(text.find(u"    ActivePage"), u"    ShowQATBelow = True\n");
    TForm window(nullptr);
    test_support::ReadFormText(window, text);
    if (c.Shown) window.Show();
    if (c.ClientWidth) window.SetClientWidth(c.ClientWidth);
    auto& pager = *static_cast<TVadToolBarPager*>(window.FindComponent(u"Pager"));
    if (c.Collapsed) pager.Collaps();
    Application->ProcessMessages();
    const std::u16string before = test_support::WrittenFormText(window);
    const std::string placesBefore = ControlPlaces(window);
    auto& bar = *static_cast<TControl*>(window.FindComponent(u"Bar"));
    for (int i = 0; i < c.Times; ++i) {
      bar.SetParent(nullptr);
      Application->ProcessMessages();
      bar.SetParent(&pager);
      Application->ProcessMessages();
    }
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(window)), StringToUtf8(before));
    EXPECT_EQ(ControlPlaces(window), placesBefore);
    window.Hide();
    const std::u16string written = test_support::WrittenFormText(window);
    TForm read(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(read, written)) << StringToUtf8(written);
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(read)), StringToUtf8(written));
  }
}

}  // namespace
}  // namespace toolbar_written_texts
