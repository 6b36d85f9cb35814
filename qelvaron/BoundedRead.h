#pragma once
// A file read on a thread of its own, so that a read that never returns (a share that stopped
// answering) holds that thread, never the job: an abort ends the wait for it.
#include <cstdint>
#include <memory>

namespace qel {

class JobControl;

class BoundedReader {
 public:
  // Takes over the descriptor (-1 for a file that could not be opened).
  explicit BoundedReader(int descriptor);
  BoundedReader(const BoundedReader&) = delete;
  BoundedReader& operator=(const BoundedReader&) = delete;
  // A read still running is left to its thread, which closes the descriptor once it returns.
  ~BoundedReader();

  // Fills the buffer unless the file ends first; the bytes read, or -1 when the file cannot be
  // read or the job was aborted while it waited.
  int Read(const JobControl& job, uint8_t* buffer, int want);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace qel
