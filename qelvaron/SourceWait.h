#pragma once
// An export that waits on a source itself (an image's signature, a disc's file read back, the
// project's files looked at) waits through the bounded calls of a wait, which Abort ends as it
// ends a job's: a share that stopped answering never holds the caller, nor the engine lock, for
// good. Abort ends the waits running when it is called. An export that starts a job (Prepare,
// Burn, BurnISO) is also ended by an Abort still running when its wait begins: the abort meant
// for the job being started is never lost in between. A read begun meanwhile has nothing to do
// with that job and runs on.
#include <memory>

#include "qelvaron/Job.h"

namespace qel {

enum class WaitFor { Read, JobStart };

class SourceWait {
 public:
  explicit SourceWait(WaitFor purpose);
  SourceWait(const SourceWait&) = delete;
  SourceWait& operator=(const SourceWait&) = delete;
  ~SourceWait();

  // What the bounded calls of the wait look at.
  const JobControl& Control() const { return control_; }
  bool Aborted() const { return control_.AbortRequested(); }

 private:
  JobControl control_{Callbacks{}, ExportsWorker()};
};

// The wait of the export holding the engine, for the looks it makes at the drives' files (a
// medium's sector file, the image device's file) without a wait of its own. Set by WithEngine
// on the thread holding the engine lock; null on other threads and outside an export.
const JobControl* ExportWait();

class ExportWaitScope {
 public:
  explicit ExportWaitScope(const JobControl& wait);
  ExportWaitScope(const ExportWaitScope&) = delete;
  ExportWaitScope& operator=(const ExportWaitScope&) = delete;
  ~ExportWaitScope();

 private:
  const JobControl* outer_;
};

// Holds while Abort runs: ends every wait running now and every job start begun meanwhile.
class AbortingWaits {
 public:
  AbortingWaits();
  AbortingWaits(const AbortingWaits&) = delete;
  AbortingWaits& operator=(const AbortingWaits&) = delete;
  ~AbortingWaits();
};

// An Abort that found the engine held by an export: until that export frees the engine, every job
// start begun is ended too, as one the person aborted while it was being started. A job started
// once the engine was free is the caller's next one and runs.
class DeferredAbort {
 public:
  DeferredAbort();
  DeferredAbort(const DeferredAbort&) = delete;
  DeferredAbort& operator=(const DeferredAbort&) = delete;
  ~DeferredAbort();
  // Once the engine is held by the deferred abort itself: the last export ticket given before the
  // engine was first freed, whose jobs the abort reaches.
  uint64_t BegunBy();
  struct Window;

 private:
  std::shared_ptr<Window> window_;
};

// Lets the deferred aborts know the engine is free as the outermost export holding it ends.
class EngineFreeing {
 public:
  explicit EngineFreeing(const ExportTicket& ticket) : outermost_(ticket.Outermost()) {}
  EngineFreeing(const EngineFreeing&) = delete;
  EngineFreeing& operator=(const EngineFreeing&) = delete;
  ~EngineFreeing();

 private:
  bool outermost_;
};

}  // namespace qel
