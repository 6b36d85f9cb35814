/*
 * Packs a key code into the low byte and the shift flags into the top bits of one 16-bit value,
 * and turns that value into text and back. Both directions rest on KeyName: KeyOfName searches its
 * answers, so there is no second table to keep in step.
 */
#include "platform/vcl/controls/ShortCuts.h"

#include <utility>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"

namespace {

String KeyName(WORD key) {
  if ((key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9')) return String(1, char16_t(key));
  if (key >= VK_F1 && key <= VK_F1 + 11) return u"F" + IntToStr(key - VK_F1 + 1);
  switch (key) {
    case VK_RETURN: return u"Enter";
    case VK_ESCAPE: return u"Esc";
    case VK_SPACE: return u"Space";
    case VK_BACK: return u"BkSp";
    case VK_TAB: return u"Tab";
    case VK_DELETE: return u"Del";
    case VK_INSERT: return u"Ins";
    default: return String();
  }
}

// The key a name stands for; 0 when none.
WORD KeyOfName(const String& name) {
  // Keys without a name are skipped, so empty text finds no key.
  for (WORD key = 1; key < 0x100; ++key)
    if (!KeyName(key).empty() && SameText(KeyName(key), name)) return key;
  return 0;
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
  // A larger code would spill into the byte that holds the shift flags.
  if (key & 0xFF00) return scNone;
  TShortCut result = key;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

String ShortCutToText(TShortCut shortCut) {
  const String name = KeyName(shortCut & 0xFF);
  if (name.empty()) return String();
  String text;
  if (shortCut & scShift) text += u"Shift+";
  if (shortCut & scCtrl) text += u"Ctrl+";
  if (shortCut & scAlt) text += u"Alt+";
  return text + name;
}

TShortCut TextToShortCut(const String& text) {
  constexpr std::pair<const char16_t*, TShortCut> kShifts[] = {
      {u"Shift+", scShift}, {u"Ctrl+", scCtrl}, {u"Alt+", scAlt}};
  TShortCut shifts = scNone;
  String rest = text;
  // Passes repeat until one finds no prefix, so the order is free: "Alt+Ctrl+S" loses "Alt+" in
  // the first pass and "Ctrl+" in the second, giving 0xC053.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : kShifts) {
      const String name = prefix;
      if (rest.size() > name.size() && SameText(rest.substr(0, name.size()), name)) {
        shifts |= bit;
        rest = rest.substr(name.size());
        found = true;
      }
    }
  }
  const WORD key = KeyOfName(rest);
  return key ? static_cast<TShortCut>(key | shifts) : scNone;
}
