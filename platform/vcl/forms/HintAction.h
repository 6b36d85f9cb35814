#pragma once
// The application's hint as an action: when the hint of the control under the mouse changes and
// the program has no OnHint handler, a hint action carrying the long hint goes to the forms'
// controls, and a control that shows hints (a status bar with AutoHint) takes it.
#include "platform/vcl/controls/ActnList.h"

class TCustomForm;

class THintAction : public TCustomAction {
  KES_CLASS(THintAction, TCustomAction)

 public:
  explicit THintAction(TComponent* owner) : TCustomAction(owner) {}
};

// The application's hint: the long hint of the control under the mouse. A change runs the
// application's OnHint, or without a handler sends a hint action to the forms' controls.
const String& ApplicationHint();
void SetApplicationHint(const String& value);

// The text after "|", or the whole hint when it has none.
String GetLongHint(const String& hint);

// Offers the action to the active form's, then the main form's visible controls (the form
// first, then its children, depth first) until one executes it; false when none did.
bool DispatchActionToForms(TBasicAction& action, TCustomForm* activeForm, TCustomForm* mainForm);
