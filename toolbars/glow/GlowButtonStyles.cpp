/*
 * Gives a glow button the look of a named style by copying rows of colours from constant tables
 * into its appearance object. SetComponentStyle takes the normal row by the style's ordinal and
 * the hot, down and checked rows from the group that GroupOf returns. SetStateColours writes a row
 * through a table of setter pointers, which lets one routine serve the normal, hot, down, checked
 * and disabled states. Text defaults are written first and the flat styles' own colours last, so
 * the order of the steps decides which value stays.
 */
#include "toolbars/glow/GlowButton.h"

namespace vad_toolbar {

namespace {

constexpr TColor C(uint32_t c) { return TColor(c); }
// A marker that SetStateColours compares against and does not pass on as a border. It must stay
// different from clNone, which is a value that does get written.
constexpr TColor kKeep = C(0x2FFFFFFF);  // the state's border stays as it was
constexpr TColor kNo = clNone;

// Four fills (Color, ColorTo, ColorMirror, ColorMirrorTo) and the border of one state.
struct TStateRow {
  // The order is tied to TStateSetters::Fills: C1 goes through Fills[0], C2 through Fills[1], and
  // so on.
  TColor C1, C2, C3, C4, Border;
};

// Normal state by TVadStyle ordinal (8, tsCustom, unused).
constexpr TStateRow kNormal[24] = {
    {C(0xEEDBC8), C(0xF6DDC9), C(0xEDD4C0), C(0xF7E1D0), C(0xE0B99B)},
    {C(0xE6E9E2), C(0xE6D8D8), C(0xE6E9E2), C(0xC8B2B3), C(0x927476)},
    {C(0xCFF0EA), C(0xCFF0EA), C(0xCFF0EA), C(0x8CC0B1), C(0x8CC0B1)},
    {C(0xFFFFFF), C(0xC9D1D5), C(0xFFFFFF), C(0xC9D1D5), C(0x000000)},
    {C(0xEEDBC8), C(0xF6DDC9), C(0xEDD4C0), C(0xF7E1D0), C(0xE0B99B)},
    {C(0xDFDED6), C(0xE4E2DB), C(0xD7D5CE), C(0xE7E5E0), C(0xC0BCB2)},
    {C(0xFFFFFF), C(0xB9D8DC), C(0xB9D8DC), C(0xB9D8DC), C(0xB9D8DC)},
    {C(0xFFFFFF), C(0xDFEDF0), C(0xDFEDF0), C(0xDFEDF0), C(0x99A8AC)},
    {kNo, kNo, kNo, kNo, kKeep},
    {C(0xF3F3F1), C(0xF5F5F3), C(0xEEEAE7), C(0xF8F7F6), C(0xCCCAC9)},
    {C(0xFDF8F1), C(0xFDF8F1), C(0xFCEFD5), C(0xFDF8F1), C(0xFDDE99)},
    {C(0xFCEBDC), C(0xFCDBC1), C(0xFCDBC1), C(0xFCDBC1), C(0xCEA27D)},
    {C(0xFF00000F), C(0xFF00000F), C(0xFF00000F), C(0xFF00000F), kKeep},
    {C(0xFDF6EF), C(0xF0DAC7), C(0xF0DAC7), C(0xF0DAC7), C(0xC7B29F)},
    {C(0xFFFFFF), C(0xEDE5E0), C(0xEDE5E0), C(0xEDE5E0), C(0xD2CDC8)},
    {C(0xBFBFBF), C(0x919191), C(0x919191), C(0x919191), C(0x6D6D6D)},
    {C(0xF7F6F5), kNo, C(0xF7F6F5), kNo, C(0xE4E3E2)},
    {C(0xFFFFFF), kNo, C(0xFFFFFF), kNo, C(0xD4D4D4)},
    {C(0xF6F6F6), kNo, C(0xF6F6F6), kNo, C(0xC6C6C6)},
    {C(0xE5E5E5), kNo, C(0xE5E5E5), kNo, C(0xABABAB)},
    {C(0xF7F6F5), kNo, C(0xF7F6F5), kNo, C(0xE4E3E2)},
    {C(0xFFFFFF), kNo, C(0xFFFFFF), kNo, C(0xD4D4D4)},
    {C(0xB2B2B2), kNo, C(0xB2B2B2), kNo, C(0x444444)},
    {C(0x363636), C(0x363636), C(0x363636), C(0x363636), C(0x444444)},
};

// Several styles can share one group, so editing a row changes each style that GroupOf maps to it.
struct TGroupRows {
  TStateRow Hot, Down, Checked;
};

// The fallback group. Its checked border is written only for the ordinals that SetComponentStyle
// lets through.
constexpr TGroupRows kGroupA = {{C(0xEBFDFF), C(0xACECFF), C(0x59DAFF), C(0xA4E9FF), C(0x99CEDB)},
                                {C(0x76AFF1), C(0x4190F3), C(0x0E72F1), C(0x4C9FFD), C(0x45667B)},
                                {C(0xB5DBFB), C(0x78C7FE), C(0x9FEBFD), C(0x56B4FE), C(0x45667B)}};
constexpr TGroupRows kXP = {{C(0xEFD3C6), C(0xEFD3C6), C(0xEFD3C6), C(0xEFD3C6), C(0xFF00000D)},
                            {C(0xB59284), C(0xB59284), C(0xB59284), C(0xB59284), C(0xFF00000D)},
                            {C(0xB9D8DC), C(0xB9D8DC), C(0xB9D8DC), C(0xB9D8DC), C(0x000000)}};
constexpr TGroupRows kVista = {{kNo, C(0xFFFAF0), C(0xFFFAF0), C(0xFFFAF0), C(0xFCF2DA)},
                               {C(0xFCEFD5), C(0xFCEFD5), C(0xFDF4E3), C(0xFDF4E3), C(0xFEDF9A)},
                               {C(0xFCEFD5), C(0xFAE9C6), C(0xF7DAA2), C(0xFBEDD3), C(0xFEDF9A)}};
constexpr TGroupRows kSeven = {{C(0xFDFBFA), C(0xFDF3EB), C(0xFDF3EB), C(0xFDFBFA), C(0xFBD6B8)},
                               {C(0xFCEBDC), C(0xFCDBC1), C(0xFCDBC1), C(0xFCEBDC), C(0xCEA27D)},
                               {C(0xFDFBFA), C(0xFDF3EB), C(0xFCEBDC), C(0xFCEBDC), C(0xFF00000D)}};
constexpr TGroupRows kTerminal = {{C(0xC0C0C0), C(0xC0C0C0), C(0xC0C0C0), C(0xC0C0C0), C(0x808080)},
                                  {C(0xFF00000D), C(0xFF00000D), C(0xFF00000D), C(0xFF00000D), C(0xFF00000D)},
                                  {C(0x808080), C(0x808080), C(0x808080), C(0x808080), C(0x808080)}};
constexpr TGroupRows kOffice2010 = {{C(0x8AE3FD), C(0xD9F9FD), C(0xD9F9FD), C(0x8AE3FD), C(0x58CAF1)},
                                    {C(0x6CD0FF), C(0x7BEEFF), C(0x7BEEFF), C(0x6CD0FF), C(0x308AC2)},
                                    {C(0xD9F9FD), C(0x6CD0FF), C(0x6CD0FF), C(0x6CD0FF), C(0x308AC2)}};
// With kNo in both To columns, each half of the face has a single colour, as in the other flat
// groups.
constexpr TGroupRows kWindows8 = {{C(0xF7EFE8), kNo, C(0xF7EFE8), kNo, C(0xF9CEA4)},
                                  {C(0xF7E0C9), kNo, C(0xF7E0C9), kNo, C(0xE4A262)},
                                  {C(0xDAA026), kNo, C(0xDAA026), kNo, C(0xDAA026)}};
constexpr TGroupRows kOffice2013 = {{C(0xFCF0E4), kNo, C(0xFCF0E4), kNo, C(0xEAB47E)},
                                    {C(0xFCE2C8), kNo, C(0xFCE2C8), kNo, C(0xE59D56)},
                                    {C(0xFF9933), kNo, C(0xFF9933), kNo, C(0xFF9933)}};
constexpr TGroupRows kOffice2016Light = {{C(0xF2E1D5), kNo, C(0xF2E1D5), kNo, C(0xF2E1D5)},
                                         {C(0xE3BDA3), kNo, C(0xE3BDA3), kNo, C(0xE3BDA3)},
                                         {C(0xF2D5C2), kNo, C(0xF2D5C2), kNo, C(0xF2D5C2)}};
constexpr TGroupRows kOffice2016Black = {{C(0x6A6A6A), C(0x6A6A6A), C(0x6A6A6A), C(0x6A6A6A), C(0x6A6A6A)},
                                         {C(0x444444), C(0x444444), C(0x444444), C(0x444444), C(0x444444)},
                                         {C(0x575757), C(0x575757), C(0x575757), C(0x575757), C(0x575757)}};

// The result is never null, because default also takes tsCustom and any style without a case.
// Callers may therefore dereference it directly, or compare it with &kGroupA to detect the
// fallback.
const TGroupRows* GroupOf(TVadStyle style) {
  switch (style) {
    case tsWindowsXP: return &kXP;
    case tsWindowsVista: return &kVista;
    case tsWindows7: return &kSeven;
    case tsTerminal: return &kTerminal;
    case tsOffice2010Blue:
    case tsOffice2010Silver:
    case tsOffice2010Black: return &kOffice2010;
    case tsWindows8:
    case tsWindows10: return &kWindows8;
    case tsOffice2013White:
    case tsOffice2013LightGray:
    case tsOffice2013Gray: return &kOffice2013;
    case tsOffice2016White:
    case tsOffice2016Gray: return &kOffice2016Light;
    case tsOffice2016Black: return &kOffice2016Black;
    default: return &kGroupA;
  }
}

using TSetter = void (TGlowButtonAppearance::*)(TColor);
using TGradientSetter = void (TGlowButtonAppearance::*)(TGDIPGradient);
// Describes a state as data: which appearance setters receive its row. The two gradient setters
// must be either both present or both null, since only the first is tested before both are called.
struct TStateSetters {
  TSetter Fills[4];
  TSetter Border;
  TGradientSetter Gradients[2];
};

using A = TGlowButtonAppearance;
// The four fill setters have the same type, so a swapped pair would still compile and silently put
// colours in the wrong half.
constexpr TStateSetters kNormalSet = {{&A::SetColor, &A::SetColorTo, &A::SetColorMirror, &A::SetColorMirrorTo},
                                      &A::SetBorderColor,
                                      {&A::SetGradient, &A::SetGradientMirror}};
constexpr TStateSetters kHotSet = {{&A::SetColorHot, &A::SetColorHotTo, &A::SetColorMirrorHot, &A::SetColorMirrorHotTo},
                                   &A::SetBorderColorHot,
                                   {&A::SetGradientHot, &A::SetGradientMirrorHot}};
constexpr TStateSetters kDownSet = {
    {&A::SetColorDown, &A::SetColorDownTo, &A::SetColorMirrorDown, &A::SetColorMirrorDownTo},
    &A::SetBorderColorDown,
    {&A::SetGradientDown, &A::SetGradientMirrorDown}};
constexpr TStateSetters kCheckedSet = {
    {&A::SetColorChecked, &A::SetColorCheckedTo, &A::SetColorMirrorChecked, &A::SetColorMirrorCheckedTo},
    &A::SetBorderColorChecked,
    {&A::SetGradientChecked, &A::SetGradientMirrorChecked}};
// There are no gradient setters for this state, so SetStateColours skips that step whatever its
// gradients argument says.
constexpr TStateSetters kDisabledSet = {
    {&A::SetColorDisabled, &A::SetColorDisabledTo, &A::SetColorMirrorDisabled, &A::SetColorMirrorDisabledTo},
    &A::SetBorderColorDisabled,
    {nullptr, nullptr}};

// Fills are written without a test, clNone included, which clears what an earlier style left
// there. The border has two ways to be skipped: the border argument, decided per call, and kKeep,
// decided in the row.
void SetStateColours(A& a, const TStateSetters& s, const TStateRow& row, bool gradients, bool border = true) {
  (a.*s.Fills[0])(row.C1);
  (a.*s.Fills[1])(row.C2);
  (a.*s.Fills[2])(row.C3);
  (a.*s.Fills[3])(row.C4);
  if (border && row.Border != kKeep) (a.*s.Border)(row.Border);
  // Calling a null member pointer is undefined, so this test is what makes kDisabledSet usable
  // here.
  if (gradients && s.Gradients[0])
    for (TGradientSetter g : s.Gradients) (a.*g)(ggVertical);
}

// Disabled colours and text colours of the flat styles (16 to 23).
void FlatStyleExtras(TVadCustomGlowButton& b, A& a, TVadStyle style) {
  // Overrides only what a style needs; a text colour not set here keeps the black that
  // SetComponentStyle wrote before. Windows 8, for example, changes the checked text to white
  // while hot and down text stay black.
  switch (style) {
    case tsWindows8:
    case tsWindows10:
      SetStateColours(a, kDisabledSet, {C(0xF7F7F7), kNo, C(0xF7F7F7), kNo, kKeep}, false);
      a.SetTextColorChecked(C(0xFFFFFF));
      break;
    case tsOffice2013White:
    case tsOffice2013LightGray:
    case tsOffice2013Gray:
      SetStateColours(a, kDisabledSet, {C(0xEEEEEE), kNo, C(0xEEEEEE), kNo, C(0xACACAC)}, false);
      a.SetTextColorChecked(C(0xFFFFFF));
      break;
    case tsOffice2016White:
    case tsOffice2016Gray: {
      const bool white = style == tsOffice2016White;
      // The two styles share their hot, down and checked rows through GroupOf, and part only here,
      // in the disabled row and the text colour.
      SetStateColours(a, kDisabledSet,
                      white ? TStateRow{C(0xFFFFFF), kNo, C(0xFFFFFF), kNo, C(0xD4D4D4)}
                            : TStateRow{C(0xB2B2B2), kNo, C(0xB2B2B2), kNo, C(0x444444)},
                      false);
      // Replaces the clNone that SetComponentStyle wrote earlier in the same call.
      a.SetBorderColorCheckedHot(C(0xE3BDA3));
      const TColor text = white ? C(0x505050) : C(0x424242);
      // The font and the three state colours get one value, so the text does not change colour as
      // the button is hovered, pressed or checked.
      b.Font()->SetColor(text);
      a.SetTextColorChecked(text);
      a.SetTextColorHot(text);
      a.SetTextColorDown(text);
      break;
    }
    case tsOffice2016Black:
      SetStateColours(a, kDisabledSet, {C(0x363636), kNo, C(0x363636), kNo, C(0x444444)}, false);
      b.Font()->SetColor(C(0xA6A6A6));
      // Checked text is lighter than the rest: 0xC8C8C8 against 0xA6A6A6 for the font, hot and
      // down text.
      a.SetTextColorChecked(C(0xC8C8C8));
      a.SetTextColorHot(C(0xA6A6A6));
      a.SetTextColorDown(C(0xA6A6A6));
      break;
    default: break;
  }
}

}  // namespace

// Resets the values that only some styles set before applying the new style, so that, for
// instance, white checked text from a flat style does not survive a change to a gradient one.
void TVadCustomGlowButton::SetComponentStyle(TVadStyle style) {
  A& a = *FAppearance;
  Font()->SetColor(C(0xFF000008));
  a.SetTextColorChecked(clBlack);
  a.SetTextColorHot(clBlack);
  a.SetTextColorDown(clBlack);
  const int s = style;
  // Written as true or false on each call, so it never lingers from the former style. The ranges
  // are inclusive: 15 and 17 give true, 16 and 20 give false.
  a.SetTranspHover((s >= 13 && s <= 15) || (s >= 17 && s <= 19) || (s >= 21 && s <= 23));
  FCompStyle = style;
  a.SetBorderColorCheckedHot(clNone);
  // Ordinal 15 is rounded and 16 is square; tsCustom is square although its ordinal, 8, is below
  // the limit.
  SetRounded(style != tsCustom && s < 16);
  // The custom style keeps the fills and borders the button already has. Its row in kNormal is a
  // placeholder that must not be applied.
  if (style != tsCustom) {
    // The terminal style keeps every gradient kind.
    const bool gradients = style != tsTerminal;
    // This has to run before the group's own rows, which write the same fill setters again and
    // must have the last word.
    if (s <= 2 || s == 7) {
      SetStateColours(a, kHotSet, kGroupA.Hot, true);
      SetStateColours(a, kDownSet, kGroupA.Down, true);
      SetStateColours(a, kCheckedSet, kGroupA.Checked, true, false);
    }
    // The ordinal indexes the table directly, so a new style needs a row at its own position here,
    // and a case in GroupOf unless group A suits it.
    SetStateColours(a, kNormalSet, kNormal[s], gradients);
    const TGroupRows& group = *GroupOf(style);
    SetStateColours(a, kHotSet, group.Hot, gradients);
    SetStateColours(a, kDownSet, group.Down, gradients);
    // Group A's checked border only for Luna, Obsidian and Office 2007 Silver.
    const bool checkedBorder = GroupOf(style) != &kGroupA || s == 4 || s == 5 || s == 9;
    // In group A, ordinal 4 gets the checked border 0x45667B, while ordinal 0 passes false and
    // leaves that border untouched. A style with another group gets that group's border, unless
    // the row says kKeep.
    SetStateColours(a, kCheckedSet, group.Checked, gradients, checkedBorder);
    // Must follow the defaults and the rows above, because it overwrites some of the same text and
    // border colours.
    FlatStyleExtras(*this, a, style);
  }
  // Reached by tsCustom too, since the font and text colours were reset for it as well.
  Invalidate();
  RecolourShortCutHint();
}

}  // namespace vad_toolbar
