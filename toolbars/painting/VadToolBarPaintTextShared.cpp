#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar::text_detail {

int RoundF(float Value) { return static_cast<int>(std::nearbyint(Value)); }

TRect RoundedBox(const TGPRectF& Box) {
  return TRect(RoundF(Box.X), RoundF(Box.Y), RoundF(Box.X + Box.Width), RoundF(Box.Y + Box.Height));
}

std::unique_ptr<TGPFont> CaptionFont(TFont* Font, int StyleMask) {
  TGPFontSpec spec = FontSpecOf(*Font);
  spec.Style &= StyleMask;
  return std::unique_ptr<TGPFont>(TGPGraphics::MakeFont(spec));
}

std::unique_ptr<TGPFontFamily> CaptionFamily(TFont* Font) {
  auto family = std::make_unique<TGPFontFamily>(Font->Name());
  if (family->lastResult == FontFamilyNotFound || family->lastResult == FontStyleNotFound)
    family = std::make_unique<TGPFontFamily>(u"Arial");
  return family;
}

void SetCaptionFormat(TGPStringFormat& Format, uint8_t Alignment, bool NoTrimming) {
  if (Alignment <= 2)
    Format.SetAlignment(Alignment == 0 ? StringAlignmentNear
                                       : (Alignment == 1 ? StringAlignmentFar : StringAlignmentCenter));
  Format.SetLineAlignment(StringAlignmentCenter);
  Format.SetHotkeyPrefix(HotkeyPrefixShow);
  if (NoTrimming) Format.SetTrimming(StringTrimmingNone);
}

void SetRenderingHint(TGPGraphics& Graphics, TAntiAlias AntiAlias) {
  if (AntiAlias == aaClearType) Graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  if (AntiAlias == aaAntiAlias) Graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
}

TGPRectF NarrowMeasure(HDC DC, const String& Text, const TRect& R) {
  RECT narrow{R.Left, R.Top, R.Left + 2, R.Bottom};
  const int height = DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &narrow, DT_CALCRECT | DT_WORDBREAK);
  narrow.bottom = height;
  return BuildRectF(narrow.left, narrow.top, narrow.right - narrow.left, height - narrow.top);
}

TGPRectF FloatRect(const TRect& R) {
  return BuildRectF(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

TPicturePlacement PlacePicture(int Side, const TRect& C, int PW, int PH, const TGPRectF& Box) {
  const int cw = C.Right - C.Left, ch = C.Bottom - C.Top;
  TPicturePlacement place{FloatRect(C), TPoint(C.Left, C.Top)};
  TGPRectF& layout = place.Layout;
  const int centredX = C.Left + std::max(0, (cw - PW) / 2), centredY = C.Top + std::max(0, (ch - PH) / 2);
  switch (Side) {
    case 0:
      layout.X = C.Left + PW + 2;
      layout.Width = cw - PW - 2;
      place.Point = TPoint(std::max(2, RoundF(Box.X - PW / 2)), centredY);
      break;
    case 1:
      layout.Y = C.Top + PH;
      layout.Height = ch - PH - 2;
      place.Point = TPoint(centredX, std::max(2, C.Top + PH + std::max(0, RoundF(layout.Height - Box.Height) / 2) - PH));
      break;
    case 2: {
      layout.X = 2;
      layout.Width = cw - PW - 4;
      const int x = std::max(0, RoundF(layout.Width - Box.Width) / 2) + RoundF(Box.Width) + 4;
      place.Point = TPoint(x > cw - PW ? cw - PW - 2 : x, centredY);
      break;
    }
    default: {
      layout.Y = 2;
      layout.Height = ch - PH - 2;
      const int y = std::max(0, RoundF(layout.Height - Box.Height) / 2) + RoundF(Box.Height + 2);
      place.Point = TPoint(centredX, y > ch - PH ? ch - PH - 2 : y);
    }
  }
  return place;
}

}  // namespace vad_toolbar::text_detail
