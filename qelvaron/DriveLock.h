#pragma once
// A drive's medium is changed by one job at a time, across programs: a job
// holds the drive's lock file (flock) beside the medium from start to end.
#include <memory>
#include <string>

#include "qelvaron/Medium.h"

namespace qel {

class DriveLock {
 public:
  // Takes the lock without waiting; null while another job (of any program) holds it. A link at
  // the lock file's name is never followed: it is removed, and the lock file made in its place.
  // Where the name is another user's that the person may neither open nor remove (in a media
  // folder shared the way /tmp is), the media folder itself is locked instead.
  static std::shared_ptr<DriveLock> Take(const MediumFiles& files);
  // The same on a file of its own (a pseudo-drive's file), created when missing.
  static std::shared_ptr<DriveLock> TakeFile(const std::string& path);
  DriveLock(const DriveLock&) = delete;
  DriveLock& operator=(const DriveLock&) = delete;
  ~DriveLock();

 private:
  DriveLock(int descriptor, int folder);
  // Locks the open descriptors (closed when not taken); null while another job holds either.
  static std::shared_ptr<DriveLock> Hold(int descriptor, int folder, int folderLock);
  void CloseDescriptors();
  // In a child forked while locks are held: the child's copies of their descriptors go.
  static void LetGoOfAllInChild();

  int descriptor_;
  int folder_;  // the media folder, locked beside the lock file or in its stead; -1 for none
};

// Run under the lock before a job: what a killed job left behind goes. The
// sector file is cut back to what the state describes; temporary files and
// sector files the state does not name are removed.
void RecoverMedium(const MediumFiles& files, const MediumState& medium);

}  // namespace qel
