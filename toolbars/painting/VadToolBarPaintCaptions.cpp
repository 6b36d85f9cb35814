/*
 * Draws single-line captions in two styles, glowing and outlined, and answers the width of an
 * outlined one. Both drawing functions clear the result box, choose text and colour, measure, and
 * stop there when drawing is off, so layout and painting share one path. The glyphs then reach the
 * surface as GDI text, as a GDI+ string or as filled GDI+ paths, depending on the flags. The GDI+
 * objects are made anew for each call and freed at its end.
 */
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {

using namespace text_detail;

namespace {

// Alignment 1 is right and 2 is centred; any other value keeps DrawText's default, left.
// DT_VCENTER works only together with DT_SINGLELINE, so the two must stay paired.
UINT SingleLineFlags(uint8_t alignment) {
  UINT flags = DT_SINGLELINE | DT_VCENTER;
  if (alignment == 1) flags |= DT_RIGHT;
  if (alignment == 2) flags |= DT_CENTER;
  return flags;
}

// With aaNone the box comes from the device context through NarrowMeasure. The other modes ask
// GDI+ with the same font and format that DrawString gets, so that box and string agree.
TGPRectF MeasureCaption(TGPGraphics& graphics, HDC dc, const String& text, TGPFont* font, const TRect& r,
                        TGPStringFormat* format, TAntiAlias antiAlias) {
  if (antiAlias == aaNone) return NarrowMeasure(dc, text, r);
  TGPRectF box{};
  graphics.MeasureString(text, static_cast<int>(text.size()), font, FloatRect(r), format, box);
  return box;
}

// The caption on a bitmap keyed on its top-left pixel, two pixels right and one down.
void DrawThroughBitmap(TCanvas* aCanvas, uint8_t alignment, const TRect& r, const String& text, TFont* font,
                       TColor textColor, TColor backColor) {
  TBitmap bitmap;
  bitmap.SetSize(r.Right - r.Left, r.Bottom - r.Top);
  TCanvas* canvas = bitmap.Canvas();
  // The fill also sets the top-left pixel, which makes the back colour the one that the keying
  // drops. It has to come before the brush is set to bsClear.
  if (backColor != clNone) {
    canvas->Brush()->SetColor(backColor);
    canvas->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  }
  canvas->Font()->Assign(*font);
  // Assign brings the font's own colour along, so the text colour must be set after it.
  canvas->Font()->SetColor(textColor);
  canvas->Brush()->SetStyle(bsClear);
  // The bitmap has its own origin: the text is laid out from 0,0, and the position of `r` counts
  // only when the bitmap is drawn.
  RECT whole{0, 0, bitmap.Width(), bitmap.Height()};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &whole, SingleLineFlags(alignment));
  DrawGraphicImage(nullptr, aCanvas, TPoint(r.Left + 2, r.Top + 1), &bitmap, true);
}

// A halo a shade lighter under the text, both as filled outlines of the glyphs.
void DrawGlowingPath(TGPGraphics& graphics, HDC dc, const String& text, TFont* font, const TRect& r,
                     TGPStringFormat* format, TColor textColor) {
  graphics.SetSmoothingMode(SmoothingModeHighQuality);
  const float scale = GetDPIScale(dc);
  // At a scale of exactly 1 the size grows by 3, otherwise by 2 before scaling: size 9 gives 12 at
  // scale 1 and (9 + 2) * 1.25 = 13.75 at scale 1.25.
  const float em = scale == 1.0f ? font->Size() + 3 : (font->Size() + 2) * scale;
  std::unique_ptr<TGPFontFamily> family = CaptionFamily(font);
  TGPGraphicsPath path;
  path.AddString(text, static_cast<int>(text.size()), family.get(), FontStyleRegular, em, FloatRect(r), format);
  TGPSolidBrush halo(ColorToGPColor(BlendColor(textColor, clWhite, 60)));
  // Both fills use the same path without an offset, so the halo has to go first and can show only
  // through the partly covered pixels at the glyph edges.
  graphics.FillPath(&halo, &path);
  TGPSolidBrush brush(ColorToGPColor(textColor));
  graphics.FillPath(&brush, &path);
}

// Fills in bold whatever style the font has. The caller must already have scaled `em` for the DPI.
void FillTextPath(TGPGraphics& graphics, const String& text, TGPFontFamily* family, float em, const TRect& r,
                  TGPStringFormat* format, TColor color) {
  TGPGraphicsPath path;
  path.AddString(text, static_cast<int>(text.size()), family, FontStyleBold, em, FloatRect(r), format);
  TGPSolidBrush brush(ColorToGPColor(color));
  graphics.FillPath(&brush, &path);
}

}  // namespace

void DrawGlowText(TCanvas* canvas, uint8_t alignment, const TRect& r, const String& aText, const String& wideText,
                  TFont* aFont, bool enabled, bool draw, TAntiAlias antiAlias, bool throughBitmap, TColor backColor,
                  bool glow, TRect& textRect) {
  // Callers get a defined box in each case: zeros for an empty caption, else the measured box,
  // which is taken before a painting style is chosen and so does not depend on glow.
  textRect = TRect(0, 0, 0, 0);
  if (aText.empty() && wideText.empty()) return;
  const String& text = aText.empty() ? wideText : aText;
  const TColor color = enabled ? aFont->Color() : clGray;
  TGPGraphics graphics(canvas->Handle());
  std::unique_ptr<TGPFont> font = CaptionFont(aFont, kBoldItalicUnderline);
  // DrawGlowingPath sets a higher smoothing mode itself, so this one is left out for a glowing
  // caption that will be drawn.
  if (!(glow && draw)) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, alignment, true);
  SetRenderingHint(graphics, antiAlias);
  textRect = RoundedBox(MeasureCaption(graphics, canvas->Handle(), text, font.get(), r, &format, antiAlias));
  if (!draw) return;
  // The order of the tests matters: throughBitmap counts only together with glow, and antiAlias
  // chooses between GDI+ and GDI only without it.
  if (glow && throughBitmap) {
    DrawThroughBitmap(canvas, alignment, r, text, aFont, color, backColor);
  } else if (glow) {
    DrawGlowingPath(graphics, canvas->Handle(), text, aFont, r, &format, color);
  } else if (antiAlias != aaNone) {
    TGPSolidBrush brush(ColorToGPColor(color));
    graphics.DrawString(text, static_cast<int>(text.size()), font.get(), FloatRect(r), &format, &brush);
  } else {
    canvas->Brush()->SetStyle(bsClear);
    RECT target{r.Left, r.Top, r.Right, r.Bottom};
    DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &target, SingleLineFlags(alignment));
  }
}

void DrawOutlinedText(HDC dc, uint8_t alignment, const TRect& r, const String& aText, const String& wideText,
                      TFont* aFont, bool enabled, bool draw, TAntiAlias antiAlias, TColor outlineColor, bool outline,
                      TRect& textRect) {
  textRect = TRect(0, 0, 0, 0);
  if (aText.empty() && wideText.empty()) return;
  const String& text = aText.empty() ? wideText : aText;
  const TColor color = enabled ? aFont->Color() : clGray;
  TGPGraphics graphics(dc);
  std::unique_ptr<TGPFont> font = CaptionFont(aFont, kBoldItalicUnderline);
  if (!(outline && draw)) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, alignment, true);
  SetRenderingHint(graphics, antiAlias);
  textRect = RoundedBox(MeasureCaption(graphics, dc, text, font.get(), r, &format, antiAlias));
  if (!draw) return;
  // There is no GDI branch here as in DrawGlowText: with aaNone, too, a caption without outline is
  // painted by DrawString.
  if (!outline) {
    TGPSolidBrush brush(ColorToGPColor(color));
    graphics.DrawString(text, static_cast<int>(text.size()), font.get(), FloatRect(r), &format, &brush);
    return;
  }
  // The darker copy one pixel below, the text itself on top.
  graphics.SetSmoothingMode(SmoothingModeHighQuality);
  std::unique_ptr<TGPFontFamily> family = CaptionFamily(aFont);
  // A font of size 9 at a scale of 1.5 gives (9 + 2) * 1.5 = 16.5.
  const float em = (aFont->Size() + 2) * GetDPIScale(dc);
  // Top and bottom move together, so the height stays the same and the copy shifts by exactly one
  // pixel whatever the line alignment.
  const TRect below(r.Left, r.Top + 1, r.Right, r.Bottom + 1);
  FillTextPath(graphics, aText, family.get(), em, below, &format, DarkenColor(outlineColor, 35));
  FillTextPath(graphics, aText, family.get(), em, r, &format, color);
}

// Runs DrawOutlinedText with drawing off, so nothing is painted and the clNone outline colour is
// not used. The text is laid out in an area of 1000 by 100 at the origin; with both strings empty
// the box stays zero and the width is 0.
int MeasureOutlinedText(TCanvas* canvas, const String& text, const String& wideText, TFont* font,
                        TAntiAlias antiAlias) {
  TRect box;
  DrawOutlinedText(canvas->Handle(), 0, TRect(0, 0, 1000, 100), text, wideText, font, true, false, antiAlias, clNone,
                   false, box);
  return box.Right - box.Left;
}

}  // namespace vad_toolbar
