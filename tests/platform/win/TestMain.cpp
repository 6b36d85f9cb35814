// The interface thread's queue is driven by Qt's event loop, so the tests run
// under a core application as the program runs under its application object.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
