// Libraries opened on first use: a missing library or function is an error that names it and
// what it was needed for.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/SharedLibrary.h"
#include "platform/rtl/Unicode.h"

namespace {

std::string MessageOf(void (*attempt)()) {
  try {
    attempt();
  } catch (const ELibraryMissing& missing) {
    return StringToUtf8(missing.Message());
  }
  return "no error";
}

TEST(SharedLibrary, MissingLibrariesAndFunctionsAreNamed) {
  EXPECT_EQ(MessageOf([] {
              TSharedLibrary("libkes-absent.so.9", "testing");
            }).rfind("The library libkes-absent.so.9, needed for testing, could not be loaded: ", 0),
            0u);
  EXPECT_EQ(MessageOf([] {
              decltype(&std::strlen) function = nullptr;
              TSharedLibrary("libc.so.6", "testing").Bind(function, "kes_absent_function");
            }),
            "The library libc.so.6, needed for testing, could not be loaded: it has no kes_absent_function");
  EXPECT_EQ(MessageOf([] {
              decltype(&std::strlen) function = nullptr;
              TSharedLibrary library("libc.so.6", "testing");
              library.Close();
              library.Bind(function, "strlen");  // not looked up among every loaded object
            }),
            "The library libc.so.6, needed for testing, could not be loaded: it was closed");
}

TEST(SharedLibrary, BoundFunctionsWork) {
  decltype(&std::strlen) length = nullptr;
  TSharedLibrary("libc.so.6", "testing").Bind(length, "strlen");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
}

}  // namespace
