// Device contexts: creation, saved states, origins, modes and selection.
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// Holds the drawing state of device contexts and changes it on request. A handle is turned into
// its DeviceContext by FindDc on each call, and an unknown one gives that function's failure
// value. Setters swap one field of dc->state and hand back the old value. New origins and restored
// states also go through ApplyFrame to reach the painter, and bitmaps go through SelectBitmap
// because the drawing target changes with them. SaveDC and RestoreDC keep a stack of whole DcState
// copies.
template <class T>
T Exchange(T& field, T value) {
  T previous = field;
  field = value;
  return previous;
}

// The member pointer picks the window or the viewport origin, so both share this path. The old
// value is written out before it is replaced, and ApplyFrame follows because the painter would
// otherwise keep drawing from the old origin.
BOOL SetOrigin(HDC handle, QPoint DcState::*origin, QPoint value, POINT* previous) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  QPoint& field = dc->state.*origin;
  if (previous != nullptr) *previous = POINT{field.x(), field.y()};
  field = value;
  ApplyFrame(*dc);
  return TRUE;
}

BOOL GetOrigin(HDC handle, QPoint DcState::*origin, POINT* out) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || out == nullptr) return FALSE;
  *out = POINT{(dc->state.*origin).x(), (dc->state.*origin).y()};
  return TRUE;
}

template <class Handle, class Object>
HGDIOBJ SelectInto(Handle& slot, HGDIOBJ object) {
  // The type check comes before the swap, so a slot cannot end up with a handle of another kind.
  // The previous handle goes back to the caller, who can select it again later.
  if (FindAs<Object>(object) == nullptr) return nullptr;
  return AsObject(Exchange(slot, AsHandle<Handle>(object)));
}

std::unique_ptr<DeviceContext> NewContext() {
  auto dc = std::make_unique<DeviceContext>();
  // Real stock handles fill the slots from the start, so the first SelectObject has something to
  // return. RestoreDC falls back to the same three.
  dc->state.pen = AsHandle<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.brush = AsHandle<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.font = AsHandle<HFONT>(GetStockObject(SYSTEM_FONT));
  return dc;
}

}  // namespace

HDC CreateDcOnImage(QImage* image) {
  if (image == nullptr || image->isNull()) return nullptr;
  auto dc = NewContext();
  Retarget(*dc, image, false);
  return AddDc(std::move(dc));
}

HDC CreateCompatibleDC(HDC reference) {
  // A null reference is accepted; a non-null one must name a known context.
  if (reference != nullptr && FindDc(reference) == nullptr) return nullptr;
  auto dc = NewContext();
  dc->memory = true;
  // Moving the unique_ptr passes on ownership but leaves the context where it is, so this
  // reference stays usable. SelectBitmap needs the handle and therefore has to wait until AddDc
  // has returned it.
  DeviceContext& context = *dc;
  HDC handle = AddDc(std::move(dc));
  SelectBitmap(handle, context, DefaultBitmap());
  return handle;
}

BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // The bitmap outlives the context, so its selectedInto link is cleared while the context can
  // still be read. Stock bitmaps are left untouched.
  if (auto* bitmap = FindAs<BitmapObject>(dc->state.bitmap); bitmap != nullptr && !bitmap->stock)
    bitmap->selectedInto = nullptr;
  ReleaseTarget(*dc);
  RemoveDc(handle);
  return TRUE;
}

int SaveDC(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->state);
  // The new depth doubles as the level number for RestoreDC: the first save returns 1, which
  // leaves 0 free to mean failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int savedDc) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // A negative savedDc counts back from the newest save. With three saves, -1 gives level 3 and -3
  // gives level 1, while -4 gives 0 and is refused.
  const int level = savedDc < 0 ? depth + savedDc + 1 : savedDc;
  if (level < 1 || level > depth) return FALSE;
  DcState state = dc->saved[static_cast<size_t>(level - 1)];
  // The restored level and all the saves above it are dropped: restoring level 2 of 3 leaves one
  // save.
  dc->saved.resize(static_cast<size_t>(level - 1));
  const HBITMAP bitmap = state.bitmap;
  // The current bitmap stays in the state for now, so that SelectBitmap below sees what is really
  // selected and makes the change itself. If the saved bitmap has been deleted, the current one
  // simply remains.
  state.bitmap = dc->state.bitmap;
  // Objects deleted since the save fall back to the defaults rather than dangle.
  if (FindAs<PenObject>(state.pen) == nullptr) state.pen = AsHandle<HPEN>(GetStockObject(BLACK_PEN));
  if (FindAs<BrushObject>(state.brush) == nullptr) state.brush = AsHandle<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (FindAs<FontObject>(state.font) == nullptr) state.font = AsHandle<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->state = state;
  if (dc->memory && bitmap != dc->state.bitmap && FindAs<BitmapObject>(bitmap) != nullptr)
    SelectBitmap(handle, *dc, bitmap);
  ApplyFrame(*dc);
  return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  switch (index) {
    case HORZRES: return dc->target->width();
    case VERTRES: return dc->target->height();
    // The depth is fixed at 32 whatever bitmap is selected, while the width and height follow the
    // target.
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenPixelsPerInch();
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = FindDc(handle);
  GdiObject* found = FindObject(object);
  if (dc == nullptr || found == nullptr) return nullptr;
  switch (found->type) {
    case OBJ_PEN: return SelectInto<HPEN, PenObject>(dc->state.pen, object);
    case OBJ_BRUSH: return SelectInto<HBRUSH, BrushObject>(dc->state.brush, object);
    case OBJ_FONT: return SelectInto<HFONT, FontObject>(dc->state.font, object);
    // Bitmaps can be selected only into memory contexts; elsewhere the call returns nullptr and
    // changes nothing.
    case OBJ_BITMAP: return dc->memory ? SelectBitmap(handle, *dc, AsHandle<HBITMAP>(object)) : nullptr;
    case OBJ_REGION:
      // For a region the result is the code from SelectClipRgn cast to a handle, not a previous
      // object, so it must not be selected back or deleted.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, AsHandle<HRGN>(object))));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT objectType) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  switch (objectType) {
    case OBJ_PEN: return AsObject(dc->state.pen);
    case OBJ_BRUSH: return AsObject(dc->state.brush);
    case OBJ_FONT: return AsObject(dc->state.font);
    case OBJ_BITMAP: return AsObject(dc->state.bitmap);
    default: return nullptr;
  }
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &DcState::windowOrg, QPoint(x, y), previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &DcState::windowOrg, origin); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &DcState::viewportOrg, QPoint(x, y), previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &DcState::viewportOrg, origin); }

BOOL OffsetWindowOrgEx(HDC handle, int dx, int dy, POINT* previous) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // SetWindowOrgEx stores the sum and reports the origin from before the shift in previous.
  return SetWindowOrgEx(handle, dc->state.windowOrg.x() + dx, dc->state.windowOrg.y() + dy, previous);
}

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, POINT* previous) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  return SetViewportOrgEx(handle, dc->state.viewportOrg.x() + dx, dc->state.viewportOrg.y() + dy, previous);
}

BOOL LPtoDP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  // Device = logical - window origin + viewport origin. With the window at (10, 20) and the
  // viewport at (100, 50) the shift is (90, 30), so (15, 25) becomes (105, 55); DPtoLP subtracts
  // the same shift to get back.
  const QPoint shift = dc->state.viewportOrg - dc->state.windowOrg;
  for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x + shift.x(), points[i].y + shift.y()};
  return TRUE;
}

BOOL DPtoLP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  const QPoint shift = dc->state.viewportOrg - dc->state.windowOrg;
  for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x - shift.x(), points[i].y - shift.y()};
  return TRUE;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? CLR_INVALID : Exchange(dc->state.textColor, color);
}
COLORREF GetTextColor(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? CLR_INVALID : dc->state.textColor;
}
COLORREF SetBkColor(HDC handle, COLORREF color) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? CLR_INVALID : Exchange(dc->state.bkColor, color);
}
COLORREF GetBkColor(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? CLR_INVALID : dc->state.bkColor;
}
int SetBkMode(HDC handle, int mode) {
  DeviceContext* dc = FindDc(handle);
  // Zero is neither of the two modes, so it can report failure; an unknown mode leaves the current
  // one in place.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return Exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? 0 : dc->state.bkMode;
}
UINT SetTextAlign(HDC handle, UINT align) {
  DeviceContext* dc = FindDc(handle);
  // Zero is a valid alignment (left, top), so failure needs a value with all bits set.
  return dc == nullptr ? 0xFFFFFFFF : Exchange(dc->state.textAlign, align);
}
UINT GetTextAlign(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? 0xFFFFFFFF : dc->state.textAlign;
}
int SetPolyFillMode(HDC handle, int mode) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || (mode != ALTERNATE && mode != WINDING)) return 0;
  return Exchange(dc->state.polyFillMode, mode);
}
int SetStretchBltMode(HDC handle, int mode) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? 0 : Exchange(dc->state.stretchMode, mode);
}
BOOL SetBrushOrgEx(HDC handle, int x, int y, POINT* previous) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // The brush origin takes no part in the logical-to-device shift, so the new value is just
  // stored.
  const QPoint old = Exchange(dc->state.brushOrg, QPoint(x, y));
  if (previous != nullptr) *previous = POINT{old.x(), old.y()};
  return TRUE;
}

QPainter* DcPainter(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  ApplyFrame(*dc);
  return dc->painter;
}

QImage* DcImage(HDC handle) {
  DeviceContext* dc = FindDc(handle);
  return dc == nullptr ? nullptr : dc->target;
}
