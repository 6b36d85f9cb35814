/*
 * Turns Qt's screen signals and palette or theme events into window messages for the forms listed
 * by Screen. WatchDisplayChanges connects everything once a QGuiApplication exists; called earlier
 * it does nothing and can be called again.
 */
#include "platform/vcl/forms/DisplayChanges.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace {

// Goes backwards and checks the count again, because a form's handler may free forms during
// SendMessage. Forms without a window are skipped, so none is created just for this.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Screen) return;
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (i < Screen->FormCount() && Screen->Forms(i)->HandleAllocated())
      SendMessage(Screen->Forms(i)->Handle(), message, wParam, lParam);
}

// WM_DISPLAYCHANGE: the colour depth, and the primary screen's new size.
void DisplayChanged() {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  const QRect size = primary->geometry();
  // A 1920 x 1080 screen puts 1920 in the low word and 1080 in the high word.
  Broadcast(WM_DISPLAYCHANGE, static_cast<WPARAM>(primary->depth()), MAKELPARAM(size.width(), size.height()));
}

void WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, [] { DisplayChanged(); });
}

class TThemeWatcher : public QObject {
 public:
  explicit TThemeWatcher(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application sees the events of all its objects; this test keeps one change
    // from being broadcast for each.
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange))
      Broadcast(WM_THEMECHANGED, 0, 0);
    return false;
  }
};

}  // namespace

void WatchDisplayChanges() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Once for each Qt application.
  static QObject* watched = nullptr;
  if (!application || watched == application) return;
  watched = application;
  application->installEventFilter(new TThemeWatcher(application));
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(application, &QGuiApplication::screenAdded, [](QScreen* screen) {
    WatchScreen(screen);
    DisplayChanged();
  });
  QObject::connect(application, &QGuiApplication::screenRemoved, [] { DisplayChanged(); });
}
