#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/StdCtrls.h"

void RegisterStdControls() {
  RegisterClasses<TLabel, TButton, TCheckBox, TRadioButton, TGroupBox, TRadioGroup, TEdit, TMemo,
                  TListBox, TComboBox>();
}
