// Regions, clip regions of device contexts and window regions.
#include <QPainterPath>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// Builds and combines region objects, and keeps the clip of each device context and the shape of
// each window. Region handles live in the shared object table, while clips and window shapes are
// stored as separate QRegion values, so changing a region afterwards does not alter them. Clip
// changes go through SetClip, which updates the context and reapplies its frame. Window shapes
// have their own table and mutex, with one listener told of each change.
HRGN NewRegion(const QRegion& region) {
  auto object = std::make_unique<RegionObject>();
  object->region = region;
  return AsHandle<HRGN>(AddObject(std::move(object)));
}

int Complexity(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts edges in any order and treats right and bottom as exclusive: left 10 and right 4 become
// left 4 with width 6. Equal edges give an empty rectangle.
QRect EdgeRect(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

// The order counts for RGN_DIFF, which is a without b, and for RGN_COPY, which ignores b. An
// unknown mode gives no value, which callers must keep apart from an empty region.
std::optional<QRegion> Combined(const QRegion& a, const QRegion& b, int mode) {
  switch (mode) {
    case RGN_AND: return a.intersected(b);
    case RGN_OR: return a.united(b);
    case RGN_XOR: return a.xored(b);
    case RGN_DIFF: return a.subtracted(b);
    case RGN_COPY: return a;
    default: return std::nullopt;
  }
}

// A context without a clip counts as clipped to its whole surface, which gives the combining calls
// something to start from.
QRegion CurrentClip(const DeviceContext& dc) { return dc.state.clip.value_or(QRegion(SurfaceRect(dc))); }

// No value removes the clip and reports SIMPLEREGION; an empty region is still a clip, hides
// everything and reports NULLREGION. The state must be stored before ApplyFrame, which is given
// only the context.
int SetClip(DeviceContext& dc, std::optional<QRegion> clip) {
  dc.state.clip = std::move(clip);
  ApplyFrame(dc);
  return dc.state.clip.has_value() ? Complexity(*dc.state.clip) : SIMPLEREGION;
}

struct WindowRegions {
  std::mutex lock;
  std::unordered_map<HWND, QRegion> regions;
  WindowRegionListener listener;
};

WindowRegions& TheWindowRegions() {
  static WindowRegions table;
  return table;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(QRegion(EdgeRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  QPainterPath path;
  // The ellipse sizes are full diameters and Qt wants radii, so a width of 10 becomes 5.
  path.addRoundedRect(QRectF(EdgeRect(left, top, right, bottom)), ellipseWidth / 2.0, ellipseHeight / 2.0);
  return NewRegion(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(QRegion(EdgeRect(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 2) return nullptr;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  return NewRegion(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  auto* target = FindAs<RegionObject>(destination);
  auto* first = FindAs<RegionObject>(source1);
  auto* second = FindAs<RegionObject>(source2);
  // The second source may be null or invalid for RGN_COPY alone, which never reads it.
  if (target == nullptr || first == nullptr || (mode != RGN_COPY && second == nullptr)) return ERROR;
  // The result is complete before the target is written, so the destination may be one of the
  // sources. On an unknown mode the target keeps its old region.
  const std::optional<QRegion> result = Combined(first->region, mode == RGN_COPY ? QRegion() : second->region, mode);
  if (!result) return ERROR;
  target->region = *result;
  return Complexity(target->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto* target = FindAs<RegionObject>(region);
  if (target == nullptr) return FALSE;
  target->region = QRegion(EdgeRect(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto* target = FindAs<RegionObject>(region);
  if (target == nullptr) return ERROR;
  target->region.translate(dx, dy);
  return Complexity(target->region);
}

int GetRgnBox(HRGN region, RECT* box) {
  auto* target = FindAs<RegionObject>(region);
  if (target == nullptr || box == nullptr) return ERROR;
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 below: a region from 0
  // to 10 has right() 9 and reports 10. An empty region gives an all-zero box.
  const QRect bounds = target->region.boundingRect();
  *box = bounds.isEmpty() ? RECT{} : RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  return Complexity(target->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto* target = FindAs<RegionObject>(region);
  return target != nullptr && target->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto* target = FindAs<RegionObject>(region);
  if (target == nullptr || rect == nullptr) return FALSE;
  return target->region.intersects(EdgeRect(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
  auto* first = FindAs<RegionObject>(region1);
  auto* second = FindAs<RegionObject>(region2);
  // Two invalid handles are not equal; the answer is then FALSE.
  return first != nullptr && second != nullptr && first->region == second->region;
}

int SelectClipRgn(HDC handle, HRGN region) { return ExtSelectClipRgn(handle, region, RGN_COPY); }

int ExtSelectClipRgn(HDC handle, HRGN region, int mode) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  // A null region means "no clip", which only RGN_COPY can express; other modes have nothing to
  // combine with.
  if (region == nullptr) return mode == RGN_COPY ? SetClip(*dc, std::nullopt) : ERROR;
  auto* source = FindAs<RegionObject>(region);
  if (source == nullptr) return ERROR;
  // RGN_COPY returns its first operand, so the new region has to stand there; the other modes
  // start from the current clip. The region is used in device coordinates as it is, unlike the
  // rectangle calls below.
  const std::optional<QRegion> result =
      Combined(mode == RGN_COPY ? source->region : CurrentClip(*dc), source->region, mode);
  return result ? SetClip(*dc, result) : ERROR;
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  // The rectangle comes in logical coordinates, while the clip is kept in device coordinates.
  const QRect area = LogicalToDevice(*dc).mapRect(EdgeRect(left, top, right, bottom));
  return SetClip(*dc, CurrentClip(*dc).subtracted(area));
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  const QRect area = LogicalToDevice(*dc).mapRect(EdgeRect(left, top, right, bottom));
  return SetClip(*dc, CurrentClip(*dc).intersected(area));
}

int GetClipBox(HDC handle, RECT* box) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || box == nullptr) return ERROR;
  // A clip may reach beyond the surface, so it is cut to the surface before being measured. The
  // box goes back to logical coordinates, but the complexity returned is that of the device clip.
  const QRegion clip = CurrentClip(*dc).intersected(SurfaceRect(*dc));
  const QRect bounds = LogicalToDevice(*dc).inverted().mapRect(clip.boundingRect());
  *box = bounds.isEmpty() ? RECT{} : RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  return Complexity(clip);
}

int GetClipRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDc(handle);
  auto* target = FindAs<RegionObject>(region);
  if (dc == nullptr || target == nullptr) return -1;
  // Without an explicit clip the target region is left untouched and 0 is returned; an existing
  // but empty clip still returns 1.
  if (!dc->state.clip) return 0;
  target->region = *dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC handle, int x, int y) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  const QPoint point = LogicalToDevice(*dc).map(QPoint(x, y));
  return CurrentClip(*dc).intersected(SurfaceRect(*dc)).contains(point);
}

BOOL RectVisible(HDC handle, const RECT* rect) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  const QRect area = LogicalToDevice(*dc).mapRect(EdgeRect(rect->left, rect->top, rect->right, rect->bottom));
  return CurrentClip(*dc).intersected(SurfaceRect(*dc)).intersects(area);
}

// A null region removes the window's shape. A handle that is not null but names no region is
// refused before anything changes.
int SetWindowRgn(HWND window, HRGN region, BOOL) {
  if (window == nullptr) return 0;
  auto* source = FindAs<RegionObject>(region);
  if (region != nullptr && source == nullptr) return 0;
  std::optional<QRegion> shape;
  // Copied before the DeleteObject below, which destroys the object that source points to.
  if (source != nullptr) shape = source->region;
  if (region != nullptr) DeleteObject(AsObject(region));  // the window owns it now
  WindowRegions& table = TheWindowRegions();
  WindowRegionListener listener;
  {
    std::lock_guard guard(table.lock);
    if (shape) table.regions[window] = *shape;
    else table.regions.erase(window);
    // The listener is copied under the lock and called after it is released. The mutex is not
    // recursive, so a listener that calls GetWindowRgn or SetWindowRgn would otherwise block on
    // it.
    listener = table.listener;
  }
  // The pointer leads to a local copy and is valid only during the call; null tells the listener
  // that the shape was removed.
  if (listener) listener(window, shape ? &*shape : nullptr);
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  auto* target = FindAs<RegionObject>(region);
  if (target == nullptr) return ERROR;
  WindowRegions& table = TheWindowRegions();
  std::lock_guard guard(table.lock);
  auto found = table.regions.find(window);
  // A window without a stored shape gives ERROR and leaves the target region as it was.
  if (found == table.regions.end()) return ERROR;
  target->region = found->second;
  return Complexity(target->region);
}

// Replaces the earlier listener; an empty one turns notification off. A SetWindowRgn already past
// its lock may still call the old one.
void SetWindowRegionListener(WindowRegionListener listener) {
  WindowRegions& table = TheWindowRegions();
  std::lock_guard guard(table.lock);
  table.listener = std::move(listener);
}
