/*
 * Hands the plan's bytes from the job's thread to libburn's writer thread through a queue of
 * chunks. FillFor reads and appends chunks; libburn calls a track's read function, which takes
 * bytes off the front through Take. One mutex guards the queue, its counters and the end, failure
 * and cancel flags, and one condition variable wakes whichever side waits.
 */
#include "qelvaron/BurnFeed.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int kChunk = 64 * 1024;
constexpr int64_t kCapacity = 4 * 1024 * 1024;

}  // namespace

BurnFeed::BurnFeed(JobControl& job, ReadFunction read, int64_t total)
    : job_(job), read_(std::move(read)), total_(total) {}

burn::burn_source* BurnFeed::AddTrack(int64_t bytes) {
  // Each track is allocated on its own, so the addresses libburn keeps stay valid while the vector
  // grows.
  tracks_.push_back(std::make_unique<Track>());
  Track& track = *tracks_.back();
  track.Feed = this;
  track.Size = bytes;
  track.Source.refcount = 1;
  track.Source.read = ReadTrack;
  track.Source.get_size = TrackSize;
  track.Source.set_size = SetTrackSize;
  track.Source.free_data = FreeTrack;
  track.Source.data = &track;
  return &track.Source;
}

int BurnFeed::ReadTrack(burn::burn_source* source, unsigned char* buffer, int size) {
  auto& track = *static_cast<Track*>(source->data);
  // Stops at the track's end, so it can't eat into the next track: with 904 bytes left, a request
  // for 2048 gets 904, and the next one 0.
  int want = static_cast<int>(std::min<int64_t>(size, track.Size - track.Taken));
  int got = want > 0 ? track.Feed->Take(buffer, want) : 0;
  if (got > 0) track.Taken += got;
  return got;
}

off_t BurnFeed::TrackSize(burn::burn_source* source) { return static_cast<Track*>(source->data)->Size; }
int BurnFeed::SetTrackSize(burn::burn_source*, off_t) { return 1; }
void BurnFeed::FreeTrack(burn::burn_source*) {}

// Call with mutex_ held.
bool BurnFeed::HasRoom() const { return !ended_ && !failed_ && !cancelled_ && buffered_ < kCapacity; }

// Reads one chunk of the plan into the buffer; false when there was nothing to do.
bool BurnFeed::ReadNextChunk() {
  {
    std::lock_guard lock(mutex_);
    if (!HasRoom()) return false;
  }
  // A total of 150000 gives chunks of 65536, 65536 and 18928 bytes.
  int want = static_cast<int>(std::min<int64_t>(kChunk, total_ - readBytes_));
  std::vector<uint8_t> chunk(static_cast<std::size_t>(want));
  int filled = 0;
  while (filled < want) {
    // Read without the lock, so the writer can go on draining the queue meanwhile.
    int got = read_(job_, chunk.data() + filled, want - filled);
    if (got <= 0) break;
    filled += got;
  }
  chunk.resize(static_cast<std::size_t>(filled));
  bool ended = readBytes_ + filled == total_;
  // At the planned end the plan must end too: a source that grew is a failed read.
  uint8_t extra = 0;
  bool failed = filled < want || (ended && read_(job_, &extra, 1) != 0);
  std::lock_guard lock(mutex_);
  readBytes_ += filled;
  buffered_ += filled;
  if (filled > 0) chunks_.push_back(std::move(chunk));
  failed_ = failed_ || failed;
  ended_ = ended;
  changed_.notify_all();
  return true;
}

void BurnFeed::FillFor(std::chrono::milliseconds span) {
  auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadNextChunk()) continue;
    std::unique_lock lock(mutex_);
    // Once the plan has ended, failed or been cancelled there is never room, so this just sleeps
    // out the span.
    changed_.wait_until(lock, until, [this] { return HasRoom(); });
  }
}

int BurnFeed::Take(unsigned char* out, int size) {
  std::unique_lock lock(mutex_);
  int filled = 0;
  while (filled < size) {
    changed_.wait(lock, [this] { return !chunks_.empty() || ended_ || failed_ || cancelled_; });
    // Checked before the queue, so bytes still buffered are dropped on failure or cancel.
    if (failed_ || cancelled_) return -1;
    // Empty without a failure means the plan ended: return what was gathered.
    if (chunks_.empty()) break;
    std::vector<uint8_t>& front = chunks_.front();
    auto count = std::min<std::size_t>(front.size() - frontTaken_, static_cast<std::size_t>(size - filled));
    std::copy_n(front.begin() + static_cast<std::ptrdiff_t>(frontTaken_), count, out + filled);
    filled += static_cast<int>(count);
    frontTaken_ += count;
    if (frontTaken_ == front.size()) {
      chunks_.pop_front();
      frontTaken_ = 0;
    }
  }
  buffered_ -= filled;
  delivered_ += filled;
  changed_.notify_all();
  return filled;
}

void BurnFeed::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

int64_t BurnFeed::Delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

bool BurnFeed::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace qel
