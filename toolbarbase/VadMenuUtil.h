#pragma once
// The two layered-window functions of the window manager, bound at start-up;
// nothing in the family calls them yet, they are kept for callers.
#include <cstdint>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/Libraries.h"

namespace vad_toolbar {

struct TLayeredWindowEntries {
  FARPROC UpdateLayeredWindow = nullptr;
  FARPROC SetLayeredWindowAttributes = nullptr;
  bool AttributesAvailable = false;
};

void StartMenuUtilUnit();
const TLayeredWindowEntries& LayeredWindowEntries();

// The menus' start-up keeps the desktop's menu animation setting and switches
// it off (the change is broadcast, not written to the user's profile); their
// finalization writes the kept setting back. Failed platform calls are ignored.
void SaveAndDisableMenuAnimation();
void RestoreMenuAnimation();

// `a` shl 24 + `b` shl 16 + `g` shl 8 + `r`, each taken as a byte.
constexpr uint32_t PackColor(int r, int g, int b, int a) {
  return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(b & 0xFF) << 16) |
         (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(r & 0xFF);
}

// Shortcut texts of the menus. KeyName is the key's name as the keyboard
// names it ("Shift", "Ctrl", "Alt", letters, "Enter", ...).
String KeyName(WORD virtualKey);
// The first character kept, the rest lower case; the character after the first "(" upper case.
String CapitalizeKeyName(const String& name);
// `international`: F1..F24 by number, else the capitalised key name, with
// Alt+, Ctrl+ and Shift+ in front; otherwise the class library's text with
// "Win+" in front for bit $200.
String MenuShortCutText(uint16_t shortCut, bool international);

}  // namespace vad_toolbar
