// A modal form runs its own loop, in which calls sent from other threads
// (as the engine's threads send) are served, and stays the active form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

constexpr UINT kEngineMessage = WM_USER + 7;

TEST(ModalForm, ServesACrossThreadSendWhileOpen) {
  TForm owner(nullptr);
  owner.Show();
  TForm dialog(nullptr);
  HWND window = dialog.Handle();
  std::thread::id servedOn;
  bool ownerEnabledMeanwhile = true;
  TWndMethod inherited = dialog.WindowProc();
  dialog.SetWindowProc([&](TMessage& message) {
    if (message.Msg != kEngineMessage) {
      inherited(message);
      return;
    }
    servedOn = std::this_thread::get_id();
    ownerEnabledMeanwhile = owner.Enabled();
    message.Result = static_cast<LRESULT>(message.WParam) * 2;
    dialog.SetModalResult(mrOk);
  });
  LRESULT answer = 0;
  std::thread engine([&] { answer = SendMessage(window, kEngineMessage, 21, 0); });
  TModalResult result = dialog.ShowModal();
  engine.join();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(servedOn, std::this_thread::get_id());
  EXPECT_FALSE(ownerEnabledMeanwhile) << "the other forms wait";
  EXPECT_TRUE(owner.Enabled());
  EXPECT_FALSE(dialog.Visible());
}

TEST(ModalForm, CloseQueryCanKeepItOpen) {
  TForm dialog(nullptr);
  int asked = 0;
  dialog.OnCloseQuery = [&](TPersistent*, bool& canClose) {
    canClose = ++asked == 3;
    // A refused close is followed by another try, as a user clicks again.
    if (!canClose) PostMessage(dialog.Handle(), WM_CLOSE, 0, 0);
  };
  dialog.OnShow = [&](TPersistent*) { PostMessage(dialog.Handle(), WM_CLOSE, 0, 0); };
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(asked, 3);
}

// A window shown and hidden again before the desktop answered its activation
// (a popup closed by the click that opens a dialog) is not made active when
// the answer comes while the dialog runs.
TEST(ModalForm, AWindowHiddenBeforeTheDesktopActivatedItStaysInactive) {
  TForm owner(nullptr);
  owner.Show();
  ProcessMessages();
  TForm popup(nullptr);
  int activatedHidden = 0;
  popup.OnActivate = [&](TPersistent*) { activatedHidden += popup.Visible() ? 0 : 1; };
  TForm dialog(nullptr);
  TCustomForm* activeInside = nullptr;
  WhileModal([&] { return dialog.Showing(); },
             [&] {
               ProcessMessages();
               activeInside = Screen->ActiveForm();
               dialog.SetModalResult(mrOk);
             });
  popup.Show();
  popup.Hide();
  dialog.ShowModal();
  EXPECT_EQ(activatedHidden, 0);
  EXPECT_EQ(activeInside, &dialog);
}

// Counts the mouse messages that reach it.
class TMouseCounter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Heard = 0;

 protected:
  void WndProc(TMessage& message) override {
    if ((message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MOUSEHWHEEL) || message.Msg == WM_CONTEXTMENU) ++Heard;
    TCustomControl::WndProc(message);
  }
};

struct TMouseCase {
  const char* name;
  std::function<void(TControl&)> give;
};

TEST(ModalForm, TheFormsItDisablesTakeNoMouse) {
  const TMouseCase cases[] = {
      {"click", [](TControl& control) { InputClick(control, TPoint(5, 5)); }},
      {"right click", [](TControl& control) { InputClick(control, TPoint(5, 5), mbRight); }},
      {"double click", [](TControl& control) { InputDoubleClick(control, TPoint(5, 5)); }},
      {"move", [](TControl& control) { InputMouseMove(control, TPoint(7, 7)); }},
  };
  for (const TMouseCase& mouse : cases) {
    TForm owner(nullptr);
    owner.SetBounds(0, 0, 300, 200);
    auto* counter = new TMouseCounter(&owner);
    counter->SetParent(&owner);
    counter->SetBounds(10, 10, 50, 30);
    owner.Show();
    ProcessMessages();
    mouse.give(*counter);
    ProcessMessages();
    EXPECT_GT(counter->Heard, 0) << mouse.name << ": the enabled control hears it";
    TForm dialog(nullptr);
    dialog.SetBounds(400, 300, 200, 100);
    int heardBehind = -1;
    WhileModal([&] { return dialog.Showing(); },
               [&] {
                 counter->Heard = 0;
                 mouse.give(*counter);
                 ProcessMessages();
                 heardBehind = counter->Heard;
                 dialog.SetModalResult(mrOk);
               });
    dialog.ShowModal();
    EXPECT_EQ(heardBehind, 0) << mouse.name << " behind the modal form";
  }
}

}  // namespace
