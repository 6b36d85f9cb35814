#include "qelvaron/SourceWait.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace qel {

namespace {

struct Waits {
  std::mutex Mutex;
  std::set<JobControl*> Running;
  int Aborts = 0;  // Abort calls running now, and deferred aborts whose engine is not yet free
  std::vector<std::shared_ptr<DeferredAbort::Window>> OpenWindows;  // of the deferred aborts, closed once free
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

struct DeferredAbort::Window {
  std::optional<uint64_t> BegunBy;
};

namespace {

// Under the waits' lock.
void Close(DeferredAbort::Window& window) {
  if (window.BegunBy) return;
  window.BegunBy = ExportTicket::LastGiven();
  --AllWaits().Aborts;
}

}  // namespace

DeferredAbort::DeferredAbort() : window_(std::make_shared<Window>()) {
  std::lock_guard lock(AllWaits().Mutex);
  ++AllWaits().Aborts;
  AllWaits().OpenWindows.push_back(window_);
}

DeferredAbort::~DeferredAbort() { BegunBy(); }

uint64_t DeferredAbort::BegunBy() {
  std::lock_guard lock(AllWaits().Mutex);
  Close(*window_);
  std::erase(AllWaits().OpenWindows, window_);
  return *window_->BegunBy;
}

EngineFreeing::~EngineFreeing() {
  if (!outermost_) return;
  std::lock_guard lock(AllWaits().Mutex);
  for (const std::shared_ptr<DeferredAbort::Window>& window : AllWaits().OpenWindows) Close(*window);
  AllWaits().OpenWindows.clear();
}

}  // namespace qel
