#include "toolbars/painting/VadToolBarPaintGlass.h"

#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarStyleServices.h"

namespace vad_toolbar {

namespace {

constexpr int kCaptionFont = 801;  // TMT_CAPTIONFONT
constexpr uint32_t kGlowingBlackText = 0x2801;  // DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED
constexpr uint32_t kCaptionFlags = 0x8044;      // DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS

// A top-down 32-bit bitmap of fully transparent pixels.
HBITMAP TransparentBitmap(HDC DC, int W, int H) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = W;
  info.bmiHeader.biHeight = -H;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(DC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Everything drawn into the memory context before it is copied to the window.
void DrawGlassLayers(HDC Memory, HTHEME Theme, const String& Text, const TRect& Area, bool DrawQATFrame,
                     const TRect& QATRect, TColor HighlightColor, bool WhiteGradient) {
  if (HighlightColor != clNone) FillGlassHighlight(Memory, Area);
  if (WhiteGradient) FillAlphaGradient(Memory, Area, clWhite, 0, 20);
  if (DrawQATFrame) DrawQATGlassFrame(Memory, QATRect);
  TRect textRect(4, Area.Top + 6, Area.Right - Area.Left, Area.Bottom - Area.Top);
  DrawGlassThemeText(Memory, Text, static_cast<int>(Text.size()), textRect, Theme, kCaptionFlags);
}

void ScenicQATFrame(TGPGraphics& Graphics, const TRect& R) {
  const float x = R.Left + std::nearbyint(22 * ToolBarDPI().Factor);
  const float t = R.Top, b = R.Bottom, right = R.Right - 3;
  TGPPen white(BuildARGB(100, 255, 255, 255), 3);
  Graphics.DrawLine(&white, x, t + 7, x, b - 4);
  Graphics.DrawLine(&white, right, t + 7, right, b - 4);
  TGPPen dark(BuildARGB(150, 0x63, 0x6A, 0x70), 1);
  Graphics.DrawLine(&dark, x, t + 7, x, b - 6);
  Graphics.DrawLine(&dark, right, t + 7, right, b - 6);
}

void CurvedQATFrame(TGPGraphics& Graphics, const TRect& R) {
  const int l = R.Left, t = R.Top, rt = R.Right, b = R.Bottom, m = t + (b - t) / 2;
  Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(BuildARGB(200, 128, 128, 128), 1.5f);
  TGPGraphicsPath path;
  path.AddLine(l, t, rt - 10, t);
  const TGPPoint right[3] = {{rt - 15, t - 4}, {rt, m}, {rt - 15, b + 4}};
  path.AddCurve(right, 3, 1.0f);
  path.AddLine(l + 12, b, rt - 10, b);
  const TGPPoint left[3] = {{l + 12, b}, {l + 10, m - 2}, {l + 2, t}};
  path.AddCurve(left, 3, 1.0f);
  path.CloseFigure();
  Graphics.DrawPath(&pen, &path);
}

}  // namespace

void DrawGlassCaption(TWinControl* Control, const String& Text, const TRect& Area, bool DrawQATFrame,
                      const TRect& QATRect, TColor HighlightColor, bool WhiteGradient) {
  HTHEME theme = OpenThemeData(Control->Handle(), u"CompositedWindow::Window");
  if (!theme) return;
  const int w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
  HDC window = GetDC(Control->Handle());
  HDC memory = window ? CreateCompatibleDC(window) : nullptr;
  HBITMAP bitmap = memory ? TransparentBitmap(memory, w, h) : nullptr;
  if (bitmap) {
    HGDIOBJ oldBitmap = SelectObject(memory, AsObject(bitmap));
    LOGFONT logFont{};
    HFONT font = GetThemeSysFont(theme, kCaptionFont, &logFont) >= 0 ? CreateFontIndirect(&logFont) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(memory, AsObject(font)) : nullptr;
    DrawGlassLayers(memory, theme, Text, Area, DrawQATFrame, QATRect, HighlightColor, WhiteGradient);
    BitBlt(window, Area.Left, Area.Top, w, h, memory, 0, 0, SRCCOPY);
    if (font) {
      SelectObject(memory, oldFont);
      DeleteObject(AsObject(font));
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(AsObject(bitmap));
  }
  if (memory) DeleteDC(memory);
  if (window) ReleaseDC(Control->Handle(), window);
  CloseThemeData(theme);
}

HRESULT DrawGlassThemeText(HDC DC, const String& Text, int Count, TRect& R, HTHEME Theme, uint32_t Flags) {
  DTTOPTS options;
  // The record's own size: the library reads no more than the caller gives.
  options.dwSize = sizeof(DTTOPTS);
  options.dwFlags = kGlowingBlackText;
  options.iGlowSize = 12;
  const TThemedPartState text = EditTextNormalPart();
  RECT rect{R.Left, R.Top, R.Right, R.Bottom};
  const HRESULT result = DrawThemeTextEx(Theme, DC, text.Part, text.State, Text.c_str(), Count, Flags, &rect, &options);
  R = TRect(rect.left, rect.top, rect.right, rect.bottom);
  return result;
}

void FillGlassHighlight(HDC DC, const TRect& R) {
  TGPGraphics graphics(DC);
  const TGPRectF area = BuildRectF(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  TGPLinearGradientBrush brush(area, BuildARGB(8, 255, 255, 100), BuildARGB(128, 255, 255, 100),
                               LinearGradientModeVertical);
  graphics.FillRectangle(&brush, area);
}

void DrawQATGlassFrame(HDC DC, const TRect& R) {
  TGPGraphics graphics(DC);
  if (GetScenicRibbonFlag())
    ScenicQATFrame(graphics, R);
  else
    CurvedQATFrame(graphics, R);
}

}  // namespace vad_toolbar
