// A form's timer frees the form (deleted or released) while a modal window that form's button
// opened runs its loop: the modal window, its owner or an unrelated one, and a message box. The
// modal run ends as its window's fate says, and the click that opened it leaves the freed button
// alone. Run under ASan: a read of the freed form is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace timer_frees_behind_modal {

const char16_t* const kEditor =
    uR"(object Editor: TForm
  Left = 30
  Top = 30
  Width = 360
  Height = 240
  Caption = 'Editor'
  object btnOptions: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Options...'
  end
  object tmAutoSave: TTimer
    Enabled = False
    Interval = 10
  end
end
)";

const char16_t* const kOptions =
    uR"(object Options: TForm
  Left = 80
  Top = 80
  Width = 260
  Height = 140
  Caption = 'Options'
  object btnOk: TButton
    Left = 8
    Top = 60
    Width = 80
    Height = 25
    Caption = 'OK'
    ModalResult = 1
  end
end
)";

// What the button opens: a form owned by the editor, one owned by no one, or a message box.
enum TModalKind { mkOwned, mkUnowned, mkMessageBox };
const char* const kKindNames[] = {"Owned", "Unowned", "MessageBox"};

using freeing_fixture::Part;
using freeing_fixture::PumpAll;

class TimerFreesBehindModal : public testing::TestWithParam<std::tuple<int, bool>> {};

// The editor's Options button opens the modal window and starts the editor's timer; the timer's
// OnTimer frees the editor. The window left is closed by its OK button (a form the editor did not
// own), by Enter (the message box); an owned form went with a deleted editor and its run ends
// Cancel. A released editor waits for the click that runs the modal window, then goes.
TEST_P(TimerFreesBehindModal, TheModalRunEndsAsItsWindowsFateSays) {
  const auto kind = static_cast<TModalKind>(std::get<0>(GetParam()));
  const bool release = std::get<1>(GetParam());
  TForm* editor = ReadTextForm(kEditor).release();
  TGuard<TForm> editorAlive(editor);
  std::unique_ptr<TForm> unowned;
  TGuard<TForm> options;
  int result = -1, fired = 0;
  auto* timer = Part<TTimer>(*editor, u"tmAutoSave");
  timer->OnTimer = [&](TPersistent*) {
    if (fired++ || !editorAlive) return;
    freeing_fixture::DeleteOrRelease(editorAlive.Get(), release);
  };
  Part<TButton>(*editor, u"btnOptions")->OnClick = [&](TPersistent*) {
    timer->SetEnabled(true);
    if (kind == mkMessageBox) {
      result = Application->MessageBox(u"Save the changes?", u"Editor", MB_OKCANCEL);
      return;
    }
    TForm* form = kind == mkOwned ? new TForm(editor) : (unowned = std::make_unique<TForm>(nullptr)).get();
    freeing_fixture::ReadInto(*form, kOptions);
    options = TGuard<TForm>(form);
    result = form->ShowModal();
  };
  editor->Show();
  PumpAll();
  const std::string where = std::string(kKindNames[kind]) + (release ? ", released" : ", deleted");
  WhileModal([&] { return fired > 0 && (release || !editorAlive); },
             [&] {
               if (options) InputClick(*Part<TButton>(*options.Get(), u"btnOk"), TPoint(10, 10));
               else if (kind == mkMessageBox) InputKey(VK_RETURN);
             });
  InputClick(*Part<TButton>(*editor, u"btnOptions"), TPoint(10, 10));
  for (int i = 0; i < 40 && result < 0; ++i) PumpAll();
  PumpAll();
  EXPECT_EQ(fired, 1) << where;
  EXPECT_FALSE(editorAlive) << where;
  EXPECT_EQ(result, kind == mkMessageBox ? IDOK : kind == mkOwned && !release ? mrCancel : mrOk) << where;
  if (kind == mkOwned) {
    EXPECT_FALSE(options) << where << ": the options went with their owner";
  }
  if (editorAlive) delete editorAlive.Get();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimerFreesBehindModal,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kKindNames))), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kKindNames[std::get<0>(info.param)]) +
                                  (std::get<1>(info.param) ? "Release" : "Delete");
                         });

// The modal form's own timer frees the form while its run waits: ShowModal ends Cancel.
TEST(TimerFreesItsModalForm, ShowModalReturnsCancel) {
  for (bool release : {false, true}) {
    TForm* dialog = ReadTextForm(kEditor).release();
    TGuard<TForm> alive(dialog);
    auto* timer = Part<TTimer>(*dialog, u"tmAutoSave");
    int fired = 0;
    timer->OnTimer = [&](TPersistent*) {
      if (fired++ || !alive) return;
      freeing_fixture::DeleteOrRelease(alive.Get(), release);
    };
    timer->SetEnabled(true);
    const TModalResult result = dialog->ShowModal();
    PumpAll();
    EXPECT_EQ(fired, 1) << release;
    EXPECT_EQ(result, mrCancel) << release;
    EXPECT_FALSE(alive) << release;
    if (alive) delete alive.Get();
  }
}

}  // namespace timer_frees_behind_modal
