// The pictures and the common set-up of the small glow buttons the pager puts
// at the right end of its tab row (help, expand/collapse). The pictures are
// drawn here on a transparent-keyed bitmap and streamed into the button.
#include <cmath>

#include "platform/rtl/Streams.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

constexpr TColor kKey = TColor(0xFF00FF);
constexpr TColor kClassicInk = TColor(0x6D4A2F);
constexpr TColor kFlatInk = TColor(0x505050);

void DrawChevron(TCanvas& c, int s, bool up) {
  const int m = s / 2, d = s / 4;
  const int y = up ? m + d / 2 : m - d / 2;
  const int tip = up ? y - d : y + d;
  c.Polygon({TPoint(m - d - 1, y), TPoint(m + d, y), TPoint(m, tip)});
}

void DrawPin(TCanvas& c, int s) {
  const int m = s / 2, u = std::max(1, s / 8);
  c.Rectangle(m - 2 * u, u, m + 2 * u, 4 * u);
  c.Rectangle(m - 3 * u, 4 * u, m + 3 * u, 5 * u);
  c.MoveTo(m, 5 * u);
  c.LineTo(m, s - u);
}

void DrawHelp(TCanvas& c, int s, TColor ink) {
  c.Ellipse(1, 1, s - 1, s - 1);
  c.Font()->SetColor(TColor(0xFFFFFF));
  c.Font()->SetStyle({fsBold});
  c.Font()->SetHeight(-(s * 3 / 4));
  c.Brush()->SetStyle(bsClear);
  const String mark = u"?";
  c.TextOut((s - c.TextWidth(mark)) / 2, (s - c.TextHeight(mark)) / 2, mark);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(ink);
}

}  // namespace

int PagerButtonSize() { return static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 20)); }

void LoadPagerButtonPicture(TGDIPPicture& picture, TPagerButtonGlyph glyph, bool flat) {
  const int s = static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 16));
  TBitmap bitmap;
  bitmap.SetSize(s, s);
  TCanvas& c = *bitmap.Canvas();
  c.Brush()->SetColor(kKey);
  c.FillRect(TRect(0, 0, s, s));
  const TColor ink = flat ? kFlatInk : kClassicInk;
  c.Brush()->SetColor(ink);
  c.Pen()->SetColor(ink);
  c.Pen()->SetWidth(std::max(1, s / 16));
  switch (glyph) {
    case pgPin: DrawPin(c, s); break;
    case pgDown: DrawChevron(c, s, false); break;
    case pgUp: DrawChevron(c, s, true); break;
    case pgHelp: DrawHelp(c, s, ink); break;
  }
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  stream.SetPosition(0);
  picture.LoadFromStream(stream);
}

TVadGlowButton* CreatePagerButton(TVadToolBarPager& pager) {
  auto* button = new TVadGlowButton(&pager);
  button->SetParent(&pager);
  button->SetCaption(u"");
  button->SetTransparent(true);
  return button;
}

void ApplyPagerButtonAppearance(TVadToolBarPager& pager, TVadGlowButton& button) {
  // The tone appearance comes with the pager's colour tones; until then the styler's.
  if (TCustomVadToolBarStyler* styler = pager.CurrentStyler())
    button.Appearance()->Assign(*styler->GlowButtonAppearance());
}

}  // namespace vad_toolbar
