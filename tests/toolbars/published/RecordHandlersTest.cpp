// Handlers a window's text binds on the records its components publish (a
// button's appearance, a gradient, its mirror, a toolbar button's draw
// position): they are bound, written back with the window, and read again.
#include <gtest/gtest.h>

#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/buttons/VadToolBarButton.h"

using namespace vad_toolbar;

// A window whose handler counts the changes it is told of.
class TRecordHandlersForm : public TForm {
  KES_CLASS(TRecordHandlersForm, TForm)

 public:
  explicit TRecordHandlersForm(TComponent* owner) : TForm(owner) {}
  void Changed(TPersistent*) { ++FChanges; }
  int FChanges = 0;
};

KES_PUBLISHED(TRecordHandlersForm) { b.Method(u"Changed", &TRecordHandlersForm::Changed); }

namespace {

const char16_t kWindow[] =
    u"object Window: TRecordHandlersForm\n"
    u"  Width = 400\n"
    u"  Height = 200\n"
    u"  object Styler: TVadToolBarOfficeStyler\n"
    u"    Color.Mirror.OnChange = Changed\n"
    u"    DockColor.OnChange = Changed\n"
    u"  end\n"
    u"  object Glow: TVadGlowButton\n"
    u"    Appearance.OnChange = Changed\n"
    u"  end\n"
    u"  object Bar: TVadToolBar\n"
    u"    object Button: TVadToolBarButton\n"
    u"      DrawPosition.OnChange = Changed\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

template <class T>
T& Part(TComponent& window, const char16_t* name) {
  return *static_cast<T*>(window.FindComponent(name));
}

// Each record of the window changed once, as a program's code would.
struct TBinding {
  const char* Line;
  void (*Change)(TComponent& window);
};
const TBinding kBindings[] = {
    {"Color.Mirror.OnChange = Changed",
     [](TComponent& w) { Part<TVadToolBarOfficeStyler>(w, u"Styler").Color()->Mirror()->SetColor(clRed); }},
    {"DockColor.OnChange = Changed",
     [](TComponent& w) { Part<TVadToolBarOfficeStyler>(w, u"Styler").DockColor()->SetColor(clRed); }},
    {"Appearance.OnChange = Changed",
     [](TComponent& w) { Part<TVadGlowButton>(w, u"Glow").Appearance()->SetColor(clRed); }},
    {"DrawPosition.OnChange = Changed",
     [](TComponent& w) { Part<TVadToolBarButton>(w, u"Button").DrawPosition()->SetTextX(4); }},
};

void RegisterWindowClasses() {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterGlowButtonClasses();
  RegisterClasses<TRecordHandlersForm, TVadToolBarOfficeStyler>();
}

// Read from the text, written back, read again from what was written: each
// binding is in both texts and tells the window of its record's change.
TEST(RecordHandlers, AHandlerBoundOnARecordIsWrittenBackAndReadAgain) {
  RegisterWindowClasses();
  TRecordHandlersForm first(nullptr);
  test_support::ReadFormText(first, kWindow);
  const std::u16string written = test_support::WrittenFormText(first);
  TRecordHandlersForm second(nullptr);
  test_support::ReadFormText(second, written);
  const std::string again = StringToUtf8(test_support::WrittenFormText(second));
  for (const auto& binding : kBindings) {
    SCOPED_TRACE(binding.Line);
    EXPECT_NE(StringToUtf8(written).find(std::string(" ") + binding.Line + "\n"), std::string::npos)
        << StringToUtf8(written);
    EXPECT_NE(again.find(std::string(" ") + binding.Line + "\n"), std::string::npos) << again;
    const int before = second.FChanges;
    binding.Change(second);
    EXPECT_GT(second.FChanges, before);
  }
}

// The window's text binds the records' handlers, yet their owners keep
// hearing of each change: each button paints again.
TEST(RecordHandlers, ABoundHandlerLeavesTheOwnerRepainting) {
  RegisterWindowClasses();
  TRecordHandlersForm window(nullptr);
  test_support::ReadFormText(window, kWindow);
  window.Show();
  Application->ProcessMessages();
  const struct {
    const char16_t* Name;
    void (*Change)(TComponent& window);
  } repainted[] = {{u"Glow", kBindings[2].Change}, {u"Button", kBindings[3].Change}};
  for (const auto& r : repainted) {
    SCOPED_TRACE(StringToUtf8(r.Name));
    auto& control = Part<TControl>(window, r.Name);
    int paints = 0;
    const TWndMethod own = control.WindowProc();
    control.SetWindowProc([&paints, own](TMessage& message) {
      if (message.Msg == WM_PAINT) ++paints;
      own(message);
    });
    const int changes = window.FChanges;
    r.Change(window);
    Application->ProcessMessages();
    control.SetWindowProc(own);
    EXPECT_GT(window.FChanges, changes);
    EXPECT_GT(paints, 0);
  }
  window.Close();
}

}  // namespace
