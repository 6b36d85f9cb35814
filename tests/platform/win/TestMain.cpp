// The interface thread's queue is driven by Qt's event loop, so the tests run
// under a core application as the program runs under its application object.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int RunRegistryChild();

int main(int argc, char** argv) {
  if (std::getenv("KES_REGISTRY_CHILD")) return RunRegistryChild();
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
