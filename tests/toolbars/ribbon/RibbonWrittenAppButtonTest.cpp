// A ribbon window with the program's application button, made narrow to its caption (which hides
// the button for the while), written to text and read again: once widened, the button shows as
// its author left it.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"

namespace ribbon_demo {
namespace written_app_button {

// The application button a program adds to its ribbon, known to the ribbon by its class name.
class TProgramAppButton : public TPanel {
 public:
  using TPanel::TPanel;
  const TClassInfo* ClassInfo() const override;
};

const TClassInfo& ProgramAppButtonClass() {
  static const TClassInfo info = [] {
    TClassInfo named = TPanel::StaticClassInfo();
    named.ClassName = u"DOROREVUZODUDAV";
    named.Type = &typeid(TProgramAppButton);
    named.Parent = &TPanel::StaticClassInfo();
    named.OwnProps.clear();
    named.Methods.clear();
    named.Create = [](TComponent* owner) -> TPersistent* { return new TProgramAppButton(owner); };
    return named;
  }();
  return info;
}

const TClassInfo* TProgramAppButton::ClassInfo() const { return &ProgramAppButtonClass(); }

TControl& AppButtonOf(TComponent& window) { return *static_cast<TControl*>(window.FindComponent(u"AppButton")); }

struct TChoiceCase {
  const char* What;
  const char* Lines;  // the button's own lines in the designed text
  bool Shown;
};

TEST(RibbonWrittenAppButton, TheButtonShowsAsItsAuthorLeftItOnceTheWindowIsWidenedAgain) {
  RegisterClass(ProgramAppButtonClass());
  const TChoiceCase cases[] = {
      {"shown", "", true},
      {"hidden by its author", "      Visible = False\n", false},
  };
  for (const TChoiceCase& c : cases) {
    SCOPED_TRACE(c.What);
    TRibbonDemo demo(kEnglish, std::string("    ActivePage = Page1\n    object AppButton: DOROREVUZODUDAV\n"
                                           "      Left = 4\n      Top = 2\n      Width = 40\n      Height = 40\n") +
                                   c.Lines + "    end\n");
    ASSERT_EQ(StringToUtf8(AppButtonOf(*demo.Form).ClassName()), "DOROREVUZODUDAV");
    demo.SetWidth(250);
    ASSERT_FALSE(AppButtonOf(*demo.Form).Visible());
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    again->SetWidth(1000);
    toolbar_tests::Pump();
    EXPECT_EQ(AppButtonOf(*again).Visible(), c.Shown) << StringToUtf8(text);
  }
}

// A window written while narrowed stays as it was: the button stays hidden until the window is
// widened, a second write gives the same text, and widening shows the button again.
TEST(RibbonWrittenAppButton, AWriteLeavesTheNarrowedWindowAsItWas) {
  RegisterClass(ProgramAppButtonClass());
  TRibbonDemo demo(kEnglish,
                   "    ActivePage = Page1\n    object AppButton: DOROREVUZODUDAV\n"
                   "      Left = 4\n      Top = 2\n      Width = 40\n      Height = 40\n    end\n");
  demo.SetWidth(250);
  const int ribbonHeight = demo.Ribbon->Height();
  const std::u16string first = test_support::WrittenFormText(*demo.Form);
  toolbar_tests::Pump();
  EXPECT_FALSE(AppButtonOf(*demo.Form).Visible());
  EXPECT_EQ(demo.Ribbon->Height(), ribbonHeight);
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*demo.Form)), StringToUtf8(first));
  demo.SetWidth(1000);
  toolbar_tests::Pump();
  EXPECT_TRUE(AppButtonOf(*demo.Form).Visible());
}

// A program hides its application button while the window is narrowed to its caption (a mode
// without the button's menu): a text written then holds the button hidden, so the window read
// from it and widened shows no button.
TEST(RibbonWrittenAppButton, AButtonTheProgramHidWhileNarrowIsWrittenHidden) {
  RegisterClass(ProgramAppButtonClass());
  TRibbonDemo demo(kEnglish,
                   "    ActivePage = Page1\n    object AppButton: DOROREVUZODUDAV\n"
                   "      Left = 4\n      Top = 2\n      Width = 40\n      Height = 40\n    end\n");
  demo.SetWidth(250);
  AppButtonOf(*demo.Form).SetVisible(false);
  const std::u16string text = test_support::WrittenFormText(*demo.Form);
  const size_t button = text.find(u"object AppButton");
  ASSERT_NE(button, std::u16string::npos) << StringToUtf8(text);
  const std::u16string buttonLines = text.substr(button, text.find(u"end\n", button) - button);
  EXPECT_NE(buttonLines.find(u"Visible = False"), std::u16string::npos) << StringToUtf8(buttonLines);
  const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
  again->SetWidth(1000);
  demo.SetWidth(1000);
  toolbar_tests::Pump();
  EXPECT_FALSE(AppButtonOf(*again).Visible()) << StringToUtf8(text);
  EXPECT_FALSE(AppButtonOf(*demo.Form).Visible()) << "the window itself";
}

// What a program sets for its button while the window is narrowed waits for the width (the
// button stays hidden meanwhile); once widened its last choice holds, in the window itself and in
// one read from a text written meanwhile.
TEST(RibbonWrittenAppButton, TheProgramsLastChoiceWhileNarrowHoldsOnceWidened) {
  RegisterClass(ProgramAppButtonClass());
  const struct {
    const char* What;
    bool HiddenBefore;
    std::vector<bool> WhileNarrow;
    bool Shown;
  } cases[] = {
      {"hidden before, shown meanwhile", true, {true}, true},
      {"hidden and shown again meanwhile", false, {false, true}, true},
      {"hidden before, shown and hidden again meanwhile", true, {true, false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRibbonDemo demo(kEnglish,
                     "    ActivePage = Page1\n    object AppButton: DOROREVUZODUDAV\n"
                     "      Left = 4\n      Top = 2\n      Width = 40\n      Height = 40\n    end\n");
    TControl& button = AppButtonOf(*demo.Form);
    button.SetVisible(!c.HiddenBefore);
    demo.SetWidth(250);
    for (const bool shown : c.WhileNarrow) button.SetVisible(shown);
    EXPECT_FALSE(button.Visible()) << "the window is still too narrow for it";
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    again->SetWidth(1000);
    demo.SetWidth(1000);
    toolbar_tests::Pump();
    EXPECT_EQ(button.Visible(), c.Shown) << "the window itself";
    EXPECT_EQ(AppButtonOf(*again).Visible(), c.Shown) << StringToUtf8(text);
  }
}

}  // namespace written_app_button
}  // namespace ribbon_demo
