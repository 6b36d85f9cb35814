/*
 * Keeps the value and settings of four controls in private fields, read through inline getters and
 * changed through setters. Three of the controls derive from TWidgetControl and override
 * BuildWidget and UpdateWidget; the up-down derives from TCustomControl and overrides the paint,
 * mouse and key methods itself. The progress bar's stepping methods go through SetPosition rather
 * than writing the field. The track bar and the picker report a change through OnChange, whereas
 * the up-down first asks through OnChanging and then reports through OnClick.
 */
#pragma once
// The controls that show or set one value: progress bar, track bar, up-down
// and date-time picker.
#include <functional>

#include "platform/rtl/DateTime.h"
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
KES_ENUM(TProgressBarOrientation, u"pbHorizontal", u"pbVertical")

// Position between Min and Max, kept within them.
class TProgressBar : public TWidgetControl {
  KES_CLASS(TProgressBar, TWidgetControl)

 public:
  explicit TProgressBar(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Step() const { return FStep; }
  // Only stored, and read by the next StepIt. A negative step moves backwards, and zero asks for
  // the position already held.
  void SetStep(int value) { FStep = value; }
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation value);
  // Goes through SetPosition, so a step is treated like a direct assignment: at 95 with the
  // default step of 10 it asks for 105, past the default Max of 100. The sum is formed first and
  // must itself fit in an int.
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  // A press on the bar leaves the focus where it is; the class declares no key handling that would
  // need it.
  bool TakesFocusOnPress() const override { return false; }

 private:
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  // With these defaults, ten calls of StepIt run from 0 to 100.
  int FStep = 10;
  bool FSmooth = false;
  TProgressBarOrientation FOrientation = pbHorizontal;
};

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
KES_ENUM(TTrackBarOrientation, u"trHorizontal", u"trVertical")

// A slider; a move by the user or in code fires OnChange.
class TTrackBar : public TWidgetControl {
  KES_CLASS(TTrackBar, TWidgetControl)

 public:
  explicit TTrackBar(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation value);

  // Since moves in code fire it too, a handler that sets Position can be entered again from within
  // itself and needs a condition that ends the chain.
  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  // Answers WM_GETDLGCODE, the message by which a control claims keys, such as the arrows, that
  // dialog navigation would otherwise take.
  void WMGetDlgCode(TMessage& message) override;

 private:
  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FFrequency = 1;
  int FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
};

enum TUDBtnType : uint8_t { btNext, btPrev };
KES_ENUM(TUDBtnType, u"btNext", u"btPrev")
enum TUDOrientation : uint8_t { udVertical, udHorizontal };
KES_ENUM(TUDOrientation, u"udVertical", u"udHorizontal")

using TUDClickEvent = std::function<void(TPersistent* sender, TUDBtnType button)>;
using TUDChangingEvent = std::function<void(TPersistent* sender, bool& allowChange)>;

// Two arrow buttons stepping Position; the associated control shows it.
class TUpDown : public TCustomControl {
  KES_CLASS(TUpDown, TCustomControl)

 public:
  explicit TUpDown(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Increment() const { return FIncrement; }
  // Taken as given, with no range check and no refresh; the same holds for SetWrap.
  void SetIncrement(int value) { FIncrement = value; }
  bool Wrap() const { return FWrap; }
  void SetWrap(bool value) { FWrap = value; }
  bool Thousands() const { return FThousands; }
  void SetThousands(bool value);
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation value);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* value);
  // One step as by a click on a button: OnChanging may refuse, then OnClick.
  void StepBy(TUDBtnType button);

  TUDClickEvent OnClick;
  // The handler answers through the reference: it sets allowChange to false to refuse the step.
  TUDChangingEvent OnChanging;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void WMGetDlgCode(TMessage& message) override;
  // Hears of the removal of other components, which matters because FAssociate is a plain pointer
  // that does not keep its control alive.
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  void ShowInAssociate();

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FIncrement = 1;
  bool FWrap = false;
  bool FThousands = true;
  TUDOrientation FOrientation = udVertical;
  TWinControl* FAssociate = nullptr;
  // The two buttons are halves of this one control, not child controls. The field starts at -1,
  // which is no index of a half, so at first neither is marked as pressed.
  int FPressedHalf = -1;
};

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };
KES_ENUM(TDateTimeKind, u"dtkDate", u"dtkTime")
enum TDTDateFormat : uint8_t { dfShort, dfLong };
KES_ENUM(TDTDateFormat, u"dfShort", u"dfLong")

// A date (with a drop-down calendar) or a time of day, optionally with a
// check box that switches the value on and off. A change fires OnChange.
class TDateTimePicker : public TWidgetControl {
  KES_CLASS(TDateTimePicker, TWidgetControl)

 public:
  explicit TDateTimePicker(TComponent* owner);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind value);
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime value);
  // The whole-day part and the time-of-day part of DateTime.
  TDateTime Date() const;
  void SetDate(TDateTime value);
  // In the usual TDateTime encoding the days are the whole part and the time is the fraction: for
  // 2.75, Date is 2 and Time is 0.75, which is 18:00.
  TDateTime Time() const;
  void SetTime(TDateTime value);
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat value);

  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  void UserChanged(TDateTime value);
  void UserChecked(bool value);

  TDateTimeKind FKind = dtkDate;
  // Zero is itself a valid moment, midnight of day 0, so it cannot serve as a sign that no value
  // was set.
  TDateTime FDateTime = 0;
  bool FShowCheckbox = false;
  // On from the start, so a picker without the check box counts as having a value.
  bool FChecked = true;
  TDTDateFormat FDateFormat = dfShort;
};
