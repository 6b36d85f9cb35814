/*
 * Creates the Qt application object on demand, once, and leaves one made by the host alone.
 */
#include "platform/gdi/GuiApplication.h"

#include <QGuiApplication>

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // With no display and no platform chosen, Qt could not start its usual window plugin.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt keeps references to these arguments, so they must outlive this call.
  static int argc = 1;
  static char name[] = "kestrune";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}
