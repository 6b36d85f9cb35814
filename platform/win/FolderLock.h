#pragma once
// An advisory lock on a folder, taken by a process from its re-read of a file there to its save,
// so two processes never write over each other's changes. The lock is on the folder because
// the file itself is replaced at each save and cannot carry it.
#include <string>

class TFolderLock {
 public:
  // Waits for the lock; without a folder to lock it holds nothing, and the save that follows
  // reports its own failure.
  explicit TFolderLock(const std::string& folder);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  int FHandle = -1;
};
