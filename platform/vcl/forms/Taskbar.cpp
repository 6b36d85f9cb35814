#include "platform/vcl/forms/Taskbar.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"

void TTaskbar::SetProgressValue(int64_t value) { FProgressValue = std::clamp<int64_t>(value, 0, FProgressMaxValue); }

void TTaskbar::SetProgressMaxValue(int64_t value) {
  FProgressMaxValue = std::max<int64_t>(value, 1);
  SetProgressValue(FProgressValue);
}

void RegisterTaskbarClass() { RegisterClass<TTaskbar>(); }
