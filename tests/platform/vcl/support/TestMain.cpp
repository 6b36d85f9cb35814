// One application object for every test, as a program has; it brings the Qt
// application the windows need.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  return RUN_ALL_TESTS();
}
