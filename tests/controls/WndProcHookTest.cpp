// The hook chain seen from the hooks and the hooked window: order, ending a
// dispatch, hooks coming and going mid-dispatch, and the releaser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/QvWndProcHook.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace {

// Drives a hook controller with one private message and compares the order in which the parties
// log it. The fixture holds a shared log, the hook objects, the controller and a control whose own
// procedure logs "own". Probe clears the log and sends the message through Perform, so every hook
// that runs adds its name on the way. The last test hooks a bare window handle instead and follows
// it through destruction. Other messages are filtered out, which lets the tests compare complete
// lists.
constexpr UINT kProbe = WM_USER + 7;

// A control that notes each probe its own procedure receives.
class TProbeControl : public TControl {
 public:
  explicit TProbeControl(std::vector<std::string>& log) : TControl(nullptr), FLog(log) {}
  void WndProc(TMessage& message) override {
    if (message.Msg == kProbe) {
      FLog.push_back("own");
      // A recognisable result: Probe returns 42 when the control's own procedure ran and nothing
      // later replaced the value.
      message.Result = 42;
      return;
    }
    TControl::WndProc(message);
  }

 private:
  std::vector<std::string>& FLog;
};

// A hook object whose behaviour each test sets through a callable.
struct THook {
  std::string Name;
  std::vector<std::string>* Log = nullptr;
  // May be empty; Run then only logs the name and returns false, which lets the dispatch go on.
  std::function<bool(THook&, TMessage&)> Body;

  bool Run(TMessage& message) {
    // Hooks see every message sent to the control, so anything but the probe is passed on before
    // it can reach the log.
    if (message.Msg != kProbe) return false;
    Log->push_back(Name);
    return Body ? Body(*this, message) : false;
  }
  TQvControlHook Hook() { return MakeControlHook(this, &THook::Run); }
};

class WndProcHookTest : public testing::Test {
 protected:
  THook& MakeHook(const std::string& name, std::function<bool(THook&, TMessage&)> body = nullptr) {
    // Each hook lives in its own allocation, so the references handed out and the pointers bound
    // by Hook stay valid when the vector grows.
    FHooks.push_back(std::make_unique<THook>(THook{name, &FLog, std::move(body)}));
    return *FHooks.back();
  }
  LRESULT Probe() {
    // Clearing here limits the log to one dispatch. A hook that sends a nested probe must call
    // Perform itself, or it would erase the outer entries.
    FLog.clear();
    return FControl->Perform(kProbe, 0, 0);
  }

  // Member order matters: the control is built last, with a reference to this log, and is
  // destroyed first, while the controller, the hooks and the log still exist.
  std::vector<std::string> FLog;
  std::vector<std::unique_ptr<THook>> FHooks;
  TQvWndProcHook FController{nullptr};
  std::unique_ptr<TProbeControl> FControl = std::make_unique<TProbeControl>(FLog);
};

using Log = std::vector<std::string>;

TEST_F(WndProcHookTest, HooksRunInRegistrationOrderAroundTheOwnProcedure) {
  THook& after = MakeHook("after");
  THook& first = MakeHook("first");
  THook& second = MakeHook("second");
  // The after hook is registered first on purpose, so its last place in the log comes from
  // hoAfterMsg and not from registration order.
  ASSERT_TRUE(FController.RegisterWndProc(FControl.get(), after.Hook(), hoAfterMsg));
  ASSERT_TRUE(FController.RegisterWndProc(FControl.get(), first.Hook(), hoBeforeMsg));
  ASSERT_TRUE(FController.RegisterWndProc(FControl.get(), second.Hook(), hoBeforeMsg));
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(FLog, (Log{"first", "second", "own", "after"}));
}

TEST_F(WndProcHookTest, BeforeHookReturningTrueEndsTheDispatch) {
  THook& handler = MakeHook("handler", [](THook&, TMessage& message) {
    message.Result = 7;
    return true;
  });
  THook& after = MakeHook("after");
  FController.RegisterWndProc(FControl.get(), handler.Hook(), hoBeforeMsg);
  FController.RegisterWndProc(FControl.get(), after.Hook(), hoAfterMsg);
  // The result is the handler's 7 and not 42, because neither the own procedure nor the after hook
  // ran.
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(FLog, (Log{"handler"}));
}

TEST_F(WndProcHookTest, HookRemovingItselfLetsTheNextOneRun) {
  THook& once = MakeHook("once", [this](THook& self, TMessage&) {
    // Removes the entry that is running at this moment. The dispatch must neither skip "next" nor
    // stop, and the second probe shows that the removal lasted.
    FController.UnRegisterWndProc(FControl.get(), self.Hook(), hoBeforeMsg);
    return false;
  });
  THook& next = MakeHook("next");
  FController.RegisterWndProc(FControl.get(), once.Hook(), hoBeforeMsg);
  FController.RegisterWndProc(FControl.get(), next.Hook(), hoBeforeMsg);
  Probe();
  EXPECT_EQ(FLog, (Log{"once", "next", "own"}));
  Probe();
  EXPECT_EQ(FLog, (Log{"next", "own"}));
}

TEST_F(WndProcHookTest, HookAddedByTheLastHookRunsInTheSameDispatch) {
  THook& added = MakeHook("added");
  bool addedOnce = false;
  THook& adder = MakeHook("adder", [this, &added, &addedOnce](THook&, TMessage&) {
    // The list grows while its last entry runs, so the dispatch has to look for a further entry
    // after each call instead of fixing the count at the start.
    if (!addedOnce) FController.RegisterWndProc(FControl.get(), added.Hook(), hoBeforeMsg);
    addedOnce = true;
    return false;
  });
  FController.RegisterWndProc(FControl.get(), adder.Hook(), hoBeforeMsg);
  Probe();
  EXPECT_EQ(FLog, (Log{"adder", "added", "own"}));
}

TEST_F(WndProcHookTest, NestedDispatchRunsAllHooksAndTheOuterOneContinues) {
  THook& sender = MakeHook("sender", [this](THook&, TMessage& message) {
    // Only the outer probe has WParam 0, so the nesting stops after one level. The inner dispatch
    // logs sender, own and after in full before the outer one continues with own and after.
    if (message.WParam == 0) FControl->Perform(kProbe, 1, 0);
    return false;
  });
  THook& after = MakeHook("after");
  FController.RegisterWndProc(FControl.get(), sender.Hook(), hoBeforeMsg);
  FController.RegisterWndProc(FControl.get(), after.Hook(), hoAfterMsg);
  Probe();
  EXPECT_EQ(FLog, (Log{"sender", "sender", "own", "after", "own", "after"}));
}

TEST_F(WndProcHookTest, RemovingTheLastHookRestoresTheOwnProcedure) {
  THook& hook = MakeHook("hook");
  FController.RegisterWndProc(FControl.get(), hook.Hook(), hoBeforeMsg);
  TQvHookInfos* infos = FController.FindInfos(FControl.get());
  EXPECT_TRUE(infos->Hooked());
  EXPECT_TRUE(FController.UnRegisterWndProc(FControl.get(), hook.Hook(), hoBeforeMsg));
  // The infos object is still read after its last hook has gone: removing the hook ends the
  // hooking but does not free the object.
  EXPECT_FALSE(infos->Hooked());
  Probe();
  EXPECT_EQ(FLog, (Log{"own"}));
  FController.RegisterWndProc(FControl.get(), hook.Hook(), hoAfterMsg);
  Probe();
  EXPECT_EQ(FLog, (Log{"own", "hook"}));
}

TEST_F(WndProcHookTest, InvalidArgumentsAreRefused) {
  THook& hook = MakeHook("hook");
  // The cast selects the control form of the call, since a window handle is accepted as well.
  EXPECT_FALSE(FController.RegisterWndProc(static_cast<TControl*>(nullptr), hook.Hook(), hoBeforeMsg));
  EXPECT_FALSE(FController.RegisterWndProc(FControl.get(), TQvControlHook{}, hoBeforeMsg));
  // Nothing was ever registered for this control, so the answer is false; further down, the same
  // call returns true once another hook has made the control known.
  EXPECT_FALSE(FController.UnRegisterWndProc(FControl.get(), hook.Hook(), hoBeforeMsg));
  FController.RegisterWndProc(FControl.get(), MakeHook("other").Hook(), hoBeforeMsg);
  // Known control, unknown hook: reported as known, nothing changes.
  EXPECT_TRUE(FController.UnRegisterWndProc(FControl.get(), hook.Hook(), hoBeforeMsg));
  Probe();
  EXPECT_EQ(FLog, (Log{"other", "own"}));
}

TEST_F(WndProcHookTest, DestroyedControlsInfosAreFreedAfterThePostedRelease) {
  FController.RegisterWndProc(FControl.get(), MakeHook("hook").Hook(), hoBeforeMsg);
  // Taken as a baseline, because the releaser is shared by the process and may already hold
  // entries.
  const size_t pending = TQvReleaser::Instance().PendingCount();
  FControl.reset();
  EXPECT_EQ(FController.FindInfos(static_cast<const TControl*>(nullptr)), nullptr);
  EXPECT_EQ(TQvReleaser::Instance().PendingCount(), pending + 1);
  // The release was posted as a message, so the count drops to zero only once messages are served.
  Application->ProcessMessages();
  EXPECT_EQ(TQvReleaser::Instance().PendingCount(), 0u);
}

// A plain window whose procedure notes the messages it gets.
std::vector<UINT>* gWindowLog = nullptr;

bool LastMessages(UINT message) { return message == kProbe || message == WM_DESTROY || message == WM_NCDESTROY; }

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The log pointer is null except during the handle test, so a message arriving at another time
  // is not recorded.
  if (gWindowLog && LastMessages(message)) gWindowLog->push_back(message);
  if (message == kProbe) return 5;
  return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeRecordingWindow() {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &RecordingProc;
  windowClass.lpszClassName = u"HookTestWindow";
  RegisterClass(windowClass);
  return CreateWindowEx(0, u"HookTestWindow", u"", WS_POPUP, 0, 0, 0, 0, nullptr, 0, nullptr, 0);
}

TEST_F(WndProcHookTest, HandleHookForwardsUntilNcDestroyThenUnhooks) {
  std::vector<UINT> windowLog;
  gWindowLog = &windowLog;
  HWND window = MakeRecordingWindow();
  std::vector<UINT> seen;
  TQvControlHook watch = MakeHook("watch").Hook();
  // Replaces the callable built from THook, so this hook notes message numbers in a local list and
  // leaves FLog alone.
  watch.Call = [&seen](TMessage& message) {
    if (LastMessages(message.Msg)) seen.push_back(message.Msg);
    return false;
  };
  ASSERT_TRUE(FController.RegisterWndProc(window, watch, hoAfterMsg));
  // The 5 comes from RecordingProc and shows that the after hook left the window's result intact.
  EXPECT_EQ(SendMessage(window, kProbe, 0, 0), 5);
  DestroyWindow(window);
  // The log is a local vector, so the global pointer to it is cleared before the test returns.
  gWindowLog = nullptr;
  // Both the last messages reached the window's own procedure and the hook.
  EXPECT_EQ(seen, (std::vector<UINT>{kProbe, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(windowLog, (std::vector<UINT>{kProbe, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(FController.FindInfos(window), nullptr);
  Application->ProcessMessages();
  EXPECT_EQ(TQvReleaser::Instance().PendingCount(), 0u);
}

}  // namespace
