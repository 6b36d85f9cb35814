#include "qelvaron/BoundedRead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "qelvaron/Job.h"

namespace qel {

namespace {

// How often a waiting job looks whether it was aborted.
constexpr auto kAbortLook = std::chrono::milliseconds(50);

// Reads on from where the last read ended, or from `offset` when it is not negative.
int ReadWhole(int descriptor, uint8_t* buffer, int want, int64_t offset) {
  int done = 0;
  while (done < want) {
    const auto left = static_cast<std::size_t>(want - done);
    const ssize_t got = offset < 0 ? ::read(descriptor, buffer + done, left)
                                   : ::pread(descriptor, buffer + done, left, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<int>(got);
  }
  return done;
}

}  // namespace

struct BoundedReader::Shared {
  std::mutex Mutex;
  std::condition_variable Changed;
  int Descriptor = -1;
  std::vector<uint8_t> Buffer;
  bool Asked = false;  // a read waits for the thread
  bool Answered = false;
  int Got = 0;
  int64_t Offset = -1;  // where the asked read starts; negative where the last one ended
  bool Ended = false;   // the reader is gone: the thread ends once its read returns
};

BoundedReader::BoundedReader(int descriptor) : shared_(std::make_shared<Shared>()) {
  shared_->Descriptor = descriptor;
  if (descriptor < 0) return;
  std::thread([shared = shared_] {
    std::unique_lock lock(shared->Mutex);
    for (;;) {
      shared->Changed.wait(lock, [&] { return shared->Asked || shared->Ended; });
      if (!shared->Asked) break;
      lock.unlock();
      const int got =
          ReadWhole(shared->Descriptor, shared->Buffer.data(), static_cast<int>(shared->Buffer.size()), shared->Offset);
      lock.lock();
      shared->Asked = false;
      shared->Answered = true;
      shared->Got = got;
      shared->Changed.notify_all();
    }
    ::close(shared->Descriptor);
  }).detach();
}

BoundedReader::~BoundedReader() {
  std::lock_guard lock(shared_->Mutex);
  shared_->Ended = true;
  shared_->Changed.notify_all();
}

int BoundedReader::Read(const JobControl& job, uint8_t* buffer, int want) { return ReadFrom(job, buffer, want, -1); }

int BoundedReader::ReadAt(const JobControl& job, uint8_t* buffer, int want, int64_t offset) {
  return ReadFrom(job, buffer, want, std::max<int64_t>(offset, 0));
}

int BoundedReader::ReadFrom(const JobControl& job, uint8_t* buffer, int want, int64_t offset) {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.Mutex);
  if (shared.Descriptor < 0 || shared.Asked) return -1;  // not opened, or a read given up on still runs
  shared.Buffer.resize(static_cast<std::size_t>(std::max(want, 0)));
  shared.Offset = offset;
  shared.Asked = true;
  shared.Answered = false;
  shared.Changed.notify_all();
  while (!shared.Changed.wait_for(lock, kAbortLook, [&] { return shared.Answered; }))
    if (job.AbortRequested()) return -1;
  if (shared.Got > 0) std::copy_n(shared.Buffer.begin(), shared.Got, buffer);
  return shared.Got;
}

namespace {

int64_t SizeOf(int descriptor) {
  struct stat status {};
  return descriptor >= 0 && ::fstat(descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;
}

}  // namespace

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
  const int64_t here = position_ - (egptr() - gptr());
  const int64_t base = from == std::ios::beg ? 0 : from == std::ios::cur ? here : size_;
  if (base + offset < 0) return pos_type(off_type(-1));
  setg(nullptr, nullptr, nullptr);
  position_ = base + offset;
  return pos_type(position_);
}

BoundedStream::Buffer::pos_type BoundedStream::Buffer::seekpos(pos_type position, std::ios::openmode mode) {
  return seekoff(off_type(position), std::ios::beg, mode);
}

}  // namespace qel
