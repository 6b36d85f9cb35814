// The application object: hints, exceptions that escape a handler, forms
// placed on the screen and forms released from their own handlers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/win/MessageLoop.h"

namespace {

// Runs the message loop until done says so, or gives up after many rounds.
template <class Done>
bool PumpUntil(Done done) {
  // The condition is asked before each round, so one that already holds pumps nothing. One that
  // never holds costs 500 rounds of at least a millisecond, about half a second.
  for (int round = 0; round < 500 && !done(); ++round) {
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more so that success in the last round counts; done must therefore bear being
  // called repeatedly.
  return done();
}

// Shows a form with one hinted control. The application object outlives each test, so whatever a
// test sets on it has to be undone in TearDown.
class Hints : public testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 200, 100);
    Target->SetParent(Form.get());
    Target->SetBounds(10, 10, 80, 40);
    // The part before the bar is the short hint, the one expected in the hint window.
    Target->SetHint(u"Burn|Writes the project to the disc");
    Target->SetShowHint(true);
    // Without a pause the hint can appear within the rounds PumpUntil allows.
    Application->SetHintPause(0);
    Form->Show();
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the hint is withdrawn while the form
    // still exists.
    Application->CancelHint();
    // The handlers capture locals of the test that set them and must not be called after it.
    Application->OnShowHint = nullptr;
    Application->SetHintPause(500);
  }
  // The hint window may be null, which counts as no hint showing.
  bool HintShowing() const { return Application->HintWindow() && Application->HintWindow()->IsHintShowing(); }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  // Owned by the form, so it is not deleted here. It must stay declared after Form, whose pointer
  // its initializer uses.
  TGraphicControl* Target = new TGraphicControl(Form.get());
};

TEST_F(Hints, ShowTheShortHintAsTheControlAndOnShowHintLetAndHideOnAPress) {
  String askedWith;
  TControl* askedFor = nullptr;
  // The original procedure is kept and called for every message, so the control goes on working
  // while its hint request is watched.
  TWndMethod inherited = Target->WindowProc();
  Target->SetWindowProc([&](TMessage& message) {
    if (message.Msg == CM_HINTSHOW) {
      auto* info = reinterpret_cast<THintInfo*>(message.LParam);
      // Read before OnShowHint has had its turn: the request carries "Burn", while the window ends
      // up with "Burn!".
      askedWith = info->HintStr;
      askedFor = info->HintControl;
    }
    inherited(message);
  });
  Application->OnShowHint = [](String& hint, bool&, THintInfo&) { hint += u"!"; };
  InputMouseMove(*Target, Point(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return HintShowing(); }));
  EXPECT_EQ(askedWith, u"Burn");
  EXPECT_EQ(askedFor, Target);
  THintWindow* window = Application->HintWindow();
  EXPECT_EQ(window->Caption(), u"Burn!");
  // The width is worked out for the changed text, so a window sized before the handler added its
  // mark would not match.
  TRect needed = window->CalcHintRect(1000, u"Burn!", nullptr);
  EXPECT_EQ(window->Width(), needed.Width());
  EXPECT_GT(needed.Height(), Screen->HintFont()->Size());

  InputMouseDown(*Target, mbLeft, Point(5, 5));
  // Checked without pumping, so the press itself must have hidden the hint.
  EXPECT_FALSE(HintShowing());
  InputMouseUp(*Target, mbLeft, Point(5, 5));
}

TEST_F(Hints, ARefusedHintShowsNothing) {
  TWndMethod inherited = Target->WindowProc();
  Target->SetWindowProc([&](TMessage& message) {
    inherited(message);
    // A nonzero result refuses the hint. It is set after the inherited call so that the control's
    // own handling cannot overwrite it.
    if (message.Msg == CM_HINTSHOW) message.Result = 1;
  });
  InputMouseMove(*Target, Point(5, 5));
  // A condition that never holds runs all the rounds, giving an unwanted hint its full chance to
  // appear.
  PumpUntil([] { return false; });
  EXPECT_FALSE(HintShowing());
}

// The program's OnShowHint frees the control whose hint it is told of: no hint shows for it.
TEST_F(Hints, NoHintShowsForAControlOnShowHintFrees) {
  // The guard becomes empty when the control is destroyed, which tells the test that the handler
  // ran and keeps a second call from deleting it twice.
  const TGuard<TGraphicControl> target(Target);
  Application->OnShowHint = [&](String&, bool&, THintInfo&) { delete target.Get(); };
  InputMouseMove(*Target, Point(5, 5));
  PumpUntil([&] { return !target; });
  // The control is gone by now; these further rounds catch a hint that would show late.
  PumpUntil([] { return false; });
  EXPECT_FALSE(target);
  EXPECT_FALSE(HintShowing());
}

TEST(ApplicationErrors, AnExceptionFromAHandlerReachesOnExceptionAndTheLoopGoesOn) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  auto* box = new TCustomControl(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, 50, 50);
  box->OnClick = [](TPersistent*) { throw Exception(u"Cannot write"); };
  String reported;
  Application->OnException = [&](TPersistent*, const Exception& error) { reported = error.Message(); };
  form.Show();
  InputClick(*box, Point(5, 5));
  EXPECT_EQ(reported, u"Cannot write");
  // Cleared so that the second comparison can be met only by a second report.
  reported.clear();
  InputClick(*box, Point(5, 5));
  EXPECT_EQ(reported, u"Cannot write") << "still answering";
  Application->OnException = nullptr;
}

// Without a title of its own the application, its boxes and its captionless windows are named
// after the program file, as the class library names them.
TEST(ApplicationTitle, DefaultsToTheProgramFileNameWithoutItsExtension) {
  std::error_code error;
  // With an error code a failed read gives an empty path instead of throwing, and the assertion
  // below stops the test.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).stem().string();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(StringToUtf8(Application->Title()), program);
  EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), program);
}

TEST(FormPosition, ScreenCenterPlacesTheFormInTheWorkArea) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.SetPosition(poScreenCenter);
  form.Show();
  TRect area = Screen->WorkAreaRect();
  // Half of the space left over goes on each side: a work area 1000 wide leaves 800, so the form
  // starts 400 from its left edge.
  EXPECT_EQ(form.Left(), area.Left + (area.Width() - 200) / 2);
  EXPECT_EQ(form.Top(), area.Top + (area.Height() - 100) / 2);
}

TEST(FormRelease, WaitsUntilTheHandlersOfItsControlsAreDone) {
  // Allocated on the heap because Release ends in the form's destruction.
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 100, 100);
  auto* box = new TCustomControl(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 50, 50);
  bool destroyed = false;
  bool aliveAfterPumping = false;
  form->OnDestroy = [&](TPersistent*) { destroyed = true; };
  box->OnClick = [&](TPersistent*) {
    // Only asks for the destruction. The click handler is still running on a child of this form,
    // so the loop run inside it must not carry the request out.
    form->Release();
    // A handler that runs a loop (a message box, a modal dialog) before it returns.
    ProcessMessages();
    aliveAfterPumping = !destroyed;
    // Touches the control after the inner loop, which would be an access to freed memory had the
    // form gone.
    box->SetTag(1);
  };
  form->Show();
  InputClick(*box, Point(5, 5));
  EXPECT_TRUE(aliveAfterPumping);
  // With the click handler finished, ordinary pumping has to complete the release.
  EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

}  // namespace

TEST(ApplicationErrors, ExceptionHooksTakeTheExceptionBeforeOnException) {
  // Static so that the hooks, which capture nothing, can reach them; cleared first because they
  // keep their text if the test runs again in the same process.
  static String hookedHandle, hookedShow;
  hookedHandle.clear();
  hookedShow.clear();
  TApplicationExceptionHooks hooks;
  // The hook receives no exception, so it rethrows the current one to read it. That works only
  // while a catch block is active, which is why HandleException is called from inside one below.
  hooks.handleException = [](TPersistent*) {
    try {
      throw;
    } catch (const Exception& error) {
      hookedHandle = error.Message();
    }
    // True means the exception has been dealt with, so OnException is not called.
    return true;
  };
  hooks.showException = [](const Exception& error) {
    hookedShow = error.Message();
    return true;
  };
  SetApplicationExceptionHooks(hooks);
  bool reachedOnException = false;
  Application->OnException = [&](TPersistent*, const Exception&) { reachedOnException = true; };
  try {
    throw Exception(u"in a handler");
  } catch (...) {
    Application->HandleException(Application);
  }
  Application->ShowException(Exception(u"shown"));
  // Empty hooks restore the usual path for whatever runs next.
  SetApplicationExceptionHooks({});
  Application->OnException = nullptr;
  EXPECT_EQ(hookedHandle, u"in a handler");
  EXPECT_EQ(hookedShow, u"shown");
  EXPECT_FALSE(reachedOnException);
}
