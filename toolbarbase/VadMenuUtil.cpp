/*
 * Looks up two layered-window functions by name, switches the desktop's menu animation off and
 * back, and builds shortcut texts. The lookups and the saved animation setting are state shared by
 * the whole file, so StartMenuUtilUnit must run before LayeredWindowEntries has anything to give,
 * and SaveAndDisableMenuAnimation before RestoreMenuAnimation. MenuShortCutText joins the names
 * that KeyName and CapitalizeKeyName return.
 */
#include "toolbarbase/VadMenuUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/SystemParameters.h"

namespace vad_toolbar {

namespace {

TLayeredWindowEntries& Entries() {
  static TLayeredWindowEntries entries;
  return entries;
}

BOOL gSavedMenuAnimation = FALSE;

}  // namespace

void StartMenuUtilUnit() {
  TLayeredWindowEntries& entries = Entries();
  entries.AttributesAvailable = false;
  HMODULE user32 = LoadLibrary(u"user32.dll");
  if (!user32) return;
  entries.UpdateLayeredWindow = GetProcAddress(user32, "UpdateLayeredWindow");
  entries.SetLayeredWindowAttributes = GetProcAddress(user32, "SetLayeredWindowAttributes");
  // The addresses stay usable after this only while something else keeps user32.dll loaded.
  FreeLibrary(user32);
  entries.AttributesAvailable = entries.SetLayeredWindowAttributes != nullptr;
}

const TLayeredWindowEntries& LayeredWindowEntries() { return Entries(); }

// Call once per restore: a second call would read back the switched-off setting and lose the
// user's own.
void SaveAndDisableMenuAnimation() {
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &gSavedMenuAnimation, 0);
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE);
}

// The switch travels in the pointer argument itself.
void RestoreMenuAnimation() {
  void* on = reinterpret_cast<void*>(static_cast<uintptr_t>(gSavedMenuAnimation != FALSE));
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, on, SPIF_SENDCHANGE);
}

// The keyboard's own names of the modifiers; other keys as the class library names them.
String KeyName(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return u"Shift";
    case VK_CONTROL: return u"Ctrl";
    case VK_MENU: return u"Alt";
    default: return ShortCutToText(virtualKey);
  }
}

String CapitalizeKeyName(const String& name) {
  if (name.empty()) return name;
  String result = name.substr(0, 1) + LowerCase(name.substr(1));
  // "NUM (ENTER)" is "Num (enter)" by now and leaves as "Num (Enter)"; a bracket that ends the
  // name is left alone.
  const size_t open = result.find(u'(');
  if (open != String::npos && open + 1 < result.size()) result[open + 1] = UpperCase(result.substr(open + 1, 1))[0];
  return result;
}

String MenuShortCutText(uint16_t shortCut, bool international) {
  if (!international) {
    const String text = ShortCutToText(shortCut & ~0x200);
    return (shortCut & 0x200) ? u"Win+" + text : text;
  }
  const WORD key = shortCut & 0xFF;
  String text = key >= 112 && key <= 135 ? u"F" + IntToStr(key - 111) : CapitalizeKeyName(KeyName(key));
  // Each modifier goes in front of the text so far, so the last one tested reads first: key 112
  // with all three grows from F1 to Shift+F1, Ctrl+Shift+F1 and Alt+Ctrl+Shift+F1.
  if (shortCut & scShift) text = CapitalizeKeyName(KeyName(VK_SHIFT)) + u"+" + text;
  if (shortCut & scCtrl) text = CapitalizeKeyName(KeyName(VK_CONTROL)) + u"+" + text;
  if (shortCut & scAlt) text = CapitalizeKeyName(KeyName(VK_MENU)) + u"+" + text;
  return text;
}

}  // namespace vad_toolbar
