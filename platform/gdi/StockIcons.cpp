/*
 * Paints stock icons with QPainter at whatever size is asked for and wraps them as icon handles.
 * LoadStockIcon checks number and size, DrawStockIcon picks a painting helper by number on a
 * transparent image, and IconFromImage makes the handle. Measures derive from the size, so nothing
 * is scaled afterwards.
 */
#include "platform/gdi/StockIcons.h"

#include <QPainterPath>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"

namespace {

void DrawSign(QPainter& painter, const QRectF& box, const QString& sign) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // Qt refuses a pixel size of 0, which a box of height 1 would give (0.7 cut to 0).
  font.setPixelSize(qMax(1, int(box.height() * 0.7)));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, sign);
}

void DrawDisc(QPainter& painter, int size, const QColor& colour, const QString& sign) {
  // The half-pixel inset puts the one-pixel outline on pixel centres, inside the image: 0.5 to
  // 31.5 at size 32.
  const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
  painter.setPen(colour.darker(140));
  painter.setBrush(colour);
  painter.drawEllipse(box);
  DrawSign(painter, box, sign);
}

void DrawTriangle(QPainter& painter, int size) {
  QPainterPath path;
  path.moveTo(size / 2.0, 0.5);
  path.lineTo(size - 0.5, size - 0.5);
  path.lineTo(0.5, size - 0.5);
  path.closeSubpath();
  painter.setPen(QColor(0x99, 0x7A, 0x00));
  painter.setBrush(QColor(0xFF, 0xCC, 0x00));
  painter.drawPath(path);
  painter.setPen(Qt::black);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(qMax(1, int(size * 0.6)));
  painter.setFont(font);
  painter.drawText(QRectF(0, size * 0.25, size, size * 0.75), Qt::AlignCenter, QStringLiteral("!"));
}

void DrawWindowFrame(QPainter& painter, int size) {
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(0.5, 1.5, size - 1.0, size - 3.0));
  // The bar is a fifth of the size, 6.4 at 32, but at least 2.
  painter.fillRect(QRectF(1, 2, size - 2.0, qMax(2.0, size / 5.0)), QColor(0x1E, 0x5A, 0xC8));
}

QImage DrawStockIcon(int id, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case IDI_APPLICATION: DrawWindowFrame(painter, size); break;
    case IDI_HAND: DrawDisc(painter, size, QColor(0xD8, 0x20, 0x20), QStringLiteral("\u00D7")); break;
    case IDI_QUESTION: DrawDisc(painter, size, QColor(0x1E, 0x5A, 0xC8), QStringLiteral("?")); break;
    case IDI_EXCLAMATION: DrawTriangle(painter, size); break;
    // Reached for IDI_ASTERISK alone, as LoadStockIcon refuses numbers outside the range.
    default: DrawDisc(painter, size, QColor(0x1E, 0x5A, 0xC8), QStringLiteral("i")); break;
  }
  return image;
}

}  // namespace

HICON LoadStockIcon(int id, int size) {
  // The range test relies on the five numbers being consecutive.
  if (id < IDI_APPLICATION || id > IDI_ASTERISK || size < 1) return nullptr;
  return IconFromImage(DrawStockIcon(id, size));
}
