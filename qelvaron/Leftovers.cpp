#include "qelvaron/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/ScopeExit.h"

namespace qel {

namespace {

// What tells that a folder changed: another folder put in its place, an entry made or removed
// (its size, on some file systems), its times. The change time cannot be set by a program.
struct FolderStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  bool operator==(const FolderStamp& other) const {
    return Device == other.Device && Inode == other.Inode && Size == other.Size && Same(Modified, other.Modified) &&
           Same(Changed, other.Changed);
  }
  static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

std::optional<FolderStamp> StampOf(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  return FolderStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

time_t NowSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

// File systems keeping whole seconds (two on some) give a change in the same span as the one
// before the same times: a stamp taken that close to the folder's last change cannot vouch for
// what comes after it in that span. Nanosecond stamps are told apart by the kernel itself.
constexpr time_t kCoarsestSeconds = 2;

bool Uncertain(const FolderStamp& stamp, time_t takenAt) {
  return stamp.Changed.tv_nsec == 0 && stamp.Modified.tv_nsec == 0 &&
         stamp.Changed.tv_sec + kCoarsestSeconds >= takenAt;
}

// The prefix of a temporary's name ("<target><marker>", ending in '.') when the rest is a
// writer's id, '-' and six letters or digits; empty for any other name.
std::string PrefixOf(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  const std::size_t dash = entry.find('-', dot + 1);
  if (dash == std::string::npos || dash == dot + 1 || entry.size() - dash != 7) return {};
  for (std::size_t i = dot + 1; i < dash; ++i)
    if (std::isdigit(static_cast<unsigned char>(entry[i])) == 0) return {};
  for (std::size_t i = dash + 1; i < entry.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(entry[i])) == 0) return {};
  return entry.substr(0, dot + 1);
}

enum class Look { Removed, Kept, NotOne };

// Removes the entry when it is an abandoned temporary of this user's; Kept when it may yet become
// one (its writer lives, or has not marked it yet), NotOne when it is gone or never can be one.
Look RemoveIfAbandoned(int folder, const std::string& entry) {
  const int descriptor = ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return Look::NotOne;
  const TScopeExit closeIt([descriptor] { ::close(descriptor); });
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
    return Look::NotOne;
  if (::fgetxattr(descriptor, kTemporaryMark, nullptr, 0) < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    return Look::Kept;
  // Removed while locked, and only when the name still leads to the file looked at.
  struct stat named {};
  if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != status.st_dev ||
      named.st_ino != status.st_ino)
    return Look::NotOne;
  return ::unlinkat(folder, entry.c_str(), 0) == 0 ? Look::Removed : Look::Kept;
}

// The folder's stamps tell a change, not whose: another program's change between the two stamps
// of one of this process's own changes would be taken for its own. So each folder looked at is
// also watched for names made and gone in it, and a temporary's name made by anyone is noted
// from the event; a stamp after this process's own change is trusted only while that watch holds.
// What is known of every folder is held under one lock, never while the file system is asked: a
// folder on a share that stopped answering holds only the later writers into that same folder.
class LeftoverWatch {
 public:
  void Remove(const std::string& folderPath, const std::string& prefix) {
    const std::lock_guard folderLock(*FolderLock(folderPath));
    const std::optional<FolderStamp> stamp = StampOf(folderPath);
    if (NeedsListing(folderPath, stamp)) List(folderPath, stamp);
    std::set<std::string> entries;
    {
      const std::lock_guard lock(mutex_);
      const Folder& folder = folders_[folderPath];
      const auto found = folder.Temporaries.find(prefix);
      if (found == folder.Temporaries.end()) return;
      entries = found->second;
    }
    std::set<std::string> gone;
    Own(folderPath, [&] {
      const int opened = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (opened < 0) return;
      for (const std::string& entry : entries)
        if (RemoveIfAbandoned(opened, entry) != Look::Kept) gone.insert(entry);
      ::close(opened);
    });
    const std::lock_guard lock(mutex_);
    Folder& folder = folders_[folderPath];
    // The events of the removals may have emptied the set already.
    const auto found = folder.Temporaries.find(prefix);
    if (found == folder.Temporaries.end()) return;
    for (const std::string& entry : gone) found->second.erase(entry);
    if (found->second.empty()) folder.Temporaries.erase(found);
  }

  void OwnChange(const std::string& folderPath, const std::function<void()>& change) {
    const std::lock_guard folderLock(*FolderLock(folderPath));
    Own(folderPath, change);
  }

 private:
  struct Folder {
    std::optional<FolderStamp> Stamp;
    bool Uncertain = false;
    std::map<std::string, std::set<std::string>> Temporaries;  // by prefix
    int Watch = -1;                                            // the watch on its names, -1 for none
  };

  // The lock that keeps this process's looks at and changes to one folder one after another.
  std::shared_ptr<std::mutex> FolderLock(const std::string& folderPath) {
    const std::lock_guard lock(mutex_);
    if (owner_ != ::getpid()) Restart();
    std::shared_ptr<std::mutex>& folderLock = folderLocks_[folderPath];
    if (!folderLock) folderLock = std::make_shared<std::mutex>();
    return folderLock;
  }

  bool NeedsListing(const std::string& folderPath, const std::optional<FolderStamp>& stamp) {
    const std::lock_guard lock(mutex_);
    Follow();
    const Folder& folder = folders_[folderPath];
    return !stamp || !folder.Stamp || !(*stamp == *folder.Stamp) ||
           (folder.Uncertain && NowSeconds() > folder.Stamp->Changed.tv_sec + kCoarsestSeconds);
  }

  // Another program's change since the last look stays in sight: the stamp after the change
  // stands for the folder only when the one before it was the one recorded, and certain, and
  // every name made meanwhile has been noted from the watch.
  void Own(const std::string& folderPath, const std::function<void()>& change) {
    const std::optional<FolderStamp> before = StampOf(folderPath);
    change();
    const int failure = errno;  // what the change met, for its caller
    const std::optional<FolderStamp> after = StampOf(folderPath);
    const std::lock_guard lock(mutex_);
    Follow();
    errno = failure;
    auto found = folders_.find(folderPath);
    if (found == folders_.end()) return;
    Folder& folder = found->second;
    if (!before || !after || !folder.Stamp || !(*before == *folder.Stamp) || folder.Uncertain || folder.Watch < 0)
      return;
    folder.Stamp = after;
    folder.Uncertain = Uncertain(*after, NowSeconds());
  }

  // The stamp is taken before the listing, and the watch put on (and known) before it: a change
  // while it runs is in the listing, in an event, or makes the next look list again. A name listed
  // that an event meanwhile told gone is found gone when it is looked at.
  void List(const std::string& folderPath, const std::optional<FolderStamp>& stamp) {
    const int watch = WatchNames(folderPath);
    std::map<std::string, std::set<std::string>> listed;
    if (DIR* listing = ::opendir(folderPath.c_str()); listing != nullptr) {
      while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (std::string prefix = PrefixOf(name); !prefix.empty()) listed[prefix].insert(name);
      }
      ::closedir(listing);
    }
    const std::lock_guard lock(mutex_);
    Folder& folder = folders_[folderPath];
    for (auto& [prefix, names] : listed) folder.Temporaries[prefix].merge(names);
    folder.Stamp = stamp;
    folder.Uncertain = stamp && Uncertain(*stamp, NowSeconds());
    // The watch ended while the folder was listed: it is listed again next time.
    if (folder.Watch != watch) folder.Stamp.reset();
  }

  // Puts the watch on the folder now at the path (another may have taken its place), forgetting
  // what was known of the folder there before; -1 when none can be had. The path is asked
  // without the lock, as a folder on a share that stopped answering may never answer.
  int WatchNames(const std::string& folderPath) {
    int notify = -1;
    {
      const std::lock_guard lock(mutex_);
      notify = notify_;
    }
    constexpr uint32_t kNames = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;
    const int watch = notify < 0 ? -1 : ::inotify_add_watch(notify, folderPath.c_str(), kNames);
    const std::lock_guard lock(mutex_);
    if (notify != notify_) return -1;
    Follow();
    Folder& folder = folders_[folderPath];
    if (folder.Watch >= 0 && folder.Watch != watch) {
      ::inotify_rm_watch(notify_, folder.Watch);
      watched_.erase(folder.Watch);
    }
    folder = Folder{};
    folder.Watch = watch;
    if (watch >= 0) watched_[watch] = folderPath;
    return watch;
  }

  // A process started as a copy of this one shares the parent's watches: it takes its own.
  void Restart() {
    if (notify_ >= 0) ::close(notify_);
    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    owner_ = ::getpid();
    folders_.clear();
    watched_.clear();
    folderLocks_.clear();
  }

  // Takes in the events of names made and gone since the last time.
  void Follow() {
    if (notify_ < 0) return;
    alignas(inotify_event) char events[16384];
    for (;;) {
      const ssize_t got = ::read(notify_, events, sizeof events);
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        Take(*event);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  void Take(const inotify_event& event) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      for (auto& [path, folder] : folders_) folder.Stamp.reset();  // events lost: each is listed again
      return;
    }
    const auto watched = watched_.find(event.wd);
    if (watched == watched_.end()) return;
    Folder& folder = folders_[watched->second];
    if ((event.mask & IN_IGNORED) != 0) {
      watched_.erase(watched);
      folder.Watch = -1;
      return;
    }
    const std::string name = event.len > 0 ? std::string(event.name) : std::string();
    const std::string prefix = PrefixOf(name);
    if (prefix.empty()) return;
    if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
      folder.Temporaries[prefix].insert(name);
      return;
    }
    const auto found = folder.Temporaries.find(prefix);
    if (found == folder.Temporaries.end()) return;
    found->second.erase(name);
    if (found->second.empty()) folder.Temporaries.erase(found);
  }

  std::mutex mutex_;
  std::map<std::string, Folder> folders_;
  int notify_ = -1;
  pid_t owner_ = 0;
  std::map<int, std::string> watched_;  // the folder of each watch
  std::map<std::string, std::shared_ptr<std::mutex>> folderLocks_;
};

LeftoverWatch& Watch() {
  static LeftoverWatch watch;
  return watch;
}

}  // namespace

bool ClaimTemporary(int descriptor) { return LockTemporary(descriptor); }

void RemoveLeftovers(const std::string& folder, const std::string& prefix) { Watch().Remove(folder, prefix); }

void OwnChange(const std::string& folder, const std::function<void()>& change) { Watch().OwnChange(folder, change); }

}  // namespace qel
