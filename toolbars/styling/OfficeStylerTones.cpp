/*
 * Builds the colour tones a ribbon gets for the Windows 8, Windows 10, Office 2013 and Office 2016
 * presets. HandOfficeTones starts from one computed base set, lays the matching row of kChanges
 * over its pager and tab parts, adjusts the styler's application colours and hands the result to
 * the ribbon. Marker colours in the table stand for values known only at run time, which Resolve
 * fills in.
 */
#include "toolbars/styling/OfficeStyler.h"

namespace vad_toolbar {

namespace {

constexpr TColor X(uint32_t c) { return TColor(c); }
// Both markers have 0x2F in the top byte, so they cannot collide with a plain RGB value or with
// clNone, which the table uses as a real setting.
constexpr TColor kBase = X(0x2FFFFFFF);       // the base set's value stays
constexpr TColor kAppButton = X(0x2FFFFFFE);  // the styler's application button colour

struct TToneChanges {
  TToolBarStyle Style;
  TColor PagerBrush;
  TColorTone Background, Selected, Hover;
};

// Each tone lists brush, border and text, the order in which Changed fills them.
constexpr TToneChanges kChanges[] = {
    {bsWindows8,
     X(0xFFFFFF),
     {X(0xF7F6F5), X(0xDCDBDA), kBase},
     {X(0xC0C0C0), X(0xC0C0C0), X(0)},
     {X(0xFFFDFD), X(0xECECEB), X(0)}},
    {bsOffice2013White,
     X(0xFFFFFF),
     {X(0xFFFFFF), X(0xC0C0C0), X(0x666666)},
     {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
     {X(0xFFFFFF), X(0xFFFFFF), X(0)}},
    {bsOffice2013LightGray,
     X(0xF1F1F1),
     {X(0xFAFAFA), X(0xC0C0C0), kBase},
     {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
     {X(0xFAFAFA), X(0xFAFAFA), X(0xFF0000)}},
    {bsOffice2013Gray,
     X(0xDEDEDE),
     {X(0xF3F3F3), X(0xC0C0C0), kBase},
     {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
     {X(0xF3F3F3), X(0xF3F3F3), X(0xFF0000)}},
    {bsOffice2016White,
     kAppButton,
     {X(0xFFFFFF), X(0xD4D4D4), X(0xFFFFFF)},
     {X(0xFFFFFF), X(0xD4D4D4), kAppButton},
     {X(0xFFFFFF), clNone, X(0)}},
    {bsOffice2016Gray,
     X(0x444444),
     {X(0xB2B2B2), X(0x444444), X(0xF0F0F0)},
     {X(0xB2B2B2), X(0xB2B2B2), X(0x262626)},
     {X(0x454545), X(0x454545), X(0xFFFFFF)}},
    {bsOffice2016Black,
     X(0x252525),
     {X(0x363636), X(0x4E4E4E), X(0xDADADA)},
     {X(0x363636), X(0x4D4D4D), X(0xFFFFFF)},
     {X(0x262626), X(0x262626), X(0xFFFFFF)}},
};

// For bsOffice2016White the selected text becomes AppButtonColor, while the background text of
// bsWindows8 stays that of the base set. Other values, clNone included, pass unchanged.
TColor Resolve(TColor value, TColor base, const TAppColor& app) {
  if (value == kBase) return base;
  return value == kAppButton ? app.AppButtonColor() : value;
}

TColorTone Changed(const TColorTone& base, const TColorTone& change, const TAppColor& app) {
  return {Resolve(change.BrushColor, base.BrushColor, app), Resolve(change.BorderColor, base.BorderColor, app),
          Resolve(change.TextColor, base.TextColor, app)};
}

// Changes the styler's own AppColor. Outside bsWindows8 the borders take their fill's colour, so
// no separate edge shows.
void AdjustAppColor(TAppColor& app, TToolBarStyle style) {
  if (style == bsWindows8) {
    app.SetHoverColor(X(0xF7EFE8));
    app.SetHoverBorderColor(X(0xF9CEA4));
    app.SetSelectedColor(X(0xF7E0C9));
    app.SetSelectedBorderColor(X(0xE4A262));
    return;
  }
  app.SetHoverBorderColor(app.HoverColor());
  app.SetSelectedBorderColor(app.SelectedColor());
}

}  // namespace

// bsWindows10 shares the row of bsWindows8. A style without a row leaves both the ribbon and
// AppColor untouched.
void HandOfficeTones(TCustomVadToolBarStyler& styler, TToolBarStyle style, TToolBarStylerPager& ribbon) {
  const TToolBarStyle keyed = style == bsWindows10 ? bsWindows8 : style;
  TAppColor& app = *styler.AppColor();
  for (const TToneChanges& c : kChanges) {
    if (c.Style != keyed) continue;
    TOfficeTones tones;
    tones.Buttons = FillColorTonesFromAccent(true, X(0xFFFFFF), X(0xFF0000));
    tones.Pager = tones.Buttons;
    tones.Pager.Background.BrushColor = Resolve(c.PagerBrush, tones.Pager.Background.BrushColor, app);
    tones.Tab = tones.Buttons;
    tones.Tab.Background = Changed(tones.Buttons.Background, c.Background, app);
    tones.Tab.Selected = Changed(tones.Buttons.Selected, c.Selected, app);
    tones.Tab.Hover = Changed(tones.Buttons.Hover, c.Hover, app);
    // A pointer, not a copy, so the styler's AppColor must outlive its use through these tones.
    // AdjustAppColor runs before the ribbon gets them, so it sees the adjusted colours.
    tones.App = &app;
    AdjustAppColor(app, keyed);
    ribbon.SetOfficeTones(tones, keyed == bsWindows8 ? gsWindows8 : gsOffice2013);
    return;
  }
}

}  // namespace vad_toolbar
