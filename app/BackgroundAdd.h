#pragma once
// Files added to the project on a thread of their own, so that the window keeps answering while
// a large folder or project goes in. The work counts its steps and the files the engine took,
// and looks at Cancelled between its steps; the interface thread waits for it in its own loop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class TBackgroundAdd {
 public:
  using TWork = std::function<void(TBackgroundAdd& add)>;

  // Starts work on its thread at once.
  explicit TBackgroundAdd(TWork work);
  // Cancels and waits for the thread.
  ~TBackgroundAdd();
  TBackgroundAdd(const TBackgroundAdd&) = delete;
  TBackgroundAdd& operator=(const TBackgroundAdd&) = delete;

  // Serves the calling thread's messages until the work has ended; shown is called at the
  // start and then about every tenth of a second.
  void Wait(const std::function<void()>& shown);

  void Cancel() { FCancelled = true; }
  // Cancels and waits for the work to end, as its owner goes while Wait still serves.
  void Stop();
  bool Cancelled() const { return FCancelled; }
  // Written by the work, read by the interface thread.
  void Count(int64_t items = 1) { FCounted += items; }
  int64_t Counted() const { return FCounted; }
  void SetTotal(int64_t total) { FTotal = total; }
  int64_t Total() const { return FTotal; }
  void FileAdded() { ++FFilesAdded; }
  int64_t FilesAdded() const { return FFilesAdded; }

 private:
  struct TState;
  std::unique_ptr<TState> FState;
  std::atomic<bool> FCancelled{false};
  std::atomic<int64_t> FCounted{0};
  std::atomic<int64_t> FTotal{0};
  std::atomic<int64_t> FFilesAdded{0};
};
