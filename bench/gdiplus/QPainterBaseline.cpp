/*
 * Draws a list of texts or rectangles with QPainter on a new white ARGB image and returns the
 * seconds the drawing loop took. Image, painter, font and colour are ready before the clock
 * starts, and the two functions share no state.
 */
#include "bench/gdiplus/QPainterBaseline.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <chrono>

#include "platform/gdiplus/GdiplusInternal.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

double QPainterTextSeconds(int width, int height, const std::vector<TBaselineText>& texts) {
  // Qt's fonts need a QGuiApplication, so this comes before the first QFont; filling rectangles
  // uses no font.
  EnsureGuiApplication();
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // Each text's top at its point, as GDI+ places it: a baseline on the point would cut the top row off.
  const double ascent = QFontMetricsF(font).ascent();
  const auto start = std::chrono::steady_clock::now();
  for (const TBaselineText& text : texts) {
    // The conversion to QString happens inside the loop, so its cost is part of the measured time.
    painter.drawText(QPointF(text.x, text.y + ascent),
                     QString::fromUtf16(text.text.data(), qsizetype(text.text.size())));
  }
  return SecondsSince(start);
}

double QPainterFillSeconds(int width, int height, const std::vector<TBaselineRect>& rects) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QColor color(0x33, 0x66, 0x99);
  const auto start = std::chrono::steady_clock::now();
  for (const TBaselineRect& rect : rects) painter.fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), color);
  // The result is computed before the painter and image are destroyed, so their teardown is not
  // counted.
  return SecondsSince(start);
}
