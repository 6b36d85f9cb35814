#pragma once
// A send nobody watches (an automatic one with nothing on the screen) holds a crashed program
// until it ends: all its requests together end by one deadline, whatever each channel's own
// time-out says.
#include <chrono>

// How long such a send may take in all.
constexpr std::chrono::seconds kUnwatchedSendLimit{15};

// Sets the calling thread's send deadline while it lives.
class TUnwatchedSend {
 public:
  TUnwatchedSend();
  ~TUnwatchedSend();
  TUnwatchedSend(const TUnwatchedSend&) = delete;
  TUnwatchedSend& operator=(const TUnwatchedSend&) = delete;

 private:
  std::chrono::steady_clock::time_point FPrevious;
};

// The calling thread's send deadline; time_point::max() when none.
std::chrono::steady_clock::time_point SendDeadline();
// A channel's own time-out, cut to what is left before the deadline (0 once it has passed).
std::chrono::milliseconds SendTimeLeft(std::chrono::milliseconds ownTimeout);
