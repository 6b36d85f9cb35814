#pragma once
// A control that shows a main menu as a bar of its own, the form's Menu left empty. The form that
// owns it asks it for a short cut right after its own menu, so the keys the bar shows run its items
// from whatever control of the window has the focus.
#include "platform/vcl/controls/ShortCuts.h"

class IMenuBarControl {
 public:
  // Runs the item of the bar's menu with this short cut; false when none has it.
  virtual bool IsMenuBarShortCut(WORD key, TShiftState shift) = 0;

 protected:
  ~IMenuBarControl() = default;
};
