#include "toolbarbase/VadMenuUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/Menus.h"

namespace vad_toolbar {

namespace {

TLayeredWindowEntries& Entries() {
  static TLayeredWindowEntries entries;
  return entries;
}

}  // namespace

void StartMenuUtilUnit() {
  TLayeredWindowEntries& entries = Entries();
  entries.AttributesAvailable = false;
  HMODULE user32 = LoadLibrary(u"user32.dll");
  if (!user32) return;
  entries.UpdateLayeredWindow = GetProcAddress(user32, "UpdateLayeredWindow");
  entries.SetLayeredWindowAttributes = GetProcAddress(user32, "SetLayeredWindowAttributes");
  FreeLibrary(user32);
  entries.AttributesAvailable = entries.SetLayeredWindowAttributes != nullptr;
}

const TLayeredWindowEntries& LayeredWindowEntries() { return Entries(); }

// The keyboard's own names of the modifiers; other keys as the class library names them.
String KeyName(WORD VirtualKey) {
  switch (VirtualKey) {
    case VK_SHIFT: return u"Shift";
    case VK_CONTROL: return u"Ctrl";
    case VK_MENU: return u"Alt";
    default: return ShortCutToText(VirtualKey);
  }
}

String CapitalizeKeyName(const String& Name) {
  if (Name.empty()) return Name;
  String result = Name.substr(0, 1) + LowerCase(Name.substr(1));
  const size_t open = result.find(u'(');
  if (open != String::npos && open + 1 < result.size())
    result[open + 1] = UpperCase(result.substr(open + 1, 1))[0];
  return result;
}

String MenuShortCutText(uint16_t ShortCut, bool International) {
  if (!International) {
    const String text = ShortCutToText(ShortCut & ~0x200);
    return (ShortCut & 0x200) ? u"Win+" + text : text;
  }
  const WORD key = ShortCut & 0xFF;
  String text = key >= 112 && key <= 135 ? u"F" + IntToStr(key - 111) : CapitalizeKeyName(KeyName(key));
  if (ShortCut & scShift) text = CapitalizeKeyName(KeyName(VK_SHIFT)) + u"+" + text;
  if (ShortCut & scCtrl) text = CapitalizeKeyName(KeyName(VK_CONTROL)) + u"+" + text;
  if (ShortCut & scAlt) text = CapitalizeKeyName(KeyName(VK_MENU)) + u"+" + text;
  return text;
}

}  // namespace vad_toolbar
