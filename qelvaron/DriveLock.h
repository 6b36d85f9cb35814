#pragma once
// A drive's medium is changed by one job at a time, across programs: a job
// holds the drive's lock file (flock) beside the medium from start to end.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "qelvaron/Medium.h"

namespace qel {

class DriveLock {
 public:
  // Takes the lock without waiting; null while another job (of any program) holds it. A link at
  // the lock file's name is never followed: it is removed, and the lock file made in its place.
  // Where the name is another user's that the person may neither read nor remove (in a media
  // folder shared the way /tmp is), the media folder itself is locked instead; the locks of one
  // process share its lock on a folder, so they never keep each other out.
  static std::shared_ptr<DriveLock> Take(const MediumFiles& files);
  // The same on a file of its own (a pseudo-drive's file), created when missing.
  static std::shared_ptr<DriveLock> TakeFile(const std::string& path);
  DriveLock(const DriveLock&) = delete;
  DriveLock& operator=(const DriveLock&) = delete;
  ~DriveLock();

 private:
  using FolderKey = std::pair<dev_t, ino_t>;

  DriveLock(int descriptor, std::optional<FolderKey> folder) : descriptor_(descriptor), folder_(folder) {}
  // Locks the open descriptors (closed when not taken), the folder `key` names shared, or
  // exclusive in the lock file's stead; null while another job holds either.
  static std::shared_ptr<DriveLock> Hold(int descriptor, int folder, const FolderKey& key, bool exclusive);
  // In a child forked while locks are held: the child's copies of their descriptors go.
  static void LetGoOfAllInChild();

  int descriptor_;
  std::optional<FolderKey> folder_;  // the media folder held, beside the lock file or in its stead
};

// Run under the lock before a job: what a killed job left behind goes. The
// sector file is cut back to what the state describes; temporary files and
// sector files the state does not name are removed.
void RecoverMedium(const MediumFiles& files, const MediumState& medium);

}  // namespace qel
