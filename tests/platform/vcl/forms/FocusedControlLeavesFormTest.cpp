// The focused control leaving its form while the screen keeps it as its active control: a
// button whose OnClick frees itself or the panel holding it, a focused edit the program moves
// onto another form. Once its form has closed (no longer the active window, so no focus goes
// back to it) only the screen remembers the control: the screen lets go of it, and freeing the
// forms afterwards reads nothing freed. Run under ASan.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace focused_control_leaves_form {

// A wizard's step on a panel: Done and Escape (Cancel) close the window.
const char16_t* const kStepForm =
    uR"(object StepForm: TForm
  Left = 40
  Top = 40
  Width = 360
  Height = 220
  Caption = 'Step'
  object pnStep: TPanel
    Left = 8
    Top = 8
    Width = 240
    Height = 100
    object edNote: TEdit
      Left = 8
      Top = 8
      Width = 200
      Height = 23
    end
    object btnDone: TButton
      Left = 8
      Top = 60
      Width = 90
      Height = 25
      Caption = 'Done'
    end
  end
  object btnCancel: TButton
    Left = 260
    Top = 150
    Width = 80
    Height = 25
    Caption = 'Cancel'
    Cancel = True
  end
end
)";

void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct TScene {
  TScene() : Form(ReadTextForm(kStepForm)), Next(std::make_unique<TForm>(nullptr)) {
    Form->Show();
    PumpAll();
  }
  template <class C>
  C* Part(const char16_t* name) const {
    return dynamic_cast<C*>(Form->FindComponent(name));
  }

  std::unique_ptr<TForm> Form;
  // The window the program hands the step to; not shown yet.
  std::unique_ptr<TForm> Next;
};

struct TCase {
  const char* Name;
  bool ByEscape;          // Escape in the focused edit, else a click on Done
  const char16_t* Taken;  // what the handler frees or moves after closing the window
  bool Moved;             // moved onto the next window, else freed
};

// The handler closes its window first, then takes the step away.
void Wire(TScene& s, const TCase& c) {
  auto* button = s.Part<TButton>(c.ByEscape ? u"btnCancel" : u"btnDone");
  button->OnClick = [&s, &c](TPersistent*) {
    auto* taken = dynamic_cast<TWinControl*>(s.Form->FindComponent(c.Taken));
    s.Form->Close();
    if (c.Moved) taken->SetParent(s.Next.get());
    else delete taken;
  };
}

// Gives the focus as a person does, then closes: Escape in the edit, or a click on Done.
void Input(TScene& s, const TCase& c) {
  if (c.ByEscape) {
    auto* edit = s.Part<TEdit>(u"edNote");
    InputClick(*edit, TPoint(5, 5));
    ASSERT_EQ(Screen->ActiveControl(), edit);
    InputKey(VK_ESCAPE);
  } else {
    auto* done = s.Part<TButton>(u"btnDone");
    InputMouseMove(*done, TPoint(10, 10));
    InputMouseDown(*done, mbLeft, TPoint(10, 10));
    ASSERT_EQ(Screen->ActiveControl(), done);
    InputMouseUp(*done, mbLeft, TPoint(10, 10));
  }
  PumpAll();
}

class FocusedControlLeavesItsClosedForm : public testing::TestWithParam<TCase> {};

TEST_P(FocusedControlLeavesItsClosedForm, TheScreenLetsGoOfIt) {
  const TCase& c = GetParam();
  TScene s;
  TWinControl* focused = c.ByEscape ? static_cast<TWinControl*>(s.Part<TEdit>(u"edNote")) : s.Part<TButton>(u"btnDone");
  TGuard<TComponent> taken(s.Form->FindComponent(c.Taken));
  Wire(s, c);
  Input(s, c);
  ASSERT_FALSE(s.Form->Visible());
  EXPECT_EQ(static_cast<bool>(taken), c.Moved);
  EXPECT_NE(Screen->ActiveControl(), focused);
  // The step's controls belong to the first window: they go with it, wherever they sit.
  s.Form.reset();
  PumpAll();
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  s.Next.reset();
  PumpAll();
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusedControlLeavesItsClosedForm,
                         testing::Values(TCase{"DoneFreesItself", false, u"btnDone", false},
                                         TCase{"DoneFreesItsPanel", false, u"pnStep", false},
                                         TCase{"DoneMovesItself", false, u"btnDone", true},
                                         TCase{"EscapeFreesTheEdit", true, u"edNote", false},
                                         TCase{"EscapeMovesTheEdit", true, u"edNote", true},
                                         TCase{"EscapeMovesTheEditsPanel", true, u"pnStep", true}),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// With the window still active the focus goes back to the form itself, as before: the screen
// then has the form as its active control.
TEST(FocusedControlLeavesItsActiveForm, TheScreenHasTheFormInstead) {
  for (const auto& [name, freed] : {std::pair{"Done itself", u"btnDone"}, std::pair{"its panel", u"pnStep"}}) {
    SCOPED_TRACE(name);
    TScene s;
    auto* done = s.Part<TButton>(u"btnDone");
    TGuard<TComponent> guard(s.Form->FindComponent(freed));
    done->OnClick = [&guard](TPersistent*) {
      if (guard) delete guard.Get();
    };
    InputClick(*done, TPoint(10, 10));
    PumpAll();
    ASSERT_FALSE(guard);
    EXPECT_EQ(Screen->ActiveControl(), s.Form.get());
    s.Form->Close();
    PumpAll();
  }
}

}  // namespace focused_control_leaves_form
