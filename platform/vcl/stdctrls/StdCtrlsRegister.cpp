/*
 * Hands the standard control classes to the class registry in a single call, TLabel through
 * TSpinEdit.
 */
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/stdctrls/Buttons.h"
#include "platform/vcl/stdctrls/Spin.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

void RegisterStdControls() {
  RegisterClasses<TLabel, TButton, TBitBtn, TCheckBox, TRadioButton, TGroupBox, TRadioGroup, TEdit, TMemo, TListBox,
                  TComboBox, TSpinEdit>();
}
