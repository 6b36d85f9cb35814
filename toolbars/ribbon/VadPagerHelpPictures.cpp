// The pictures and the common set-up of the small glow buttons the pager puts
// at the right end of its tab row (help, expand/collapse). The pictures are
// drawn here on a transparent-keyed bitmap and streamed into the button.
#include <cmath>

#include "platform/rtl/Streams.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

constexpr TColor kKey = TColor(0xFF00FF);
constexpr TColor kClassicInk = TColor(0x6D4A2F);
constexpr TColor kFlatInk = TColor(0x505050);

void DrawChevron(TCanvas& C, int S, bool Up) {
  const int M = S / 2, D = S / 4;
  const int Y = Up ? M + D / 2 : M - D / 2;
  const int Tip = Up ? Y - D : Y + D;
  C.Polygon({TPoint(M - D - 1, Y), TPoint(M + D, Y), TPoint(M, Tip)});
}

void DrawPin(TCanvas& C, int S) {
  const int M = S / 2, U = std::max(1, S / 8);
  C.Rectangle(M - 2 * U, U, M + 2 * U, 4 * U);
  C.Rectangle(M - 3 * U, 4 * U, M + 3 * U, 5 * U);
  C.MoveTo(M, 5 * U);
  C.LineTo(M, S - U);
}

void DrawHelp(TCanvas& C, int S, TColor Ink) {
  C.Ellipse(1, 1, S - 1, S - 1);
  C.Font()->SetColor(TColor(0xFFFFFF));
  C.Font()->SetStyle({fsBold});
  C.Font()->SetHeight(-(S * 3 / 4));
  C.Brush()->SetStyle(bsClear);
  const String Mark = u"?";
  C.TextOut((S - C.TextWidth(Mark)) / 2, (S - C.TextHeight(Mark)) / 2, Mark);
  C.Brush()->SetStyle(bsSolid);
  C.Brush()->SetColor(Ink);
}

}  // namespace

int PagerButtonSize() { return static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 20)); }

void LoadPagerButtonPicture(TGDIPPicture& Picture, TPagerButtonGlyph Glyph, bool Flat) {
  const int S = static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 16));
  TBitmap Bitmap;
  Bitmap.SetSize(S, S);
  TCanvas& C = *Bitmap.Canvas();
  C.Brush()->SetColor(kKey);
  C.FillRect(TRect(0, 0, S, S));
  const TColor Ink = Flat ? kFlatInk : kClassicInk;
  C.Brush()->SetColor(Ink);
  C.Pen()->SetColor(Ink);
  C.Pen()->SetWidth(std::max(1, S / 16));
  switch (Glyph) {
    case pgPin: DrawPin(C, S); break;
    case pgDown: DrawChevron(C, S, false); break;
    case pgUp: DrawChevron(C, S, true); break;
    case pgHelp: DrawHelp(C, S, Ink); break;
  }
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  Stream.SetPosition(0);
  Picture.LoadFromStream(Stream);
}

TVadGlowButton* CreatePagerButton(TVadToolBarPager& Pager) {
  auto* Button = new TVadGlowButton(&Pager);
  Button->SetParent(&Pager);
  Button->SetCaption(u"");
  Button->SetTransparent(true);
  return Button;
}

void ApplyPagerButtonAppearance(TVadToolBarPager& Pager, TVadGlowButton& Button) {
  // The tone appearance comes with the pager's colour tones; until then the styler's.
  if (TCustomVadToolBarStyler* Styler = Pager.CurrentStyler()) Button.Appearance()->Assign(*Styler->GlowButtonAppearance());
}

}  // namespace vad_toolbar
