#pragma once
// The progress shown on the program's taskbar button. The state and value
// are kept; this desktop offers the program no way to show them, so they
// are only kept.
#include <cstdint>

#include "platform/classes/Component.h"

// Scoped, as the class library has it: its names are too common to stand alone.
enum class TTaskBarProgressState : uint8_t { None, Indeterminate, Normal, Error, Paused };
KES_ENUM(TTaskBarProgressState, u"None", u"Indeterminate", u"Normal", u"Error", u"Paused")

class TTaskbar : public TComponent {
  KES_CLASS(TTaskbar, TComponent)

 public:
  explicit TTaskbar(TComponent* owner) : TComponent(owner) {}
  TTaskBarProgressState ProgressState() const { return FProgressState; }
  void SetProgressState(TTaskBarProgressState value) { FProgressState = value; }
  // Kept within 0 .. ProgressMaxValue.
  int64_t ProgressValue() const { return FProgressValue; }
  void SetProgressValue(int64_t value);
  int64_t ProgressMaxValue() const { return FProgressMaxValue; }
  // A maximum below 1 is taken as 1; the value is brought within it.
  void SetProgressMaxValue(int64_t value);

 private:
  TTaskBarProgressState FProgressState = TTaskBarProgressState::None;
  int64_t FProgressValue = 0;
  int64_t FProgressMaxValue = 100;
};

void RegisterTaskbarClass();
