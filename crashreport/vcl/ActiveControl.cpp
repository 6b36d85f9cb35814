/*
 * Describes the focused control for the crash report. The registered plug-in asks the screen for
 * its active control, and the text then follows the Parent links outwards, one line per control.
 * Without a screen or an active control the text is empty.
 */
#include "crashreport/vcl/ActiveControl.h"

#include <iterator>
#include <mutex>

#include "crashreport/core/kovPlugins.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/controls/Controls.h"

namespace {

String StateText(TComponentState state) {
  // The order must follow TComponentStateItem, because the index is cast to that type. Loading and
  // Designing together give "[Loading, Designing]".
  static const char16_t* const kNames[] = {u"Loading",          u"Reading",  u"Writing",       u"Destroying",
                                           u"Designing",        u"Ancestor", u"Updating",      u"Fixups",
                                           u"FreeNotification", u"Inline",   u"DesignInstance"};
  static_assert(std::size(kNames) == csDesignInstance + 1, "a component state has no name");
  String text;
  for (uint8_t item = 0; item < std::size(kNames); ++item)
    if (state.Contains(TComponentStateItem(item))) text += (text.empty() ? u"" : u", ") + String(kNames[item]);
  return u"[" + text + u"]";
}

String ScreenActiveControlText() { return Screen ? ActiveControlHierarchyText(Screen->ActiveControl()) : String(); }

}  // namespace

String ActiveControlHierarchyText(const TControl* control) {
  String text;
  for (; control; control = control->Parent())
    text +=
        control->ClassName() + u" \t\"" + control->Name() + u"\" \t" + StateText(control->ComponentState()) + u"\r\n";
  return text;
}

void RegisterActiveControlPlugin() {
  static std::once_flag once;
  // Repeated or simultaneous calls add a single plug-in.
  std::call_once(once, [] {
    AddReportPlugin(u"active control", u"active control hierarchy information", ScreenActiveControlText, true);
  });
}

// The name must equal the one given at registration.
void UnregisterActiveControlPlugin() { RemoveReportPlugin(u"active control"); }
