// A glow button that takes the focus when pressed: the focus leaving the edit and reaching the
// button fires the edit's OnExit and the button's OnEnter, which may free the button or its
// form (a window closed as its field is left). The press goes no further. Run under ASan: a read
// of what the handler freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"

using namespace vad_toolbar;

namespace glow_button_press_focus {

const char16_t* const kFieldForm =
    uR"(object FieldForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 260
  ClientHeight = 100
  object edName: TEdit
    Left = 10
    Top = 10
    Width = 120
    Height = 21
    TabOrder = 0
  end
  object btnBurn: TVadGlowButton
    Left = 10
    Top = 50
    Width = 80
    Height = 28
    Caption = 'Burn'
    TabStop = True
    TabOrder = 1
  end
end
)";

struct TFocusCase {
  const char* Name;
  bool OnExit;            // the edit's OnExit, else the button's OnEnter
  const char16_t* Freed;  // btnBurn, or FieldForm for the form
};

void PrintTo(const TFocusCase& c, std::ostream* out) { *out << c.Name; }

class AGlowButtonPressTakingTheFocus : public testing::TestWithParam<TFocusCase> {};

TEST_P(AGlowButtonPressTakingTheFocus, StopsWhenAFocusHandlerFreedTheButtonOrItsForm) {
  RegisterGlowButtonClasses();
  RegisterClasses<TEdit>();
  const TFocusCase& c = GetParam();
  TForm* form = toolbar_tests::ShowTextForm(kFieldForm).release();
  const TGuard<TForm> formLeft(form);
  auto* edit = static_cast<TEdit*>(form->FindComponent(u"edName"));
  auto* button = static_cast<TVadGlowButton*>(form->FindComponent(u"btnBurn"));
  edit->SetFocus();
  Application->ProcessMessages();
  const TGuard<TComponent> victim(std::u16string(c.Freed) == u"FieldForm" ? form : form->FindComponent(c.Freed));
  ASSERT_TRUE(victim);
  int runs = 0;
  int clicks = 0;
  const TNotifyEvent freeOnce = [&](TPersistent*) {
    if (runs++ == 0 && victim) delete victim.Get();
  };
  if (c.OnExit) edit->OnExit = freeOnce;
  else button->OnEnter = freeOnce;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  InputClick(*button, TPoint(20, 10));
  Application->ProcessMessages();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(victim);
  EXPECT_EQ(clicks, 0) << "a button that went is not clicked";
  if (formLeft) {
    edit->OnExit = nullptr;
    delete form;
  }
}

INSTANTIATE_TEST_SUITE_P(GlowButtonPressFocus, AGlowButtonPressTakingTheFocus,
                         testing::Values(TFocusCase{"OnEnter frees the button", false, u"btnBurn"},
                                         TFocusCase{"OnEnter frees the form", false, u"FieldForm"},
                                         TFocusCase{"the edit's OnExit frees the button", true, u"btnBurn"},
                                         TFocusCase{"the edit's OnExit frees the form", true, u"FieldForm"}),
                         [](const testing::TestParamInfo<TFocusCase>& info) {
                           std::string name;
                           for (const char* at = info.param.Name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace glow_button_press_focus
