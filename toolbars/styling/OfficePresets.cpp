/*
 * Writes the colours, gradients and edge settings of one built-in look into a toolbar styler.
 * ApplyOfficePreset picks the branch: hand-written Luna functions, or a row of a constant table
 * passed to the apply function for that table. Each apply function goes through the styler's
 * sub-objects (areas, glow buttons, tabs, page, captions) and writes only what its look defines,
 * so anything else keeps its earlier value. Order matters where one part is read back or assigned
 * to another: the contextual group takes over captions, and in Office 2010 tabs and page too, so
 * these are set first. The ribbon is optional and may be null.
 */
#include "toolbars/styling/OfficeStyler.h"

#include <array>

#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

namespace {

// TColor keeps its bytes in the order blue, green, red, so the literals read the other way round
// from web colours: 0xFFDBBF has 0xFF of blue and 0xBF of red, which is a light blue.
constexpr TColor X(uint32_t c) { return TColor(c); }

// The key colours of a classic preset; the rest of its values stay as they were.
struct TClassicKeys {
  // The lookup key for kClassic. Both kWindows7 rows carry the same style and are chosen by index
  // instead.
  TToolBarStyle Style;
  // DockColor and DockColorTo colour more than the dock: ClassicCaptions reuses them for the
  // caption band and the quick access toolbar, so changing them in a row moves all three together.
  TColor DockColor, DockColorTo, Color, ColorTo;
  // These five go to the normal state only, in the order that GlowState expects. The hot, down and
  // checked states of a classic preset are not in the table.
  TColor GlowColor, GlowColorTo, GlowMirror, GlowMirrorTo, GlowBorder;
  // A PageBorder of 0 means that the preset names none: the page border itself receives the 0,
  // while tabs, captions and quick access toolbar get grey through FrameOf. BorderColor is the one
  // field here in which kKeep is recognised.
  TColor TabBackground, Page, PageBorder, BorderColor;
  TDragGripStyle Grip;
};

// This is a system colour index, marked by the high byte 0xFF, not a mix of blue, green and red.
// The Windows XP and Terminal rows also send it through BlendColor and TextOn, so those helpers
// receive system colours as well as plain ones.
constexpr TColor kBtnFace = X(0xFF00000F);
// It works only where the code compares against it, which is BorderColor in ApplyClassicKeys and
// Border in ApplyTone. In another field it would be written to the styler as if it were a colour.
constexpr TColor kKeep = X(0x2FFFFFFF);  // "-": the entry leaves the value

// Glow normal colours from the button's own palette of the matching style.
constexpr TClassicKeys kClassic[] = {
    {bsOffice2003Blue, X(0xF5BFA0), X(0xFADAC4), X(0xFDEADA), X(0xE4AE88), X(0xEEDBC8), X(0xF6DDC9), X(0xEDD4C0),
     X(0xF7E1D0), X(0xE0B99B), X(0xE4AE88), X(0xFADAC4), X(0xE3B28D), X(0xE0C7AD), dsDots},
    {bsOffice2003Silver, X(0xE6D8D8), X(0xF7F3F3), X(0xECE2E1), X(0xB39698), X(0xE6E9E2), X(0xE6D8D8), X(0xE6E9E2),
     X(0xC8B2B3), X(0x927476), X(0xE6D8D8), X(0xEBDEDE), X(0x927476), X(0xF7F3F3), dsDots},
    {bsOffice2003Olive, X(0xAADADA), X(0xE4F1F2), X(0xCFF0EA), X(0x8CC0B1), X(0xCFF0EA), X(0xCFF0EA), X(0xCFF0EA),
     X(0x8CC0B1), X(0x8CC0B1), X(0x8CC0B1), X(0xB9EAE1), X(0x8CC0B1), X(0x8CC0B1), dsDots},
    {bsOffice2003Classic, X(0xD2BDB6), X(0xD2BDB6), X(0xFFFFFF), X(0xC9D1D5), X(0xFFFFFF), X(0xC9D1D5), X(0xFFFFFF),
     X(0xC9D1D5), X(0x000000), X(0xC9D1D5), X(0xDFE3E6), X(0), kKeep, dsDots},
    {bsOffice2007Obsidian, X(0xCFC6C1), X(0xC5BBB4), X(0xC5BBB4), X(0xECECE5), X(0xDFDED6), X(0xE4E2DB), X(0xD7D5CE),
     X(0xE7E5E0), X(0xC0BCB2), X(0x535353), X(0xE0DBD7), X(0xB4B0AE), X(0xB4B0AE), dsNone},
    {bsWindowsXP, kBtnFace, kBtnFace, kBtnFace, kBtnFace, X(0xFFFFFF), X(0xB9D8DC), X(0xB9D8DC), X(0xB9D8DC),
     X(0xB9D8DC), kBtnFace, kBtnFace, X(0), X(0x808080), dsSingleLine},
    {bsWhidbeyStyle, X(0xD7E5E5), X(0xE7F2F3), X(0xF5F9FA), X(0xA8C0C0), X(0xFFFFFF), X(0xDFEDF0), X(0xDFEDF0),
     X(0xDFEDF0), X(0x99A8AC), X(0x859D9D), X(0xD2E6E8), X(0), X(0xC0C0C0), dsDots},
    {bsOffice2007Silver, X(0xE5D7D7), X(0xF7F3F3), X(0xE7DCD5), X(0xF4F4EE), X(0xF3F3F1), X(0xF5F5F3), X(0xEEEAE7),
     X(0xF8F7F6), X(0xCCCAC9), X(0xDDD4D0), X(0xF8F4F1), X(0xC1BFBD), X(0x939291), dsNone},
    {bsWindowsVista, X(0xFCEFD5), X(0xFCEFD5), X(0xFDF8F1), X(0xFCEFD5), X(0xFDF8F1), X(0xFDF8F1), X(0xFCEFD5),
     X(0xFDF8F1), X(0xFDDE99), X(0xFFFDF9), X(0xFEF9F0), X(0xFCF2DA), X(0xFCF2DA), dsDots},
    {bsTerminal, kBtnFace, kBtnFace, kBtnFace, kBtnFace, kBtnFace, kBtnFace, kBtnFace, kBtnFace, X(0x808080), kBtnFace,
     kBtnFace, X(0x808080), X(0x808080), dsDots},
    {bsOffice2010Blue, X(0xF0DAC7), X(0xFDF6EF), X(0xFDF6EF), X(0xF0DAC7), X(0xFDF6EF), X(0xF0DAC7), X(0xF0DAC7),
     X(0xF0DAC7), X(0xC7B29F), X(0xFAF4ED), X(0xFFFAF5), X(0xC7B29F), X(0xC7B29F), dsDots},
    {bsOffice2010Silver, X(0xEDE5E0), X(0xFFFFFF), X(0xFFFFFF), X(0xEDE5E0), X(0xFFFFFF), X(0xEDE5E0), X(0xEDE5E0),
     X(0xEDE5E0), X(0xD2CDC8), X(0xFAF4ED), X(0xFFFFFE), X(0xF2EFED), kKeep, dsDots},
    {bsOffice2010Black, X(0x919191), X(0xBFBFBF), X(0xBFBFBF), X(0x919191), X(0xBFBFBF), X(0x919191), X(0x919191),
     X(0x919191), X(0x6D6D6D), X(0xCFCFCF), X(0xCFCFCF), X(0x6D6D6D), X(0x6D6D6D), dsDots},
};

// Windows 7: the scenic look, and the plain one for a ribbon drawn without the scenic flag.
constexpr TClassicKeys kWindows7[] = {
    {bsWindows7, X(0xDBC9BA), X(0xDBC9BA), X(0xDBC9BA), X(0xDBC9BA), X(0xFBF8F6), X(0xF5EDE6), X(0xF5EDE6), X(0xFBF8F6),
     X(0xC5B5A8), X(0xF5E9DF), X(0xFBF8F6), X(0xC5B5A8), X(0xDBC9BA), dsDots},
    {bsWindows7, X(0xFCDBC1), X(0xFCDBC1), X(0xFCEBDC), X(0xFCDBC1), X(0xFFFFFF), X(0xFCF2EA), X(0xFCF2EA), X(0xFFFFFF),
     X(0xCEA27D), X(0xFCEBDC), X(0xFFFBF8), X(0xCEA27D), X(0xCEA27D), dsDots},
};

// Setters and values are matched by position: colour, to, mirror, mirror to, border. The setters
// parameter is a plain pointer, so its length is not checked. A braced value list that is too long
// does not compile, but a shorter one does, and its missing entries become value-initialised
// colours.
void GlowState(TGlowButtonAppearance& g, void (TGlowButtonAppearance::*const setters[5])(TColor),
               const TColor (&values)[5]) {
  for (int i = 0; i < 5; ++i) (g.*setters[i])(values[i]);
}

using TGlowSetter = void (TGlowButtonAppearance::*)(TColor);
// The four setter arrays must keep the same order, because GlowState and ToneState feed any of
// them from the same value layout. Swapping two entries still compiles, since all have one type,
// and would only show as wrong colours on screen.
constexpr TGlowSetter kNormal[5] = {&TGlowButtonAppearance::SetColor, &TGlowButtonAppearance::SetColorTo,
                                    &TGlowButtonAppearance::SetColorMirror, &TGlowButtonAppearance::SetColorMirrorTo,
                                    &TGlowButtonAppearance::SetBorderColor};
constexpr TGlowSetter kHot[5] = {&TGlowButtonAppearance::SetColorHot, &TGlowButtonAppearance::SetColorHotTo,
                                 &TGlowButtonAppearance::SetColorMirrorHot, &TGlowButtonAppearance::SetColorMirrorHotTo,
                                 &TGlowButtonAppearance::SetBorderColorHot};
constexpr TGlowSetter kDown[5] = {&TGlowButtonAppearance::SetColorDown, &TGlowButtonAppearance::SetColorDownTo,
                                  &TGlowButtonAppearance::SetColorMirrorDown,
                                  &TGlowButtonAppearance::SetColorMirrorDownTo,
                                  &TGlowButtonAppearance::SetBorderColorDown};
constexpr TGlowSetter kChecked[5] = {&TGlowButtonAppearance::SetColorChecked, &TGlowButtonAppearance::SetColorCheckedTo,
                                     &TGlowButtonAppearance::SetColorMirrorChecked,
                                     &TGlowButtonAppearance::SetColorMirrorCheckedTo,
                                     &TGlowButtonAppearance::SetBorderColorChecked};

void AllGradientsVertical(TGlowButtonAppearance& g) {
  // All eight pointers have the same type, which lets auto deduce one initializer list. Main and
  // mirror gradients of the four states are covered; the disabled state is not.
  for (auto setter : {&TGlowButtonAppearance::SetGradient, &TGlowButtonAppearance::SetGradientMirror,
                      &TGlowButtonAppearance::SetGradientHot, &TGlowButtonAppearance::SetGradientMirrorHot,
                      &TGlowButtonAppearance::SetGradientDown, &TGlowButtonAppearance::SetGradientMirrorDown,
                      &TGlowButtonAppearance::SetGradientChecked, &TGlowButtonAppearance::SetGradientMirrorChecked})
    (g.*setter)(ggVertical);
}

// Sets both ends of the dock and toolbar gradients, but direction and step count for the dock
// alone. For the toolbar colour those two are left to the callers, such as ToneAreas, which makes
// it vertical with 64 steps.
void Areas(TCustomVadToolBarStyler& s, TColor dock, TColor dockTo, TColor color, TColor colorTo) {
  s.DockColor()->SetColorTo(dockTo);
  s.DockColor()->SetColor(dock);
  s.DockColor()->SetDirection(gdHorizontal);
  s.DockColor()->SetSteps(128);
  s.Color()->SetColor(color);
  s.Color()->SetColorTo(colorTo);
}

// Dark text on a light face, light text on a dark one.
TColor TextOn(TColor face) { return RelativeLuminance(face) > 0.18 ? X(0x262626) : X(0xFFFFFF); }

// The threshold is the same as in TextOn, so for a given face the normal and the grey text always
// fall on the same side: both dark or both light.
TColor GreyTextOn(TColor face) { return RelativeLuminance(face) > 0.18 ? X(0x6D6D6D) : X(0xC8C8C8); }

// A visible frame colour: the preset's page border, or grey where it gives none.
TColor FrameOf(const TClassicKeys& k) { return k.PageBorder == X(0) ? X(0x808080) : k.PageBorder; }

// The tabs of a classic preset beyond its key colours: the selected tab in the
// page's colour, the hot tab lighter than the tab row, texts readable on each.
void ClassicTabs(TTabAppearance& t, const TClassicKeys& k) {
  // The blend is computed once because the hot text colour has to be judged against the hot tab
  // itself, not against the tab row it was mixed from.
  const TColor hot = BlendColor(X(0xFFFFFF), k.TabBackground, 40);
  // Only the second colour is cleared here. The first one, the tab row's own colour, was set by
  // ApplyClassicKeys just before it called this function.
  t.BackGround()->SetColorTo(clNone);
  t.SetBorderColor(clNone);
  t.SetBorderColorDisabled(clNone);
  t.SetBorderColorHot(FrameOf(k));
  t.SetBorderColorSelected(FrameOf(k));
  t.SetBorderColorSelectedHot(FrameOf(k));
  t.SetTextColor(TextOn(k.TabBackground));
  t.SetTextColorHot(TextOn(hot));
  t.SetTextColorSelected(TextOn(k.Page));
  t.SetTextColorDisabled(GreyTextOn(k.TabBackground));
  // All four stops receive the same colour, so the selected tab is flat and joins the page below
  // it without a visible step. The hot tab is made flat in the same way.
  t.SetColorSelected(k.Page);
  t.SetColorSelectedTo(k.Page);
  t.SetColorMirrorSelected(k.Page);
  t.SetColorMirrorSelectedTo(k.Page);
  t.SetColorHot(hot);
  t.SetColorHotTo(hot);
  t.SetColorMirrorHot(hot);
  t.SetColorMirrorHotTo(hot);
  // The setters belong to the base class TCustomTabAppearance and are applied to the derived
  // TTabAppearance, which the language allows. Including SetGradientHot matters when Luna was
  // applied before, since LunaTabs leaves that one radial.
  for (auto setter : {&TCustomTabAppearance::SetGradient, &TCustomTabAppearance::SetGradientDisabled,
                      &TCustomTabAppearance::SetGradientMirrorDisabled, &TCustomTabAppearance::SetGradientMirrorHot,
                      &TCustomTabAppearance::SetGradientMirrorSelected, &TCustomTabAppearance::SetGradientSelected,
                      &TCustomTabAppearance::SetGradientHot})
    (t.*setter)(ggVertical);
  t.SetShadowColor(FrameOf(k));
  t.SetHighLightColor(hot);
  t.SetHighLightColorSelected(k.Page);
  t.SetHighLightColorSelectedHot(k.Page);
  t.SetHighLightColorDown(hot);
  t.SetHighLightColorHot(hot);
}

// The caption band, the toolbars' captions and the quick access toolbar in the preset's areas.
void ClassicCaptions(TCustomVadToolBarStyler& s, const TClassicKeys& k) {
  // The main pair is DockColor throughout and the mirror pair DockColorTo throughout, so the band
  // shows two plain tones rather than a fade.
  TVistaTextBackground& band = *s.PagerCaption();
  band.SetColor(k.DockColor);
  band.SetColorTo(k.DockColor);
  band.SetColorMirror(k.DockColorTo);
  band.SetColorMirrorTo(k.DockColorTo);
  band.SetBorderColor(FrameOf(k));
  band.SetGradient(ggVertical);
  band.SetGradientMirror(ggVertical);
  // One text colour has to serve on both tones, so the choice between dark and light is made on
  // the colour halfway between them.
  const TColor bandMiddle = BlendColor(k.DockColor, k.DockColorTo, 50);
  band.SetTextColor(TextOn(bandMiddle));
  band.SetTextColorExtended(GreyTextOn(bandMiddle));
  TCaptionAppearance& cap = *s.CaptionAppearance();
  cap.SetCaptionColor(k.Color);
  cap.SetCaptionColorTo(k.ColorTo);
  cap.SetCaptionColorHot(BlendColor(X(0xFFFFFF), k.Color, 30));
  cap.SetCaptionColorHotTo(BlendColor(X(0xFFFFFF), k.ColorTo, 30));
  // The text is chosen on the middle of the normal caption gradient and used for the hot caption
  // as well, so the text does not change colour under the mouse.
  const TColor text = TextOn(BlendColor(k.Color, k.ColorTo, 50));
  cap.SetCaptionTextColor(text);
  cap.SetCaptionTextColorHot(text);
  TQATAppearance& qat = *s.QATAppearance();
  qat.SetColor(k.DockColor);
  qat.SetColorTo(k.DockColorTo);
  qat.SetBorderColor(FrameOf(k));
  qat.SetFullSizeColor(k.Page);
  qat.SetFullSizeColorTo(clNone);
  qat.SetFullSizeBorderColor(FrameOf(k));
}

// Applies one table row. Direct key colours come first, then ClassicTabs and ClassicCaptions
// derive the rest from the same row. Office2010Group depends on this having run, as it takes over
// the results.
void ApplyClassicKeys(TCustomVadToolBarStyler& s, const TClassicKeys& k) {
  Areas(s, k.DockColor, k.DockColorTo, k.Color, k.ColorTo);
  s.Color()->SetSteps(64);
  TGlowButtonAppearance& glow = *s.GlowButtonAppearance();
  GlowState(glow, kNormal, {k.GlowColor, k.GlowColorTo, k.GlowMirror, k.GlowMirrorTo, k.GlowBorder});
  glow.SetGradient(ggVertical);
  glow.SetGradientMirror(ggVertical);
  // The assignment comes after the normal colours and gradients are set, so that the compact
  // buttons take over the finished look. Moved further up, it would hand them the colours of the
  // previous preset.
  s.CompactGlowButtonAppearance()->Assign(glow);
  s.TabAppearance()->BackGround()->SetColor(k.TabBackground);
  // A classic page is of one colour: beside the groups it keeps it from top to bottom.
  TVistaPageBackground& page = *s.PageAppearance();
  page.SetColor(k.Page);
  page.SetColorTo(k.Page);
  page.SetColorMirror(k.Page);
  page.SetColorMirrorTo(k.Page);
  page.SetBorderColor(k.PageBorder);
  // For the rows with kKeep, Office 2003 Classic and Office 2010 Silver, the styler's present
  // border colour stays in place.
  if (k.BorderColor != kKeep) s.SetBorderColor(k.BorderColor);
  s.SetDragGripStyle(k.Grip);
  // Office XP is looked up under bsWindowsXP, so both looks get square edges and a raised bevel.
  // The other looks write the opposite values explicitly, which undoes the bevel when the user
  // switches away from XP.
  const bool xp = k.Style == bsWindowsXP || k.Style == bsOfficeXP;
  s.SetRoundEdges(!xp);
  s.SetBevel(xp ? bvRaised : bvNone);
  s.SetUseBevel(xp);
  ClassicTabs(*s.TabAppearance(), k);
  ClassicCaptions(s, k);
}

void LunaTabs(TCustomVadToolBarStyler& s) {
  TTabAppearance& t = *s.TabAppearance();
  t.BackGround()->SetColor(X(0xFFDBBF));
  t.BackGround()->SetColorTo(clNone);
  t.SetBorderColor(clNone);
  t.SetBorderColorDisabled(clNone);
  t.SetBorderColorHot(X(0xEABC99));
  t.SetBorderColorSelected(X(0xE3B28D));
  t.SetBorderColorSelectedHot(X(0x60CCF9));
  // Normal, hot and selected tabs share one text colour; only the disabled tab differs.
  for (auto setter : {&TCustomTabAppearance::SetTextColor, &TCustomTabAppearance::SetTextColorHot,
                      &TCustomTabAppearance::SetTextColorSelected})
    (t.*setter)(X(0x8B4215));
  t.SetTextColorDisabled(X(0x808080));
  t.SetColorSelected(X(0xFEF6F0));
  t.SetColorSelectedTo(X(0xFAF1E9));
  t.SetColorMirrorSelected(X(0xFAF1E9));
  t.SetColorMirrorSelectedTo(X(0xF6EAE0));
  t.SetColorDisabled(X(0xFFFFFF));
  t.SetColorMirrorDisabled(X(0xFFFFFF));
  t.SetColorDisabledTo(X(0xC0C0C0));
  t.SetColorMirrorDisabledTo(X(0xC0C0C0));
  t.SetColorHot(X(0xDDE5E4));
  t.SetColorHotTo(X(0xFFDEC5));
  t.SetColorMirrorHot(X(0xD5DFDD));
  t.SetColorMirrorHotTo(X(0xA3D3E1));
  for (auto setter : {&TCustomTabAppearance::SetGradient, &TCustomTabAppearance::SetGradientDisabled,
                      &TCustomTabAppearance::SetGradientMirrorDisabled, &TCustomTabAppearance::SetGradientMirrorHot,
                      &TCustomTabAppearance::SetGradientMirrorSelected, &TCustomTabAppearance::SetGradientSelected})
    (t.*setter)(ggVertical);
  // The hot tab is the one exception to the vertical gradients, so it is left out of the loop
  // above and set to radial here.
  t.SetGradientHot(ggRadial);
}

// Areas supplies the two main colours, then the mirror colours are added for a four-stop face. The
// hot face is built the same way, with its own main and mirror pairs.
void LunaAreas(TCustomVadToolBarStyler& s) {
  Areas(s, X(0xEDD8C7), X(0xFAF1E9), X(0xEDD8C7), X(0xF6E9D9));
  s.Color()->SetDirection(gdVertical);
  s.Color()->Mirror()->SetColor(X(0xF3E5DA));
  s.Color()->Mirror()->SetColorTo(X(0xF0DED0));
  s.Color()->Mirror()->SetColorMirror(X(0xEDD9C8));
  s.Color()->Mirror()->SetColorMirrorTo(X(0xFBEDDC));
  s.SetBorderColor(X(0xD7C8B7));
  s.SetBorderColorHot(X(0xE0C7AD));
  s.ColorHot()->SetColor(X(0xFFF1E6));
  s.ColorHot()->SetColorTo(X(0xFAEADE));
  s.ColorHot()->Mirror()->SetColor(X(0xFDEFE5));
  s.ColorHot()->Mirror()->SetColorTo(X(0xFCF0E7));
  s.ColorHot()->Mirror()->SetColorMirror(X(0xFBE9DB));
  s.ColorHot()->Mirror()->SetColorMirrorTo(X(0xFBEDDC));
  s.ColorHot()->SetDirection(gdVertical);
  s.SetRightHandleColor(X(0xDFD2C5));
  s.SetRightHandleColorTo(X(0xE0C7AD));
  s.SetRightHandleColorHot(X(0xD3F8FF));
  s.SetRightHandleColorHotTo(X(0x76C1FF));
  s.SetRightHandleColorDown(X(0x087FE8));
  s.SetRightHandleColorDownTo(X(0x7CDAF7));
  s.SetFloatingWindowBorderColor(X(0xE3B28D));
  s.SetFloatingWindowBorderWidth(1);
  s.SetDragGripStyle(dsNone);
  // Edges and bevel are written even though they are plain values here, because a styler that
  // showed the XP look before would otherwise keep its square edges and raised bevel.
  s.SetRoundEdges(true);
  s.SetBevel(bvNone);
  s.SetUseBevel(false);
}

void LunaGlow(TCustomVadToolBarStyler& s) {
  TGlowButtonAppearance& g = *s.GlowButtonAppearance();
  GlowState(g, kNormal, {X(0xEEDBC8), X(0xF6DDC9), X(0xEDD4C0), X(0xF7E1D0), X(0xE0B99B)});
  GlowState(g, kHot, {X(0xEBFDFF), X(0xACECFF), X(0x59DAFF), X(0xA4E9FF), X(0x99CEDB)});
  GlowState(g, kDown, {X(0x76AFF1), X(0x4190F3), X(0x0E72F1), X(0x4C9FFD), X(0x45667B)});
  GlowState(g, kChecked, {X(0xB5DBFB), X(0x78C7FE), X(0x9FEBFD), X(0x56B4FE), X(0x45667B)});
  AllGradientsVertical(g);
  TGlowButtonAppearance& c = *s.CompactGlowButtonAppearance();
  // The compact buttons start as a copy of the large ones and then replace hot, down and checked,
  // so only the normal state remains shared. The assignment has to come first, or it would
  // overwrite those three states.
  c.Assign(g);
  GlowState(c, kHot, {X(0xF7F7EF), X(0xF7E7D6), X(0xF7EAC3), X(0xF7E7D6), X(0xE7D6B5)});
  GlowState(c, kDown, {X(0xDEC6AD), X(0xCEAD8C), X(0xFFD6B5), X(0xC69473), X(0xB7A38E)});
  // These are the same five values as for the down state, so a checked compact button looks just
  // like a pressed one.
  GlowState(c, kChecked, {X(0xDEC6AD), X(0xCEAD8C), X(0xFFD6B5), X(0xC69473), X(0xB7A38E)});
  AllGradientsVertical(c);
}

// Border, Color, ColorTo, ColorMirror, ColorMirrorTo; vertical gradients and Luna's shadow and highlight.
void LunaPage(TVistaPageBackground& page, const std::array<TColor, 5>& c) {
  // The border comes first in this array, whereas GlowState takes it last. All entries are of one
  // type, so a list in the wrong order compiles. For the Luna page, c[0] is 0xE3B28D for the
  // border, and the face runs 0xF3E5DA to 0xF0DED0, then 0xEDD9C8 to 0xFFF4E3.
  page.SetBorderColor(c[0]);
  page.SetColor(c[1]);
  page.SetColorTo(c[2]);
  page.SetColorMirror(c[3]);
  page.SetColorMirrorTo(c[4]);
  page.SetGradient(ggVertical);
  page.SetGradientMirror(ggVertical);
  page.SetShadowColor(X(0xC4AA96));
  page.SetHighLightColor(X(0xFDF9CE));
}

// Has to run before LunaGroup, which assigns the caption look set here to the contextual group.
void LunaCaptionsPagesAndQuickAccess(TCustomVadToolBarStyler& s) {
  TCaptionAppearance& cap = *s.CaptionAppearance();
  cap.SetCaptionColor(X(0xF2DAC2));
  cap.SetCaptionColorTo(X(0xF0D9C1));
  cap.SetCaptionColorHot(X(0xFFE0C8));
  cap.SetCaptionColorHotTo(X(0xFFEDD6));
  cap.SetCaptionTextColor(X(0xAA6A3E));
  cap.SetCaptionTextColorHot(X(0xAA6A3E));
  LunaPage(*s.PageAppearance(), {X(0xE3B28D), X(0xF3E5DA), X(0xF0DED0), X(0xEDD9C8), X(0xFFF4E3)});
  TVistaTextBackground& caption = *s.PagerCaption();
  caption.SetColor(X(0xECE7E2));
  caption.SetColorTo(X(0xEDE5DE));
  caption.SetColorMirror(X(0xECE1D8));
  caption.SetColorMirrorTo(X(0xEFEBDF));
  caption.SetBorderColor(X(0xF0CAAE));
  caption.SetGradient(ggVertical);
  caption.SetGradientMirror(ggVertical);
  caption.SetTextColor(X(0xAA6A3E));
  caption.SetTextColorExtended(X(0x797069));
  caption.Font()->SetSize(10);
  s.SetSysButtonColor(X(0xB99A82));
  TQATAppearance& qat = *s.QATAppearance();
  qat.SetColor(X(0xF4E7DE));
  qat.SetColorTo(X(0xEED8C9));
  qat.SetBorderColor(X(0xD5B39A));
  qat.SetFullSizeColor(X(0xEDCDB2));
  qat.SetFullSizeColorTo(X(0xEAC5AA));
  qat.SetFullSizeBorderColor(X(0xCDA17E));
}

// The group's own face: text, the four gradient colours (vertical), the border.
void GroupColours(TGroupAppearance& g, TColor text, const TColor (&face)[4], TColor border) {
  g.SetTextColor(text);
  // The first two values form the main gradient and the last two the mirror one. Four equal
  // values, as Office 2010 passes, give a flat face.
  g.SetColor(face[0]);
  g.SetColorTo(face[1]);
  g.SetColorMirror(face[2]);
  g.SetColorMirrorTo(face[3]);
  g.SetGradient(ggVertical);
  g.SetGradientMirror(ggVertical);
  g.SetBorderColor(border);
}

// The contextual tab group: its own colours, tab, page and toolbar looks, and the styler's captions.
void LunaGroup(TCustomVadToolBarStyler& s) {
  TGroupAppearance& g = *s.GroupAppearance();
  GroupColours(g, X(0x8B4215), {X(0xF1DECC), X(0xD8E2E1), X(0xD8E2E1), X(0xA5E1E9)}, X(0xC2C2C2));
  TCustomTabAppearance& t = *g.TabAppearance();
  // The four hot colours repeat those in LunaTabs, so that hovering looks the same on contextual
  // and ordinary tabs. A change to one set needs the same change in the other.
  t.SetColorHot(X(0xDDE5E4));
  t.SetColorHotTo(X(0xFFDEC5));
  t.SetColorMirrorHot(X(0xD5DFDD));
  t.SetColorMirrorHotTo(X(0xA3D3E1));
  t.SetGradient(ggRadial);
  t.SetGradientMirror(ggRadial);
  t.SetColorSelected(X(0x9EDFFB));
  t.SetColorSelectedTo(X(0xBAE8FC));
  t.SetColorMirrorSelected(X(0xBAE8FC));
  t.SetColorMirrorSelectedTo(X(0xD4F1FD));
  for (auto setter : {&TCustomTabAppearance::SetTextColorSelected, &TCustomTabAppearance::SetTextColor,
                      &TCustomTabAppearance::SetTextColorHot})
    (t.*setter)(X(0x8B4215));
  for (auto setter : {&TCustomTabAppearance::SetBorderColorSelected, &TCustomTabAppearance::SetBorderColorSelectedHot,
                      &TCustomTabAppearance::SetBorderColorHot, &TCustomTabAppearance::SetBorderColor})
    (t.*setter)(X(0xA0BFCC));
  t.SetShadowColor(X(0xE8C7AE));
  t.SetHighLightColor(X(0xFFFABF));
  t.SetHighLightColorSelected(X(0x63CCF8));
  t.SetHighLightColorSelectedHot(X(0xBDFFFF));
  t.SetHighLightColorDown(X(0xFFFBD0));
  t.SetHighLightColorHot(X(0xFDF4ED));
  // The fade happens within the main pair, from 0xD6F2FE to 0xF9F9F9; the mirror pair stays at
  // 0xF9F9F9.
  LunaPage(*g.PageAppearance(), {X(0xC2C2C2), X(0xD6F2FE), X(0xF9F9F9), X(0xF9F9F9), X(0xF9F9F9)});
  TToolBarAppearance& bar = *g.ToolBarAppearance();
  bar.Color()->SetColor(X(0xECF8FD));
  bar.Color()->SetColorTo(X(0xF9F9F9));
  bar.SetBorderColor(X(0xCCD1D3));
  bar.ColorHot()->SetColor(X(0xEEF4F5));
  bar.ColorHot()->SetColorTo(X(0xFDFBFA));
  bar.SetBorderColorHot(X(0xC7C7C7));
  // This takes the styler's captions as they are at this moment, so later changes to them do not
  // belong to Luna's group unless they are assigned again.
  g.CaptionAppearance()->Assign(*s.CaptionAppearance());
}

// The Office 2010 contextual group: one orange look over copies of the styler's tab, page and caption looks.
void Office2010Group(TCustomVadToolBarStyler& s) {
  // Relies on ApplyClassicKeys having filled the styler's tab, page and caption looks for the same
  // style. Called earlier, it would take over those of the preset before.
  TGroupAppearance& g = *s.GroupAppearance();
  GroupColours(g, X(0xFFFFFF), {X(0x46C0FF), X(0x46C0FF), X(0x46C0FF), X(0x46C0FF)}, X(0x1475FF));
  g.TabAppearance()->Assign(*s.TabAppearance());
  g.PageAppearance()->Assign(*s.PageAppearance());
  g.CaptionAppearance()->Assign(*s.CaptionAppearance());
  TToolBarAppearance& bar = *g.ToolBarAppearance();
  bar.Color()->SetColor(s.PageAppearance()->Color());
  // A classic page has the same colour in all its stops, so this bar face comes out flat: for
  // Office 2010 Blue both ends are 0xFFFAF5.
  bar.Color()->SetColorTo(s.PageAppearance()->ColorMirrorTo());
  bar.SetBorderColor(s.PageAppearance()->BorderColor());
  bar.ColorHot()->SetColor(s.PageAppearance()->Color());
  // The classic path does not write the styler's hot mirror colours, so this end of the hot
  // gradient takes whatever the styler holds already.
  bar.ColorHot()->SetColorTo(s.ColorHot()->Mirror()->ColorMirrorTo());
  TCustomTabAppearance& t = *g.TabAppearance();
  // The orange borders must follow the assignment of the styler's tabs above, which would
  // otherwise put the ordinary frame colour back.
  t.SetBorderColorHot(X(0x1475FF));
  t.SetBorderColorSelected(X(0x1475FF));
  t.SetBorderColorSelectedHot(X(0x1475FF));
}

void LunaButtons(TCustomVadToolBarStyler& s) {
  TButtonAppearance& b = *s.ButtonAppearance();
  b.SetColor(X(0xCFF0EA));
  b.SetColorTo(X(0x8CC0B1));
  b.SetColorDown(X(0x4E91FE));
  b.SetColorDownTo(X(0x91D3FF));
  b.SetColorHot(X(0xCCF4FF));
  b.SetColorHotTo(X(0x91D0FF));
  b.SetColorChecked(X(0x8CD5FF));
  b.SetColorCheckedTo(X(0x58AFFF));
  b.SetCaptionTextColor(clBlack);
  b.SetCaptionTextColorChecked(clBlack);
  b.SetCaptionTextColorDown(clBlack);
  b.SetCaptionTextColorHot(clBlack);
  b.SetBorderDownColor(X(0x385D3F));
  b.SetBorderHotColor(X(0x385D3F));
  b.SetBorderCheckedColor(X(0x385D3F));
}

// The tone presets without an attached ribbon: one area colour, the glow states, the fallbacks.
struct TToneKeys {
  TToolBarStyle Style;
  // After Area come four pairs of colour and border, for normal, hot, down and checked, in the
  // order ApplyToneGlow reads them. Border is used only when there is no ribbon, and kKeep there
  // leaves the styler's border alone.
  TColor Area, Glow, GlowBorder, Hot, HotBorder, Down, DownBorder, Checked, CheckedBorder, Border;
};

constexpr TToneKeys kTones[] = {
    {bsWindows8, X(0xF7F6F5), X(0xF7F6F5), X(0xF7F6F5), X(0xF7EFE8), X(0xF9CEA4), X(0xF7E0C9), X(0xE4A262), X(0xF7E0C9),
     X(0xE4A262), kKeep},
    {bsWindows10, X(0xF7F6F5), X(0xF7F6F5), X(0xF7F6F5), X(0xF7EFE8), X(0xF9CEA4), X(0xF7E0C9), X(0xE4A262),
     X(0xF7E0C9), X(0xE4A262), kKeep},
    {bsOffice2016White, X(0xFFFFFF), X(0xFFFFFF), X(0xD4D4D4), X(0xF2E1D5), X(0xF2E1D5), X(0xE3BDA3), X(0xE3BDA3),
     X(0xF2D5C2), X(0xF2D5C2), X(0xD4D4D4)},
    {bsOffice2016Gray, X(0xB2B2B2), X(0xB2B2B2), X(0x444444), X(0xF2E1D5), X(0xF2E1D5), X(0xE3BDA3), X(0xE3BDA3),
     X(0xF2D5C2), X(0xF2D5C2), X(0x444444)},
    {bsOffice2016Black, X(0x363636), X(0x363636), X(0x444444), X(0x6A6A6A), X(0x6A6A6A), X(0x444444), X(0x444444),
     X(0x575757), X(0x575757), X(0x4E4E4E)},
};

// Shorter than TToneKeys because the hover and selected colours of Office 2013 come from the
// styler's AppColor. Fallback and Border apply only without a ribbon.
struct TOffice2013Keys {
  TToolBarStyle Style;
  TColor Area, Fallback, Border;
};

constexpr TOffice2013Keys kOffice2013[] = {
    {bsOffice2013White, X(0xFFFFFF), X(0xFFFFFF), X(0xC0C0C0)},
    {bsOffice2013LightGray, X(0xFAFAFA), X(0xFAFAFA), X(0x808080)},
    {bsOffice2013Gray, X(0xF3F3F3), X(0xC0C0C0), X(0x808080)},
};

// Per state: the main colour, the mirror as the main one (Office 2016 light) or clNone, the To colours clNone.
void ToneState(TGlowButtonAppearance& g, const TGlowSetter (&setters)[5], TColor main, TColor border,
               TToolBarStyle style) {
  const TColor mirror =
      style == bsOffice2016White || style == bsOffice2016Gray || style == bsOffice2016Black ? main : clNone;
  // Together the two choices give three patterns. With a hot colour of 0x6A6A6A, Office 2016 Black
  // fills all four stops with it. Office 2016 White puts 0xF2E1D5 in main and mirror and clNone in
  // both To colours. Windows 10 sets main alone and leaves the other three at clNone.
  const TColor to = style == bsOffice2016Black ? main : clNone;
  GlowState(g, setters, {main, to, mirror, to, border});
}

void ToneAreas(TCustomVadToolBarStyler& s, TColor area) {
  // The same colour at both ends makes dock and toolbars flat. Direction and steps are still
  // written, so the toolbar colour does not keep those of an earlier preset.
  Areas(s, area, area, area, area);
  s.Color()->SetDirection(gdVertical);
  s.Color()->SetSteps(64);
}

void ApplyToneGlow(TCustomVadToolBarStyler& s, TToolBarStyle style, const TColor (&states)[8]) {
  TGlowButtonAppearance& g = *s.GlowButtonAppearance();
  // The states array holds pairs, the colour at an even index and its border right after it. Only
  // the large glow buttons are written; the compact ones are not touched.
  ToneState(g, kNormal, states[0], states[1], style);
  ToneState(g, kHot, states[2], states[3], style);
  ToneState(g, kDown, states[4], states[5], style);
  ToneState(g, kChecked, states[6], states[7], style);
  AllGradientsVertical(g);
}

void ApplyTone(TCustomVadToolBarStyler& s, const TToneKeys& k, TToolBarStylerPager* ribbon) {
  ToneAreas(s, k.Area);
  // Windows 8 and Windows 10 keep the button borders that the styler has; the Office 2016 looks
  // remove the normal, hot and down ones.
  if (k.Style != bsWindows8 && k.Style != bsWindows10) {
    s.ButtonAppearance()->SetBorderColor(clNone);
    s.ButtonAppearance()->SetBorderHotColor(clNone);
    s.ButtonAppearance()->SetBorderDownColor(clNone);
  }
  s.SetRoundEdges(false);
  ApplyToneGlow(s, k.Style,
                {k.Glow, k.GlowBorder, k.Hot, k.HotBorder, k.Down, k.DownBorder, k.Checked, k.CheckedBorder});
  TGlowButtonAppearance& g = *s.GlowButtonAppearance();
  if (k.Style == bsWindows8 || k.Style == bsWindows10) {
    // The disabled state is read back from the normal one, clNone entries included, so this has to
    // stay after ApplyToneGlow. A disabled button then differs from a normal one by its content,
    // not by its face.
    g.SetColorDisabled(g.Color());
    g.SetColorDisabledTo(g.ColorTo());
    g.SetColorMirrorDisabled(g.ColorMirror());
    g.SetColorMirrorDisabledTo(g.ColorMirrorTo());
    g.SetBorderColorDisabled(g.BorderColor());
  }
  // With a ribbon, HandOfficeTones is called in place of writing the Border key. It runs before
  // the text colours below, so those have the last word.
  if (ribbon) HandOfficeTones(s, k.Style, *ribbon);
  else if (k.Border != kKeep) s.SetBorderColor(k.Border);
  const TColor text =
      k.Style == bsOffice2016White ? X(0x505050) : (k.Style == bsOffice2016Gray ? X(0x424242) : X(0xA6A6A6));
  if (k.Style == bsOffice2016Black) {
    g.SetTextColor(text);
    g.SetSystemFont(false);
    s.CompactGlowButtonAppearance()->SetTextColor(text);
    s.CompactGlowButtonAppearance()->SetSystemFont(false);
    s.TabAppearance()->SetTextColorHot(X(0x0000FF));
    s.TabAppearance()->SetTextColorSelected(X(0x00FFFF));
  }
  // This compares positions in the enumeration. A style added to kTones whose value lies at or
  // after bsOffice2016White will get these text colours too, with 0xA6A6A6 as the default from the
  // choice above.
  if (k.Style >= bsOffice2016White) {
    g.SetTextColorChecked(k.Style == bsOffice2016Black ? X(0xC8C8C8) : text);
    g.SetTextColorHot(text);
    g.SetTextColorDown(text);
  }
}

void ApplyOffice2013(TCustomVadToolBarStyler& s, const TOffice2013Keys& k, TToolBarStylerPager* ribbon) {
  ToneAreas(s, k.Area);
  s.ButtonAppearance()->SetBorderColor(clNone);
  s.ButtonAppearance()->SetBorderHotColor(clNone);
  s.ButtonAppearance()->SetBorderDownColor(clNone);
  s.SetRoundEdges(false);
  // The hover and selected colours are read at this moment, so AppColor must already hold the
  // wanted tones. Changing it later does not reach the buttons until the preset is applied again.
  const TAppColor& app = *s.AppColor();
  // Down and checked both use the selected colours, so a checked button looks like a pressed one.
  // The normal state uses the area colour for face and border alike, which lets the button blend
  // into the toolbar.
  ApplyToneGlow(s, k.Style,
                {k.Area, k.Area, app.HoverColor(), app.HoverBorderColor(), app.SelectedColor(),
                 app.SelectedBorderColor(), app.SelectedColor(), app.SelectedBorderColor()});
  // Returning here keeps the fallback areas, handle colours and border below from overwriting what
  // was set for the ribbon.
  if (ribbon) {
    HandOfficeTones(s, k.Style, *ribbon);
    return;
  }
  // Without a ribbon the fallback colours stand for the tone set.
  Areas(s, k.Fallback, k.Fallback, k.Fallback, k.Fallback);
  // The fallback changed only the areas, while the buttons keep the Area colour. For Office 2013
  // Gray the toolbar is 0xC0C0C0 and a normal button on it 0xF3F3F3; for the other two styles both
  // colours are equal.
  s.SetRightHandleColorHot(k.Style == bsOffice2013White ? X(0x808080) : X(0x707070));
  s.SetRightHandleColorDown(X(0x808080));
  // The white style leaves the normal handle colour as the styler has it and sets only the hot and
  // down ones.
  if (k.Style != bsOffice2013White) s.SetRightHandleColor(X(0x808080));
  s.SetBorderColor(k.Border);
}

}  // namespace

// The result tells which kind of look was applied, not whether it worked: true for the kTones and
// kOffice2013 styles, false for Luna, the classic looks and Windows 7. An unknown style also gives
// false and leaves the styler unchanged.
bool ApplyOfficePreset(TCustomVadToolBarStyler& styler, TToolBarStyle style, TToolBarStylerPager* ribbon) {
  if (style == bsOffice2007Luna) {
    LunaTabs(styler);
    LunaAreas(styler);
    LunaGlow(styler);
    LunaCaptionsPagesAndQuickAccess(styler);
    LunaGroup(styler);
    LunaButtons(styler);
    return false;
  }
  // Office XP has no row of its own and borrows the one of Windows XP. The checks further down
  // still use the style as it was passed in.
  const TToolBarStyle keyed = style == bsOfficeXP ? bsWindowsXP : style;
  for (const TClassicKeys& keys : kClassic)
    if (keys.Style == keyed) {
      ApplyClassicKeys(styler, keys);
      const bool office2010 = style == bsOffice2010Blue || style == bsOffice2010Silver || style == bsOffice2010Black;
      if (office2010) Office2010Group(styler);
      // The quick access toolbar's margins follow the look.
      if (ribbon && !office2010 && style != bsOffice2003Classic && style != bsTerminal) ribbon->UpdateQAT();
      return false;
    }
  if (style == bsWindows7) {
    // The second row is used only with a ribbon whose scenic flag is off. With a null ribbon the
    // flag is not even queried and the first row applies.
    ApplyClassicKeys(styler, kWindows7[ribbon && !GetScenicRibbonFlag() ? 1 : 0]);
    return false;
  }
  for (const TToneKeys& keys : kTones)
    if (keys.Style == style) {
      ApplyTone(styler, keys, ribbon);
      return true;
    }
  for (const TOffice2013Keys& keys : kOffice2013)
    if (keys.Style == style) {
      ApplyOffice2013(styler, keys, ribbon);
      return true;
    }
  return false;
}

}  // namespace vad_toolbar
