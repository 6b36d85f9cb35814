// One application object for every test, as a program has; windows and text need it.
#include <gtest/gtest.h>

#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  StartGdiplusLayer();
  int result = RUN_ALL_TESTS();
  ShutdownGdiplusLayer();
  return result;
}
