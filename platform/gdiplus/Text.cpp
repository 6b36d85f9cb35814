// Measuring and drawing strings, and strings as path outlines.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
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
// kept per family, style, size and hint: making a font is most of the cost of a short string,
// and strings mostly come in the font of the last one.
const QFont& DeviceFont(const GpFont& font, int pixels, TextRenderingHint hint) {
  using Key = std::tuple<QString, int, int, bool>;
  thread_local std::map<Key, QFont> fonts;
  thread_local const std::pair<const Key, QFont>* last = nullptr;
  const bool aliased = Aliased(hint);
  if (last != nullptr && std::get<1>(last->first) == font.style && std::get<2>(last->first) == pixels &&
      std::get<3>(last->first) == aliased && SameText(std::get<0>(last->first), font.family.installed)) {
    return last->second;
  }
  const Key key{font.family.installed, font.style, pixels, aliased};
  auto found = fonts.find(key);
  if (found == fonts.end()) {
    constexpr size_t kMaxFonts = 64;
    if (fonts.size() >= kMaxFonts) fonts.clear();
    QFont sized = HintedFont(ReferenceFont(font), hint);
    sized.setPixelSize(pixels);
    found = fonts.emplace(key, sized).first;
  }
  last = &*found;
  return found->second;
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

// A transform that only scales and moves, as an upright device transform does; composed and
// applied as QTransform does, written out: each transform call costs the text drawing's code
// space in the processor's caches.
struct GpScaleMove {
  double sx = 1, sy = 1, dx = 0, dy = 0;
  GpScaleMove Then(const GpScaleMove& next) const {
    return {sx * next.sx, sy * next.sy, dx * next.sx + next.dx, dy * next.sy + next.dy};
  }
  QPointF Map(const QPointF& point) const { return {sx * point.x() + dx, sy * point.y() + dy}; }
  bool Upright() const { return sx > 0 && sx == sy; }
  bool Identity() const { return sx == 1 && sy == 1 && dx == 0 && dy == 0; }
};

std::optional<GpScaleMove> ScaleMoveOf(const QTransform& t) {
  if (t.m12() != 0 || t.m21() != 0 || t.m13() != 0 || t.m23() != 0 || t.m33() != 1) return std::nullopt;
  return GpScaleMove{t.m11(), t.m22(), t.dx(), t.dy()};
}

bool Upright(const QTransform& device) {
  const std::optional<GpScaleMove> scaleMove = ScaleMoveOf(device);
  return scaleMove && scaleMove->Upright();
}

// The font lines are drawn in. An upright line is drawn in a whole-pixel font at device size,
// scaled by toExact to the exact size so that the line is as wide as it was measured (the
// painter draws text fastest with only a translation); otherwise the reference glyphs are scaled.
struct GpLineFont {
  QFont font;
  double toExact = 1.0;
};

GpLineFont LineFont(const GpGraphics& graphics, const GpFont& font, const GpTextLayout& layout, double deviceScale,
                    bool upright) {
  if (!upright) return {HintedFont(ReferenceFont(font), graphics.textHint)};
  const double devicePixels = layout.scale * kReferencePixels * deviceScale;
  const int wholePixels = devicePixels >= 0.5 ? static_cast<int>(devicePixels + 0.5) : 1;  // lround, no call
  return {DeviceFont(font, wholePixels, graphics.textHint), devicePixels / wholePixels};
}

QPointF Baseline(const GpTextLayout& layout, const GpTextLine& line) {
  return {line.origin.x(), line.origin.y() + layout.ascent};
}

// An upright line is drawn at device size with only a translation to its start.
QTransform UprightLineToDevice(const QPointF& start, double toExact) {
  return QTransform(toExact, 0, 0, toExact, start.x(), start.y());
}

// Baseline space of a line to device space; the brush stays in world space.
QTransform LineToDevice(const GpTextLayout& layout, const GpTextLine& line, const QTransform& device, bool upright,
                        double toExact) {
  const QPointF baseline = Baseline(layout, line);
  if (upright) return UprightLineToDevice(ScaleMoveOf(device)->Map(baseline), toExact);
  return QTransform::fromScale(layout.scale, layout.scale) * QTransform::fromTranslate(baseline.x(), baseline.y()) *
         device;
}

QPainter::RenderHints TextHints(const QFont& font) {
  return font.styleStrategy() != QFont::NoAntialias ? QPainter::TextAntialiasing : QPainter::RenderHints();
}

// Gives the painter the font. The painter keeps a copy of its own, so the last pair is
// remembered: fonts that are still those copies need no comparing.
void UseFont(QPainter& painter, const QFont& font) {
  thread_local QFont lastFont, lastPainterFont;
  if (font.isCopyOf(lastFont) && painter.font().isCopyOf(lastPainterFont)) return;
  if (painter.font() != font) painter.setFont(font);
  lastFont = font;
  lastPainterFont = painter.font();
}

// Draws the laid out lines; the font they were drawn in, or nothing when nothing was drawn.
// Kept apart from the plain path, whose code it would otherwise spread over more cache lines.
[[gnu::noinline]] std::optional<QFont> DrawLayout(GpGraphics* graphics, const GpTextLayout& layout, const QRectF& area,
                                                  const GpStringFormat& shape, const GpFont* font,
                                                  const GpBrush* brush) {
  GpPaintScope scope(*graphics, GpPixelGrid::Edges);
  if (!scope.Visible() || layout.lines.empty()) return std::nullopt;
  QPainter& painter = scope.Painter();
  const QTransform device = scope.Device();
  const bool upright = Upright(device);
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
  const GpLineFont lineFont = LineFont(*graphics, *font, layout, device.m22(), upright);
  SetRenderHints(painter, QPainter::TextAntialiasing, TextHints(lineFont.font));
  UseFont(painter, lineFont.font);
  const QBrush worldBrush = ToQBrush(*brush, scope.BrushSpace());
  for (const GpTextLine& line : layout.lines) {
    const QTransform lineToDevice = LineToDevice(layout, line, device, upright, lineFont.toExact);
    painter.setTransform(lineToDevice);
    if (brush->type != BrushTypeSolidColor || painter.pen().style() == Qt::NoPen) {
      QBrush lineBrush = worldBrush;
      lineBrush.setTransform(worldBrush.transform() * device * lineToDevice.inverted());
      painter.setPen(QPen(lineBrush, 0));
    }
    DrawLine(painter, lineFont.font, line);
  }
  return lineFont.font;
}

// The painter state a plain string changes, put back when it is drawn; the font stays (see
// GdipDrawString). Only what was changed is touched again: each call into the painter brings
// its code into the processor's caches, out of the way of the text drawing's own.
class GpPlainTextState {
 public:
  explicit GpPlainTextState(QPainter& painter) : painter_(painter), hints_(painter.renderHints()) {}
  ~GpPlainTextState() {
    if (transform_) {
      painter_.setTransform(*transform_);
      painter_.setWorldMatrixEnabled(transformed_);
    }
    if (pen_) painter_.setPen(*pen_);
    if (changedHints_) SetRenderHints(painter_, changedHints_, hints_);
  }
  GpPlainTextState(const GpPlainTextState&) = delete;
  GpPlainTextState& operator=(const GpPlainTextState&) = delete;

  // The hints in mask as in wanted.
  void SetHints(QPainter::RenderHints mask, QPainter::RenderHints wanted) {
    changedHints_ = (hints_ ^ wanted) & mask;
    if (changedHints_) SetRenderHints(painter_, changedHints_, wanted);
  }

  // A pen equal to the painter's is not set, and shares the painter's from then on, so that
  // comparing them again stops at their shared data.
  void SetPen(QPen& pen) {
    const QPen& current = painter_.pen();
    if (current == pen) {
      pen = current;
      return;
    }
    pen_ = current;
    painter_.setPen(pen);
  }

  void SetTransform(const QTransform& transform) {
    if (!transform_) {
      transform_ = painter_.transform();
      transformed_ = painter_.worldMatrixEnabled();
    }
    painter_.setTransform(transform);
  }

 private:
  QPainter& painter_;
  const QPainter::RenderHints hints_;
  QPainter::RenderHints changedHints_;
  std::optional<QPen> pen_;
  std::optional<QTransform> transform_;
  bool transformed_ = false;
};

// Whether the painter draws glyphs of this many pixels, untransformed, from its glyph cache (as
// it does below QT_MAX_CACHED_GLYPH_SIZE, 64 unless the environment says otherwise) rather than
// filling their outlines.
bool CachedGlyphs(int pixels) {
  static const int limit = [] {
    const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return set != 0 ? set : 64;
  }();
  return pixels * pixels < limit * limit;
}

// The pen of a solid brush's text, kept for the last colour: strings mostly come in one colour.
QPen& SolidTextPen(ARGB color) {
  thread_local ARGB penColor = 0xFF000000;
  thread_local QPen pen(Qt::black);
  if (penColor != color) {
    pen = QPen(ArgbToQColor(color));
    penColor = color;
  }
  return pen;
}

// Upright lines in a solid colour, without underlined hot keys, with no clip to set and
// nothing to blend afterwards.
bool Plain(const GpGraphics& graphics, const GpTextLayout& layout, const QRectF& area, const GpStringFormat& shape,
           const GpBrush& brush) {
  const bool unclipped = (shape.flags & StringFormatFlagsNoClip) != 0 || !(area.width() > 0) || !(area.height() > 0);
  const bool noLayer = !GammaCorrectedCompositing(graphics) || graphics.targetImage == nullptr;
  const bool noUnderline =
      std::all_of(layout.lines.begin(), layout.lines.end(), [](const GpTextLine& line) { return line.underline < 0; });
  return brush.type == BrushTypeSolidColor && graphics.clip.infinite && unclipped && noLayer && noUnderline;
}

// World to device (the world, the page, then the painter's own transform, as a drawing's paint
// scope composes them), when all of it only scales and moves.
std::optional<GpScaleMove> ScaleMoveToDevice(const GpGraphics& graphics, const std::optional<GpScaleMove>& painter) {
  const std::optional<GpScaleMove> world = ScaleMoveOf(graphics.world);
  if (!world || !painter) return std::nullopt;
  const GpScaleMove page{graphics.pageScale * UnitsToPixels(graphics.pageUnit, graphics.dpiX),
                         graphics.pageScale * UnitsToPixels(graphics.pageUnit, graphics.dpiY)};  // PageTransform
  return world->Then(page).Then(*painter);
}

// Draws a plain layout as DrawLayout would, without saving and restoring the painter's whole
// state, which cost more than laying the string out; false when the layout is not plain.
bool DrawPlainLayout(GpGraphics& graphics, const GpTextLayout& layout, const QRectF& area, const GpStringFormat& shape,
                     const GpFont& font, const GpBrush& brush) {
  if (!Plain(graphics, layout, area, shape, brush)) return false;
  QPainter& painter = *graphics.painter;
  const std::optional<GpScaleMove> base = ScaleMoveOf(painter.transform());
  const std::optional<GpScaleMove> device = ScaleMoveToDevice(graphics, base);
  if (!device || !device->Upright()) return false;
  if (layout.lines.empty()) return true;
  const GpLineFont lineFont = LineFont(graphics, font, layout, device->sy, true);
  GpPlainTextState state(painter);
  // Shapes drawn for large glyphs follow the smoothing mode.
  state.SetHints(QPainter::Antialiasing | QPainter::TextAntialiasing, PaintHints(graphics) | TextHints(lineFont.font));
  UseFont(painter, lineFont.font);
  state.SetPen(SolidTextPen(brush.color));
  // Cached glyphs land on the painter's 1/64-pixel grid wherever a line starts, so at the exact
  // size, on a painter with no transform of its own, a line is drawn at its device point as it
  // would be through a translation there; setting the transform costs as much as laying it out.
  const bool atPoints = lineFont.toExact == 1.0 && CachedGlyphs(lineFont.font.pixelSize()) && base->Identity() &&
                        !painter.viewTransformEnabled();
  for (const GpTextLine& line : layout.lines) {
    const QPointF start = device->Map(Baseline(layout, line));
    if (atPoints) {
      painter.drawText(start, line.text);
    } else {
      state.SetTransform(UprightLineToDevice(start, lineFont.toExact));
      painter.drawText(QPointF(0, 0), line.text);
    }
  }
  return true;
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
  const GpTextLayout layout = LayOutText(text, *font, EmInWorldUnits(*font, *graphics), area, shape, GpLayoutUse::Draw);
  if (DrawPlainLayout(*graphics, layout, area, shape, *font, *brush)) return Ok;
  const std::optional<QFont> drawn = DrawLayout(graphics, layout, area, shape, font, brush);
  // The painter keeps the font past the drawing's restored state: a change of the painter's
  // font makes its next text look the font up again, which cost as much as drawing a short
  // string, and strings mostly come in the font of the last one.
  if (drawn) UseFont(*graphics->painter, *drawn);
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
