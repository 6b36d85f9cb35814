#pragma once
// Private: the metrics of the desktop's screens, as the display server tells them.
#include <optional>

// The metric when it is one of the screens' (sizes, places, count), else nullopt.
// Without a GUI application there is no screen, and sizes are 0.
std::optional<int> ScreenMetric(int index);
