// Stock objects, pens, brushes, deleting and describing objects.
#include <array>
#include <cstring>

#include "platform/gdi/GdiInternal.h"

namespace {

// Creates pens and brushes, serves the shared stock set, and deletes or describes objects by
// handle. New objects go into the shared handle table; stock ones carry a flag that makes
// DeleteObject report success without removing them. The stock set is built once, on first use,
// and the system-colour brushes belong to it. BrushFromHandle is where a plain colour index passed
// as a brush is turned into one of those.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return AddObject(std::move(object));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->style = style;
  brush->color = color;
  return AddStock(std::move(brush));
}

HGDIOBJ StockPen(UINT style, COLORREF color) {
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->color = color;
  return AddStock(std::move(pen));
}

HGDIOBJ StockFont(const char16_t* face, LONG height) {
  LOGFONT log;
  log.lfHeight = height;
  std::char_traits<char16_t>::copy(log.lfFaceName, face, std::char_traits<char16_t>::length(face));
  HFONT font = CreateFontIndirect(&log);
  // The font is created by the ordinary route, so the flag is set through the table afterwards.
  FindObject(font)->stock = true;
  return AsObject(font);
}

struct StockObjects {
  // Indexes the constructor does not fill stay null, and GetStockObject returns that null for
  // them.
  std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> objects{};
  std::array<HGDIOBJ, COLOR_MENUBAR + 1> sysColorBrushes{};
  StockObjects() {
    objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, 0);
    objects[SYSTEM_FONT] = StockFont(u"MS Sans Serif", 16);
    // A negative height asks for the character height and a positive one for the cell height, so
    // the two fonts are measured differently.
    objects[DEFAULT_GUI_FONT] = StockFont(u"MS Shell Dlg", -11);
    // The colours are read once, when the set is built; a system colour changed later does not
    // reach these brushes.
    for (size_t i = 0; i < sysColorBrushes.size(); ++i)
      sysColorBrushes[i] = StockBrush(BS_SOLID, GetSysColor(static_cast<int>(i)));
  }
};

StockObjects& Stock() {
  static StockObjects stock;
  return stock;
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and returns 0,
// never a partial structure; a larger one is filled only up to sizeof(T).
template <class T>
int CopyOut(const T& value, int size, void* buffer) {
  if (buffer == nullptr) return sizeof(T);
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return sizeof(T);
}

int DescribeBitmap(const BitmapObject& bitmap, int size, void* buffer) {
  BITMAP info;
  info.bmWidth = bitmap.image.width();
  info.bmHeight = bitmap.image.height();
  info.bmWidthBytes = static_cast<LONG>(bitmap.image.bytesPerLine());
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
  // The caller's size picks the structure: only a section bitmap with room for a DIBSECTION gets
  // the long form. A size query with size 0 therefore answers with the size of BITMAP.
  if (!bitmap.section || size < static_cast<int>(sizeof(DIBSECTION))) return CopyOut(info, size, buffer);
  info.bmBits = const_cast<uint32_t*>(bitmap.pixels.data());
  DIBSECTION section;
  section.dsBm = info;
  section.dsBmih.biWidth = info.bmWidth;
  // The sign carries the row order: ten rows stored bottom-up give 10, and stored top-down give
  // -10.
  section.dsBmih.biHeight = bitmap.bottomUp ? info.bmHeight : -info.bmHeight;
  section.dsBmih.biBitCount = 32;
  section.dsBmih.biSizeImage = static_cast<DWORD>(info.bmWidthBytes * info.bmHeight);
  return CopyOut(section, size, buffer);
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return Stock().objects[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= static_cast<int>(Stock().sysColorBrushes.size())) return nullptr;
  return AsHandle<HBRUSH>(Stock().sysColorBrushes[static_cast<size_t>(index)]);
}

// FillRect and friends accept a system-colour index + 1 in place of a brush.
BrushObject* BrushFromHandle(HBRUSH brush) {
  // Table handles are object addresses, so values this small cannot be real ones. A value of 6
  // means system colour 5; 0 is no index and is looked up as a null handle.
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= Stock().sysColorBrushes.size())
    return FindAs<BrushObject>(GetSysColorBrush(static_cast<int>(value - 1)));
  return FindAs<BrushObject>(brush);
}

// Stock is tested before selection, so deleting a stock object succeeds even while it is selected.
// An ordinary object still selected in any context is refused and stays alive, since the context
// holds its handle.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* found = FindObject(object);
  if (found == nullptr || found->type == 0) return FALSE;
  if (found->stock) return TRUE;
  if (IsSelectedAnywhere(object)) return FALSE;
  RemoveObject(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Contexts are in a separate map from objects, so they are tried first. An unknown handle gives
  // 0.
  if (FindDc(reinterpret_cast<HDC>(object)) != nullptr)
    return FindDc(reinterpret_cast<HDC>(object))->memory ? OBJ_MEMDC : OBJ_DC;
  GdiObject* found = FindObject(object);
  return found == nullptr ? 0 : found->type;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* found = FindObject(object);
  // An unknown handle makes found null; each dynamic_cast then gives null too, and the call ends
  // at the final return 0.
  if (auto* font = dynamic_cast<FontObject*>(found)) return CopyOut(font->log, size, buffer);
  if (auto* pen = dynamic_cast<PenObject*>(found)) {
    LOGPEN log;
    log.lopnStyle = pen->style;
    log.lopnWidth.x = pen->width;
    log.lopnColor = pen->color;
    return CopyOut(log, size, buffer);
  }
  if (auto* brush = dynamic_cast<BrushObject*>(found)) {
    LOGBRUSH log;
    log.lbStyle = brush->style;
    log.lbColor = brush->color;
    log.lbHatch = static_cast<UINT_PTR>(brush->hatch);
    return CopyOut(log, size, buffer);
  }
  if (auto* bitmap = dynamic_cast<BitmapObject*>(found)) return DescribeBitmap(*bitmap, size, buffer);
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  const UINT kind = static_cast<UINT>(style) & PS_STYLE_MASK;
  // Lets through the styles up to PS_INSIDEFRAME, and PS_ALTERNATE; the value between them,
  // PS_USERSTYLE, is refused. Only the style bits are tested, while the pen keeps the whole value.
  if (kind > PS_INSIDEFRAME && kind != PS_ALTERNATE) return nullptr;
  auto pen = std::make_unique<PenObject>();
  pen->style = static_cast<UINT>(style);
  // Width 0 or less becomes 1, so such a pen takes the one-pixel path in Stroke.
  pen->width = width < 1 ? 1 : width;
  pen->color = color;
  return AsHandle<HPEN>(AddObject(std::move(pen)));
}

// Of the brush only the colour is used, and CreatePen's style check and width minimum apply here
// as well.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*) {
  if (brush == nullptr) return nullptr;
  return CreatePen(static_cast<int>(style), static_cast<int>(width), brush->lbColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->color = color;
  return AsHandle<HBRUSH>(AddObject(std::move(brush)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto brush = std::make_unique<BrushObject>();
  brush->style = BS_HATCHED;
  brush->color = color;
  brush->hatch = hatch;
  return AsHandle<HBRUSH>(AddObject(std::move(brush)));
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
  auto* bitmap = FindAs<BitmapObject>(pattern);
  if (bitmap == nullptr) return nullptr;
  auto brush = std::make_unique<BrushObject>();
  brush->style = BS_PATTERN;
  brush->pattern = TopDown(*bitmap);
  // Taken from the bitmap's recorded depth, because the image in memory need not be one bit deep.
  brush->monoPattern = bitmap->bitsPerPixel == 1;
  return AsHandle<HBRUSH>(AddObject(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    // Hands out the shared stock brush rather than a new one; deleting it later succeeds and
    // leaves it in place.
    case BS_NULL: return AsHandle<HBRUSH>(GetStockObject(NULL_BRUSH));
    // For a pattern, lbHatch carries the bitmap handle instead of a hatch number.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
  }
}
