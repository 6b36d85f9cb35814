/*
 * Keeps the colours of the office status bars in two sets, light and dark, which a styler owns and
 * fills from a preset. A changed normal or pressed colour fires the set's OnChange, which the
 * styler turns into a repaint of the bars registered with it. Choosing a style writes a row of the
 * preset table, or colours computed on the spot, through the sets' setters. With theme adaption
 * on, a hidden notifier window hears of theme changes and the office styler maps the new theme to
 * a style. Theme work is put off while the component is loading, and Loaded then catches up
 * without losing the colours that were read.
 */
#include "controls/VadOfficeStatusBarStyler.h"

#include <array>

#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/rtl/Fire.h"

// ---- colour sets ----

void TVistaBackground::Changed() { Fire(OnChange, this); }

// The shared body of the notifying setters. An equal value returns before Changed, so writing a
// preset over a set that already holds its colours causes no repaint from here.
void TVistaBackground::StoreAndNotify(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Changed();
}

// Normal and pressed colours repaint the bars; hot colours only take effect
// at the next hover.
#define KES_NOTIFYING_SETTER(Name) \
  void TVistaBackground::Set##Name(TColor value) { StoreAndNotify(F##Name, value); }
#define KES_STORING_SETTER(Name) \
  void TVistaBackground::Set##Name(TColor value) { F##Name = value; }
// The macros paste the name into both the setter and the field, so SetColor writes FColor. A new
// colour needs an F-prefixed field of the same name, a line here, a copy in Assign and, if it is
// to be published, a property at the end.
KES_NOTIFYING_SETTER(Color)
KES_NOTIFYING_SETTER(ColorTo)
KES_NOTIFYING_SETTER(ColorMirror)
KES_NOTIFYING_SETTER(ColorMirrorTo)
KES_NOTIFYING_SETTER(BorderColor)
KES_NOTIFYING_SETTER(TextColor)
KES_STORING_SETTER(ColorHot)
KES_STORING_SETTER(ColorHotTo)
KES_STORING_SETTER(ColorMirrorHot)
KES_STORING_SETTER(ColorMirrorHotTo)
KES_STORING_SETTER(BorderColorHot)
KES_STORING_SETTER(TextColorHot)
KES_NOTIFYING_SETTER(ColorDown)
KES_NOTIFYING_SETTER(ColorDownTo)
KES_NOTIFYING_SETTER(ColorMirrorDown)
KES_NOTIFYING_SETTER(ColorMirrorDownTo)
KES_NOTIFYING_SETTER(BorderColorDown)
KES_NOTIFYING_SETTER(TextColorDown)
#undef KES_NOTIFYING_SETTER
#undef KES_STORING_SETTER

void TVistaBackground::SetTextStyle(TFontStyles value) {
  // Stores without comparing, so Changed runs even for an equal style. Assign relies on this for
  // its one notification.
  FTextStyle = value;
  Changed();
}

// The step count is stored as given, with no range check here.
void TVistaBackground::SetSteps(int value) {
  if (FSteps == value) return;
  FSteps = value;
  Changed();
}

// Copies the fields directly instead of through the setters, so the bars are not told once per
// colour about a half-copied set. OnChange is not copied: the target keeps reporting to its own
// styler.
void TVistaBackground::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TVistaBackground*>(&source);
  if (!other) {
    // A source of another class goes to the base, which decides what to do with it.
    TPersistent::Assign(source);
    return;
  }
  FColor = other->FColor, FColorTo = other->FColorTo, FColorMirror = other->FColorMirror;
  FColorMirrorTo = other->FColorMirrorTo, FBorderColor = other->FBorderColor, FTextColor = other->FTextColor;
  FColorHot = other->FColorHot, FColorHotTo = other->FColorHotTo, FColorMirrorHot = other->FColorMirrorHot;
  FColorMirrorHotTo = other->FColorMirrorHotTo, FBorderColorHot = other->FBorderColorHot;
  FTextColorHot = other->FTextColorHot;
  FColorDown = other->FColorDown, FColorDownTo = other->FColorDownTo, FColorMirrorDown = other->FColorMirrorDown;
  FColorMirrorDownTo = other->FColorMirrorDownTo, FBorderColorDown = other->FBorderColorDown;
  FTextColorDown = other->FTextColorDown;
  FSteps = other->FSteps;
  // Must stay last. It goes through the setter, whose unconditional Changed tells the owner once,
  // after every other field has its new value, even if the two sets were equal.
  SetTextStyle(other->FTextStyle);
}

// ---- list ----

void* TDbgList::Item(int index) const {
  // The last valid index is Count() - 1: with three entries, 2 is read and 3 throws. On an empty
  // list even index 0 throws.
  if (index >= Count()) throw Exception(u"Index out of bounds in list read access");
  return Get(index);
}

void TDbgList::SetItem(int index, void* value) {
  // Put replaces an existing slot, so an index equal to Count() throws here too and cannot be used
  // to append.
  if (index >= Count()) throw Exception(u"Index out of bounds in list write access");
  Put(index, value);
}

// ---- base styler ----

TCustomVadOfficeStatusBarStyler::TCustomVadOfficeStatusBarStyler(TComponent* owner)
    : TComponent(owner), FLight(std::make_unique<TVistaBackground>()), FDark(std::make_unique<TVistaBackground>()) {
  // Both sets report to the same place, since a bar may show panels from either. The handlers hold
  // a plain pointer to this styler, which is why the destructor takes them off.
  FLight->OnChange = [this](TPersistent*) { NotifyStatusBars(); };
  FDark->OnChange = [this](TPersistent*) { NotifyStatusBars(); };
}

TCustomVadOfficeStatusBarStyler::~TCustomVadOfficeStatusBarStyler() {
  // The handlers are cleared before any member is destroyed, so a late change to a set cannot walk
  // a bar list that is already gone.
  FLight->OnChange = nullptr;
  FDark->OnChange = nullptr;
}

void TCustomVadOfficeStatusBarStyler::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCustomVadOfficeStatusBarStyler*>(&source);
  if (!other) {
    TComponent::Assign(source);
    return;
  }
  // Goes before the colours because switching adaption on can apply a whole preset. The sets and
  // the border copied afterwards then win over it.
  SetAutoThemeAdapt(other->FAutoThemeAdapt);
  FLight->Assign(*other->FLight);
  FDark->Assign(*other->FDark);
  // The base knows nothing of the style, so only the colours travel: an office styler's FStyle is
  // not copied here.
  SetBorderColor(other->FBorderColor);
}

// The bar must not be null. Registering the same bar twice leaves one entry, so it is repainted
// once per change and a single removal is enough.
void TCustomVadOfficeStatusBarStyler::RegisterStatusBar(TControl* bar) {
  if (FStatusBars.IndexOf(bar) >= 0) return;
  FStatusBars.Add(bar);
  // The list does not own the bars. This asks each bar to report its own destruction, which
  // Notification uses to drop the pointer before it dangles.
  bar->FreeNotification(this);
}

void TCustomVadOfficeStatusBarStyler::UnregisterStatusBar(TControl* bar) { FStatusBars.Remove(bar); }

void TCustomVadOfficeStatusBarStyler::NotifyStatusBars() {
  // The list holds untyped pointers that went in as TControl*, so they are cast back to exactly
  // that before the dynamic cast. A registered control that is not a TVadOfficeStatusBar is passed
  // over.
  for (int i = 0; i < FStatusBars.Count(); ++i)
    if (auto* bar = dynamic_cast<TVadOfficeStatusBar*>(static_cast<TControl*>(FStatusBars.Item(i)))) bar->Invalidate();
}

// This is the styler's own border, apart from the BorderColor inside each colour set. It does not
// go through OnChange, so it notifies the bars itself.
void TCustomVadOfficeStatusBarStyler::SetBorderColor(TColor value) {
  if (FBorderColor == value) return;
  FBorderColor = value;
  NotifyStatusBars();
}

// Has no test for an unchanged value: each call runs ThemeChanged. The office styler filters equal
// values before coming here.
void TCustomVadOfficeStatusBarStyler::SetAutoThemeAdapt(bool value) {
  FAutoThemeAdapt = value;
  ThemeChanged();
}

void TCustomVadOfficeStatusBarStyler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Every removed component arrives here, not just bars. During the styler's own destruction the
  // list is left alone, as it is about to go anyway.
  if (operation == opRemove && !ComponentState().Contains(csDestroying)) FStatusBars.Remove(component);
}

// ---- presets ----

namespace {

// An entry that a preset leaves as it is.
constexpr TColor kKeep = TColor(0x7FFFFFFF);

// Packs red into the low byte, as COLORREF does: Rgb(255, 251, 212) is 0x00D4FBFF. The BYTE casts
// wrap a value above 255, so 256 becomes 0.
constexpr TColor Rgb(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

// The rows fill these structs by position, so the field order is part of the table. Border comes
// first here but last in TStateColors; since all fields are TColor, a mix-up compiles without
// complaint.
struct TNormalColors {
  TColor Border, Color, ColorTo, ColorMirror, ColorMirrorTo, Text, TextHot, TextDown;
};
// One hot or pressed group: four gradient colours and then the border. Text colours for these
// states sit in TNormalColors as TextHot and TextDown.
struct TStateColors {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
};
struct TPreset {
  TOfficeStatusBarStyle Style;
  TColor StylerBorder;
  TNormalColors Light, Dark;
  TStateColors Hot, Down;
};

// The hot and pressed groups each family shares.
constexpr TStateColors k2003Hot{Rgb(255, 251, 212), Rgb(247, 196, 99), Rgb(247, 196, 99), Rgb(247, 196, 99),
                                Rgb(128, 128, 128)};
constexpr TStateColors k2003Down{Rgb(250, 225, 140), Rgb(239, 154, 29), Rgb(239, 154, 29), Rgb(239, 154, 29),
                                 Rgb(15, 67, 156)};
constexpr TStateColors k2007Hot{Rgb(255, 255, 251), Rgb(255, 240, 192), Rgb(255, 216, 107), Rgb(252, 230, 160),
                                Rgb(219, 206, 153)};
constexpr TStateColors k2007Down{Rgb(247, 180, 119), Rgb(249, 154, 69), Rgb(248, 130, 25), Rgb(255, 174, 3),
                                 Rgb(123, 102, 69)};
constexpr TStateColors k2010Hot{Rgb(255, 252, 224), Rgb(255, 237, 166), Rgb(255, 216, 107), Rgb(255, 232, 140),
                                Rgb(242, 205, 96)};
constexpr TStateColors k2010Down{Rgb(255, 227, 149), Rgb(255, 199, 93), Rgb(255, 193, 83), Rgb(255, 215, 130),
                                 Rgb(194, 158, 71)};
// The four fill colours are equal, which gives an even fill, but the border differs. Flat cannot
// build such a group because it repeats one colour in all five places.
constexpr TStateColors k2013Hot{Rgb(213, 225, 242), Rgb(213, 225, 242), Rgb(213, 225, 242), Rgb(213, 225, 242),
                                Rgb(163, 189, 227)};
constexpr TStateColors k2013Down{Rgb(163, 189, 227), Rgb(163, 189, 227), Rgb(163, 189, 227), Rgb(163, 189, 227),
                                 Rgb(62, 109, 181)};
constexpr TStateColors kWin10Hot{Rgb(232, 239, 247), Rgb(232, 239, 247), Rgb(232, 239, 247), Rgb(232, 239, 247),
                                 Rgb(164, 206, 249)};
constexpr TStateColors kWin10Down{Rgb(201, 224, 247), Rgb(201, 224, 247), Rgb(201, 224, 247), Rgb(201, 224, 247),
                                  Rgb(98, 162, 228)};

// Uses one text colour for the normal, hot and pressed states. A row whose hot or pressed text
// differs, or is kept with kKeep, has to spell out all eight values instead.
constexpr TNormalColors Normal(TColor border, TColor from, TColor to, TColor mirror, TColor mirrorTo, TColor text) {
  return {border, from, to, mirror, mirrorTo, text, text, text};
}

// Shared by the psWindows8 and psWindows10 rows, as is the dark set below, so an edit here changes
// both styles.
constexpr TNormalColors kWin10Light = Normal(clNone, clWhite, clWhite, clWhite, clWhite, clBlack);
constexpr TNormalColors kWin10Dark =
    Normal(Rgb(218, 219, 220), Rgb(245, 246, 247), Rgb(245, 246, 247), Rgb(245, 246, 247), Rgb(245, 246, 247), clBlack);

// The array size is written out: another row needs the 21 raised, or it will not compile. Rows are
// found by their Style and not by position, so their order is free as long as no style appears
// twice. psOffice2016White and psOffice2016Gray have no row; ApplyStyleColors builds them.
const std::array<TPreset, 21> kPresets{{
    {psOffice2003Blue, Rgb(136, 174, 228),
     Normal(Rgb(141, 178, 227), Rgb(198, 221, 250), Rgb(130, 169, 226), Rgb(130, 169, 226), Rgb(130, 169, 226),
            clBlack),
     Normal(clNone, Rgb(85, 131, 211), Rgb(15, 67, 156), Rgb(15, 67, 156), Rgb(15, 67, 156), clWhite), k2003Hot,
     k2003Down},
    {psOffice2003Silver,
     Rgb(124, 124, 148),
     {Rgb(165, 164, 189), Rgb(232, 232, 240), Rgb(177, 176, 195), Rgb(177, 176, 195), Rgb(177, 176, 195), clBlack,
      kKeep, kKeep},
     Normal(clNone, Rgb(177, 176, 195), Rgb(124, 124, 148), Rgb(124, 124, 148), Rgb(124, 124, 148), clWhite),
     k2003Hot,
     k2003Down},
    {psOffice2003Olive,
     Rgb(96, 128, 88),
     Normal(Rgb(183, 198, 145), Rgb(217, 228, 187), Rgb(165, 188, 109), Rgb(165, 188, 109), Rgb(165, 188, 109),
            clBlack),
     {clNone, Rgb(145, 171, 100), Rgb(96, 128, 88), Rgb(96, 128, 88), Rgb(96, 128, 88), clWhite, kKeep, kKeep},
     k2003Hot,
     k2003Down},
    {psOffice2003Classic, Rgb(128, 128, 128),
     Normal(Rgb(166, 166, 166), Rgb(245, 245, 245), Rgb(214, 211, 206), Rgb(214, 211, 206), Rgb(214, 211, 206),
            clBlack),
     Normal(clNone, Rgb(214, 211, 206), Rgb(160, 160, 160), Rgb(160, 160, 160), Rgb(160, 160, 160), clBlack), k2003Hot,
     k2003Down},
    {psOffice2007Luna,
     Rgb(86, 125, 176),
     {clNone, Rgb(215, 230, 249), Rgb(199, 220, 248), Rgb(179, 208, 245), Rgb(205, 224, 247), Rgb(9, 32, 97), clBlack,
      clBlack},
     Normal(clNone, Rgb(197, 220, 248), Rgb(135, 182, 245), Rgb(144, 182, 234), Rgb(116, 149, 194), Rgb(9, 32, 97)),
     k2007Hot,
     k2007Down},
    {psOffice2007Obsidian,
     Rgb(76, 83, 92),
     {clNone, Rgb(195, 197, 200), Rgb(143, 146, 150), Rgb(127, 130, 134), Rgb(156, 159, 163), clWhite, clBlack,
      clBlack},
     Normal(clNone, Rgb(83, 83, 83), Rgb(60, 60, 60), Rgb(47, 47, 47), Rgb(75, 75, 75), clWhite),
     k2007Hot,
     k2007Down},
    {psWindowsXP,
     Rgb(192, 192, 192),
     Normal(clNone, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBlack),
     Normal(clNone, clWhite, clBtnFace, clBtnFace, clBtnFace, clBlack),
     {Rgb(198, 211, 239), Rgb(198, 211, 239), clNone, clNone, Rgb(128, 128, 128)},
     {Rgb(132, 146, 181), Rgb(132, 146, 181), clNone, clNone, clBlack}},
    {psWhidbey,
     Rgb(145, 145, 145),
     Normal(clNone, Rgb(243, 242, 231), Rgb(214, 211, 200), Rgb(214, 211, 200), Rgb(214, 211, 200), clBlack),
     {clNone, Rgb(214, 211, 200), Rgb(166, 161, 140), Rgb(166, 161, 140), Rgb(166, 161, 140), clBlack, kKeep, kKeep},
     k2003Hot,
     k2003Down},
    {psOffice2007Silver,
     Rgb(116, 124, 144),
     {clNone, Rgb(237, 239, 241), Rgb(221, 224, 231), Rgb(206, 210, 219), Rgb(227, 230, 236), Rgb(76, 83, 92), clBlack,
      clBlack},
     Normal(clNone, Rgb(208, 212, 221), Rgb(173, 179, 196), Rgb(160, 166, 184), Rgb(190, 196, 208), Rgb(76, 83, 92)),
     k2007Hot,
     k2007Down},
    {psWindowsVista,
     Rgb(150, 150, 150),
     Normal(clNone, clWhite, Rgb(240, 240, 240), Rgb(225, 225, 225), Rgb(245, 245, 245), clBlack),
     Normal(clNone, Rgb(230, 230, 230), Rgb(210, 210, 210), Rgb(200, 200, 200), Rgb(220, 220, 220), clBlack),
     {Rgb(235, 245, 252), Rgb(223, 240, 251), Rgb(205, 232, 250), Rgb(223, 240, 251), Rgb(112, 192, 231)},
     {Rgb(219, 238, 250), Rgb(196, 226, 247), Rgb(166, 212, 243), Rgb(196, 226, 247), Rgb(44, 98, 139)}},
    {psWindows7,
     Rgb(160, 175, 195),
     Normal(clNone, Rgb(244, 247, 252), Rgb(231, 237, 246), Rgb(221, 230, 242), Rgb(236, 241, 248), clBlack),
     Normal(clNone, Rgb(221, 230, 242), Rgb(198, 212, 232), Rgb(187, 203, 227), Rgb(210, 222, 238), clBlack),
     {Rgb(251, 252, 254), Rgb(236, 243, 252), Rgb(225, 237, 251), Rgb(236, 243, 252), Rgb(187, 202, 219)},
     {Rgb(221, 233, 247), Rgb(202, 220, 241), Rgb(188, 211, 238), Rgb(202, 220, 241), Rgb(107, 135, 171)}},
    {psTerminal,
     clGray,
     Normal(clNone, clBtnFace, clBtnFace, clNone, clNone, clBlack),
     Normal(clNone, clSilver, clSilver, clNone, clNone, clBlack),
     {clSilver, clSilver, clNone, clNone, clGray},
     {clGray, clGray, clNone, clNone, clBlack}},
    {psOffice2010Blue, Rgb(161, 189, 207),
     Normal(clNone, Rgb(237, 242, 249), Rgb(219, 229, 242), Rgb(219, 229, 242), Rgb(219, 229, 242), Rgb(30, 57, 91)),
     Normal(clNone, Rgb(207, 221, 238), Rgb(182, 202, 228), Rgb(182, 202, 228), Rgb(182, 202, 228), Rgb(30, 57, 91)),
     k2010Hot, k2010Down},
    {psOffice2010Silver, Rgb(182, 186, 191),
     Normal(clNone, Rgb(247, 248, 249), Rgb(230, 233, 237), Rgb(230, 233, 237), Rgb(230, 233, 237), Rgb(59, 59, 59)),
     Normal(clNone, Rgb(225, 228, 232), Rgb(204, 208, 214), Rgb(204, 208, 214), Rgb(204, 208, 214), Rgb(59, 59, 59)),
     k2010Hot, k2010Down},
    {psOffice2010Black, Rgb(80, 80, 80),
     Normal(clNone, Rgb(113, 113, 113), Rgb(88, 88, 88), Rgb(88, 88, 88), Rgb(88, 88, 88), clWhite),
     Normal(clNone, Rgb(88, 88, 88), Rgb(62, 62, 62), Rgb(62, 62, 62), Rgb(62, 62, 62), clWhite), k2010Hot, k2010Down},
    {psWindows8, Rgb(218, 219, 220), kWin10Light, kWin10Dark, kWin10Hot, kWin10Down},
    {psOffice2013White, Rgb(212, 212, 212), Normal(clNone, clWhite, clWhite, clNone, clNone, Rgb(68, 68, 68)),
     Normal(clNone, Rgb(241, 241, 241), Rgb(241, 241, 241), clNone, clNone, Rgb(68, 68, 68)), k2013Hot, k2013Down},
    {psOffice2013LightGray, Rgb(198, 198, 198),
     Normal(clNone, Rgb(250, 250, 250), Rgb(250, 250, 250), clNone, clNone, Rgb(68, 68, 68)),
     Normal(clNone, Rgb(230, 230, 230), Rgb(230, 230, 230), clNone, clNone, Rgb(68, 68, 68)), k2013Hot, k2013Down},
    {psOffice2013Gray, Rgb(171, 171, 171),
     Normal(clNone, Rgb(243, 243, 243), Rgb(243, 243, 243), clNone, clNone, Rgb(38, 38, 38)),
     Normal(clNone, Rgb(212, 212, 212), Rgb(212, 212, 212), clNone, clNone, Rgb(38, 38, 38)), k2013Hot, k2013Down},
    {psWindows10, Rgb(218, 219, 220), kWin10Light, kWin10Dark, kWin10Hot, kWin10Down},
    {psOffice2016Black,
     Rgb(68, 68, 68),
     Normal(Rgb(68, 68, 68), Rgb(45, 45, 45), Rgb(45, 45, 45), clNone, clNone, clWhite),
     Normal(Rgb(63, 63, 70), Rgb(37, 37, 37), Rgb(37, 37, 37), clNone, clNone, clWhite),
     {Rgb(94, 94, 94), Rgb(94, 94, 94), Rgb(94, 94, 94), Rgb(94, 94, 94), Rgb(94, 94, 94)},
     {Rgb(68, 68, 68), Rgb(68, 68, 68), Rgb(68, 68, 68), Rgb(68, 68, 68), Rgb(68, 68, 68)}},
}};

// Gives fill, mirror and border the same colour, for states drawn as one plain block.
constexpr TStateColors Flat(TColor c) { return {c, c, c, c, c}; }

// Skips kKeep, leaving what the previous style or a direct write put there. Going from
// psOffice2016Black to psOffice2003Silver, for example, leaves the light set's TextColorHot white,
// because that row keeps its hot text. clNone is different: it is an ordinary value here and does
// get written.
void Put(TVistaBackground& set, void (TVistaBackground::*setter)(TColor), TColor value) {
  if (value != kKeep) (set.*setter)(value);
}

// Writes one colour set in the preset table's column order.
void ApplySet(TVistaBackground& set, const TNormalColors& n, const TStateColors& hot, const TStateColors& down) {
  using V = TVistaBackground;
  // Each write goes through the setter, so every normal or pressed colour that differs invalidates
  // the bars. Invalidate only marks them for painting, so many calls in a row do not mean as many
  // paints.
  Put(set, &V::SetBorderColor, n.Border);
  Put(set, &V::SetColor, n.Color);
  Put(set, &V::SetColorTo, n.ColorTo);
  Put(set, &V::SetColorMirror, n.ColorMirror);
  Put(set, &V::SetColorMirrorTo, n.ColorMirrorTo);
  Put(set, &V::SetTextColor, n.Text);
  Put(set, &V::SetTextColorHot, n.TextHot);
  Put(set, &V::SetTextColorDown, n.TextDown);
  // The hot setters store silently. If a style changes nothing but these, only the
  // NotifyStatusBars call at the end of ApplyStyleColors reaches the bars.
  Put(set, &V::SetColorHot, hot.Color);
  Put(set, &V::SetColorHotTo, hot.ColorTo);
  Put(set, &V::SetColorMirrorHot, hot.ColorMirror);
  Put(set, &V::SetColorMirrorHotTo, hot.ColorMirrorTo);
  Put(set, &V::SetBorderColorHot, hot.Border);
  Put(set, &V::SetColorDown, down.Color);
  Put(set, &V::SetColorDownTo, down.ColorTo);
  Put(set, &V::SetColorMirrorDown, down.ColorMirror);
  Put(set, &V::SetColorMirrorDownTo, down.ColorMirrorTo);
  Put(set, &V::SetBorderColorDown, down.Border);
}

// Returns a pointer into the static table, which stays valid and must not be freed. The result is
// null for psCustom and for the two 2016 styles that are computed.
const TPreset* FindPreset(TOfficeStatusBarStyle style) {
  for (const TPreset& preset : kPresets)
    if (preset.Style == style) return &preset;
  return nullptr;
}

// The names do not always match: ot2007Blue gives psOffice2007Luna, ot2007Black gives
// psOffice2007Obsidian and ot2013Silver gives psOffice2013LightGray.
TOfficeStatusBarStyle PresetOfTheme(TOfficeTheme theme) {
  switch (theme) {
    case ot2003Blue: return psOffice2003Blue;
    case ot2003Silver: return psOffice2003Silver;
    case ot2003Olive: return psOffice2003Olive;
    case ot2003Classic: return psOffice2003Classic;
    case ot2007Blue: return psOffice2007Luna;
    case ot2007Silver: return psOffice2007Silver;
    case ot2007Black: return psOffice2007Obsidian;
    case ot2010Blue: return psOffice2010Blue;
    case ot2010Silver: return psOffice2010Silver;
    case ot2010Black: return psOffice2010Black;
    case ot2013White: return psOffice2013White;
    case ot2013Silver: return psOffice2013LightGray;
    case ot2013Gray: return psOffice2013Gray;
    // This style and the gray one below are not in kPresets; ApplyStyleColors handles them before
    // it searches the table.
    case ot2016White: return psOffice2016White;
    case ot2016Gray: return psOffice2016Gray;
    case ot2016Black: return psOffice2016Black;
    case otUnknown: break;
  }
  // Here psCustom means that no preset fits. ThemeChanged tests for it and then leaves the colours
  // alone.
  return TOfficeStatusBarStyle::psCustom;
}

}  // namespace

// ---- notifier window ----

TNotifierWindow::TNotifierWindow(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

// No window's child, so it takes no place among the controls of the styler's window.
void TNotifierWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Replaces the whole style instead of adding to it, so the WS_CHILD bit that the base may have
  // set is gone as well.
  params.Style = WS_POPUP;
}

void TNotifierWindow::WndProc(TMessage& message) {
  // The handler runs first and the message still goes on to the base, so normal handling of a
  // theme change is not cut off.
  if ((message.Msg == WM_THEMECHANGED || message.Msg == WM_OFFICETHEMECHANGED)) Fire(OnThemeChange);
  TWinControl::WndProc(message);
}

// ---- office styler ----

TVadOfficeStatusBarOfficeStyler::TVadOfficeStatusBarOfficeStyler(TComponent* owner)
    : TCustomVadOfficeStatusBarStyler(owner) {
  // The styler is the window's owner, so the window is freed along with the styler's other
  // components and is not deleted by hand.
  FNotifier = new TNotifierWindow(this);
  FNotifier->OnThemeChange = [this] { ThemeChanged(); };
  // Two calls because ApplyStyleColors does nothing when the style is already current. Whatever
  // value FStyle starts with, passing through another style makes sure the second call really
  // writes its colours. The final style has to agree with the default published for Style.
  SetStyle(psWindowsXP);
  SetStyle(psOffice2003Blue);
}

TVadOfficeStatusBarOfficeStyler::~TVadOfficeStatusBarOfficeStyler() {
  // The pointer is null if the window was removed earlier; Notification clears it then.
  if (!FNotifier) return;
  // Cleared first, so that a message arriving during teardown no longer calls into this styler.
  FNotifier->OnThemeChange = nullptr;
  // HandleAllocated is asked before Handle, since Handle would create a window just to unregister
  // it.
  if (AutoThemeAdapt() && FNotifier->HandleAllocated())
    if (TThemeNotifier* notifier = GetThemeNotifier(nullptr)) notifier->UnRegisterWindow(FNotifier->Handle());
}

void TVadOfficeStatusBarOfficeStyler::ApplyStyleColors(TOfficeStatusBarStyle value, TColor appColor) {
  // Choosing the current style again does not restore its colours, so single colours changed since
  // then survive. To force a rewrite, FStyle has to be moved off the value first, as ThemeChanged
  // does.
  if (value == FStyle) return;
  FStyle = value;
  TVistaBackground& light = *PanelAppearanceLight();
  TVistaBackground& dark = *PanelAppearanceDark();
  if (value == psOffice2016White) {
    // appColor matters to this style alone; the others ignore it. The same hot colour serves both
    // sets.
    const TColor hot = AdjustColorBrightness(appColor, -10);
    SetBorderColor(clWhite);
    ApplySet(light, Normal(clNone, clWhite, clWhite, clNone, clNone, clBlack), Flat(hot),
             Flat(AdjustColorBrightness(appColor, 20)));
    ApplySet(dark, Normal(clNone, clWhite, clWhite, clNone, clNone, clWhite), Flat(hot),
             Flat(AdjustColorBrightness(clWhite, 20)));
  } else if (value == psOffice2016Gray) {
    // Built from constants without appColor. The sets differ in their fill only, 106 against 89,
    // and share the hot and pressed colours.
    SetBorderColor(Rgb(68, 68, 68));
    const TColor lightFill = Rgb(106, 106, 106), darkFill = Rgb(89, 89, 89);
    ApplySet(light, Normal(clNone, lightFill, lightFill, clNone, clNone, clWhite), Flat(Rgb(178, 178, 178)),
             Flat(Rgb(68, 68, 68)));
    ApplySet(dark, Normal(clNone, darkFill, darkFill, clNone, clNone, clWhite), Flat(Rgb(178, 178, 178)),
             Flat(Rgb(68, 68, 68)));
  } else if (const TPreset* preset = FindPreset(value)) {
    // A style with neither a branch nor a row, such as psCustom, skips this block: FStyle changes
    // and the bars repaint, but the colours stay as they were.
    SetBorderColor(preset->StylerBorder);
    ApplySet(light, preset->Light, preset->Hot, preset->Down);
    ApplySet(dark, preset->Dark, preset->Hot, preset->Down);
  }
  // Needed besides the setters' own notices, as hot colours send none and a bar should also
  // repaint when only the style differs.
  NotifyStatusBars();
}

void TVadOfficeStatusBarOfficeStyler::ThemeChanged() {
  // While loading, the properties are still being read and a preset would write over them; Loaded
  // calls this again afterwards. At design time the chosen style is left in place.
  if (!AutoThemeAdapt() || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  const TOfficeTheme theme = GetOfficeTheme();
  // One theme change may bring several messages. Only the first is acted on, so a repeat does not
  // wipe out colours set by hand since.
  if (theme == FLastTheme) return;
  // Moves the style off its old value so that the early return in ApplyStyleColors cannot swallow
  // the preset. If the theme has no preset, the style stays psCustom and the old colours remain.
  FStyle = TOfficeStatusBarStyle::psCustom;
  const TOfficeStatusBarStyle preset = PresetOfTheme(theme);
  if (preset != TOfficeStatusBarStyle::psCustom) SetStyle(preset);
  FLastTheme = theme;
}

void TVadOfficeStatusBarOfficeStyler::SetAutoThemeAdapt(bool value) {
  if (value == AutoThemeAdapt()) return;
  TCustomVadOfficeStatusBarStyler::SetAutoThemeAdapt(value);
  if (value) {
    // Forgets the theme last applied, so switching adaption on applies the current theme even if
    // it was the last one seen before adaption was switched off.
    FLastTheme = otUnknown;
    ThemeChanged();
  }
  // Comes after the base has stored the flag, because the registration is chosen from it: on
  // registers the window, off withdraws it.
  UpdateThemeRegistration();
}

void TVadOfficeStatusBarOfficeStyler::UpdateThemeRegistration() {
  // A flag read during loading registers nothing yet; Loaded makes this call again once the
  // component is complete.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  // With adaption off and no handle yet, the window cannot have been registered. Stopping here
  // avoids creating it through Handle for nothing.
  if (!FNotifier || (!AutoThemeAdapt() && !FNotifier->HandleAllocated())) return;
  TThemeNotifier* notifier = GetThemeNotifier(nullptr);
  if (!notifier) return;
  if (AutoThemeAdapt()) notifier->RegisterWindow(FNotifier->Handle());
  else notifier->UnRegisterWindow(FNotifier->Handle());
}

// The theme's preset goes first; the colours the text holds go over it, so
// what the person set stays.
void TVadOfficeStatusBarOfficeStyler::Loaded() {
  // The base goes first because ThemeChanged and UpdateThemeRegistration both refuse to work while
  // csLoading is set.
  TCustomVadOfficeStatusBarStyler::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  const TOfficeStatusBarStyle readStyle = FStyle;
  const TColor border = BorderColor();
  // Local copies of the sets as they were read. They have no OnChange handler, so filling them
  // repaints nothing.
  TVistaBackground light, dark;
  light.Assign(*PanelAppearanceLight());
  dark.Assign(*PanelAppearanceDark());
  ThemeChanged();
  // Assigned directly and not through SetStyle, which would write that style's colours again. It
  // also undoes the psCustom or theme style that ThemeChanged left behind.
  FStyle = readStyle;
  SetBorderColor(border);
  PanelAppearanceLight()->Assign(light);
  PanelAppearanceDark()->Assign(dark);
  if (AutoThemeAdapt()) UpdateThemeRegistration();
}

void TVadOfficeStatusBarOfficeStyler::Notification(TComponent* component, TOperation operation) {
  TCustomVadOfficeStatusBarStyler::Notification(component, operation);
  // Keeps the pointer honest if the window is freed before the styler; the destructor and
  // UpdateThemeRegistration both test it for null.
  if (operation == opRemove && component == FNotifier) FNotifier = nullptr;
}

// Makes both classes known to the class registry by name, so that stored components of these
// classes can be created.
void RegisterOfficeStatusBarStylerClasses() {
  RegisterClasses<TVadOfficeStatusBarOfficeStyler, TCustomVadOfficeStatusBarStyler>();
}

KES_PUBLISHED_CPP(TVistaBackground) {
  using C = TVistaBackground;
  const TTypeInfo* color = ColorTypeInfo();
  // The styler's style gives every colour as it is made, none the record's own: each is written.
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirror", &C::ColorMirror, &C::SetColorMirror).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).AsNamedInteger(color).NoDefault();
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color).NoDefault();
  b.Property(u"TextColor", &C::TextColor, &C::SetTextColor).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorHot", &C::ColorHot, &C::SetColorHot).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirrorHot", &C::ColorMirrorHot, &C::SetColorMirrorHot).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirrorHotTo", &C::ColorMirrorHotTo, &C::SetColorMirrorHotTo).AsNamedInteger(color).NoDefault();
  b.Property(u"BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot).AsNamedInteger(color).NoDefault();
  b.Property(u"TextColorHot", &C::TextColorHot, &C::SetTextColorHot).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorDown", &C::ColorDown, &C::SetColorDown).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirrorDown", &C::ColorMirrorDown, &C::SetColorMirrorDown).AsNamedInteger(color).NoDefault();
  b.Property(u"ColorMirrorDownTo", &C::ColorMirrorDownTo, &C::SetColorMirrorDownTo).AsNamedInteger(color).NoDefault();
  b.Property(u"BorderColorDown", &C::BorderColorDown, &C::SetBorderColorDown).AsNamedInteger(color).NoDefault();
  b.Property(u"TextColorDown", &C::TextColorDown, &C::SetTextColorDown).AsNamedInteger(color).NoDefault();
  b.Property(u"TextStyle", &C::TextStyle, &C::SetTextStyle);
  // A default does not set the value; it marks the one that can be left out when written. It
  // therefore has to match the step count a new set starts with.
  b.Property(u"Steps", &C::Steps, &C::SetSteps).Default(64);
}

// The base publishes nothing of its own. The border and the two sets become visible properties
// only in the office styler below.
KES_PUBLISHED_CPP(TCustomVadOfficeStatusBarStyler) {}

KES_PUBLISHED_CPP(TNotifierWindow) {}

KES_PUBLISHED_CPP(TVadOfficeStatusBarOfficeStyler) {
  using C = TVadOfficeStatusBarOfficeStyler;
  // Comes first, ahead of the style and the colours. Its setter applies no theme during loading,
  // so the values read after it are not disturbed.
  b.Property(u"AutoThemeAdapt", &C::AutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
  // The preset is written and read before the single colours, which keep what the person set over it.
  b.Property(u"Style", &C::Style, &C::SetStyle).Default(psOffice2003Blue);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(ColorTypeInfo());
  b.Property(u"PanelAppearanceLight", &C::PanelAppearanceLight, &C::SetPanelAppearanceLight);
  b.Property(u"PanelAppearanceDark", &C::PanelAppearanceDark, &C::SetPanelAppearanceDark);
}
