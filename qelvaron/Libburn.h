#pragma once
// libburn for the whole engine: started once, with its messages queued for
// the engine rather than printed, and called by one thread at a time.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace qel {

// False when libburn cannot start; then no drive of it can be reached.
bool StartLibburn();
std::mutex& LibburnMutex();

// What a failure names when the drive went away during a job.
inline constexpr std::u16string_view kDriveGone = u"the drive is no longer reachable";

// What libburn's queued messages say, the queue emptied: the engine's code
// for the first failure it recognises (cdOk for none) and a short text for a
// failure the code's own text does not name (a buffer underrun, a lost drive),
// whether that failure came from a full disk (a pseudo-drive's file), and
// whether a writer thread of libburn said it ended.
struct BurnMessages {
  int32_t Code = 0;
  std::u16string Detail;
  bool DiskFull = false;
  bool WriterEnded = false;
};
BurnMessages TakeBurnMessages();

// The code's text, followed by the detail when there is one.
std::u16string FailureText(int32_t code, const std::u16string& detail);

}  // namespace qel
