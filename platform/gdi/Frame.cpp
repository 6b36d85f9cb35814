// The painter's frame (target, clip, origins) and the selected objects as Qt sees them.
#include <array>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GuiApplication.h"

namespace {

// Gives the flip for a target that stores its last row first: y becomes height - y. With a height
// of 100, device row 0, which spans 0 to 1, lands on 99 to 100, the last stored row. Top-down
// targets get the identity.
QTransform BaseTransform(const DeviceContext& dc) {
  if (!dc.bottomUp) return QTransform();
  return QTransform(1, 0, 0, -1, 0, dc.target->height());
}

// One 8 x 8 tile per hatch style; set bits are drawn in the brush colour.
constexpr std::array<std::array<uint8_t, 8>, 6> kHatchRows = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
}};

QImage HatchTile(const DeviceContext& dc, const BrushObject& brush) {
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  const QRgb background = dc.state.bkMode == OPAQUE ? ToQColor(dc.state.bkColor).rgba() : 0;
  const QRgb foreground = ToQColor(brush.color).rgba();
  // The hatch value is the table index, so the rows must stay in the order of HS_HORIZONTAL (0) to
  // HS_DIAGCROSS (5).
  const auto& rows = kHatchRows[static_cast<size_t>(brush.hatch)];
  // Bit 7 is the leftmost pixel: for HS_FDIAGONAL row 0 (0x80) sets x = 0 and row 1 (0x40) sets x
  // = 1, so the line falls to the right.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tile.setPixel(x, y, (rows[static_cast<size_t>(y)] >> (7 - x)) & 1 ? foreground : background);
  return tile;
}

// A monochrome pattern takes the text colour for black and the background colour for white.
QImage MonoTile(const DeviceContext& dc, const QImage& pattern) {
  // With 32 bits per pixel setPixel takes a colour; on an indexed image it would take a palette
  // index.
  QImage tile = pattern.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb text = ToQColor(dc.state.textColor).rgba();
  const QRgb back = ToQColor(dc.state.bkColor).rgba();
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, qGray(tile.pixel(x, y)) < 128 ? text : back);
  return tile;
}

struct SharedPainter {
  std::unique_ptr<QPainter> painter;
  int users = 0;
};

std::unordered_map<const QImage*, SharedPainter>& Painters() {
  static std::unordered_map<const QImage*, SharedPainter> painters;
  return painters;
}

// Qt allows only one active painter on an image at a time, hence the sharing. Each call adds a
// user, which ReleaseTarget takes off again.
QPainter* AcquirePainter(QImage* image) {
  SharedPainter& shared = Painters()[image];
  if (!shared.painter) {
    EnsureGuiApplication();
    shared.painter = std::make_unique<QPainter>(image);
  }
  ++shared.users;
  return shared.painter.get();
}

}  // namespace

QTransform LogicalToDevice(const DeviceContext& dc) {
  const QPoint shift = dc.state.viewportOrg - dc.state.windowOrg;
  return QTransform::fromTranslate(shift.x(), shift.y());
}

// RECT excludes its right and bottom edges while QRect's corner points are inclusive, hence the -
// 1: left 0 and right 10 give columns 0 to 9, width 10. The bottom-up flip is not included.
QRect DeviceRect(const DeviceContext& dc, const RECT& logical) {
  const QPoint shift = dc.state.viewportOrg - dc.state.windowOrg;
  return QRect(QPoint(logical.left, logical.top) + shift, QPoint(logical.right - 1, logical.bottom - 1) + shift);
}

QRect SurfaceRect(const DeviceContext& dc) { return QRect(QPoint(0, 0), dc.target->size()); }

void ApplyFrame(DeviceContext& dc) {
  QPainter& painter = *dc.painter;
  if (!painter.isActive()) return;
  // Qt reads a clip region through the transform in force when it is set. The clip is in device
  // units, so it goes on under the flip alone; the origins are added afterwards, or they would
  // shift the clip too.
  const QTransform base = BaseTransform(dc);
  painter.setTransform(base);
  if (dc.state.clip.has_value()) painter.setClipRegion(*dc.state.clip);
  else painter.setClipping(false);
  painter.setTransform(LogicalToDevice(dc) * base);
}

void Retarget(DeviceContext& dc, QImage* image, bool bottomUp) {
  ReleaseTarget(dc);
  dc.target = image;
  dc.bottomUp = bottomUp;
  dc.painter = AcquirePainter(image);
  ApplyFrame(dc);
}

// The last user destroys the painter, which ends painting on the image, so the image must still
// exist here. A second call does nothing, as the target is then null.
void ReleaseTarget(DeviceContext& dc) {
  if (dc.target == nullptr) return;
  auto found = Painters().find(dc.target);
  if (found != Painters().end() && --found->second.users == 0) Painters().erase(found);
  dc.target = nullptr;
  dc.painter = nullptr;
}

// Falls back to the stock pen when the handle does not resolve to a pen, so callers need no null
// check.
PenObject& SelectedPen(const DeviceContext& dc) {
  if (auto* pen = FindAs<PenObject>(dc.state.pen)) return *pen;
  return *FindAs<PenObject>(GetStockObject(BLACK_PEN));
}

BrushObject& SelectedBrush(const DeviceContext& dc) {
  if (auto* brush = FindAs<BrushObject>(dc.state.brush)) return *brush;
  return *FindAs<BrushObject>(GetStockObject(WHITE_BRUSH));
}

FontObject& SelectedFont(const DeviceContext& dc) {
  if (auto* font = FindAs<FontObject>(dc.state.font)) return *font;
  return *FindAs<FontObject>(GetStockObject(SYSTEM_FONT));
}

// Hatch and monochrome tiles are built from the context's present colours, so a result goes stale
// once those change. BS_NULL and unlisted styles paint nothing.
QBrush ToQBrush(const DeviceContext& dc, const BrushObject& brush) {
  switch (brush.style) {
    case BS_SOLID: return QBrush(ToQColor(brush.color));
    case BS_HATCHED: return QBrush(HatchTile(dc, brush));
    case BS_PATTERN: return QBrush(brush.monoPattern ? MonoTile(dc, brush.pattern) : brush.pattern);
    default: return QBrush(Qt::NoBrush);
  }
}
