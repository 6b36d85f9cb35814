// Release frees a control "once no message is being handled any more": never inside the handler
// that released it, and never twice. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

class ReleaseTiming : public StdControls {};

// Two released controls, one inside the other: the first freed frees the second through its
// window's destruction messages, which free the released list again from inside the destruction.
TEST_F(ReleaseTiming, AParentAndItsChildBothReleasedGoOnce) {
  for (bool childFirst : {true, false}) {
    SetUp();
    auto* panel = Place<TPanel>(0, 0, 50, 50);
    auto* button = new TButton(Form.get());
    button->SetParent(panel);
    TGuard<TPanel> gp(panel);
    TGuard<TButton> gb(button);
    if (childFirst) {
      button->Release();
      panel->Release();
    } else {
      panel->Release();
      button->Release();
    }
    Pump();
    EXPECT_FALSE(gp) << childFirst;
    EXPECT_FALSE(gb) << childFirst;
  }
}

// A page control released by its OnChanging while Ctrl+Tab (the form's dialog key path) changes the page.
TEST_F(ReleaseTiming, APageControlReleasedInOnChangingByCtrlTab) {
  auto* pages = Place<TPageControl>(10, 10, 280, 150);
  for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
    auto* sheet = new TTabSheet(Form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  pages->SetActivePageIndex(0);
  TGuard<TPageControl> gp(pages);
  pages->OnChanging = [&](TPersistent*, bool&) { pages->Release(); };
  Pump();
  pages->SetFocus();
  Pump();
  InputKey(VK_TAB, TShiftState{ssCtrl});
  Pump();
  EXPECT_FALSE(gp);
}

// An OnTimer handler releases a panel, then moves the focus: the panel must live until the handler returns.
TEST_F(ReleaseTiming, ReleaseInOnTimerLivesUntilTheHandlerReturns) {
  auto* panel = Place<TPanel>(0, 0, 100, 60);
  auto* edit = Place<TEdit>(0, 100, 80, 24);
  auto* edit2 = Place<TEdit>(0, 130, 80, 24);
  Focus(*edit);
  TGuard<TPanel> gp(panel);
  auto* timer = new TTimer(Form.get());
  timer->SetInterval(10);
  bool aliveAtEnd = false;
  int fired = 0;
  timer->OnTimer = [&](TPersistent*) {
    if (fired++) return;
    timer->SetEnabled(false);
    panel->Release();
    edit2->SetFocus();
    aliveAtEnd = static_cast<bool>(gp);
  };
  for (int i = 0; i < 40 && !fired; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Pump();
  }
  Pump();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(aliveAtEnd) << "freed inside the handler that released it";
  EXPECT_FALSE(gp);
}
// The list's OnEdited (a queued commit) releases the list and moves the focus.
TEST_F(ReleaseTiming, ReleaseInListOnEditedLivesUntilTheHandlerReturns) {
  auto* view = Place<TListView>(10, 10, 200, 150);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Name");
  for (const char16_t* n : {u"alpha", u"beta"}) view->Items()->Add()->SetCaption(n);
  auto* edit = Place<TEdit>(220, 10, 80, 24);
  TGuard<TListView> gv(view);
  bool aliveAtEnd = false;
  int fired = 0;
  view->OnEdited = [&](TPersistent*, TListItem*, String&) {
    ++fired;
    view->Release();
    edit->SetFocus();
    aliveAtEnd = static_cast<bool>(gv);
  };
  Focus(*view);
  ASSERT_TRUE(view->Items()->Item(1)->EditCaption());
  Pump();
  InputKey('Z');
  InputKey(VK_RETURN);
  for (int i = 0; i < 4; ++i) Pump();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(aliveAtEnd) << "freed inside the handler that released it";
  EXPECT_FALSE(gv);
}
}  // namespace
