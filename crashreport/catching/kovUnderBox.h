#pragma once
// A crash box shown on a thread of the program (the interface thread, without the dialog helper)
// serves the program's own messages too: a fault or exception they meet on that thread cannot be
// handed to the handling that waits for the box, so it is handled on that thread as a second crash.
#include <cstdint>

#include "crashreport/core/kovExceptObject.h"

// Marks the calling thread as showing the box of exception while it lives.
class TBoxOnThread {
 public:
  explicit TBoxOnThread(const IKEException& exception);
  ~TBoxOnThread();
  TBoxOnThread(const TBoxOnThread&) = delete;
  TBoxOnThread& operator=(const TBoxOnThread&) = delete;

 private:
  const IKEException* FPrevious;
  uint32_t FPreviousThread;
};

// Whether the thread shows a crash box; async-signal-safe.
bool ShowsCrashBox(uint32_t tid);
// The exception whose box the calling thread shows; null when none.
const IKEException* BoxShownHere();

// Set while a second crash is handled under a box: its report is kept instead of shown.
class TSecondCrash {
 public:
  TSecondCrash();
  ~TSecondCrash();
  TSecondCrash(const TSecondCrash&) = delete;
  TSecondCrash& operator=(const TSecondCrash&) = delete;
};
bool HandlingSecondCrash();

// Marks a crash being shown to the person (its box, its assistant) while it lives: the program's
// end waits for their answer, however long they take, so that the box stays and what they ask
// of it (a save) is done.
class TCrashShown {
 public:
  TCrashShown();
  ~TCrashShown();
  TCrashShown(const TCrashShown&) = delete;
  TCrashShown& operator=(const TCrashShown&) = delete;
};
bool CrashShownToThePerson();
