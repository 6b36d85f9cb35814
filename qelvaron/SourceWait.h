#pragma once
// An export that reads a source itself before it starts a job (an image's signature) waits on
// it outside the engine lock, so the other exports answer meanwhile, and Abort ends the wait, as
// it ends a job's: a share that stopped answering never holds the caller for good.
#include "qelvaron/Job.h"

namespace qel {

class SourceWait {
 public:
  SourceWait();
  SourceWait(const SourceWait&) = delete;
  SourceWait& operator=(const SourceWait&) = delete;
  ~SourceWait();

  // What the bounded readers of the wait look at.
  const JobControl& Control() const { return control_; }

 private:
  JobControl control_{Callbacks{}};
};

// Ends every wait running now.
void AbortSourceWaits();

}  // namespace qel
