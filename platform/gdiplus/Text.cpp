// Measuring and drawing strings, and strings as path outlines.
#include <cmath>
#include <QPainterPath>
#include <map>
#include <optional>
#include <tuple>

#include "platform/gdiplus/BrushPaint.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GraphicsPaint.h"
#include "platform/gdiplus/TextLayout.h"

namespace {

// A length of -1 means the text ends at its terminating zero.
bool ReadText(const WCHAR* string, INT length, QString& text) {
  if (string == nullptr || length < -1) return false;
  const qsizetype size = length == -1 ? static_cast<qsizetype>(std::char_traits<char16_t>::length(string)) : length;
  text = QString::fromUtf16(string, size);
  return true;
}

const GpStringFormat& FormatOrDefault(const GpStringFormat* format) {
  static const GpStringFormat defaults;
  return format != nullptr ? *format : defaults;
}

bool Aliased(TextRenderingHint hint) {
  return hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit;
}

// ClearType is drawn as greyscale anti-aliasing.
QFont HintedFont(QFont font, TextRenderingHint hint) {
  font.setStyleStrategy(Aliased(hint) ? QFont::NoAntialias
                                      : QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return font;
}

// The font at a whole pixel size near its size on the device (fonts come in whole pixels),
// kept per family, style, size and hint: making a font is most of the cost of a short string.
QFont DeviceFont(const GpFont& font, int pixels, TextRenderingHint hint) {
  using Key = std::tuple<QString, int, int, bool>;
  thread_local std::map<Key, QFont> fonts;
  const Key key{font.family.installed, font.style, pixels, Aliased(hint)};
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  constexpr size_t kMaxFonts = 64;
  if (fonts.size() >= kMaxFonts) fonts.clear();
  QFont sized = HintedFont(ReferenceFont(font), hint);
  sized.setPixelSize(pixels);
  return fonts.emplace(key, sized).first->second;
}

// Draws one line; the hot-key character, if any, is drawn underlined.
void DrawLine(QPainter& painter, const QFont& font, const GpTextLine& line) {
  if (line.underline < 0) {
    painter.drawText(QPointF(0, 0), line.text);
    return;
  }
  QFont underlined = font;
  underlined.setUnderline(true);
  const QString before = line.text.left(line.underline);
  const QString key = line.text.mid(line.underline, 1);
  const double keyLeft = QFontMetricsF(font).horizontalAdvance(before);
  painter.drawText(QPointF(0, 0), before);
  painter.setFont(underlined);
  painter.drawText(QPointF(keyLeft, 0), key);
  painter.setFont(font);
  painter.drawText(QPointF(keyLeft + QFontMetricsF(font).horizontalAdvance(key), 0), line.text.mid(line.underline + 1));
}

QRectF LayoutRect(const GpRectF* rect) { return QRectF(rect->X, rect->Y, rect->Width, rect->Height); }

}  // namespace

Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled) {
  QString text;
  if (graphics == nullptr || font == nullptr || layoutRect == nullptr || boundingBox == nullptr ||
      !ReadText(string, length, text)) {
    return InvalidParameter;
  }
  const GpTextLayout layout =
      LayOutText(text, *font, EmInWorldUnits(*font, *graphics), LayoutRect(layoutRect), FormatOrDefault(format));
  *boundingBox = {REAL(layout.box.x()), REAL(layout.box.y()), REAL(layout.box.width()), REAL(layout.box.height())};
  if (codepointsFitted != nullptr) *codepointsFitted = layout.codepointsFitted;
  if (linesFilled != nullptr) *linesFilled = layout.linesFilled;
  return Ok;
}

namespace {

// Draws the laid out lines; the font they were drawn in, or nothing when nothing was drawn.
std::optional<QFont> DrawLayout(GpGraphics* graphics, const GpTextLayout& layout, const QRectF& area,
                                const GpStringFormat& shape, const GpFont* font, const GpBrush* brush) {
  GpPaintScope scope(*graphics, GpPixelGrid::Edges);
  if (!scope.Visible() || layout.lines.empty()) return std::nullopt;
  QPainter& painter = scope.Painter();
  const QTransform device = scope.Device();
  const bool upright = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m11() == device.m22();
  if ((shape.flags & StringFormatFlagsNoClip) == 0 && area.width() > 0 && area.height() > 0) {
    // Every pixel the layout rectangle touches keeps its ink: an accent or a descender reaching
    // into a partly covered edge pixel is not cut away.
    if (upright) {
      painter.resetTransform();
      painter.setClipRect(device.mapRect(area).toAlignedRect(), Qt::IntersectClip);
    } else {
      painter.setClipRect(area, Qt::IntersectClip);
    }
  }
  // The whole-pixel font is scaled to the exact size, so the line is as wide as it was measured.
  const double devicePixels = layout.scale * kReferencePixels * device.m22();
  const int wholePixels = std::max(1, static_cast<int>(std::lround(devicePixels)));
  const double toExact = devicePixels / wholePixels;
  const QFont qfont = upright ? DeviceFont(*font, wholePixels, graphics->textHint)
                              : HintedFont(ReferenceFont(*font), graphics->textHint);
  painter.setRenderHint(QPainter::TextAntialiasing, qfont.styleStrategy() != QFont::NoAntialias);
  if (painter.font() != qfont) painter.setFont(qfont);
  const QBrush worldBrush = ToQBrush(*brush, scope.BrushSpace());
  for (const GpTextLine& line : layout.lines) {
    // An upright line is drawn at device size with only a translation, as the painter draws
    // text fastest; otherwise the reference glyphs are scaled. The brush stays in world space.
    const QPointF baseline(line.origin.x(), line.origin.y() + layout.ascent);
    const QTransform lineToDevice =
        upright ? QTransform::fromScale(toExact, toExact) *
                      QTransform::fromTranslate(device.map(baseline).x(), device.map(baseline).y())
                : QTransform::fromScale(layout.scale, layout.scale) *
                      QTransform::fromTranslate(baseline.x(), baseline.y()) * device;
    painter.setTransform(lineToDevice);
    if (brush->type != BrushTypeSolidColor || painter.pen().style() == Qt::NoPen) {
      QBrush lineBrush = worldBrush;
      lineBrush.setTransform(worldBrush.transform() * device * lineToDevice.inverted());
      painter.setPen(QPen(lineBrush, 0));
    }
    DrawLine(painter, qfont, line);
  }
  return qfont;
}

}  // namespace

Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush) {
  QString text;
  if (graphics == nullptr || font == nullptr || layoutRect == nullptr || brush == nullptr ||
      !ReadText(string, length, text)) {
    return InvalidParameter;
  }
  const GpStringFormat& shape = FormatOrDefault(format);
  const QRectF area = LayoutRect(layoutRect);
  const GpTextLayout layout =
      LayOutText(text, *font, EmInWorldUnits(*font, *graphics), area, shape, GpLayoutUse::Draw);
  const std::optional<QFont> drawn = DrawLayout(graphics, layout, area, shape, font, brush);
  // The painter keeps the font past the drawing's restored state: a change of the painter's
  // font makes its next text look the font up again, which cost as much as drawing a short
  // string, and strings mostly come in the font of the last one.
  if (drawn && graphics->painter->font() != *drawn) graphics->painter->setFont(*drawn);
  return Ok;
}

Status GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                         REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format) {
  QString text;
  if (path == nullptr || family == nullptr || layoutRect == nullptr || !(emSize > 0) ||
      !ReadText(string, length, text)) {
    return InvalidParameter;
  }
  const GpFont font{*family, emSize, style, UnitWorld};
  const GpTextLayout layout = LayOutText(text, font, emSize, LayoutRect(layoutRect), FormatOrDefault(format));
  const QFont qfont = ReferenceFont(font);
  QPainterPath outline;
  for (const GpTextLine& line : layout.lines) {
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), qfont, line.text);
    QTransform place;
    place.translate(line.origin.x(), line.origin.y() + layout.ascent);
    place.scale(layout.scale, layout.scale);
    outline.addPath(place.map(glyphs));
  }
  AddPainterPath(*path, outline);
  return Ok;
}
