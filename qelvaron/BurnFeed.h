#pragma once
// The plan's bytes on their way to libburn: read on the job's thread, so the
// plan's own callbacks (the raw-data one) come from there as on a virtual
// drive, and taken by libburn's writer thread, track after track, through a
// bounded buffer.
#include <libburn/libburn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "qelvaron/Job.h"
#include "qelvaron/WriteJob.h"

namespace qel {

class BurnFeed {
 public:
  BurnFeed(JobControl& job, ReadFunction read, int64_t total);

  // A source for libburn of the plan's next `bytes`. It stays the feed's
  // (libburn never gets its first reference), so it must outlive the write.
  burn::burn_source* AddTrack(int64_t bytes);

  // On the job's thread for about `span`: reads the plan while the buffer has
  // room, else waits for room.
  void FillFor(std::chrono::milliseconds span);
  // The writer's reads fail from now on.
  void Cancel();

  int64_t Delivered() const;
  // The plan could not be read, or did not end where planned.
  bool Failed() const;

 private:
  struct Track {
    burn::burn_source Source{};
    BurnFeed* Feed = nullptr;
    int64_t Size = 0;
    int64_t Taken = 0;
  };

  static int ReadTrack(burn::burn_source* source, unsigned char* buffer, int size);
  static off_t TrackSize(burn::burn_source* source);
  static int SetTrackSize(burn::burn_source*, off_t);
  static void FreeTrack(burn::burn_source*);

  bool ReadNextChunk();
  bool HasRoom() const;
  int Take(unsigned char* out, int size);

  JobControl& job_;
  ReadFunction read_;
  int64_t total_;
  int64_t readBytes_ = 0;
  std::vector<std::unique_ptr<Track>> tracks_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<uint8_t>> chunks_;
  std::size_t frontTaken_ = 0;
  int64_t buffered_ = 0, delivered_ = 0;
  bool ended_ = false, failed_ = false, cancelled_ = false;
};

}  // namespace qel
