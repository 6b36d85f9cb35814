#pragma once
// A number field with up and down arrows, drawn by the spin box widget.
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"

// Value stays within MinValue and MaxValue (unless both are 0); a change by
// the user or in code fires OnChange.
class TSpinEdit : public TWidgetControl {
  KES_CLASS(TSpinEdit, TWidgetControl)

 public:
  explicit TSpinEdit(TComponent* owner);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  int Value() const { return FValue; }
  void SetValue(int value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value);
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool value);

  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  int Checked(int value) const;

  int FMinValue = 0;
  int FMaxValue = 0;
  int FValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
};
