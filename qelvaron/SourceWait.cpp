#include "qelvaron/SourceWait.h"

#include <mutex>
#include <set>

namespace qel {

namespace {

struct Waits {
  std::mutex Mutex;
  std::set<JobControl*> Running;
  int Aborts = 0;  // Abort calls running now
};

Waits& AllWaits() {
  static Waits waits;
  return waits;
}

}  // namespace

SourceWait::SourceWait(WaitFor purpose) {
  std::lock_guard lock(AllWaits().Mutex);
  AllWaits().Running.insert(&control_);
  if (purpose == WaitFor::JobStart && AllWaits().Aborts > 0) control_.RequestAbort();
}

SourceWait::~SourceWait() {
  std::lock_guard lock(AllWaits().Mutex);
  AllWaits().Running.erase(&control_);
}

AbortingWaits::AbortingWaits() {
  std::lock_guard lock(AllWaits().Mutex);
  ++AllWaits().Aborts;
  for (JobControl* control : AllWaits().Running) control->RequestAbort();
}

AbortingWaits::~AbortingWaits() {
  std::lock_guard lock(AllWaits().Mutex);
  --AllWaits().Aborts;
}

}  // namespace qel
