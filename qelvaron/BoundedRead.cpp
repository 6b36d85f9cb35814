#include "qelvaron/BoundedRead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "qelvaron/Job.h"

namespace qel {

namespace {

// How often a waiting job looks whether it was aborted.
constexpr auto kAbortLook = std::chrono::milliseconds(50);

int ReadWhole(int descriptor, uint8_t* buffer, int want) {
  int done = 0;
  while (done < want) {
    const ssize_t got = ::read(descriptor, buffer + done, static_cast<std::size_t>(want - done));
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
  bool Ended = false;  // the reader is gone: the thread ends once its read returns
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
      const int got = ReadWhole(shared->Descriptor, shared->Buffer.data(), static_cast<int>(shared->Buffer.size()));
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

int BoundedReader::Read(const JobControl& job, uint8_t* buffer, int want) {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.Mutex);
  if (shared.Descriptor < 0 || shared.Asked) return -1;  // not opened, or a read given up on still runs
  shared.Buffer.resize(static_cast<std::size_t>(std::max(want, 0)));
  shared.Asked = true;
  shared.Answered = false;
  shared.Changed.notify_all();
  while (!shared.Changed.wait_for(lock, kAbortLook, [&] { return shared.Answered; }))
    if (job.AbortRequested()) return -1;
  if (shared.Got > 0) std::copy_n(shared.Buffer.begin(), shared.Got, buffer);
  return shared.Got;
}

}  // namespace qel
