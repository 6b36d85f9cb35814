// The sanitized test programs register only their own globals with the address
// sanitizer: both sanitizers must still catch what they caught before.
#include <gtest/gtest.h>

#include <climits>

namespace {

char gGuarded[8];
const char kGuardedText[] = "guarded";

// Through a volatile index, so that the compiler cannot see the fault.
char ReadPast(const char* array, int size) {
  volatile int index = size;
  return array[index];
}

struct FaultCase {
  const char* what;
  void (*fault)();
  const char* report;
};

const FaultCase kFaults[] = {
    {"writable global", [] { gGuarded[0] = ReadPast(gGuarded, sizeof gGuarded); }, "global-buffer-overflow"},
    {"constant global", [] { gGuarded[0] = ReadPast(kGuardedText, sizeof kGuardedText); }, "global-buffer-overflow"},
    {"string literal", [] { gGuarded[0] = ReadPast("literal", 8); }, "global-buffer-overflow"},
    {"signed overflow",
     [] {
       volatile int largest = INT_MAX;
       gGuarded[0] = static_cast<char>(largest + 1);
     },
     "signed integer overflow"},
};

TEST(SanitizedTestPrograms, GlobalsAndUndefinedBehaviourAreStillCaught) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without the sanitizers";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    EXPECT_DEATH(fault.fault(), fault.report);
  }
}

}  // namespace
