/*
 * Keeps one deadline per thread, which a nested guard can bring forward but not extend, and which
 * each guard puts back when it ends.
 */
#include "crashreport/delivery/kovSendDeadline.h"

#include <algorithm>

namespace {

using TClock = std::chrono::steady_clock;

thread_local TClock::time_point tDeadline = TClock::time_point::max();

}  // namespace

TUnwatchedSend::TUnwatchedSend() : FPrevious(tDeadline) {
  tDeadline = std::min(tDeadline, TClock::now() + kUnwatchedSendLimit);
}

TUnwatchedSend::~TUnwatchedSend() { tDeadline = FPrevious; }

TClock::time_point SendDeadline() { return tDeadline; }

std::chrono::milliseconds SendTimeLeft(std::chrono::milliseconds ownTimeout) {
  if (tDeadline == TClock::time_point::max()) return ownTimeout;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tDeadline - TClock::now());
  // With 4 s left, a 30 s time-out becomes 4 s and a 2 s one stays.
  return std::clamp(left, std::chrono::milliseconds(0), ownTimeout);
}
