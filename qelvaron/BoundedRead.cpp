/*
 * Reads a file's bytes on the job's bounded-call thread into a buffer that the caller and the call
 * own together, and copies them out only once the call has returned. A stream buffer on top turns
 * those reads into a seekable input stream. It keeps its own file position and passes it with each
 * read, so the descriptor's offset plays no part there. At most one byte is held ahead, and
 * position and seek arithmetic must allow for it.
 */
#include "qelvaron/BoundedRead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <optional>
#include <vector>

#include "qelvaron/BoundedCall.h"
#include "qelvaron/DurableFile.h"

namespace qel {

namespace {

// Reads on from where the last read ended, or from `offset` when it is not negative.
int ReadWhole(int descriptor, uint8_t* buffer, int want, int64_t offset) {
  int done = 0;
  while (done < want) {
    const auto left = static_cast<std::size_t>(want - done);
    const ssize_t got = offset < 0 ? ::read(descriptor, buffer + done, left)
                                   : ::pread(descriptor, buffer + done, left, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // An error discards the count so far: a read that fails after some pieces gives -1, not a
    // short count.
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<int>(got);
  }
  return done;
}

}  // namespace

// The descriptor and the buffer a read fills: a read given up on goes on with them.
struct BoundedReader::Shared {
  explicit Shared(int descriptor) : Descriptor(descriptor) {}
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  // Runs when the last holder lets go, which may be a late call on the worker thread, so the
  // descriptor is not closed under a running read.
  ~Shared() {
    if (Descriptor >= 0) ::close(Descriptor);
  }
  const int Descriptor;
  std::vector<uint8_t> Buffer;
  std::atomic<bool> Reading = false;  // a read given up on still runs
};

BoundedReader::BoundedReader(int descriptor) : shared_(std::make_shared<Shared>(descriptor)) {}

BoundedReader BoundedReader::Open(const JobControl& job, const std::string& path) {
  std::optional<std::shared_ptr<Shared>> opened =
      BoundedCall(job, [path] { return std::make_shared<Shared>(OpenRegularFile(path)); });
  return BoundedReader(opened ? std::move(*opened) : std::make_shared<Shared>(-1));
}

int BoundedReader::Read(const JobControl& job, uint8_t* buffer, int want) { return ReadFrom(job, buffer, want, -1); }

int BoundedReader::ReadAt(const JobControl& job, uint8_t* buffer, int want, int64_t offset) {
  // A negative offset means "read on" to ReadFrom, so it is raised to 0 here.
  return ReadFrom(job, buffer, want, std::max<int64_t>(offset, 0));
}

int BoundedReader::ReadFrom(const JobControl& job, uint8_t* buffer, int want, int64_t offset) {
  // Must come before the resize: a read given up on may still be filling the buffer, and resizing
  // could move its memory.
  if (shared_->Descriptor < 0 || shared_->Reading) return -1;
  shared_->Buffer.resize(static_cast<std::size_t>(std::max(want, 0)));
  shared_->Reading = true;
  const std::optional<int> got = BoundedCall(job, [shared = shared_, offset] {
    const int done =
        ReadWhole(shared->Descriptor, shared->Buffer.data(), static_cast<int>(shared->Buffer.size()), offset);
    shared->Reading = false;
    return done;
  });
  if (!got) return -1;
  if (*got > 0) std::copy_n(shared_->Buffer.begin(), *got, buffer);
  return *got;
}

namespace {

int64_t SizeOf(int descriptor) {
  struct stat status {};
  return descriptor >= 0 && ::fstat(descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;
}

}  // namespace

// The base starts without a buffer because buffer_ is not built yet, which leaves the stream bad;
// rdbuf clears that state once there is a file.
BoundedStream::BoundedStream(const JobControl& job, int descriptor) : std::istream(nullptr), buffer_(job, descriptor) {
  if (descriptor >= 0) rdbuf(&buffer_);
}

BoundedStream::Buffer::Buffer(const JobControl& job, int descriptor)
    : job_(job), reader_(descriptor), size_(SizeOf(descriptor)) {}

// What a read given up on, or failed, leaves unread reads as the file's end.
int BoundedStream::Buffer::Fetch(char* bytes, std::streamsize count) {
  const int want = static_cast<int>(std::min<std::streamsize>(count, std::numeric_limits<int>::max()));
  const int got = reader_.ReadAt(job_, reinterpret_cast<uint8_t*>(bytes), want, position_);
  if (got <= 0) return 0;
  position_ += got;
  return got;
}

std::streamsize BoundedStream::Buffer::xsgetn(char* bytes, std::streamsize count) {
  std::streamsize done = 0;
  // The byte held ahead goes out first, as position_ is already past it. After a peek at offset 0,
  // a read of 4 takes that byte and then 3 from offset 1.
  if (gptr() < egptr() && count > 0) {
    *bytes = *gptr();
    gbump(1);
    done = 1;
  }
  while (done < count) {
    const int got = Fetch(bytes + done, count - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

BoundedStream::Buffer::int_type BoundedStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (Fetch(&ahead_, 1) == 0) return traits_type::eof();
  setg(&ahead_, &ahead_, &ahead_ + 1);
  return traits_type::to_int_type(ahead_);
}

BoundedStream::Buffer::pos_type BoundedStream::Buffer::seekoff(off_type offset, std::ios::seekdir from,
                                                               std::ios::openmode) {
  // With position_ at 5 and the byte ahead unread, the reader stands at 4. Even a plain position
  // query drops that byte and sets position_ to 4, so it is fetched again.
  const int64_t here = position_ - (egptr() - gptr());
  const int64_t base = from == std::ios::beg ? 0 : from == std::ios::cur ? here : size_;
  // A seek before the start fails and changes nothing; one past the end is accepted, and the next
  // fetch finds no bytes there.
  if (base + offset < 0) return pos_type(off_type(-1));
  setg(nullptr, nullptr, nullptr);
  position_ = base + offset;
  return pos_type(position_);
}

BoundedStream::Buffer::pos_type BoundedStream::Buffer::seekpos(pos_type position, std::ios::openmode mode) {
  return seekoff(off_type(position), std::ios::beg, mode);
}

}  // namespace qel
