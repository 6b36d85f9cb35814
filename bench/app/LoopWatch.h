#pragma once
// How long the window's thread left its message loop unserved: a timer asks to tick every
// few milliseconds, and the largest gap between two ticks is the longest the window would
// have kept a key or a click waiting. Also when the status bar's text last changed.
#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/vcl/stdctrls/ExtCtrls.h"

class TLoopWatch {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TLoopWatch(std::function<String()> shownText) : FShownText(std::move(shownText)) {
    FTimer.SetEnabled(false);
    FTimer.SetInterval(5);
    FTimer.OnTimer = [this](TPersistent*) { Tick(); };
  }

  // Starts watching; the gaps and the text's changes count from now.
  void Start() {
    FStart = FLastTick = FLastChange = Clock::now();
    FLongestGap = {};
    FText = FShownText();
    FTimer.SetEnabled(true);
  }
  // Ticks the watch once more, as the timer does.
  void Tick() {
    const Clock::time_point now = Clock::now();
    FLongestGap = std::max(FLongestGap, now - FLastTick);
    FLastTick = now;
    if (const String text = FShownText(); text != FText) {
      FText = text;
      FLastChange = now;
    }
  }
  void Stop() { FTimer.SetEnabled(false); }

  double LongestGapMs() const { return std::chrono::duration<double, std::milli>(FLongestGap).count(); }
  // From Start to the last change of the shown text.
  double LastChangeMs() const { return std::chrono::duration<double, std::milli>(FLastChange - FStart).count(); }
  double QuietMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - FLastChange).count(); }

 private:
  std::function<String()> FShownText;
  TTimer FTimer{nullptr};
  Clock::time_point FStart, FLastTick, FLastChange;
  Clock::duration FLongestGap{};
  String FText;
};
