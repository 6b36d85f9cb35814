/*
 * Paints a window caption on composition glass by building it up in an off-screen 32-bit bitmap
 * and copying that to the window in one step. DrawGlassCaption acquires the theme, the contexts,
 * the bitmap and the font, lets DrawGlassLayers paint highlight, whitening, toolbar outline and
 * text in that order, then releases everything again. The text goes through the visual-styles
 * library, which draws the glow; the other layers are GDI+ shapes with alpha. The layer painters
 * also work on their own with any device context.
 */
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

constexpr int kCaptionFont = 801;               // TMT_CAPTIONFONT
constexpr uint32_t kGlowingBlackText = 0x2801;  // DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED
constexpr uint32_t kCaptionFlags = 0x8044;      // DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS

// A top-down 32-bit bitmap of fully transparent pixels.
HBITMAP TransparentBitmap(HDC dc, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down, which the theme library requires for text drawn
  // with DTT_COMPOSITED.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The system allocates the pixels and clears them, so alpha starts at 0. `bits` is only there
  // because the call asks for it; drawing goes through the context. The caller owns the handle and
  // must delete it.
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Everything drawn into the memory context before it is copied to the window.
void DrawGlassLayers(HDC memory, HTHEME theme, const String& text, const TRect& area, bool drawQATFrame,
                     const TRect& qatRect, TColor highlightColor, bool whiteGradient) {
  // Any colour but clNone merely switches the highlight on; its shade is fixed in
  // FillGlassHighlight. The text comes last so that no layer tints it.
  if (highlightColor != clNone) FillGlassHighlight(memory, area);
  if (whiteGradient) FillAlphaGradient(memory, area, clWhite, 0, 20);
  if (drawQATFrame) DrawQATGlassFrame(memory, qatRect);
  TRect textRect(4, area.Top + 6, area.Right - area.Left, area.Bottom - area.Top);
  DrawGlassThemeText(memory, text, static_cast<int>(text.size()), textRect, theme, kCaptionFlags);
}

void ScenicQATFrame(TGPGraphics& graphics, const TRect& r) {
  // nearbyint rounds halves to the even number in the default rounding mode: a factor of 1.25
  // turns 27.5 into 28, while 1.75 turns 38.5 into 38.
  const float x = r.Left + std::nearbyint(22 * ToolBarDPI().Factor);
  const float t = r.Top, b = r.Bottom, right = r.Right - 3;
  TGPPen white(BuildARGB(100, 255, 255, 255), 3);
  graphics.DrawLine(&white, x, t + 7, x, b - 4);
  graphics.DrawLine(&white, right, t + 7, right, b - 4);
  // Drawn over the middle of the white lines and two pixels shorter at the bottom, so a light edge
  // stays visible around each dark line.
  TGPPen dark(BuildARGB(150, 0x63, 0x6A, 0x70), 1);
  graphics.DrawLine(&dark, x, t + 7, x, b - 6);
  graphics.DrawLine(&dark, right, t + 7, right, b - 6);
}

void CurvedQATFrame(TGPGraphics& graphics, const TRect& r) {
  const int l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom, m = t + (b - t) / 2;
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(BuildARGB(200, 128, 128, 128), 1.5f);
  TGPGraphicsPath path;
  path.AddLine(l, t, rt - 10, t);
  // The right end bulges to `rt` at mid-height, and its outer points lie 4 pixels above and below
  // `r`; the caller must leave room for that.
  const TGPPoint right[3] = {{rt - 15, t - 4}, {rt, m}, {rt - 15, b + 4}};
  path.AddCurve(right, 3, 1.0f);
  path.AddLine(l + 12, b, rt - 10, b);
  const TGPPoint left[3] = {{l + 12, b}, {l + 10, m - 2}, {l + 2, t}};
  path.AddCurve(left, 3, 1.0f);
  path.CloseFigure();
  graphics.DrawPath(&pen, &path);
}

}  // namespace

void DrawGlassCaption(TWinControl* control, const String& text, const TRect& area, bool drawQATFrame,
                      const TRect& qatRect, TColor highlightColor, bool whiteGradient) {
  HTHEME theme = OpenThemeData(control->Handle(), u"CompositedWindow::Window");
  if (!theme) return;
  const int w = area.Right - area.Left, h = area.Bottom - area.Top;
  HDC window = GetDC(control->Handle());
  // Each handle is tried only if the one before was had, and null otherwise, so the releases below
  // need to test only their own handle.
  HDC memory = window ? CreateCompatibleDC(window) : nullptr;
  HBITMAP bitmap = memory ? TransparentBitmap(memory, w, h) : nullptr;
  if (bitmap) {
    HGDIOBJ oldBitmap = SelectObject(memory, AsObject(bitmap));
    LOGFONT logFont{};
    // If the theme's caption font cannot be had, the text is drawn with the font the memory
    // context starts with.
    HFONT font = GetThemeSysFont(theme, kCaptionFont, &logFont) >= 0 ? CreateFontIndirect(&logFont) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(memory, AsObject(font)) : nullptr;
    DrawGlassLayers(memory, theme, text, area, drawQATFrame, qatRect, highlightColor, whiteGradient);
    // SRCCOPY carries the alpha bytes along, so pixels that no layer touched stay transparent on
    // the glass.
    BitBlt(window, area.Left, area.Top, w, h, memory, 0, 0, SRCCOPY);
    if (font) {
      // GDI does not delete an object still selected into a context, so the old font goes back
      // first; the same holds for the bitmap below.
      SelectObject(memory, oldFont);
      DeleteObject(AsObject(font));
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(AsObject(bitmap));
  }
  if (memory) DeleteDC(memory);
  if (window) ReleaseDC(control->Handle(), window);
  CloseThemeData(theme);
}

HRESULT DrawGlassThemeText(HDC dc, const String& aText, int count, TRect& r, HTHEME theme, uint32_t flags) {
  DTTOPTS options;
  // The record's own size: the library reads no more than the caller gives.
  options.dwSize = sizeof(DTTOPTS);
  options.dwFlags = kGlowingBlackText;
  // The glow size is read only because kGlowingBlackText contains DTT_GLOWSIZE.
  options.iGlowSize = 12;
  const TThemedPartState text = EditTextNormalPart();
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  const HRESULT result =
      DrawThemeTextEx(theme, dc, text.Part, text.State, aText.c_str(), count, flags, &rect, &options);
  r = TRect(rect.left, rect.top, rect.right, rect.bottom);
  return result;
}

// One pale yellow throughout; only the alpha changes, from 8 at the top, hardly visible, to 128 at
// the bottom, about half opaque.
void FillGlassHighlight(HDC dc, const TRect& r) {
  TGPGraphics graphics(dc);
  const TGPRectF area = BuildRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  TGPLinearGradientBrush brush(area, BuildARGB(8, 255, 255, 100), BuildARGB(128, 255, 255, 100),
                               LinearGradientModeVertical);
  graphics.FillRectangle(&brush, area);
}

void DrawQATGlassFrame(HDC dc, const TRect& r) {
  TGPGraphics graphics(dc);
  // The flag is read at each call: the scenic style gets two upright lines, the other a closed
  // curved outline.
  if (GetScenicRibbonFlag()) ScenicQATFrame(graphics, r);
  else CurvedQATFrame(graphics, r);
}

}  // namespace vad_toolbar
