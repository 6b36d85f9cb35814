/*
 * Draws the menu's default glyphs from text patterns and keeps the colours and caption font of the
 * menu buttons. Replacing a single glyph stores a copy and refreshes the attached menu, while a
 * changed button colour or gradient direction is reported through OnChange. Both Assign methods
 * write straight to the members and so skip these notices. The publishing blocks at the end expose
 * the properties by name.
 */
#include "toolbarbase/VadMenuGlyphs.h"

#include <initializer_list>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"

namespace vad_toolbar::menus {
namespace {

// A black glyph on white, white being the transparent colour (the bottom-left pixel).
std::unique_ptr<TBitmap> Glyph(int width, int height, std::initializer_list<const char*> rows) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  TCanvas& canvas = *bitmap->Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, width, height));
  int y = 0;
  for (const char* row : rows) {
    // Each row is read up to its terminating zero and only '#' is painted, so other characters
    // keep the white ground. A pattern should fit the given width and height.
    for (int x = 0; row[x]; ++x)
      if (row[x] == '#') canvas.SetPixels(x, y, clBlack);
    ++y;
  }
  bitmap->SetTransparent(true);
  bitmap->SetTransparentMode(tmAuto);
  return bitmap;
}

}  // namespace

// The arrow has an eighth, blank row because its seventh starts with '#'. Without it the
// bottom-left pixel would be black, and black would become the transparent colour. The other two
// patterns already end with a blank in that corner.
TMenuGlyphs::TMenuGlyphs()
    : FSubMenu(Glyph(4, 8, {"#   ", "##  ", "### ", "####", "### ", "##  ", "#   ", "    "})),
      FCheck(Glyph(7, 7, {"      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    "})),
      FRadio(Glyph(6, 6, {" #### ", "######", "######", "######", "######", " #### "})) {}

TMenuGlyphs::~TMenuGlyphs() = default;

void TMenuGlyphs::Store(TBitmap& glyph, const TBitmap& value) {
  glyph.Assign(value);
  // Set after the copy, so the glyph ends up transparent whatever the source bitmap's own setting
  // was.
  glyph.SetTransparent(true);
  RefreshStyledMenu(FMenu, false);
}

void TMenuGlyphs::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TMenuGlyphs*>(&aSource);
  if (!source) return;
  // The bitmaps are copied directly and not through Store, so the attached menu is not refreshed.
  FSubMenu->Assign(*source->FSubMenu);
  FCheck->Assign(*source->FCheck);
  FRadio->Assign(*source->FRadio);
}

// The colours stand in the order of TColorIndex: the third value, 0xB59285, is ciDownColor, and
// the last two are the down and hover borders. A new index needs its value at the same place in
// this list.
TButtonAppearance::TButtonAppearance()
    : FColors{clNone, clNone, TColor(0xB59285), clNone,          TColor(0xD2BDB6),
              clNone, clNone, TColor(0x6A240A), TColor(0x6A240A)},
      FCaptionFont(std::make_unique<TFont>()) {
  FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

TButtonAppearance::~TButtonAppearance() = default;

void TButtonAppearance::SetColor(TColorIndex index, TColor value) {
  if (FColors[index] == value) return;
  FColors[index] = value;
  Changed();
}

void TButtonAppearance::SetGradientDirection(TGradientDirection value) {
  if (FGradientDirection == value) return;
  FGradientDirection = value;
  Changed();
}

void TButtonAppearance::SetCaptionFont(TFont* value) {
  // The font's contents are copied, so the caller keeps its own object. OnChange fires even when
  // the new font equals the old one.
  FCaptionFont->Assign(*value);
  Changed();
}

void TButtonAppearance::SetUseSystemFont(bool value) {
  // The flag starts as true, so setting true on a new object returns here and leaves a font name
  // given through SetCaptionFont alone. Turning it off and on again restores the system name.
  if (FUseSystemFont == value) return;
  FUseSystemFont = value;
  if (value) FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

void TButtonAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(&aSource);
  if (!source) return;
  // Written straight to the fields, so OnChange does not fire. The caption font, the system-font
  // switch and the glyph position keep their values.
  for (int i = 0; i < ciCount; ++i) FColors[i] = source->FColors[i];
  FGradientDirection = source->FGradientDirection;
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

KES_PUBLISHED_CPP(TMenuGlyphs) {
  using C = TMenuGlyphs;
  b.Property(u"SubMenu", &C::SubMenu, &C::SetSubMenu);
  b.Property(u"Check", &C::Check, &C::SetCheck);
  b.Property(u"Radio", &C::Radio, &C::SetRadio);
}

KES_PUBLISHED_CPP(TButtonAppearance) {
  using C = TButtonAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  // Color and SetColor also have forms that take an index, so the casts pick the plain ones.
  b.Property(u"Color", static_cast<TColor (C::*)() const>(&C::Color), static_cast<void (C::*)(TColor)>(&C::SetColor))
      .AsNamedInteger(color)
      .Default(clNone);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color).Default(clNone);
  // The defaults from here on repeat the values set in the constructor and have to change with
  // them.
  b.Property(u"DownColor", &C::DownColor, &C::SetDownColor).AsNamedInteger(color).Default(0xB59285);
  b.Property(u"DownColorTo", &C::DownColorTo, &C::SetDownColorTo).AsNamedInteger(color).Default(clNone);
  b.Property(u"HoverColor", &C::HoverColor, &C::SetHoverColor).AsNamedInteger(color).Default(0xD2BDB6);
  b.Property(u"HoverColorTo", &C::HoverColorTo, &C::SetHoverColorTo).AsNamedInteger(color).Default(clNone);
  b.Property(u"GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(gdVertical);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color).Default(clNone);
  b.Property(u"DownBorderColor", &C::DownBorderColor, &C::SetDownBorderColor).AsNamedInteger(color).Default(0x6A240A);
  b.Property(u"HoverBorderColor", &C::HoverBorderColor, &C::SetHoverBorderColor)
      .AsNamedInteger(color)
      .Default(0x6A240A);
  b.Property(u"CaptionFont", &C::CaptionFont, &C::SetCaptionFont);
  b.Property(u"UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont).Default(true);
}
