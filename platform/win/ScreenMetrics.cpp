/*
 * Answers screen metrics from Qt's current screens, asking afresh on each call, so a changed
 * layout shows at once. The helpers give an empty rectangle when there is no screen, which turns
 * into sizes of 0 without special cases in the callers.
 */
#include "platform/win/ScreenMetrics.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "platform/win/Environment.h"

namespace {

QRect PrimaryGeometry() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->geometry() : QRect();
}

QRect PrimaryAvailableGeometry() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->availableGeometry() : QRect();
}

QRect VirtualScreen() {
  QRect all;
  // Uniting with the empty starting rectangle yields the other one unchanged, so the origin is not
  // drawn in. A screen left of the primary makes the left edge negative.
  for (QScreen* screen : QGuiApplication::screens()) all |= screen->geometry();
  return all;
}

}  // namespace

std::optional<int> ScreenMetric(int index) {
  switch (index) {
    case SM_CXSCREEN: return PrimaryGeometry().width();
    case SM_CYSCREEN: return PrimaryGeometry().height();
    // A maximised window's client area: the work area below one caption.
    case SM_CXFULLSCREEN: return PrimaryAvailableGeometry().width();
    case SM_CYFULLSCREEN: {
      const QRect work = PrimaryAvailableGeometry();
      // Without the test, a missing screen would give a negative height, 0 less the caption.
      return work.isEmpty() ? 0 : work.height() - GetSystemMetrics(SM_CYCAPTION);
    }
    case SM_XVIRTUALSCREEN: return VirtualScreen().left();
    case SM_YVIRTUALSCREEN: return VirtualScreen().top();
    case SM_CXVIRTUALSCREEN: return VirtualScreen().width();
    case SM_CYVIRTUALSCREEN: return VirtualScreen().height();
    case SM_CMONITORS: return static_cast<int>(QGuiApplication::screens().size());
    default: return std::nullopt;
  }
}

std::array<int, 4> PrimaryWorkArea() {
  const QRect work = PrimaryAvailableGeometry();
  // Right and bottom are exclusive: QRect's own right() is one less than left plus width, so a
  // 1920 wide area at 0 would end at 1919 instead of 1920.
  return {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
}
