// Brushes as painter brushes; path gradients are computed per pixel along
// the ray from the centre to the boundary, tiled over the fill when their
// wrap mode tiles.
#include "platform/gdiplus/BrushPaint.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Turns a GpBrush into something QPainter can fill with. FillShape is the entry: path gradients go
// to PaintPathGradient, which computes colours pixel by pixel, and the other kinds go through
// ToQBrush as a QBrush. Both gradient kinds get their colours from BlendColorAt, which ends in
// LerpColor. SetPathGradientBoundary has to run before a path gradient is painted, because it
// stores the flattened boundary, the centre and the point count that the ray casting reads.
struct Stop {
  double position;
  ARGB color;
};

double ToLinear(int channel) { return std::pow(channel / 255.0, 2.2); }
// The clamp comes before pow because a negative base with a fractional exponent gives NaN; a blend
// factor outside 0..1 can produce such a value.
int FromLinear(double value) {
  return static_cast<int>(std::lround(std::pow(std::clamp(value, 0.0, 1.0), 1 / 2.2) * 255));
}

int Channel(ARGB c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Interpolates a piecewise-linear table of (position, value) pairs.
double Interpolate(const std::vector<float>& positions, const std::vector<float>& values, double at) {
  // With no table the position is its own factor, which gives a plain straight blend.
  if (positions.empty()) return at;
  if (at <= positions.front()) return values.front();
  for (size_t i = 1; i < positions.size(); ++i) {
    // The first position not below at picks the segment. Positions 0, 0.5, 1 with values 0, 1, 0
    // give 0.5 at 0.25. Where a position occurs twice, the earlier value holds exactly there and
    // the later one just past it, which makes a hard step.
    if (at <= positions[i]) {
      const double span = positions[i] - positions[i - 1];
      const double f = span > 0 ? (at - positions[i - 1]) / span : 1.0;
      return values[i - 1] + f * (values[i] - values[i - 1]);
    }
  }
  return values.back();
}

// Needs ascending positions, at least one, with a colour for each. Outside their range the nearest
// end colour holds.
ARGB PresetColorAt(const GpBrush& brush, double at) {
  const auto& pos = brush.presetPositions;
  const auto& colors = brush.presetColors;
  if (at <= pos.front()) return colors.front();
  for (size_t i = 1; i < pos.size(); ++i) {
    if (at <= pos[i]) {
      const double span = pos[i] - pos[i - 1];
      return LerpColor(colors[i - 1], colors[i], span > 0 ? (at - pos[i - 1]) / span : 1.0, brush.gammaCorrection);
    }
  }
  return colors.back();
}

// The colour at a position 0..1 between the two end colours of a gradient.
ARGB BlendColorAt(const GpBrush& brush, ARGB from, ARGB to, double at) {
  // Preset colours replace both end colours and the blend factors.
  if (!brush.presetColors.empty()) return PresetColorAt(brush, at);
  const double factor = Interpolate(brush.blendPositions, brush.blendFactors, at);
  return LerpColor(from, to, factor, brush.gammaCorrection);
}

QGradientStops LinearStops(const GpBrush& brush) {
  // Qt mixes linearly between stops, so two stops are enough for a plain gradient. Gamma, blend
  // factors and presets bend the curve, so it is sampled at 65 points, 1/64 apart.
  const int samples = brush.gammaCorrection || !brush.blendPositions.empty() || !brush.presetColors.empty() ? 64 : 1;
  QGradientStops stops;
  for (int i = 0; i <= samples; ++i) {
    const double at = static_cast<double>(i) / samples;
    stops.append({at, ArgbToQColor(BlendColorAt(brush, brush.colors[0], brush.colors[1], at))});
  }
  return stops;
}

// Builds the mirrored copies into one larger tile, so that plain repetition of the result gives
// the flipped pattern. A 100x50 image becomes 200x100 when flipped both ways.
QImage FlippedTile(const QImage& image, WrapMode mode) {
  const bool flipX = mode == WrapModeTileFlipX || mode == WrapModeTileFlipXY;
  const bool flipY = mode == WrapModeTileFlipY || mode == WrapModeTileFlipXY;
  if (!flipX && !flipY) return image;
  QImage tile(image.width() * (flipX ? 2 : 1), image.height() * (flipY ? 2 : 1), QImage::Format_ARGB32);
  QPainter p(&tile);
  // A new QImage has undefined pixels; Source mode overwrites them, where the default mode would
  // blend translucent image pixels with them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, image);
  if (flipX) p.drawImage(image.width(), 0, image.mirrored(true, false));
  if (flipY) p.drawImage(0, image.height(), image.mirrored(false, true));
  if (flipX && flipY) p.drawImage(image.width(), image.height(), image.mirrored(true, true));
  return tile;
}

QBrush LinearBrush(const GpBrush& brush) {
  QLinearGradient gradient(brush.start, brush.end);
  gradient.setStops(LinearStops(brush));
  gradient.setSpread(brush.wrapMode == WrapModeTile ? QGradient::RepeatSpread : QGradient::ReflectSpread);
  QBrush out(gradient);
  out.setTransform(brush.transform);
  return out;
}

QBrush TextureBrush(const GpBrush& brush, const GpBrushSpace& space) {
  QBrush out(FlippedTile(brush.textureImage.image, brush.wrapMode));
  // Qt applies the left factor first, and the painter adds its device transform afterwards. The
  // inverse cancels that one, so the texture ends up placed by brush.transform and then
  // space.pictures.
  out.setTransform(brush.transform * space.pictures * space.device.inverted());
  return out;
}

// Hatches sit on the device grid whatever the world transform.
QBrush HatchBrush(const GpBrush& brush, const QTransform& device) {
  QBrush out(HatchImage(brush.hatchStyle, brush.foreColor, brush.backColor));
  // Cancels the painter's own transform, leaving one hatch pixel on one device pixel.
  out.setTransform(device.inverted());
  return out;
}

double Cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

// Where the ray from the centre through a point meets the boundary. The ratio is 0 at the centre,
// 1 on the boundary and above 1 beyond it; surround is the colour at the place hit.
struct BoundaryHit {
  double distanceRatio;  // centre-to-point over centre-to-boundary
  ARGB surround;
};

// Gives the boundary colour at a fraction along an edge by mixing the colours of its two end
// vertices.
ARGB SurroundAt(const GpBrush& brush, size_t edge, double along) {
  const auto& colors = brush.surroundColors;
  // One colour serves the whole boundary; with none it is opaque white.
  if (colors.size() <= 1) return colors.empty() ? 0xFFFFFFFF : colors.front();
  const size_t n = brush.boundary.size();
  auto colorOf = [&](size_t vertex) {
    // Surround colours go by path point, but the boundary holds flattened vertices, so the index
    // is scaled. With 4 points and 40 vertices, vertex 25 takes colour 25 * 4 / 40 = 2. Indexes
    // past the list take the last colour.
    const size_t index = n > 0 ? vertex * static_cast<size_t>(brush.pointCount) / n : 0;
    return colors[std::min(index, colors.size() - 1)];
  };
  return LerpColor(colorOf(edge), colorOf((edge + 1) % n), along, brush.gammaCorrection);
}

// Solves center + u * ray = a + v * edge for each edge. As the ray ends at the point itself, u = 1
// puts the point on the boundary and u = 2 puts it halfway out, a ratio of 0.5. Empty when the ray
// meets no edge.
std::optional<BoundaryHit> HitBoundary(const GpBrush& brush, const QPointF& point) {
  const QPointF ray = point - brush.center;
  const size_t n = brush.boundary.size();
  std::optional<BoundaryHit> best;
  double bestU = 0;
  for (size_t i = 0; i < n; ++i) {
    const QPointF a = brush.boundary[i];
    const QPointF edge = brush.boundary[(i + 1) % n] - a;
    const double denom = Cross(ray, edge);
    // An edge parallel to the ray has no single crossing, and the division below would blow up.
    if (std::abs(denom) < 1e-12) continue;
    const double u = Cross(a - brush.center, edge) / denom;
    const double v = Cross(a - brush.center, ray) / denom;
    // The slack on v keeps a ray through a vertex from slipping between two edges. A u of zero or
    // less lies at or behind the centre.
    if (v < -1e-9 || v > 1 + 1e-9 || u <= 1e-12) continue;
    // The nearest crossing wins, so on a concave boundary points past the first crossing count as
    // beyond the edge.
    if (!best || u < bestU) {
      bestU = u;
      best = BoundaryHit{1.0 / u, SurroundAt(brush, i, std::clamp(v, 0.0, 1.0))};
    }
  }
  return best;
}

// The colour on the ray through a point, taken at the boundary for points beyond
// it, so that pixels the fill's edge only partly covers get the edge colour.
std::optional<ARGB> PathGradientFill(const GpBrush& brush, const QPointF& point) {
  const QPointF offset = point - brush.center;
  // The centre gives the ray no direction. Passing the centre colour for both ends makes the blend
  // factors irrelevant, while presets are still read at position 1.
  if (std::hypot(offset.x(), offset.y()) < 1e-9) return BlendColorAt(brush, brush.centerColor, brush.centerColor, 1.0);
  const auto hit = HitBoundary(brush, point);
  if (!hit) return std::nullopt;
  // Positions run from 0 at the boundary to 1 at the centre. A ratio of 0.25 reads position 0.75,
  // and a ratio of 1.2 is cut to 1 and reads position 0.
  return BlendColorAt(brush, hit->surround, brush.centerColor, 1.0 - std::min(hit->distanceRatio, 1.0));
}

bool FlipsX(WrapMode mode) { return mode == WrapModeTileFlipX || mode == WrapModeTileFlipXY; }
bool FlipsY(WrapMode mode) { return mode == WrapModeTileFlipY || mode == WrapModeTileFlipXY; }

// One coordinate brought into the tile [start, start + size), mirrored in odd tiles when flipping.
double WrapCoordinate(double value, double start, double size, bool flip) {
  // Written as a negation so that a NaN size also leaves the value alone.
  if (!(size > 0)) return value;
  const double tile = std::floor((value - start) / size);
  double within = value - start - tile * size;
  // With start 10, size 20 and value 35, the tile is 1 and within is 5, which flips to 15 and
  // gives 25. The abs is needed because fmod keeps the sign, and tile -1 would otherwise not count
  // as odd.
  if (flip && std::fmod(std::abs(tile), 2.0) == 1.0) within = size - within;
  return start + within;
}

QPointF WrapIntoTile(const GpBrush& brush, const QPointF& point) {
  if (brush.wrapMode == WrapModeClamp) return point;
  return QPointF(WrapCoordinate(point.x(), brush.rect.X, brush.rect.Width, FlipsX(brush.wrapMode)),
                 WrapCoordinate(point.y(), brush.rect.Y, brush.rect.Height, FlipsY(brush.wrapMode)));
}

// Where the brush paints: its boundary, or with a tiling wrap mode the boundary
// repeated (and mirrored) over the area to fill.
QPainterPath PaintedArea(const GpBrush& brush, const QRectF& fillBox) {
  QPainterPath boundary;
  boundary.addPolygon(QPolygonF(QList<QPointF>(brush.boundary.begin(), brush.boundary.end())));
  boundary.closeSubpath();
  const QRectF tile(brush.rect.X, brush.rect.Y, brush.rect.Width, brush.rect.Height);
  if (brush.wrapMode == WrapModeClamp || !(tile.width() > 0) || !(tile.height() > 0)) return boundary;
  constexpr int kMaxTiles = 4096;
  // Tile 0 is the brush's own rectangle; floor keeps the indexes right for tiles to its left or
  // above it.
  const int first[2] = {int(std::floor((fillBox.left() - tile.left()) / tile.width())),
                        int(std::floor((fillBox.top() - tile.top()) / tile.height()))};
  const int last[2] = {int(std::floor((fillBox.right() - tile.left()) / tile.width())),
                       int(std::floor((fillBox.bottom() - tile.top()) / tile.height()))};
  // The product is taken in double so that it can't overflow. Past the limit the area is empty,
  // and PaintPathGradient then draws nothing.
  if (double(last[0] - first[0] + 1) * (last[1] - first[1] + 1) > kMaxTiles) return QPainterPath();
  QPainterPath area;
  for (int j = first[1]; j <= last[1]; ++j) {
    for (int i = first[0]; i <= last[0]; ++i) {
      // The low bit is also set for negative odd indexes, so the mirrored tiles here are the ones
      // WrapCoordinate mirrors. The two must agree, or colours and outline would part.
      const bool mirrorX = FlipsX(brush.wrapMode) && (i & 1) != 0, mirrorY = FlipsY(brush.wrapMode) && (j & 1) != 0;
      // A mirrored tile maps x to dx - x. With left 10, width 20 and i = 1, dx is 60, so 10 goes
      // to 50 and 30 stays at 30, which fills tile 1 from 30 to 50.
      const double dx = mirrorX ? 2 * tile.left() + (i + 1) * tile.width() : i * tile.width();
      const double dy = mirrorY ? 2 * tile.top() + (j + 1) * tile.height() : j * tile.height();
      area.addPath(QTransform(mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1, dx, dy).map(boundary));
    }
  }
  return area;
}

// How much of each pixel of box a device-space shape covers, as the painter would fill it.
QImage Coverage(const QPainterPath& deviceShape, const QRect& box, const QPainter& painter) {
  QImage cover(box.size(), QImage::Format_Alpha8);
  cover.fill(0);
  QPainter coverPainter(&cover);
  // The same hints as the real painter give the same edge coverage, smoothed or not.
  coverPainter.setRenderHints(painter.renderHints());
  coverPainter.translate(-box.x(), -box.y());
  coverPainter.fillPath(deviceShape, Qt::black);
  return cover;
}

// The colours are computed per pixel; each pixel is covered as much as a solid fill of the shape
// covers it, within the area the brush paints (the smaller of the two coverages), so the edge
// anti-aliases like a solid fill's instead of following a flattened intersection of the paths.
void PaintPathGradient(QPainter& painter, const QTransform& device, const QPainterPath& worldShape,
                       const GpBrush& brush) {
  // Fewer than three vertices enclose no area.
  if (brush.boundary.size() < 3) return;
  const QPainterPath deviceShape = device.map(worldShape);
  const QPainterPath deviceArea = device.map(PaintedArea(brush, worldShape.boundingRect()));
  // Aligned outwards to whole pixels so that partly covered edge pixels stay in the box.
  QRect box = deviceShape.boundingRect().toAlignedRect() & deviceArea.boundingRect().toAlignedRect();
  // Keeps the buffers no larger than the device, however large the shape is.
  if (painter.device() != nullptr) box &= QRect(0, 0, painter.device()->width(), painter.device()->height());
  if (box.isEmpty()) return;
  const QImage shapeCover = Coverage(deviceShape, box, painter), areaCover = Coverage(deviceArea, box, painter);
  const QTransform toWorld = device.inverted();
  QImage colors(box.size(), QImage::Format_ARGB32);
  colors.fill(Qt::transparent);
  for (int y = 0; y < box.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(colors.scanLine(y));
    const uchar* shapeLine = shapeCover.constScanLine(y);
    const uchar* areaLine = areaCover.constScanLine(y);
    for (int x = 0; x < box.width(); ++x) {
      // Taking the minimum keeps a shared edge right: where both cover half a pixel, 128 stays
      // 128, while multiplying would drop it to about 64.
      const int cover = std::min(shapeLine[x], areaLine[x]);
      if (cover == 0) continue;
      // Samples at the pixel's centre, hence the 0.5.
      const QPointF world = toWorld.map(QPointF(box.x() + x + 0.5, box.y() + y + 0.5));
      const auto color = PathGradientFill(brush, WrapIntoTile(brush, world));
      if (!color) continue;
      // Adding 127 rounds to nearest: alpha 200 at cover 128 gives 25727 / 255 = 100.
      const int alpha = (qAlpha(*color) * cover + 127) / 255;
      line[x] = qRgba(qRed(*color), qGreen(*color), qBlue(*color), alpha);
    }
  }
  painter.save();
  // The image is already in device pixels, so the world transform must not apply again.
  painter.resetTransform();
  painter.drawImage(box.topLeft(), colors);
  painter.restore();
}

}  // namespace

// Mixes channel by channel. Halfway from black to white gives 128 plainly and 186 with gamma.
// Alpha is mixed plainly in both cases, since it is coverage and not light.
ARGB LerpColor(ARGB from, ARGB to, double f, bool gamma) {
  ARGB out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const int a = Channel(from, shift);
    const int b = Channel(to, shift);
    int value;
    if (gamma && shift != 24) {
      value = FromLinear(ToLinear(a) + f * (ToLinear(b) - ToLinear(a)));
    } else {
      value = static_cast<int>(std::lround(a + f * (b - a)));
    }
    // A factor outside 0..1 can overshoot, and an unclamped value would spill into the
    // neighbouring channel.
    out |= static_cast<ARGB>(std::clamp(value, 0, 255)) << shift;
  }
  return out;
}

void SetPathGradientBoundary(GpBrush& brush, const GpPath& path) {
  const QPainterPath shape = ToPainterPath(path);
  // Curves flattened finely enough that the boundary covers edge pixels as the curve does.
  constexpr double kFlattenScale = 8;
  // Flattening happens at eight times the size and the points are scaled back afterwards, which
  // makes the error eight times smaller.
  const QList<QPolygonF> figures = shape.toSubpathPolygons(QTransform::fromScale(kFlattenScale, kFlattenScale));
  brush.boundary.clear();
  if (!figures.isEmpty())
    for (const QPointF& point : figures.front()) brush.boundary.push_back(point / kFlattenScale);
  // The edge loops wrap from the last vertex to the first, so a repeated closing point would only
  // add an edge of zero length.
  if (brush.boundary.size() > 1 && brush.boundary.front() == brush.boundary.back()) brush.boundary.pop_back();
  // Counts the path's own points, not the flattened ones; SurroundAt needs both counts to match
  // colours to vertices.
  brush.pointCount = static_cast<int>(path.points.size());
  double area = 0;
  QPointF centroid;
  const size_t n = brush.boundary.size();
  for (size_t i = 0; i < n; ++i) {
    const QPointF a = brush.boundary[i];
    const QPointF b = brush.boundary[(i + 1) % n];
    const double cross = Cross(a, b);
    area += cross;
    centroid += (a + b) * cross;
  }
  // The sum of crosses is twice the signed area, so the usual divisor of six areas becomes 3 *
  // area. The sign cancels, so either winding works. A square from 0 to 2 sums to 8 and (24, 24),
  // giving (1, 1).
  if (std::abs(area) > 1e-9) {
    brush.center = centroid / (3.0 * area);
  } else if (n > 0) {
    // A boundary without area, such as a line, would divide by zero above, so the mean of its
    // vertices serves. With no vertices the centre keeps its old value.
    QPointF sum;
    for (const QPointF& p : brush.boundary) sum += p;
    brush.center = sum / static_cast<double>(n);
  }
}

QBrush ToQBrush(const GpBrush& brush, const GpBrushSpace& space) {
  switch (brush.type) {
    case BrushTypeHatchFill: return HatchBrush(brush, space.device);
    case BrushTypeTextureFill: return TextureBrush(brush, space);
    case BrushTypeLinearGradient: return LinearBrush(brush);
    case BrushTypePathGradient: return QBrush(ArgbToQColor(brush.centerColor));
    default: return QBrush(ArgbToQColor(brush.color));
  }
}

void FillShape(QPainter& painter, const GpBrushSpace& space, const QPainterPath& worldShape, const GpBrush& brush) {
  if (brush.type == BrushTypePathGradient) {
    PaintPathGradient(painter, space.device, worldShape, brush);
    return;
  }
  QPainterPath shape = worldShape;
  // A textured QBrush repeats without end, so clamping is done by cutting the shape to a single
  // copy of the image, placed in world units by the brush transform.
  if (brush.type == BrushTypeTextureFill && brush.wrapMode == WrapModeClamp) {
    QPainterPath imageArea;
    imageArea.addRect(QRectF(brush.textureImage.image.rect()));
    shape = shape.intersected(brush.transform.map(imageArea));
  }
  painter.fillPath(shape, ToQBrush(brush, space));
}
