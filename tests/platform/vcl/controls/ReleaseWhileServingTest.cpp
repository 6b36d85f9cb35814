// Release as a program author uses it: the control lives until the handler that released it has
// returned, whatever loop the handler runs meanwhile, and takes no input meanwhile. Run under ASan.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/InputQueue.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace release_while_serving {

class ReleaseWhileServing : public StdControls {};

void PumpSome(int n = 8) {
  for (int i = 0; i < n; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The program's own "process pending messages" written the usual way.
void HandWrittenPeekLoop() {
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
}

// An OnTimer releases a panel, then serves pending messages with a hand-written PeekMessage
// loop (or only peeks for a key), then touches the panel: it must still exist.
TEST_F(ReleaseWhileServing, ReleaseInOnTimerThenHandWrittenPeekLoopLivesUntilTheHandlerReturns) {
  for (int variant : {0, 1}) {
    SetUp();
    auto* panel = Place<TPanel>(0, 0, 100, 60);
    TGuard<TPanel> gp(panel);
    auto* timer = new TTimer(Form.get());
    timer->SetInterval(10);
    bool aliveAtEnd = false;
    int fired = 0;
    timer->OnTimer = [&](TPersistent*) {
      if (fired++) return;
      timer->SetEnabled(false);
      panel->Release();
      if (variant == 0) {
        HandWrittenPeekLoop();
      } else {
        MSG msg;
        PeekMessage(msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);  // "was Escape pressed?"
      }
      aliveAtEnd = static_cast<bool>(gp);
      if (gp) panel->SetCaption(u"done");
    };
    for (int i = 0; i < 40 && !fired; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Pump();
    }
    Pump();
    EXPECT_EQ(fired, 1) << variant;
    EXPECT_TRUE(aliveAtEnd) << "variant " << variant << ": freed inside the handler that released it";
    EXPECT_FALSE(gp) << variant;
  }
}

// A button on one form releases a panel on another form, then serves messages (a hand-written
// PeekMessage loop, or ProcessMessages), then touches the panel. The click comes either while a
// loop runs (queued) or with none running (dispatched at once, as the repo's input helpers do).
TEST_F(ReleaseWhileServing, ReleaseOfAControlOnAnotherFormThenServeLivesUntilTheHandlerReturns) {
  for (int variant : {0, 1, 2, 3}) {
    SetUp();
    const bool peekLoop = variant & 1;
    const bool clickInsideLoop = variant & 2;
    auto other = std::make_unique<TForm>(nullptr);
    other->SetBounds(420, 0, 200, 200);
    other->Show();
    auto* panel = new TPanel(other.get());
    panel->SetParent(other.get());
    panel->SetBounds(0, 0, 100, 60);
    TGuard<TPanel> gp(panel);
    auto* button = Place<TButton>(10, 10, 80, 24);
    bool aliveAtEnd = false;
    int clicks = 0;
    button->OnClick = [&](TPersistent*) {
      ++clicks;
      panel->Release();
      if (peekLoop) HandWrittenPeekLoop();
      else Application->ProcessMessages();
      aliveAtEnd = static_cast<bool>(gp);
      if (gp) panel->SetCaption(u"x");
    };
    Pump();
    if (clickInsideLoop) {
      WhileModal([] { return true; }, [&] { InputClick(*button, TPoint(5, 5)); });
      PumpSome(20);
    } else {
      InputClick(*button, TPoint(5, 5));
    }
    PumpSome();
    EXPECT_EQ(clicks, 1) << variant;
    EXPECT_TRUE(aliveAtEnd) << "variant " << variant << " (peekLoop " << peekLoop << ", clickInsideLoop "
                            << clickInsideLoop << "): freed inside the handler that released it";
    EXPECT_FALSE(gp) << variant;
  }
}

// A click on a button whose OnClick released it and then runs a long job serving messages:
// a second click given meanwhile must not run the handler again on the released button.
TEST_F(ReleaseWhileServing, AReleasedButtonDoesNotFireAgainWhileItsHandlerServesMessages) {
  auto* button = Place<TButton>(10, 10, 80, 24);
  TGuard<TButton> gb(button);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) {
    ++clicks;
    button->Release();
    if (clicks == 1) {
      InputClick(*button, TPoint(5, 5));  // the person clicks again during the job
      for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    }
  };
  Pump();
  InputClick(*button, TPoint(5, 5));
  PumpSome();
  EXPECT_EQ(clicks, 1) << "a released button ran its OnClick again";
  EXPECT_FALSE(gb);
}

// Three nested ProcessMessages, each handler releasing a control on the next form; the first
// click given with no loop running (as the input helpers do outside a loop).
TEST_F(ReleaseWhileServing, ReleasesInThreeNestedProcessMessagesLiveUntilTheirHandlersReturn) {
  TForm* forms[3];
  std::unique_ptr<TForm> owned[3];
  TButton* buttons[3];
  TPanel* panels[3];
  TGuard<TPanel> guards[3];
  bool alive[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    owned[i] = std::make_unique<TForm>(nullptr);
    forms[i] = owned[i].get();
    forms[i]->SetBounds(10 + 150 * i, 320, 140, 140);
    forms[i]->Show();
  }
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new TButton(forms[i]);
    buttons[i]->SetParent(forms[i]);
    buttons[i]->SetBounds(5, 5, 60, 24);
    panels[i] = new TPanel(forms[(i + 1) % 3]);  // a panel on the next form
    panels[i]->SetParent(forms[(i + 1) % 3]);
    panels[i]->SetBounds(5, 60, 60, 40);
    guards[i] = TGuard<TPanel>(panels[i]);
  }
  for (int i = 0; i < 3; ++i) {
    buttons[i]->OnClick = [&, i](TPersistent*) {
      panels[i]->Release();
      if (i < 2) InputClick(*buttons[i + 1], TPoint(5, 5));
      for (int k = 0; k < 3; ++k) Application->ProcessMessages();
      alive[i] = static_cast<bool>(guards[i]);
      if (guards[i]) panels[i]->SetCaption(u"x");
    };
  }
  PumpSome();
  InputClick(*buttons[0], TPoint(5, 5));
  PumpSome();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(alive[i]) << i;
    EXPECT_FALSE(guards[i]) << i;
  }
}

// A button releases another form, serves messages, then goes on with that form: the form's
// posted release is served inside the handler's own loop, and still waits for the handler.
TEST_F(ReleaseWhileServing, AFormReleasedByAHandlerOnAnotherFormLivesUntilTheHandlerReturns) {
  auto* other = new TForm(nullptr);
  other->SetBounds(420, 0, 200, 200);
  other->Show();
  TGuard<TForm> guard(other);
  auto* button = Place<TButton>(10, 10, 80, 24);
  bool aliveAtEnd = false;
  button->OnClick = [&](TPersistent*) {
    other->Release();
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    aliveAtEnd = static_cast<bool>(guard);
    if (guard) other->SetCaption(u"closing");
  };
  Pump();
  InputClick(*button, TPoint(5, 5));
  PumpSome();
  EXPECT_TRUE(aliveAtEnd) << "freed inside the handler that released it";
  EXPECT_FALSE(guard);
  if (guard) delete guard.Get();
}

// A panel's OnEnter sends the focus elsewhere while the focus moves into the panel: the focus
// change must end where the handler put it, with no crash.
class FocusRedirect : public StdControls {};

TEST_F(FocusRedirect, APanelOnEnterThatMovesTheFocusElsewhereWins) {
  auto* panel = Place<TPanel>(0, 0, 150, 80);
  auto* inner = new TEdit(Form.get());
  inner->SetParent(panel);
  inner->SetBounds(5, 5, 100, 24);
  auto* from = Place<TEdit>(0, 100, 100, 24);
  auto* elsewhere = Place<TEdit>(0, 140, 100, 24);
  Focus(*from);
  int entered = 0;
  panel->OnEnter = [&](TPersistent*) {
    if (!entered++) elsewhere->SetFocus();
  };
  inner->SetFocus();
  Pump();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(Form->ActiveControl(), elsewhere);
}
}  // namespace release_while_serving
