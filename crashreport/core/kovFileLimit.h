#pragma once
// A limit on the size of the files the program writes (a shell's ulimit -f) answers a write past it
// with SIGXFSZ, whose default ends the program in the middle of its report. Held on the writing
// thread, the signal leaves that write failing with EFBIG instead.
#include <signal.h>

// Holds the signal on this thread for its life; the one a write raised meanwhile is taken away
// before the thread's mask is as it was.
class TFileLimitSignalHeld {
 public:
  TFileLimitSignalHeld();
  ~TFileLimitSignalHeld();
  TFileLimitSignalHeld(const TFileLimitSignalHeld&) = delete;
  TFileLimitSignalHeld& operator=(const TFileLimitSignalHeld&) = delete;

 private:
  sigset_t FLimit{}, FBefore{};
  bool FWasPending = false;
};

// Holds the signal on the calling thread for good, and so on the threads it starts: for the
// library's own threads, whose every write is the library's.
void HoldFileLimitSignal();
