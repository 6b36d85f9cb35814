#pragma once
// Measures the image of a project on a thread of its own, so that the window
// asking for the size never waits for the layout nor on a source: the newest
// copy of the tree is measured next, an older one not yet begun is dropped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

#include "qelvaron/IsoBuilder.h"
#include "qelvaron/Job.h"
#include "qelvaron/ProcessThread.h"

namespace qel {

// The bytes the project's image takes as a session starting at `startLba`
// (laid out from sector 0 it holds a few sectors more); a project that cannot
// be laid out (a source gone, a file too large for the level) is measured by
// its files' sectors. The sources are taken as `looks` saw them.
int64_t MeasureImage(const Project& project, const ImageSettings& settings, int64_t startLba,
                     std::shared_ptr<const SourceLooks> looks);

class SizeMeasurer {
 public:
  SizeMeasurer() = default;
  SizeMeasurer(const SizeMeasurer&) = delete;
  SizeMeasurer& operator=(const SizeMeasurer&) = delete;
  // Waits for the measurement under way; a look at the sources that does not return is given up.
  ~SizeMeasurer();

  // Asks for the size of this state of the tree, numbered by `generation`.
  void Request(uint64_t generation, std::shared_ptr<const Project> tree, ImageSettings settings, int64_t startLba);
  // The size of that state, once measured.
  std::optional<int64_t> Result(uint64_t generation);
  // The size of that state, waited for `bound` at most; nothing when `wait` was aborted first.
  std::optional<int64_t> Await(uint64_t generation, std::chrono::milliseconds bound, const JobControl& wait);
  // Whether the last state asked for was measured: not while its look at a source waits.
  bool CaughtUp();
  // Whether that state was the last asked for in this process: a forked child asks again.
  bool Asked(uint64_t generation);

 private:
  struct Work {
    uint64_t Generation = 0;
    std::shared_ptr<const Project> Tree;
    ImageSettings Settings;
    int64_t StartLba = 0;
  };
  struct Signals {
    std::mutex Mutex;
    std::condition_variable Wake;
  };
  void Run();
  void OwnSignals();
  // The looks given up on that still wait on a source.
  long LooksOut() const { return looksOut_.use_count() - 1; }

  // A forked child's copy of the signals may count the parent's waiting thread as a waiter: it
  // is never signalled nor destroyed there, and the child's thread gets signals of its own. The
  // requests the parent's thread had taken, and its looks, are not the child's.
  std::unique_ptr<Signals> signals_ = std::make_unique<Signals>();
  pid_t signalsOf_ = ::getpid();
  std::optional<Work> pending_;
  std::optional<uint64_t> requested_;                 // the generation asked for last
  std::optional<std::pair<uint64_t, int64_t>> done_;  // generation, bytes
  bool stopping_ = false;
  std::shared_ptr<JobControl> looking_;  // the last look at the sources: aborted by a newer request or a stop
  // Held by each look at the sources until it returns: a look given up on keeps a thread.
  std::shared_ptr<const void> looksOut_ = std::make_shared<int>();
  ProcessThread thread_;  // started by the first request of this process
};

}  // namespace qel
