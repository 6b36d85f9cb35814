// One application object for every test, as the program has, with the program's classes.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  StartGdiplusLayer();
  RegisterProgramClasses();
  int result = RUN_ALL_TESTS();
  ShutdownGdiplusLayer();
  return result;
}
