// One application object for every test, as a program has; it brings the Qt
// application the windows need.
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  return RUN_ALL_TESTS();
}
