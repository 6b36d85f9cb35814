#pragma once
// An export that waits on a source itself (an image's signature, a disc's file read back, the
// project's files looked at) waits through the bounded calls of a wait, which Abort ends as it
// ends a job's: a share that stopped answering never holds the caller, nor the engine lock, for
// good. A wait begun while an Abort is still running is ended at once, and so is one an Abort
// reached at any time before the export started its job: the abort is never lost in between.
#include "qelvaron/Job.h"

namespace qel {

class SourceWait {
 public:
  SourceWait();
  SourceWait(const SourceWait&) = delete;
  SourceWait& operator=(const SourceWait&) = delete;
  ~SourceWait();

  // What the bounded calls of the wait look at.
  const JobControl& Control() const { return control_; }
  bool Aborted() const { return control_.AbortRequested(); }

 private:
  JobControl control_{Callbacks{}};
};

// Holds while Abort runs: ends every wait running now and every wait begun meanwhile.
class AbortingWaits {
 public:
  AbortingWaits();
  AbortingWaits(const AbortingWaits&) = delete;
  AbortingWaits& operator=(const AbortingWaits&) = delete;
  ~AbortingWaits();
};

}  // namespace qel
