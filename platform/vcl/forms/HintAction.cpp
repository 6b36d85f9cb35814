/*
 * Keeps the application's hint in one string and passes changes on, either to OnHint or as a
 * temporary action that walks the control trees of the forms.
 */
#include "platform/vcl/forms/HintAction.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

String gApplicationHint;

bool ExecuteInTree(TControl& control, TBasicAction& action) {
  // An invisible control also shuts out everything inside it.
  if (!control.Visible()) return false;
  if (control.ExecuteAction(&action)) return true;
  auto* container = dynamic_cast<TWinControl*>(&control);
  if (!container) return false;
  for (int i = 0; i < container->ControlCount(); ++i)
    if (ExecuteInTree(*container->Controls(i), action)) return true;
  return false;
}

}  // namespace

const String& ApplicationHint() { return gApplicationHint; }

void SetApplicationHint(const String& value) {
  if (value == gApplicationHint) return;
  // Stored first, so a handler can read the new text, and setting the same text again from there
  // ends at the check above.
  gApplicationHint = value;
  if (Application && Application->OnHint) {
    Fire(Application->OnHint, Application);
    return;
  }
  THintAction action(nullptr);
  action.SetHint(value);
  TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
  DispatchActionToForms(action, Screen ? Screen->ActiveForm() : nullptr, mainForm);
}

String GetLongHint(const String& hint) {
  // "Save|Saves the file" gives "Saves the file", and "Save|" an empty string.
  const size_t bar = hint.find(u'|');
  return bar == String::npos ? hint : hint.substr(bar + 1);
}

bool DispatchActionToForms(TBasicAction& action, TCustomForm* activeForm, TCustomForm* mainForm) {
  if (activeForm && ExecuteInTree(*activeForm, action)) return true;
  return mainForm && mainForm != activeForm && ExecuteInTree(*mainForm, action);
}

KES_PUBLISHED_CPP(THintAction) {}
