/*
 * Draws texts and filled rectangles on a white image with one painter that the constructor opens
 * and the destructor ends, so that both drawing calls reuse the same font, pen and text ascent.
 */
#include "platform/gdiplus/DirectPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/gdiplus/GdiplusInternal.h"

struct TDirectPainter::TState {
  // Declared before the painter so that it is destroyed after it: a painter must not outlive the
  // image it draws on.
  QImage image;
  QPainter painter;
  double ascent = 0;
};

TDirectPainter::TDirectPainter(int width, int height) : state_(std::make_unique<TState>()) {
  // Fonts and their metrics need the GUI application, so this comes before the font is made.
  EnsureGuiApplication();
  state_->image = QImage(width, height, QImage::Format_ARGB32);
  state_->image.fill(Qt::white);
  state_->painter.begin(&state_->image);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  state_->painter.setFont(font);
  state_->painter.setPen(Qt::black);
  // A text's top at its point, as GDI+ places it: a baseline on the point would cut the top row off.
  state_->ascent = QFontMetricsF(font).ascent();
}

TDirectPainter::~TDirectPainter() { state_->painter.end(); }

void TDirectPainter::DrawTexts(const std::vector<TDirectText>& texts) {
  for (const TDirectText& text : texts)
    state_->painter.drawText(QPointF(text.x, text.y + state_->ascent),
                             QString::fromUtf16(text.text.data(), qsizetype(text.text.size())));
}

void TDirectPainter::FillRects(const std::vector<TDirectRect>& rects) {
  const QColor color(0x33, 0x66, 0x99);
  for (const TDirectRect& rect : rects)
    state_->painter.fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), color);
}
