// One application object for every test, as a program has; it brings the Qt
// application the windows need. The registry's user store lives in a private
// folder, so the contact form's remembered values never touch the real one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/vcl/forms/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  char folder[] = "/tmp/kovdialogs-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("KES_REGISTRY_DIR", folder, 1);
  int result = 0;
  {
    TApplication application(nullptr);
    result = RUN_ALL_TESTS();
  }
  std::filesystem::remove_all(folder);
  return result;
}
