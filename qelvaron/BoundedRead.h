#pragma once
// A file read through bounded calls (see BoundedCall.h), so that a read that never returns (a share
// that stopped answering) holds the bounded-call thread, never the job: an abort ends the wait.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <utility>

namespace qel {

class JobControl;

class BoundedReader {
 public:
  // Takes over the descriptor (-1 for a file that could not be opened).
  explicit BoundedReader(int descriptor);
  // The regular file at `path`, opened through a bounded call: one whose open the job was aborted
  // in reads nothing (an open that returns late closes its file).
  static BoundedReader Open(const JobControl& job, const std::string& path);
  BoundedReader(const BoundedReader&) = delete;
  BoundedReader& operator=(const BoundedReader&) = delete;
  // A read still running keeps the descriptor open until it returns.
  ~BoundedReader() = default;

  // Fills the buffer unless the file ends first; the bytes read, or -1 when the file cannot be
  // read or the job was aborted while it waited.
  int Read(const JobControl& job, uint8_t* buffer, int want);
  // The same from `offset` on, wherever the last read ended.
  int ReadAt(const JobControl& job, uint8_t* buffer, int want, int64_t offset);

 private:
  struct Shared;
  explicit BoundedReader(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  int ReadFrom(const JobControl& job, uint8_t* buffer, int want, int64_t offset);
  std::shared_ptr<Shared> shared_;
};

// A file read as a stream through a bounded reader: once the job is aborted, a read that waits
// on the file reads nothing, and so does every read after it.
class BoundedStream : public std::istream {
 public:
  // Takes over the descriptor (-1 for a file that could not be opened: the stream is bad).
  BoundedStream(const JobControl& job, int descriptor);

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(const JobControl& job, int descriptor);

   protected:
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode) override;
    pos_type seekpos(pos_type position, std::ios::openmode mode) override;

   private:
    int Fetch(char* bytes, std::streamsize count);
    const JobControl& job_;
    BoundedReader reader_;
    int64_t size_ = 0;
    int64_t position_ = 0;  // of the next byte read from the file
    char ahead_ = 0;        // the byte a look ahead read
  };
  Buffer buffer_;
};

}  // namespace qel
