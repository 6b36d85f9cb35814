#include "toolbarbase/VadMenuGlyphs.h"

#include <initializer_list>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"

namespace vad_toolbar::menus {
namespace {

// A black glyph on white, white being the transparent colour (the bottom-left pixel).
std::unique_ptr<TBitmap> Glyph(int Width, int Height, std::initializer_list<const char*> Rows) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(Width, Height);
  TCanvas& canvas = *bitmap->Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, Width, Height));
  int y = 0;
  for (const char* row : Rows) {
    for (int x = 0; row[x]; ++x)
      if (row[x] == '#') canvas.SetPixels(x, y, clBlack);
    ++y;
  }
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmAuto);
  return bitmap;
}

}  // namespace

TMenuGlyphs::TMenuGlyphs()
    : FSubMenu(Glyph(4, 8, {"#   ", "##  ", "### ", "####", "### ", "##  ", "#   ", "    "})),
      FCheck(Glyph(7, 7, {"      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    "})),
      FRadio(Glyph(6, 6, {" #### ", "######", "######", "######", "######", " #### "})) {}

TMenuGlyphs::~TMenuGlyphs() = default;

void TMenuGlyphs::Store(TBitmap& Glyph, const TBitmap& Value) {
  Glyph.Assign(Value);
  Glyph.SetTransparent(true);
  RefreshStyledMenu(FMenu, false);
}

void TMenuGlyphs::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TMenuGlyphs*>(&Source);
  if (!source) return;
  FSubMenu->Assign(*source->FSubMenu);
  FCheck->Assign(*source->FCheck);
  FRadio->Assign(*source->FRadio);
}

TButtonAppearance::TButtonAppearance()
    : FColors{clNone,  clNone, TColor(0xB59285), clNone, TColor(0xD2BDB6), clNone, clNone, TColor(0x6A240A),
              TColor(0x6A240A)},
      FCaptionFont(std::make_unique<TFont>()) {
  FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

TButtonAppearance::~TButtonAppearance() = default;

void TButtonAppearance::SetColor(TColorIndex Index, TColor Value) {
  if (FColors[Index] == Value) return;
  FColors[Index] = Value;
  Changed();
}

void TButtonAppearance::SetGradientDirection(TGradientDirection Value) {
  if (FGradientDirection == Value) return;
  FGradientDirection = Value;
  Changed();
}

void TButtonAppearance::SetCaptionFont(const TFont& Value) {
  FCaptionFont->Assign(Value);
  Changed();
}

void TButtonAppearance::SetUseSystemFont(bool Value) {
  if (FUseSystemFont == Value) return;
  FUseSystemFont = Value;
  if (Value) FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

void TButtonAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(&Source);
  if (!source) return;
  for (int i = 0; i < ciCount; ++i) FColors[i] = source->FColors[i];
  FGradientDirection = source->FGradientDirection;
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

KES_PUBLISHED_CPP(TMenuGlyphs) {}
KES_PUBLISHED_CPP(TButtonAppearance) {}
