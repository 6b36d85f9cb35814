#pragma once
// What the popup tests share: the message loop run while the popups' 1 ms
// timers tick, and the middle of an item's rectangle to point at.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/vcl/forms/Application.h"

namespace popup_tests {

inline void PumpPopups() { Application->ProcessMessages(); }

// Runs the loop until Done holds, a second at most.
inline void PumpPopupsUntil(const std::function<bool()>& Done) {
  for (int i = 0; i < 200 && !Done(); ++i) {
    PumpPopups();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Long enough for a started hide timer to have ticked.
inline void PumpPopupsAWhile() {
  for (int i = 0; i < 10; ++i) {
    PumpPopups();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline TPoint MiddleOf(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

}  // namespace popup_tests
