/*
 * Finds a control's form by climbing Parent() to the topmost control and casting that one, and
 * raises the error for a missing parent window.
 */
#include "platform/vcl/controls/ParentForm.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/Controls.h"

IParentForm* ParentFormOf(const TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return dynamic_cast<IParentForm*>(const_cast<TControl*>(control));
}

void RaiseNoParentWindow(const TControl& control) {
  throw EInvalidOperation(u"Control '" + control.Name() + u"' has no parent window");
}
