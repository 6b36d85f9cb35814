/*
 * Gives colours as 32-bit constants fixed at compile time and declares the functions that resolve
 * them for GDI or turn them into text and back. A value is either a literal colour or, when its
 * top byte is FF, an index into the system colour table. Only ColorToRGB makes the second kind
 * usable as a COLORREF, so a TColor goes through it before reaching a device context. Code that
 * treats clNone or clDefault specially has to test for them before that call, since resolving
 * turns them into ordinary black and white.
 */
#pragma once
// Colours of the class library: 0x00BBGGRR values, system colours marked
// 0xFF0000nn, and the named colours text forms use.
#include <cstdint>

#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/RtlTypes.h"

using TColor = int32_t;

// The OR is done unsigned because 0xFF000000 does not fit a positive int32_t, so every system
// colour is negative as a TColor. Index 5 gives 0xFF000005, which is -16777211. The index must
// stay clear of the top byte, which carries the mark.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index)); }

// COLOR_SCROLLBAR is index 0, so only the mark in the top byte keeps this value apart from
// clBlack.
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
constexpr TColor clHotLight = SystemColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SystemColor(COLOR_MENUBAR);

// Red sits in the lowest byte, the reverse of the order used in HTML: 0x000080 is a dark red and
// 0x800000 a dark blue.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// This equals clSilver, and clDkGray equals clGray, so the value alone cannot tell which of the
// two names was used.
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
// Read from the low byte up this is red A6, green CA, blue F0.
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
// The top byte is neither 00 nor FF, so this marker and clDefault can never equal a literal colour
// or a system colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours resolve through the colour table; clNone and clDefault
// (which name no colour) give black and white as the class library does.
COLORREF ColorToRGB(TColor color);
// "clRed" and the other names, ignoring case; false for an unknown name.
bool IdentToColor(const String& ident, TColor& color);
bool ColorToIdent(TColor color, String& ident);
// A name or a number ("$00FF8000" or decimal); EConvertError for anything else.
TColor StringToColor(const String& text);
String ColorToString(TColor color);
