// Regions: infinite, empty, or the inside of a path; combined with the six
// modes through path set operations.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/RegionOps.h"

namespace {

QPainterPath Everything() {
  QPainterPath path;
  path.addRect(InfiniteRect());
  return path;
}

// The path of an infinite region is not used, so code that needs real geometry must come through
// here and gets the large rectangle in its place.
QPainterPath PathOf(const GpRegion& region) { return region.infinite ? Everything() : region.path; }

GpRegion Nothing() { return GpRegion{false, QPainterPath()}; }

GpRegion Shape(QPainterPath path) { return GpRegion{false, std::move(path)}; }

Status NewRegion(GpRegion region, GpRegion** out) {
  // The result pointer is checked here for the creating and cloning calls, which pass it on
  // untested. The caller owns the new region.
  if (out == nullptr) return InvalidParameter;
  *out = new GpRegion(std::move(region));
  return Ok;
}

QPainterPath RectPath(const QRectF& rect) {
  QPainterPath path;
  // A rectangle with zero or negative size gives an empty path. Combined with a region it then
  // acts as the empty set: a union changes nothing and an intersection leaves nothing.
  if (rect.width() > 0 && rect.height() > 0) path.addRect(rect);
  return path;
}

}  // namespace

// A square centred on the origin that reaches 4194304 units each way, as -4194304 + 8388608 =
// 4194304.
QRectF InfiniteRect() { return QRectF(-4194304.0, -4194304.0, 8388608.0, 8388608.0); }

bool ValidCombineMode(CombineMode mode) { return mode >= CombineModeReplace && mode <= CombineModeComplement; }

// The flag comes first, because an infinite region may well have an empty path.
bool RegionIsEmpty(const GpRegion& region) { return !region.infinite && region.path.isEmpty(); }

GpRegion RegionOfPath(const QPainterPath& path) { return Shape(path); }

GpRegion TransformedRegion(const GpRegion& region, const QTransform& transform) {
  if (region.infinite) return region;
  return Shape(transform.map(region.path));
}

// Infinite operands are settled by the flag where the answer is known, and path operations do the
// rest. The mode must have passed ValidCombineMode; another value would leave the target as it is.
void CombineRegion(GpRegion& target, const GpRegion& other, CombineMode mode) {
  switch (mode) {
    case CombineModeReplace: target = other; return;
    case CombineModeIntersect:
      // Everything intersected with a shape is that shape, and an infinite other leaves the target
      // alone.
      if (target.infinite) target = other;
      else if (!other.infinite) target = Shape(target.path.intersected(other.path));
      return;
    case CombineModeUnion:
      // A default region is the infinite one, so the union keeps the flag and does not become a
      // large rectangle.
      if (target.infinite || other.infinite) target = GpRegion{};
      else target = Shape(target.path.united(other.path));
      return;
    case CombineModeXor: {
      // Two infinite regions cancel out exactly. If just one is infinite, the large rectangle
      // replaces it and the result is an ordinary path without the flag.
      if (target.infinite && other.infinite) {
        target = Nothing();
        return;
      }
      const QPainterPath a = PathOf(target);
      const QPainterPath b = PathOf(other);
      // Union minus intersection: spans 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15.
      target = Shape(a.united(b).subtracted(a.intersected(b)));
      return;
    }
    case CombineModeExclude:
      // Taking away everything leaves nothing. An infinite target loses the shape from the large
      // rectangle and is no longer flagged infinite.
      if (other.infinite) target = Nothing();
      else target = Shape(PathOf(target).subtracted(other.path));
      return;
    case CombineModeComplement:
      // The reverse of exclude: what remains is the part of the other region outside the target.
      if (target.infinite) target = Nothing();
      else target = Shape(PathOf(other).subtracted(target.path));
      return;
  }
}

Status GdipCreateRegion(GpRegion** region) { return NewRegion(GpRegion{}, region); }

Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
  if (rect == nullptr) return InvalidParameter;
  return NewRegion(Shape(RectPath(QRectF(rect->X, rect->Y, rect->Width, rect->Height))), region);
}

Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region) {
  if (rect == nullptr) return InvalidParameter;
  return NewRegion(Shape(RectPath(QRectF(rect->X, rect->Y, rect->Width, rect->Height))), region);
}

Status GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  if (path == nullptr) return InvalidParameter;
  return NewRegion(Shape(ToPainterPath(*path)), region);
}

Status GdipCloneRegion(GpRegion* region, GpRegion** clone) {
  if (region == nullptr) return InvalidParameter;
  return NewRegion(*region, clone);
}

Status GdipDeleteRegion(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  delete region;
  return Ok;
}

Status GdipSetInfinite(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  *region = GpRegion{};
  return Ok;
}

Status GdipSetEmpty(GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  *region = Nothing();
  return Ok;
}

Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode) {
  if (region == nullptr || rect == nullptr || !ValidCombineMode(mode)) return InvalidParameter;
  CombineRegion(*region, Shape(RectPath(QRectF(rect->X, rect->Y, rect->Width, rect->Height))), mode);
  return Ok;
}

Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode) {
  // The rectangle is read for the conversion to floats, so it is checked here; the region and mode
  // are checked by the call below.
  if (rect == nullptr) return InvalidParameter;
  const GpRectF r = {REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCombineRegionRect(region, &r, mode);
}

Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  if (region == nullptr || path == nullptr || !ValidCombineMode(mode)) return InvalidParameter;
  CombineRegion(*region, Shape(ToPainterPath(*path)), mode);
  return Ok;
}

Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
  if (region == nullptr || other == nullptr || !ValidCombineMode(mode)) return InvalidParameter;
  // The copy keeps the second operand unchanged while the target is rewritten, even if both
  // handles name the same region.
  const GpRegion copy = *other;
  CombineRegion(*region, copy, mode);
  return Ok;
}

Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) {
  // Moving goes through TransformedRegion, so an infinite region remains infinite.
  if (region == nullptr) return InvalidParameter;
  *region = TransformedRegion(*region, QTransform::fromTranslate(dx, dy));
  return Ok;
}

Status GdipTransformRegion(GpRegion* region, GpMatrix* matrix) {
  if (region == nullptr || matrix == nullptr) return InvalidParameter;
  *region = TransformedRegion(*region, matrix->m);
  return Ok;
}

Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect) {
  // The graphics object must be present, but nothing is read from it: the bounds are those of the
  // region's own coordinates.
  if (region == nullptr || graphics == nullptr || rect == nullptr) return InvalidParameter;
  const QRectF box = region->infinite ? InfiniteRect() : region->path.boundingRect();
  *rect = {REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height())};
  return Ok;
}

Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  if (region == nullptr || graphics == nullptr || result == nullptr) return InvalidParameter;
  *result = RegionIsEmpty(*region) ? 1 : 0;
  return Ok;
}

Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  // The answer comes from the flag and not from the area, so a path as large as InfiniteRect still
  // counts as finite.
  if (region == nullptr || graphics == nullptr || result == nullptr) return InvalidParameter;
  *result = region->infinite ? 1 : 0;
  return Ok;
}

Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result) {
  // Unlike the queries above, this one accepts a null graphics. An infinite region contains points
  // outside InfiniteRect too, since the path is not consulted.
  if (region == nullptr || result == nullptr) return InvalidParameter;
  *result = region->infinite || region->path.contains(QPointF(x, y)) ? 1 : 0;
  return Ok;
}

// Callers that need a path get a bounded one even for an infinite region, so the flag has to be
// read from the region itself.
QPainterPath ToPainterPath(const GpRegion& region) { return PathOf(region); }
