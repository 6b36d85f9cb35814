#include "qelvaron/SourceWait.h"

#include <mutex>
#include <set>

namespace qel {

namespace {

struct Waits {
  std::mutex Mutex;
  std::set<JobControl*> Running;
};

Waits& AllWaits() {
  static Waits waits;
  return waits;
}

}  // namespace

SourceWait::SourceWait() {
  std::lock_guard lock(AllWaits().Mutex);
  AllWaits().Running.insert(&control_);
}

SourceWait::~SourceWait() {
  std::lock_guard lock(AllWaits().Mutex);
  AllWaits().Running.erase(&control_);
}

void AbortSourceWaits() {
  std::lock_guard lock(AllWaits().Mutex);
  for (JobControl* control : AllWaits().Running) control->RequestAbort();
}

}  // namespace qel
