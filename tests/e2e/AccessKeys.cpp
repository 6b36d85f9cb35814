#include "AccessKeys.h"

#include <map>

#include "controls/VadMetroButtonBase.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

// The key a control shows underlined in its window; 0 when it shows none. The office check box
// draws rich text, where "&nbsp;" is a blank and no key is underlined.
char16_t AccessKey(const TControl& control) {
  if (const auto* label = dynamic_cast<const TLabel*>(&control))
    return label->ShowAccelChar() ? GetHotkey(label->Caption()) : 0;
  const bool answers = dynamic_cast<const TButtonControl*>(&control) || dynamic_cast<const TGroupBox*>(&control) ||
                       dynamic_cast<const TVadMetroButtonBase*>(&control);
  return answers ? GetHotkey(control.Caption()) : 0;
}

void Gather(const TWinControl& parent, std::map<char16_t, std::vector<String>>& owners) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl& control = *parent.Controls(i);
    if (!control.Visible()) continue;
    if (const char16_t key = AccessKey(control)) owners[key].push_back(control.Caption());
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control)) Gather(*windowed, owners);
  }
}

}  // namespace

std::vector<std::string> SharedAccessKeys(TCustomForm& window) {
  std::map<char16_t, std::vector<String>> owners;
  Gather(window, owners);
  std::vector<std::string> faults;
  for (const auto& [key, captions] : owners) {
    if (captions.size() < 2) continue;
    String line = String(1, key) + u":";
    for (size_t i = 0; i < captions.size(); ++i) line += (i == 0 ? u" " : u" / ") + captions[i];
    faults.push_back(StringToUtf8(line));
  }
  return faults;
}

}  // namespace e2e
