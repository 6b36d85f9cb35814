#include "qelvaron/DriveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "qelvaron/DiscHead.h"
#include "qelvaron/DurableFile.h"

namespace qel {

namespace {

// A lock file another user's program made, which the person may read but not write (a media folder
// shared the way /tmp is): flock needs no more, so the drive is locked through it as through one's
// own. Nothing but a regular file is taken; errno tells why none was.
int OpenOthersLockFile(const std::string& path) {
  const int failure = errno;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return descriptor;
  if (descriptor >= 0) ::close(descriptor);
  errno = failure;
  return -1;
}

// A drive's lock file, never through a link: one another user planted in a shared media folder
// would have the person's file made or opened where that user chose. A link found there goes.
int OpenDriveLockFile(const std::string& path) {
  constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  // The creation mask decides who else may take the lock, as for the medium's other files.
  int descriptor = ::open(path.c_str(), kFlags, 0666);
  if (descriptor < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) descriptor = ::open(path.c_str(), kFlags, 0666);
  if (descriptor < 0 && (errno == EACCES || errno == EPERM)) return OpenOthersLockFile(path);
  return descriptor;
}

// Whether the lock file's name is held by another user's file or link the person may neither open
// nor remove (in a folder shared the way /tmp is).
bool HeldByAnotherUser(int error) { return error == EACCES || error == EPERM || error == ELOOP; }

// How long letting go of a lock waits for its files to close before leaving that to their thread.
constexpr auto kCloseGrace = std::chrono::seconds(1);

// A media folder this process holds locked: its drive locks share one descriptor of it.
struct FolderHold {
  int Descriptor = -1;
  bool Exclusive = false;
  int Users = 0;
};

// Every lock held now, so that a child forked meanwhile lets go of its copies, and the folders
// they hold.
struct HeldLocks {
  std::mutex Mutex;
  std::set<DriveLock*> Locks;
  std::map<std::pair<dev_t, ino_t>, FolderHold> Folders;
};

// Never destroyed: a fork may come while the program's static objects go.
HeldLocks& Held() {
  static HeldLocks& held = *new HeldLocks;
  return held;
}

// With Held().Mutex held: one more user of the folder, shared or exclusive; false while another
// process holds it otherwise. The process's own hold serves (a shared one is made exclusive and
// stays so); `folder` is then one descriptor too many, handed to `spare`.
bool HoldFolder(int folder, const std::pair<dev_t, ino_t>& key, bool exclusive, int& spare) {
  const auto found = Held().Folders.find(key);
  if (found == Held().Folders.end()) {
    spare = folder;
    if (::flock(folder, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return false;
    spare = -1;
    Held().Folders[key] = {folder, exclusive, 1};
    return true;
  }
  spare = folder;
  FolderHold& hold = found->second;
  if (exclusive && !hold.Exclusive) {
    // A conversion refused lets go of the shared lock too: it is taken again.
    if (::flock(hold.Descriptor, LOCK_EX | LOCK_NB) != 0) {
      ::flock(hold.Descriptor, LOCK_SH | LOCK_NB);
      return false;
    }
    hold.Exclusive = true;
  }
  ++hold.Users;
  return true;
}

// With Held().Mutex held: one user of the folder fewer; the descriptor to close once none is left.
int LetGoOfFolder(const std::pair<dev_t, ino_t>& key) {
  const auto found = Held().Folders.find(key);
  if (found == Held().Folders.end() || --found->second.Users > 0) return -1;
  const int descriptor = found->second.Descriptor;
  Held().Folders.erase(found);
  return descriptor;
}

// Closes the descriptors on a thread of their own, waited for a moment: a lock file may lie on a
// share that went away, where closing it never returns.
void CloseAside(std::array<int, 3> descriptors) {
  auto closing = std::make_shared<std::promise<void>>();
  std::future<void> closed = closing->get_future();
  std::thread([descriptors, closing] {
    for (int descriptor : descriptors)
      if (descriptor >= 0) ::close(descriptor);
    closing->set_value();
  }).detach();
  closed.wait_for(kCloseGrace);
}

}  // namespace

// flock, not a record lock (fcntl): a pseudo-drive's file is locked so by other programs too, and a
// record lock is the whole process's, so two takes in one process would not keep each other out
// and closing either would free both. A flock lock lives while any copy of its descriptor does,
// a forked child's too: the child closes its copies at once, and the drive is free when the job
// holding it ends, however long the child lives.
DriveLock::~DriveLock() {
  std::array<int, 3> held{-1, -1, -1};
  {
    std::lock_guard lock(Held().Mutex);
    Held().Locks.erase(this);
    held[0] = descriptor_;
    if (folder_) held[1] = LetGoOfFolder(*folder_);
    descriptor_ = -1;
    folder_.reset();
  }
  CloseAside(held);
}

void DriveLock::LetGoOfAllInChild() {
  for (DriveLock* lock : Held().Locks) {
    if (lock->descriptor_ >= 0) ::close(lock->descriptor_);
    lock->descriptor_ = -1;
    lock->folder_.reset();
  }
  for (const auto& [key, hold] : Held().Folders) ::close(hold.Descriptor);
  Held().Folders.clear();
  Held().Mutex.unlock();
}

std::shared_ptr<DriveLock> DriveLock::Take(const MediumFiles& files) {
  const int folder = ::open(files.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return nullptr;
  struct stat status {};
  const int descriptor = ::fstat(folder, &status) == 0 ? OpenDriveLockFile(files.LockPath()) : -1;
  if (descriptor < 0 && (status.st_ino == 0 || !HeldByAnotherUser(errno))) {
    ::close(folder);
    return nullptr;
  }
  // A lock file's holder holds the folder shared, so that a job locking the folder in the lock
  // file's stead, and one holding the lock file, keep each other out.
  return Hold(descriptor, folder, {status.st_dev, status.st_ino}, descriptor < 0);
}

std::shared_ptr<DriveLock> DriveLock::TakeFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) return nullptr;
  return Hold(descriptor, -1, {}, false);
}

std::shared_ptr<DriveLock> DriveLock::Hold(int descriptor, int folder, const FolderKey& key, bool exclusive) {
  static std::once_flag forkHandled;
  std::call_once(forkHandled, [] {
    ::pthread_atfork([] { Held().Mutex.lock(); }, [] { Held().Mutex.unlock(); }, &DriveLock::LetGoOfAllInChild);
  });
  std::array<int, 3> unused{-1, -1, -1};
  std::shared_ptr<DriveLock> taken;
  {
    std::lock_guard lock(Held().Mutex);
    const bool folderHeld = folder < 0 || HoldFolder(folder, key, exclusive, unused[0]);
    if (folderHeld && (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)) {
      taken.reset(new DriveLock(descriptor, folder >= 0 ? std::optional(key) : std::nullopt));
      Held().Locks.insert(taken.get());
    } else {
      unused[1] = descriptor;
      if (folderHeld && folder >= 0) unused[2] = LetGoOfFolder(key);
    }
  }
  // Closed without the mutex a fork takes.
  if (!taken) CloseAside(unused);
  else if (unused[0] >= 0) ::close(unused[0]);
  return taken;
}

namespace {

bool IsLeftOver(const std::filesystem::directory_entry& entry, const MediumFiles& files, const std::string& current) {
  std::string name = entry.path().filename().string();
  std::string prefix = std::string(1, files.Letter) + ".";
  bool sectorFile =
      name.starts_with(prefix) && name.ends_with(".img") &&
      (name.size() == 5 || (name.size() > 6 && name.find_first_not_of("0123456789", 2) == name.size() - 4));
  // Older versions wrote a rewritten medium to "<letter>.img.part" first.
  bool temporary = name == prefix + "medium.tmp" || name.starts_with(prefix + "medium.new.") ||
                   (name.starts_with(prefix) && name.ends_with(".img.part"));
  std::error_code error;
  return (temporary || (sectorFile && name != current)) && entry.is_regular_file(error);
}

}  // namespace

void RecoverMedium(const MediumFiles& files, const MediumState& medium) {
  std::string current = files.SectorFileOf(medium);
  std::error_code error;
  // A blank medium's sector file holds only what a killed job left: it goes by its name, and is
  // never cut (a file another user put there, in a folder shared the way /tmp is, stays theirs).
  if (medium.UsedBytes() == 0) std::filesystem::remove(files.SectorPath(medium), error);
  else TrimFile(files.SectorPath(medium), medium.UsedBytes());
  // A job killed once its session was the medium's may not have shown it at the start.
  PlaceDiscHead(files.SectorPath(medium), medium);
  std::vector<std::filesystem::path> leftOvers;
  for (const auto& entry : std::filesystem::directory_iterator(files.Folder, error))
    if (IsLeftOver(entry, files, current)) leftOvers.push_back(entry.path());
  for (const auto& path : leftOvers) std::filesystem::remove(path, error);
}

}  // namespace qel
