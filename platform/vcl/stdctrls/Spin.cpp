/*
 * Keeps a bounded integer in step with a QSpinBox in both directions. User edits arrive through
 * valueChanged and code changes through the setters, and both meet in SetValue, which clamps,
 * stores, refreshes the widget and then fires OnChange. Changing a limit takes the same path.
 */
#include "platform/vcl/stdctrls/Spin.h"

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

TSpinEdit::TSpinEdit(TComponent* owner) : TWidgetControl(owner) {
  SetBounds(0, 0, 121, 23);
  SetParentColor(false);
  SetColor(clWindow);
}

void TSpinEdit::BuildWidget() {
  auto* spin = new QSpinBox;
  EmbedWidget(*this, spin);
  QObject::connect(spin, &QSpinBox::valueChanged, [this, spin](int value) {
    TWidgetBusy busy(*spin);
    // QSpinBox also emits valueChanged when set from code, so changes made while Updating() holds
    // are not fed back.
    if (!Updating()) SetValue(value);
  });
}

// Both limits 0 means no limits.
int TSpinEdit::Checked(int value) const {
  if (FMinValue == 0 && FMaxValue == 0) return value;
  // std::clamp needs ordered bounds: with MinValue 5 and MaxValue 0 the upper bound becomes 5, so
  // 8 gives 5.
  return std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue));
}

void TSpinEdit::UpdateWidget() {
  auto* spin = InnerOf<QSpinBox>(*this);
  if (!spin) return;
  bool unlimited = FMinValue == 0 && FMaxValue == 0;
  // The range goes before the value because setValue clamps to the current range: 150 would become
  // 99 under Qt's default 0 to 99.
  spin->setRange(unlimited ? std::numeric_limits<int>::min() : FMinValue,
                 unlimited ? std::numeric_limits<int>::max() : std::max(FMinValue, FMaxValue));
  spin->setSingleStep(FIncrement);
  spin->setValue(FValue);
  // Only typing is blocked; the arrows still step.
  if (QLineEdit* line = spin->findChild<QLineEdit*>()) line->setReadOnly(!FEditorEnabled);
}

void TSpinEdit::SetMinValue(int value) {
  FMinValue = value;
  SetValue(FValue);
}

void TSpinEdit::SetMaxValue(int value) {
  FMaxValue = value;
  SetValue(FValue);
}

void TSpinEdit::SetValue(int value) {
  value = Checked(value);
  bool changed = value != FValue;
  FValue = value;
  RefreshWidget();
  if (changed && !ComponentState().Contains(csLoading)) Fire(OnChange, this);
}

void TSpinEdit::SetIncrement(int value) {
  FIncrement = value;
  RefreshWidget();
}

void TSpinEdit::SetEditorEnabled(bool value) {
  FEditorEnabled = value;
  RefreshWidget();
}

void TSpinEdit::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

KES_PUBLISHED_CPP(TSpinEdit) {
  b.Property(u"EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true);
  b.Property(u"Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1);
  b.Property(u"MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue).Default(0);
  b.Property(u"MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue).Default(0);
  b.Property(u"Value", &TSpinEdit::Value, &TSpinEdit::SetValue).Default(0);
  b.Property(u"OnChange", &TSpinEdit::OnChange, &TSpinEdit::OnChange);
}
