/*
 * Registers the standard controls with the class registry; a new control must join the list.
 */
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

void RegisterStdControls() {
  RegisterClasses<TLabel, TButton, TBitBtn, TCheckBox, TRadioButton, TGroupBox, TRadioGroup, TEdit,
                  TMemo, TListBox, TComboBox, TSpinEdit>();
}
