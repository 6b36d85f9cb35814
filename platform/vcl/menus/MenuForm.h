#pragma once
// What the window functions of the menus ask of a form: its main menu, and for its window
// menu the state and frame that decide which commands are allowed. The form implements it,
// so the menus need no knowledge of forms.
#include "platform/vcl/controls/ControlTypes.h"

class TMainMenu;

class IMenuForm {
 public:
  virtual TMainMenu* Menu() const = 0;
  virtual TWindowState WindowState() const = 0;
  virtual TFormBorderStyle BorderStyle() const = 0;

 protected:
  ~IMenuForm() = default;
};
