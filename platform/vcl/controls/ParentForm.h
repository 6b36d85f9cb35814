#pragma once
// What a control asks of the form at the top of its parents: focus, the keys the form
// previews and the modal result a button gives it. The form implements it, so the control
// tree needs no knowledge of forms.
#include "platform/vcl/controls/ControlTypes.h"

class TControl;
class TWinControl;

class IParentForm {
 public:
  // The form itself, as the control focus stops at and dialog keys go to.
  virtual TWinControl* FormControl() = 0;
  virtual void FocusControl(TWinControl* control) = 0;
  virtual bool SetFocusedControl(TWinControl* control) = 0;
  virtual void DefocusControl(TWinControl* control, bool removing) = 0;
  virtual bool KeyPreview() const = 0;
  virtual TWinControl* ActiveControl() const = 0;
  // Ends a modal form's loop with this answer.
  virtual void SetModalResult(TModalResult value) = 0;

 protected:
  ~IParentForm() = default;
};

// The form at the top of control's parents; nullptr when the top is no form.
IParentForm* ParentFormOf(const TControl* control);
// Raises EInvalidOperation "Control '%s' has no parent window".
[[noreturn]] void RaiseNoParentWindow(const TControl& control);
