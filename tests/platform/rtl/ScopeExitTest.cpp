/*
 * Checks when a scope guard runs its callable and which exception the caller gets if the callable
 * throws. The callable runs once on normal exit and once on unwinding, and its own exception gets
 * out when no other is in flight.
 */
#include "platform/rtl/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Unrelated to std::logic_error, so EXPECT_THROW can tell it from the work's exception.
struct CleanupFailed : std::runtime_error {
  CleanupFailed() : std::runtime_error("clean-up failed") {}
};

TEST(ScopeExit, RunsWhenTheScopeEndsNormally) {
  int runs = 0;
  {
    TScopeExit cleanup([&] { ++runs; });
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, RunsOnceWhenAnExceptionLeavesTheScope) {
  int runs = 0;
  EXPECT_THROW(
      {
        TScopeExit cleanup([&] { ++runs; });
        throw std::logic_error("work failed");
      },
      std::logic_error);
  EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, AFailingCleanUpIsReportedAfterNormalWork) {
  EXPECT_THROW({ TScopeExit cleanup([] { throw CleanupFailed(); }); }, CleanupFailed);
}

TEST(ScopeExit, TheWorksExceptionWinsOverAFailingCleanUp) {
  EXPECT_THROW(
      {
        TScopeExit cleanup([] { throw CleanupFailed(); });
        throw std::logic_error("work failed");
      },
      std::logic_error);
}

}  // namespace
