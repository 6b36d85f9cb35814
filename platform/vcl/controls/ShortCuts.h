#pragma once
// Short cuts: a key with its shift keys, and their names ("Ctrl+S").
#include <cstdint>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"
#include "platform/vcl/controls/ControlTypes.h"

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TShortCut ShortCut(WORD key, TShiftState shift);
// "Ctrl+S", "Shift+F5", "Alt+Enter"; "" for scNone.
String ShortCutToText(TShortCut shortCut);
// The names back to the short cut; scNone for text that names no key.
TShortCut TextToShortCut(const String& text);
