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

// The thread holding the engine lock sees its export's wait; a job's or a measurement's thread
// never sees an export's.
const JobControl*& HeldExportWait() {
  thread_local const JobControl* wait = nullptr;
  return wait;
}

}  // namespace

const JobControl* ExportWait() { return HeldExportWait(); }

ExportWaitScope::ExportWaitScope(const JobControl& wait) : outer_(HeldExportWait()) { HeldExportWait() = &wait; }

ExportWaitScope::~ExportWaitScope() { HeldExportWait() = outer_; }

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
