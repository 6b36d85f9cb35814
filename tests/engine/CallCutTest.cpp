// A call made through CallServing and cut (Abort, or a quit met by its loop) ends, whether the
// cut reaches the engine while the engine waits or before the call's thread gets there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/DiscBurnerSDKExports.h"
#include "platform/win/HiddenWindow.h"
#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

constexpr UINT kCut = WM_USER + 1;
constexpr auto kLongest = std::chrono::seconds(10);

// The engine's Prepare waits, as one looking at a source on a share that stopped answering,
// until an Abort comes while it waits (33); an Abort while nothing waits ends nothing.
struct WaitingEngine {
  static inline std::mutex Lock;
  static inline std::condition_variable Changed;
  static inline bool Waiting = false, Cut = false;
  static inline int Aborts = 0;

  static int32_t Prepare() {
    std::unique_lock held(Lock);
    Waiting = true;
    Changed.notify_all();
    const bool cut = Changed.wait_for(held, kLongest, [] { return Cut; });
    Waiting = Cut = false;
    return cut ? 33 : 0;
  }
  static int32_t Abort() {
    {
      const std::lock_guard held(Lock);
      ++Aborts;
      Cut = Cut || Waiting;
    }
    Changed.notify_all();
    return 0;
  }
  // Until an Abort has come, or the engine's Prepare waits.
  static void WaitFor(bool aborted) {
    std::unique_lock held(Lock);
    Changed.wait_for(held, kLongest, [aborted] { return aborted ? Aborts > 0 : Waiting; });
  }
};

class CallCutTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ActivateOnFirstDrive(ptData));
    Engine().Prepare = &WaitingEngine::Prepare;
    Engine().Abort = &WaitingEngine::Abort;
    cutter = AllocateHWnd([this](TMessage& message) {
      if (message.Msg == kCut) cut();
    });
  }
  void TearDown() override {
    DeallocateHWnd(cutter);
    SdkTest::TearDown();
  }

  // Run by the interface thread's loop while the call is out.
  std::function<void()> cut;
  HWND cutter = nullptr;
};

TEST_F(CallCutTest, ACutCallEndsWhetherOrNotItHadReachedTheEngine) {
  struct Case {
    const char* When;
    bool BeforeTheEngine;
    bool Quit;  // else the person's Abort
  };
  const Case cases[] = {
      {"Abort while the engine waits", false, false},
      {"Abort before the call reaches the engine", true, false},
      {"a quit while the engine waits", false, true},
      {"a quit before the call reaches the engine", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.When);
    WaitingEngine::Aborts = 0;
    cut = [&c, this] {
      if (!c.BeforeTheEngine) WaitingEngine::WaitFor(false);
      if (c.Quit) PostQuitMessage(0);
      else sdk->Abort();
    };
    PostMessage(cutter, kCut, 0, 0);
    const bool answer = sdk->CallServing([&c, this] {
      if (c.BeforeTheEngine) WaitingEngine::WaitFor(true);
      return sdk->Prepare();
    });
    EXPECT_FALSE(answer) << "the engine's wait was never cut";
    EXPECT_EQ(sdk->LastError(), 33);
    EXPECT_FALSE(sdk->CallOut());
    EXPECT_EQ(ProcessMessages(), !c.Quit) << "a quit stays for the outer loop";
    MSG quit;
    PeekMessage(quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

// A program's handler served while a call is out frees the component: the call is cut, whether
// or not it had reached the engine, and answers false; nothing of the component is touched
// after (run under ASan).
TEST_F(CallCutTest, ACallWhoseComponentAHandlerFreesEndsCut) {
  const struct {
    const char* When;
    bool BeforeTheEngine;
  } cases[] = {{"while the engine waits", false}, {"before the call reaches the engine", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.When);
    if (!sdk) {
      sdk = std::make_unique<TDiscBurnerSDK>(nullptr);
      sdk->SetDLLName(u"Qelvaron.dll");
      ASSERT_NO_FATAL_FAILURE(ActivateOnFirstDrive(ptData));
      Engine().Prepare = &WaitingEngine::Prepare;
      Engine().Abort = &WaitingEngine::Abort;
    }
    WaitingEngine::Aborts = 0;
    cut = [&c, this] {
      if (!c.BeforeTheEngine) WaitingEngine::WaitFor(false);
      sdk.reset();
    };
    PostMessage(cutter, kCut, 0, 0);
    TDiscBurnerSDK* const binding = sdk.get();
    const bool answer = binding->CallServing([&c, binding] {
      if (c.BeforeTheEngine) WaitingEngine::WaitFor(true);
      return binding->Prepare();
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(sdk, nullptr) << "the handler ran";
  }
}

// The engine's Burn and Erase start a job and answer at once; an Abort ends the job started.
struct StartingEngine {
  static inline std::atomic<bool> Started = false, Ended = false;

  static int32_t Start() {
    Started = true;
    return 0;
  }
  static int32_t Erase(uint8_t, uint8_t) { return Start(); }
  static int32_t Abort() {
    Ended = Ended || Started;
    WaitingEngine::Abort();
    return 0;
  }
};

// The person presses Abort as a burn or an erase starts, before its call reaches the engine; the
// call then starts its job and answers at once, sooner than the engine is asked to abort again.
// The job started is ended: a disc is neither burnt nor erased after Abort.
TEST_F(CallCutTest, AJobStartedByACutCallIsEnded) {
  struct Case {
    const char* Job;
    std::function<bool(TDiscBurnerSDK&)> Start;
  };
  const Case cases[] = {
      {"a burn", [](TDiscBurnerSDK& sdk) { return sdk.Burn(); }},
      {"an erase", [](TDiscBurnerSDK& sdk) { return sdk.Erase(true, false); }},
  };
  Engine().Burn = &StartingEngine::Start;
  Engine().Erase = &StartingEngine::Erase;
  Engine().Abort = &StartingEngine::Abort;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Job);
    WaitingEngine::Aborts = 0;
    StartingEngine::Started = StartingEngine::Ended = false;
    cut = [this] { sdk->Abort(); };
    PostMessage(cutter, kCut, 0, 0);
    const bool started = sdk->CallServing([&c, this] {
      WaitingEngine::WaitFor(true);
      return c.Start(*sdk);
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(StartingEngine::Ended) << "the job runs on after Abort";
  }
}

}  // namespace
}  // namespace sdktest
