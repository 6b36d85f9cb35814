#pragma once
// An advisory lock on a folder, taken by a process from its re-read of a file there to its save,
// so two processes never write over each other's changes. The lock is on the folder because
// the file itself is replaced at each save and cannot carry it.
#include <string>

class TFolderLock {
 public:
  // Waits for the lock a bounded time, bounded anew only while other processes take it in
  // turn: a holder stopped (suspended, in a debugger) must not stop every other writer for ever,
  // whatever else changes in the folder. Without a folder to lock it holds nothing, and the save
  // that follows reports its own failure; where the file system refuses locks it says so once
  // and goes on without.
  explicit TFolderLock(const std::string& folder);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // Why the lock was not had in time; empty when the writer may go on.
  const std::string& Refusal() const { return FRefusal; }

 private:
  int FHandle = -1;
  std::string FRefusal;
};
