// The armed library takes the application's exceptions.
#include <gtest/gtest.h>

#include "crashreport/catching/kovCatching.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/vcl/kovVclHooks.h"
#include "platform/vcl/forms/Application.h"

namespace {

// Filled by the handler in the order the exceptions arrive. It sits at namespace scope so that the
// handler, a lambda with no captures, can reach it.
std::vector<std::pair<TExceptSource, String>> gSeen;

}  // namespace

TEST(VclHooksTest, TheApplicationsExceptionPathsReachTheCentralHandling) {
  SetMainThreadTid(CurrentThreadTid());
  UseKovCatchingVcl();
  ArmCatching();
  const int32_t handler = RegisterExceptHandler(
      [](const IKEException& exception, bool& handled) {
        gSeen.emplace_back(exception->GetSource(), exception->GetExceptClass());
        handled = true;
      },
      stDontSync, epQuickFiltering);
  bool reachedOnException = false;
  // Acts as a witness: the flag turns true only if an exception still gets through to the
  // application's own event.
  Application->OnException = [&](TPersistent*, const Exception&) { reachedOnException = true; };
  try {
    throw EConvertError(u"not a number");
  } catch (...) {
    // Called inside the catch block, while the thrown EConvertError is still the current
    // exception.
    Application->HandleException(Application);
  }
  Application->ShowException(Exception(u"shown"));
  UnregisterHandler(handler);
  DisarmCatching();
  // The event's lambda holds a reference to a local of this test, so it must go before the test
  // returns.
  Application->OnException = nullptr;
  EXPECT_FALSE(reachedOnException);
  EXPECT_EQ(gSeen, (std::vector<std::pair<TExceptSource, String>>{{esApplicationHandleException, u"EConvertError"},
                                                                  {esApplicationShowException, u"Exception"}}));
}
