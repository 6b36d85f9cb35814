// Colour names and conversion to platform colours.
#include "platform/vcl/graphics/GraphicsColors.h"

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct ColorName {
  TColor color;
  const char16_t* name;
};

// Both lookups walk this table from the top and stop at the first match, so if two entries share a
// value, the earlier name is the one written.
constexpr ColorName kNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

}  // namespace

// A top byte of 0xFF marks a system colour whose index is the low byte: 0xFF00000F asks
// GetSysColor for 15. The result follows the desktop's current colours, so it is worked out at
// each call.
COLORREF ColorToRGB(TColor color) {
  const auto value = static_cast<uint32_t>(color);
  if ((value & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(value & 0xFF));
  if (color == clNone) return RGB(0, 0, 0);
  if (color == clDefault) return RGB(255, 255, 255);
  // Drops the top byte, which is no part of the colour: 0x02123456 gives 0x123456.
  return value & 0x00FFFFFFu;
}

// Leaves color untouched when the name is not in the table.
bool IdentToColor(const String& ident, TColor& color) {
  for (const ColorName& entry : kNames)
    if (SameText(ident, entry.name)) {
      color = entry.color;
      return true;
    }
  return false;
}

// Compares the whole value, top byte included, and leaves ident untouched when nothing matches.
bool ColorToIdent(TColor color, String& ident) {
  for (const ColorName& entry : kNames)
    if (entry.color == color) {
      ident = entry.name;
      return true;
    }
  return false;
}

TColor StringToColor(const String& text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  // Text that is no known name has to be a number that StrToInt accepts.
  return static_cast<TColor>(StrToInt(text));
}

String ColorToString(TColor color) {
  String ident;
  if (ColorToIdent(color, ident)) return ident;
  // Eight digits keep the top byte, so an unnamed 0x123456 becomes $00123456. The unsigned cast
  // passes the bits on without a sign.
  return u"$" + IntToHex(static_cast<uint32_t>(color), 8);
}
