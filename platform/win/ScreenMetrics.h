#pragma once
// Private: the metrics of the desktop's screens, as the display server tells them.
#include <array>
#include <optional>

// The metric when it is one of the screens' (sizes, places, count), else nullopt.
// Without a GUI application there is no screen, and sizes are 0.
std::optional<int> ScreenMetric(int index);
// The primary screen's work area (left, top, right, bottom): the screen less the
// desktop's panels. Empty without a GUI application.
std::array<int, 4> PrimaryWorkArea();
