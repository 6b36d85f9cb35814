/*
 * Gives the caption painters their fonts, string formats, measurements and picture layout. A
 * painter measures its caption first and passes the box to the placement code, then draws the text
 * in the returned layout and the picture at the returned point.
 */
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar::text_detail {

int RoundF(float value) { return static_cast<int>(std::nearbyint(value)); }

// Rounds the far edges rather than the size: X 0.4 and width 10.4 give a right edge of 11.
TRect RoundedBox(const TGPRectF& box) {
  return TRect(RoundF(box.X), RoundF(box.Y), RoundF(box.X + box.Width), RoundF(box.Y + box.Height));
}

std::unique_ptr<TGPFont> CaptionFont(TFont* font, int styleMask) {
  TGPFontSpec spec = FontSpecOf(*font);
  // Bits outside the mask are dropped: style 9 under mask 7 becomes 1.
  spec.Style &= styleMask;
  return std::unique_ptr<TGPFont>(TGPGraphics::MakeFont(spec));
}

std::unique_ptr<TGPFontFamily> CaptionFamily(TFont* font) {
  auto family = std::make_unique<TGPFontFamily>(font->Name());
  // The constructor's status decides the fallback; a family that failed for another reason is
  // returned as it is.
  if (family->lastResult == FontFamilyNotFound || family->lastResult == FontStyleNotFound)
    family = std::make_unique<TGPFontFamily>(u"Arial");
  return family;
}

void SetCaptionFormat(TGPStringFormat& format, uint8_t alignment, bool noTrimming) {
  if (alignment <= 2)
    format.SetAlignment(alignment == 0 ? StringAlignmentNear
                                       : (alignment == 1 ? StringAlignmentFar : StringAlignmentCenter));
  format.SetLineAlignment(StringAlignmentCenter);
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  if (noTrimming) format.SetTrimming(StringTrimmingNone);
}

void SetRenderingHint(TGPGraphics& graphics, TAntiAlias antiAlias) {
  // aaNone matches neither test and leaves the hint unchanged.
  if (antiAlias == aaClearType) graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  if (antiAlias == aaAntiAlias) graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
}

TGPRectF NarrowMeasure(HDC dc, const String& text, const TRect& r) {
  RECT narrow{r.Left, r.Top, r.Left + 2, r.Bottom};
  const int height = DrawText(dc, text.c_str(), static_cast<int>(text.size()), &narrow, DT_CALCRECT | DT_WORDBREAK);
  narrow.bottom = height;
  return BuildRectF(narrow.left, narrow.top, narrow.right - narrow.left, height - narrow.top);
}

TGPRectF FloatRect(const TRect& r) { return BuildRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

TPicturePlacement PlacePicture(int side, const TRect& c, int pw, int ph, const TGPRectF& box) {
  const int cw = c.Right - c.Left, ch = c.Bottom - c.Top;
  TPicturePlacement place{FloatRect(c), TPoint(c.Left, c.Top)};
  TGPRectF& layout = place.Layout;
  // The lower bound of 0 keeps an oversized picture at the edge of `c`.
  const int centredX = c.Left + std::max(0, (cw - pw) / 2), centredY = c.Top + std::max(0, (ch - ph) / 2);
  switch (side) {
    // Narrowing the layout by pw + 2 moves centred text right by half of that. With box.X 40 and
    // pw 16 the text starts at 49 and the picture covers 32 to 48.
    case 0:
      layout.X = c.Left + pw + 2;
      layout.Width = cw - pw - 2;
      place.Point = TPoint(std::max(2, RoundF(box.X - pw / 2)), centredY);
      break;
    // Picture and text are centred as one block: with c 60 high from 0, ph 16 and a 12-high box,
    // the picture starts at 15 and the text at 31.
    case 1:
      layout.Y = c.Top + ph;
      layout.Height = ch - ph - 2;
      place.Point =
          TPoint(centredX, std::max(2, c.Top + ph + std::max(0, RoundF(layout.Height - box.Height) / 2) - ph));
      break;
    case 2: {
      layout.X = 2;
      layout.Width = cw - pw - 4;
      const int x = std::max(0, RoundF(layout.Width - box.Width) / 2) + RoundF(box.Width) + 4;
      // Pulls a picture that would pass the right end back inside: cw 100, pw 16 and x 90 give 82.
      place.Point = TPoint(x > cw - pw ? cw - pw - 2 : x, centredY);
      break;
    }
    default: {
      layout.Y = 2;
      layout.Height = ch - ph - 2;
      const int y = std::max(0, RoundF(layout.Height - box.Height) / 2) + RoundF(box.Height + 2);
      place.Point = TPoint(centredX, y > ch - ph ? ch - ph - 2 : y);
    }
  }
  return place;
}

}  // namespace vad_toolbar::text_detail
