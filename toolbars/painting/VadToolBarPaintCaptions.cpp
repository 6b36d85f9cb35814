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

UINT SingleLineFlags(uint8_t Alignment) {
  UINT flags = DT_SINGLELINE | DT_VCENTER;
  if (Alignment == 1) flags |= DT_RIGHT;
  if (Alignment == 2) flags |= DT_CENTER;
  return flags;
}

TGPRectF MeasureCaption(TGPGraphics& Graphics, HDC DC, const String& Text, TGPFont* Font, const TRect& R,
                        TGPStringFormat* Format, TAntiAlias AntiAlias) {
  if (AntiAlias == aaNone) return NarrowMeasure(DC, Text, R);
  TGPRectF box{};
  Graphics.MeasureString(Text, static_cast<int>(Text.size()), Font, FloatRect(R), Format, box);
  return box;
}

// The caption on a bitmap keyed on its top-left pixel, two pixels right and one down.
void DrawThroughBitmap(TCanvas* Canvas, uint8_t Alignment, const TRect& R, const String& Text, TFont* Font,
                       TColor TextColor, TColor BackColor) {
  TBitmap bitmap;
  bitmap.SetSize(R.Right - R.Left, R.Bottom - R.Top);
  TCanvas* canvas = bitmap.Canvas();
  if (BackColor != clNone) {
    canvas->Brush()->SetColor(BackColor);
    canvas->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  }
  canvas->Font()->Assign(*Font);
  canvas->Font()->SetColor(TextColor);
  canvas->Brush()->SetStyle(bsClear);
  RECT whole{0, 0, bitmap.Width(), bitmap.Height()};
  DrawText(canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &whole, SingleLineFlags(Alignment));
  DrawGraphicImage(nullptr, Canvas, TPoint(R.Left + 2, R.Top + 1), &bitmap, true);
}

// A halo a shade lighter under the text, both as filled outlines of the glyphs.
void DrawGlowingPath(TGPGraphics& Graphics, HDC DC, const String& Text, TFont* Font, const TRect& R,
                     TGPStringFormat* Format, TColor TextColor) {
  Graphics.SetSmoothingMode(SmoothingModeHighQuality);
  const float scale = GetDPIScale(DC);
  const float em = scale == 1.0f ? Font->Size() + 3 : (Font->Size() + 2) * scale;
  std::unique_ptr<TGPFontFamily> family = CaptionFamily(Font);
  TGPGraphicsPath path;
  path.AddString(Text, static_cast<int>(Text.size()), family.get(), FontStyleRegular, em, FloatRect(R), Format);
  TGPSolidBrush halo(ColorToGPColor(BlendColor(TextColor, clWhite, 60)));
  Graphics.FillPath(&halo, &path);
  TGPSolidBrush brush(ColorToGPColor(TextColor));
  Graphics.FillPath(&brush, &path);
}

void FillTextPath(TGPGraphics& Graphics, const String& Text, TGPFontFamily* Family, float Em, const TRect& R,
                  TGPStringFormat* Format, TColor Color) {
  TGPGraphicsPath path;
  path.AddString(Text, static_cast<int>(Text.size()), Family, FontStyleBold, Em, FloatRect(R), Format);
  TGPSolidBrush brush(ColorToGPColor(Color));
  Graphics.FillPath(&brush, &path);
}

}  // namespace

void DrawGlowText(TCanvas* Canvas, uint8_t Alignment, const TRect& R, const String& Text, const String& WideText,
                  TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias, bool ThroughBitmap, TColor BackColor,
                  bool Glow, TRect& TextRect) {
  TextRect = TRect(0, 0, 0, 0);
  if (Text.empty() && WideText.empty()) return;
  const String& text = Text.empty() ? WideText : Text;
  const TColor color = Enabled ? Font->Color() : clGray;
  TGPGraphics graphics(Canvas->Handle());
  std::unique_ptr<TGPFont> font = CaptionFont(Font, kBoldItalicUnderline);
  if (!(Glow && Draw)) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, Alignment, true);
  SetRenderingHint(graphics, AntiAlias);
  TextRect = RoundedBox(MeasureCaption(graphics, Canvas->Handle(), text, font.get(), R, &format, AntiAlias));
  if (!Draw) return;
  if (Glow && ThroughBitmap) {
    DrawThroughBitmap(Canvas, Alignment, R, text, Font, color, BackColor);
  } else if (Glow) {
    DrawGlowingPath(graphics, Canvas->Handle(), text, Font, R, &format, color);
  } else if (AntiAlias != aaNone) {
    TGPSolidBrush brush(ColorToGPColor(color));
    graphics.DrawString(text, static_cast<int>(text.size()), font.get(), FloatRect(R), &format, &brush);
  } else {
    Canvas->Brush()->SetStyle(bsClear);
    RECT target{R.Left, R.Top, R.Right, R.Bottom};
    DrawText(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &target, SingleLineFlags(Alignment));
  }
}

void DrawOutlinedText(HDC DC, uint8_t Alignment, const TRect& R, const String& Text, const String& WideText,
                      TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias, TColor OutlineColor, bool Outline,
                      TRect& TextRect) {
  TextRect = TRect(0, 0, 0, 0);
  if (Text.empty() && WideText.empty()) return;
  const String& text = Text.empty() ? WideText : Text;
  const TColor color = Enabled ? Font->Color() : clGray;
  TGPGraphics graphics(DC);
  std::unique_ptr<TGPFont> font = CaptionFont(Font, kBoldItalicUnderline);
  if (!(Outline && Draw)) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, Alignment, true);
  SetRenderingHint(graphics, AntiAlias);
  TextRect = RoundedBox(MeasureCaption(graphics, DC, text, font.get(), R, &format, AntiAlias));
  if (!Draw) return;
  if (!Outline) {
    TGPSolidBrush brush(ColorToGPColor(color));
    graphics.DrawString(text, static_cast<int>(text.size()), font.get(), FloatRect(R), &format, &brush);
    return;
  }
  // The darker copy one pixel below, the text itself on top.
  graphics.SetSmoothingMode(SmoothingModeHighQuality);
  std::unique_ptr<TGPFontFamily> family = CaptionFamily(Font);
  const float em = (Font->Size() + 2) * GetDPIScale(DC);
  const TRect below(R.Left, R.Top + 1, R.Right, R.Bottom + 1);
  FillTextPath(graphics, Text, family.get(), em, below, &format, DarkenColor(OutlineColor, 35));
  FillTextPath(graphics, Text, family.get(), em, R, &format, color);
}

int MeasureOutlinedText(TCanvas* Canvas, const String& Text, const String& WideText, TFont* Font,
                        TAntiAlias AntiAlias) {
  TRect box;
  DrawOutlinedText(Canvas->Handle(), 0, TRect(0, 0, 1000, 100), Text, WideText, Font, true, false, AntiAlias, clNone,
                   false, box);
  return box.Right - box.Left;
}

}  // namespace vad_toolbar
