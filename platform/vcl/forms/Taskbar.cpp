/*
 * Keeps a taskbar progress value between 0 and its maximum, and publishes the state, value and
 * maximum as properties with their defaults.
 */
#include "platform/vcl/forms/Taskbar.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"

void TTaskbar::SetProgressValue(int64_t value) { FProgressValue = std::clamp<int64_t>(value, 0, FProgressMaxValue); }

void TTaskbar::SetProgressMaxValue(int64_t value) {
  FProgressMaxValue = std::max<int64_t>(value, 1);
  // Clamps the kept value against the new maximum: 80 becomes 50 when the maximum drops to 50.
  SetProgressValue(FProgressValue);
}

void RegisterTaskbarClass() { RegisterClass<TTaskbar>(); }

KES_PUBLISHED_CPP(TTaskbar) {
  b.Property(u"ProgressMaxValue", &TTaskbar::ProgressMaxValue, &TTaskbar::SetProgressMaxValue).Default(100);
  b.Property(u"ProgressState", &TTaskbar::ProgressState, &TTaskbar::SetProgressState)
      .Default(static_cast<int64_t>(TTaskBarProgressState::None));
  b.Property(u"ProgressValue", &TTaskbar::ProgressValue, &TTaskbar::SetProgressValue).Default(0);
}
