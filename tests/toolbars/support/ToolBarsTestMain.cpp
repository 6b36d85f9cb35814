// One application object for every test, as a program has; the family's units start first.
#include <gtest/gtest.h>

#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBarStartup.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  int result = RUN_ALL_TESTS();
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  return result;
}
