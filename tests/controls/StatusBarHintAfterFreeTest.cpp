// A window that goes while the application's hint is its button's does not keep that hint: the
// next window's status bar hears the same hint when the mouse comes onto its own button, as a
// long-running program opens the same window again and again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/HintAction.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"

namespace status_bar_hint_after_free {

class THintedForm : public TForm {
  KES_CLASS(THintedForm, TForm)

 public:
  using TForm::TForm;
  // Counts the hints naming the button; a window going may first tell that nothing is hinted.
  void BarHint(TPersistent*) {
    if (ApplicationHint() == u"Burns the disc") ++Hints;
    if (Step) Step();
  }
  int Hints = 0;
  std::function<void()> Step;
};

KES_PUBLISHED(THintedForm) { b.Method(u"BarHint", &THintedForm::BarHint); }

const char16_t* const kHintedForm =
    uR"(object HintedForm: THintedForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 120
  Caption = 'Burn'
  object btnBurn: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Burn'
    Hint = 'Burn|Burns the disc'
  end
  object pnlBottom: TPanel
    Left = 0
    Top = 90
    Width = 400
    Height = 30
    object sbMain: TVadOfficeStatusBar
      Left = 0
      Top = 5
      Width = 400
      Height = 20
      AutoHint = True
      OnHint = BarHint
      Panels = <
        item
          Style = psText
          Text = 'ready'
          Width = 100
        end>
    end
  end
end
)";

// What goes of the first window once the mouse is on its button.
enum TGone { formFreed, buttonFreed, barFreesItselfThenForm };

struct TCase {
  const char* Name;
  TGone Gone;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

THintedForm* ShownForm() {
  auto* form = new THintedForm(nullptr);
  test_support::ReadFormText(*form, kHintedForm);
  form->Show();
  SetFocus(form->Handle());
  Pump();
  return form;
}

TControl& Button(THintedForm& form) { return *dynamic_cast<TControl*>(form.FindComponent(u"btnBurn")); }

class ANextWindowsStatusBar : public testing::TestWithParam<TCase> {};

TEST_P(ANextWindowsStatusBar, HearsTheHintTheWindowBeforeLeftSet) {
  RegisterClasses<TButton, TPanel, TVadOfficeStatusBar, THintedForm>();
  THintedForm* first = ShownForm();
  const TGuard<THintedForm> firstLeft(first);
  InputMouseMove(*first, TPoint(200, 50));
  Pump();
  if (GetParam().Gone == barFreesItselfThenForm)
    first->Step = [first] {
      first->Step = nullptr;
      delete first->FindComponent(u"sbMain");
    };
  first->Hints = 0;
  InputMouseMove(Button(*first), TPoint(30, 10));
  Pump();
  ASSERT_EQ(first->Hints, 1) << "the first window's bar heard the button's hint";
  if (GetParam().Gone == buttonFreed) delete &Button(*first);
  else delete first;
  Pump();
  THintedForm* next = ShownForm();
  const TGuard<THintedForm> nextLeft(next);
  next->Hints = 0;
  InputMouseMove(Button(*next), TPoint(30, 10));
  Pump();
  EXPECT_EQ(next->Hints, 1) << "the next window's bar heard its button's hint";
  if (nextLeft) delete next;
  if (firstLeft) delete first;
}

INSTANTIATE_TEST_SUITE_P(StatusBarHintAfterFree, ANextWindowsStatusBar,
                         testing::Values(TCase{"FormFreed", formFreed}, TCase{"ButtonFreed", buttonFreed},
                                         TCase{"BarFreesItselfThenForm", barFreesItselfThenForm}),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace status_bar_hint_after_free
