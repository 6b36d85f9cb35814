// TCanvas: lazy selection of the tools and the drawing calls.
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/Graphics.h"

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  // A changed tool is swapped for a stock object and its flag cleared, so the next RequiredState
  // that asks for it selects the new one. GDI does not delete an object while it is selected,
  // hence the swap. Without the flag the tool is not in the context and there is nothing to undo.
  FFont->OnChange = [this](TPersistent*) {
    if (!FState.Contains(csFontValid)) return;
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState.Exclude(csFontValid);
  };
  FPen->OnChange = [this](TPersistent*) {
    if (!FState.Contains(csPenValid)) return;
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    FState.Exclude(csPenValid);
  };
  FBrush->OnChange = [this](TPersistent*) {
    if (!FState.Contains(csBrushValid)) return;
    SelectObject(FHandle, GetStockObject(NULL_BRUSH));
    FState.Exclude(csBrushValid);
  };
}

// Runs while the tools still exist, so they leave the context before they are destroyed. The
// context itself is not deleted here.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// Fires OnChanging because the caller may draw through the context; OnChange does not follow, as
// the canvas cannot tell when that drawing ends.
HDC TCanvas::Handle() {
  Changing();
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC value) {
  if (FHandle == value) return;
  // Must come before FHandle is overwritten, since the tools have to leave the old context. The
  // new one starts with only csHandleValid, so each tool is selected again on demand.
  if (FHandle != nullptr) DeselectHandles();
  FHandle = value;
  FState = value != nullptr ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::DeselectHandles() {
  if (FState.Contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  if (FState.Contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
  if (FState.Contains(csBrushValid)) SelectObject(FHandle, GetStockObject(NULL_BRUSH));
  FState = FState - TCanvasState{csFontValid, csPenValid, csBrushValid};
}

// Brings about only what is missing from FState. The handle comes first because the three Select
// methods work on FHandle.
void TCanvas::RequiredState(TCanvasState required) {
  const TCanvasState needed = required - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    // CreateHandle does nothing in this class, so a plain TCanvas without a context ends here. An
    // override supplies one through SetHandle.
    if (FHandle == nullptr) throw EInvalidOperation(u"Canvas does not allow drawing");
    FState.Include(csHandleValid);
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csPenValid)) SelectPen();
  if (needed.Contains(csBrushValid)) SelectBrush();
}

void TCanvas::SelectFont() {
  SelectObject(FHandle, AsObject(FFont->Handle()));
  // The text colour belongs to the context, not to the font object, so it is set along with the
  // font.
  SetTextColor(FHandle, ColorToRGB(FFont->Color()));
  FState.Include(csFontValid);
}

void TCanvas::SelectPen() {
  SelectObject(FHandle, AsObject(FPen->Handle()));
  FState.Include(csPenValid);
}

// A solid brush makes text backgrounds opaque in its colour; any other leaves them transparent.
void TCanvas::SelectBrush() {
  SelectObject(FHandle, AsObject(FBrush->Handle()));
  const COLORREF colour = ColorToRGB(FBrush->Color());
  if (FBrush->Style() == bsSolid) {
    SetBkColor(FHandle, colour);
    SetBkMode(FHandle, OPAQUE);
  } else {
    // The background gets the complement of the brush colour, so white 0xFFFFFF gives 0. The mask
    // clears the top byte, which ~ would otherwise set.
    SetBkColor(FHandle, ~colour & 0xFFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState.Include(csBrushValid);
}

void TCanvas::Changing() { Fire(OnChanging, this); }

void TCanvas::Changed() { Fire(OnChange, this); }

// Being const, it cannot ask for a context; without one it returns a default point.
TPoint TCanvas::PenPos() const {
  POINT position;
  if (FHandle == nullptr || !GetCurrentPositionEx(FHandle, &position)) return TPoint();
  return TPoint(position);
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  RECT box;
  GetClipBox(FHandle, &box);
  return TRect(box);
}

// Moves the position without drawing, so no tool is needed and no change event fires.
void TCanvas::MoveTo(int x, int y) {
  RequiredState({csHandleValid});
  ::MoveToEx(FHandle, x, y, nullptr);
}

// The drawing calls share this order: Changing comes first, so a tool altered by its handler is
// selected anew by RequiredState before the drawing. The brush is needed even for a line, as its
// background colour and mode apply to the gaps of a broken pen.
void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  // GDI takes an array of its own POINT type, so the points are converted into a copy that lives
  // for the call.
  std::vector<POINT> converted(points.begin(), points.end());
  ::Polygon(FHandle, converted.data(), static_cast<int>(converted.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  std::vector<POINT> converted(points.begin(), points.end());
  ::Polyline(FHandle, converted.data(), static_cast<int>(converted.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  const RECT area = rect;
  ::FillRect(FHandle, &area, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  const RECT area = rect;
  ::FrameRect(FHandle, &area, FBrush->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  const RECT area = rect;
  ::DrawFocusRect(FHandle, &area);
  Changed();
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState({csHandleValid});
  const COLORREF colour = GetPixel(FHandle, x, y);
  // GetPixel reports a point outside the clipping region as CLR_INVALID, which becomes clNone.
  return colour == CLR_INVALID ? clNone : static_cast<TColor>(colour);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixel(FHandle, x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::TextOut(int x, int y, const String& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOut(FHandle, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  // Leaves the pen position behind the text: 35 pixels of text at x = 10 end at 45, where a caller
  // can continue from PenPos.
  MoveTo(x + TextWidth(text), y);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const String& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // ETO_OPAQUE fills the rectangle with the background colour that SelectBrush set, hence the
  // brush in RequiredState.
  const UINT options = ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0);
  const RECT area = rect;
  ExtTextOut(FHandle, x, y, options, &area, text.data(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const String& text) {
  RequiredState({csHandleValid, csFontValid});
  SIZE size;
  GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
  return TSize{size.cx, size.cy};
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // A missing or empty graphic is skipped before any event fires or a context is created.
  if (graphic == nullptr || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  // The text and background colours that come with font and brush matter when StretchBlt converts
  // between monochrome and colour. The source canvas gets its own context and brush, but none of
  // its events fire.
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  canvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left, source.Top,
             source.Width(), source.Height(), FCopyMode);
  Changed();
}

// The context is a memory one made for the screen. The font is assigned to the canvas's own, so
// the caller's object is not kept.
TMeasureCanvas::TMeasureCanvas(TFont* font) : FDC(CreateCompatibleDC(nullptr)) {
  SetHandle(FDC);
  SetFont(font);
}

TMeasureCanvas::~TMeasureCanvas() {
  // The font must leave the context before DeleteDC; the base destructor then finds no handle and
  // does nothing.
  SetHandle(nullptr);
  DeleteDC(FDC);
}

TSize TMeasureCanvas::AverageCharSize() {
  const TSize size = TextExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The division drops the fraction: a width of 370 gives 7.
  return TSize{size.cx / 52, size.cy};
}

TSize TMeasureCanvas::WrappedTextSize(const String& text, int maxWidth) {
  RECT rect{0, 0, maxWidth, 0};
  // DT_CALCRECT makes DrawText measure into rect instead of drawing, so the height of 0 is just a
  // start. Handle() ensures the font is selected first.
  DrawText(Handle(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  return TSize{rect.right - rect.left, rect.bottom - rect.top};
}

KES_PUBLISHED_CPP(TCanvas) {}
