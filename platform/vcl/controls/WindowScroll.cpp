// ScrollWindowEx: the window's pixels moved in its back buffer, the uncovered part repainted.
#include <QPainter>
#include <QRegion>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/WindowLayer.h"

namespace {

QRect ToQRect(const RECT& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

RECT ToRect(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// Target is where the pixels land; they come from the same rectangle moved back by dx, dy. They
// are copied out first because source and target may overlap. Source mode replaces the old pixels,
// alpha included, instead of blending over them.
void MovePixels(TBackingWidget& widget, const QRect& target, int dx, int dy) {
  if (target.isEmpty()) return;
  QImage& buffer = widget.Buffer();
  const QImage moved = buffer.copy(target.translated(-dx, -dy));
  QPainter painter(&buffer);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(target.topLeft(), moved);
  painter.end();
  widget.ShowMoved(target);
}

// Moves each child by dx, dy; with a scroll rectangle given, only the children that touch it.
// Places are turned from screen into client coordinates, which SetWindowPos expects for a child.
void MoveChildren(HWND window, const QRect& area, bool wholeClient, int dx, int dy) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place;
    GetWindowRect(child, &place);
    POINT topLeft{place.left, place.top};
    ScreenToClient(window, topLeft);
    const QRect inClient(QPoint(topLeft.x, topLeft.y), QSize(place.right - place.left, place.bottom - place.top));
    if (wholeClient || area.intersects(inClient))
      SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return ERROR;
  const QRect client(QPoint(0, 0), widget->size());
  const QRect area = scroll ? ToQRect(*scroll) & client : client;
  const QRect visible = area & (clip ? ToQRect(*clip) : client);
  // Only pixels that start in the area and land in the visible part are moved. With a client 100
  // wide, no rectangles and dx 10, target covers columns 10 to 99, filled from 0 to 89, and
  // columns 0 to 9 are left exposed.
  const QRect target = area.translated(dx, dy) & visible;
  MovePixels(*widget, target, dx, dy);
  if (flags & SW_SCROLLCHILDREN) MoveChildren(window, area, scroll == nullptr, dx, dy);
  const QRegion exposed = QRegion(visible) - QRegion(target);
  if (update) SetRegionFrom(update, exposed);
  if (updateRect) *updateRect = exposed.isEmpty() ? RECT{} : ToRect(exposed.boundingRect());
  // The exposed parts are invalidated one by one, so the moved pixels between them are not painted
  // again.
  if (flags & SW_INVALIDATE)
    for (const QRect& part : exposed) {
      const RECT rect = ToRect(part);
      InvalidateRect(window, &rect, (flags & SW_ERASE) ? TRUE : FALSE);
    }
  if (exposed.isEmpty()) return NULLREGION;
  return exposed.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
