/*
 * Provides folder change notifications on top of inotify. Each notification has its own inotify
 * descriptor, a background thread that reads it, and an event that the thread sets when a wanted
 * change arrives. That event is the handle given to the caller and also the key in a global table
 * that owns the watches. Closing the handle takes the watch out of the table and destroys it,
 * which stops the thread.
 */
#include "platform/shell/ChangeNotification.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellInternal.h"
#include "platform/win/SyncObjs.h"

namespace {

// Translates the filter into inotify bits. The result is 0 when no known kind is asked for, which
// FindFirstChangeNotification rejects.
uint32_t InotifyMask(DWORD filter) {
  uint32_t mask = 0;
  if (filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
  if (filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) mask |= IN_ATTRIB;
  if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  return mask;
}

// Whether an event is one of the kinds asked for: name changes of files and
// of folders are told apart.
bool Matches(const inotify_event& event, DWORD filter) {
  constexpr uint32_t naming = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (event.mask & naming) {
    const bool folder = event.mask & IN_ISDIR;
    return filter & (folder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME);
  }
  // Other events carry no file or folder distinction here, so the translated mask decides.
  return event.mask & InotifyMask(filter);
}

// Owns both descriptors, the event and the thread from construction on, so destroying it at any
// stage releases them.
class TChangeWatch {
 public:
  TChangeWatch(int inotify, int wake, bool subtree, DWORD filter)
      : FInotify(inotify), FWake(wake), FSubtree(subtree), FFilter(filter) {
    // Auto-reset and initially unset: a wait that succeeds clears it, and the next change sets it
    // again.
    FSignal = CreateEvent(nullptr, FALSE, FALSE, u"");
  }
  ~TChangeWatch() {
    const uint64_t one = 1;
    // Wakes the thread out of its endless poll. An eventfd takes exactly an 8-byte integer. The
    // join must come before the closes, or the thread could use descriptors that are already
    // closed.
    const ssize_t written = write(FWake, &one, sizeof one);
    static_cast<void>(written);
    if (FThread.joinable()) FThread.join();
    close(FInotify);
    close(FWake);
    CloseHandle(FSignal);
  }
  HANDLE Signal() const { return FSignal; }

  // Watches the folder (and, with the subtree, every folder below it).
  bool Watch(const std::string& path) {
    // IN_ONLYDIR makes the call fail for a path that is not a folder.
    const int id = inotify_add_watch(FInotify, path.c_str(), InotifyMask(FFilter) | IN_ONLYDIR);
    if (id < 0) return false;
    // Events name only the watch number and the entry, so this map is needed to rebuild full paths
    // for new sub-folders.
    FPaths[id] = path;
    // Failures further down are ignored; only the folder itself decides the result.
    if (FSubtree) WatchChildren(path);
    return true;
  }
  void Start() {
    FThread = std::thread([this] { Run(); });
  }

 private:
  void WatchChildren(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
      // Skipping the dot entries keeps the recursion from looping. Symbolic links have a type of
      // their own and are not followed.
      if (entry->d_type != DT_DIR || !std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
      Watch(JoinPath(path, entry->d_name));
    }
    closedir(dir);
  }

  void Run() {
    pollfd waits[2] = {{FInotify, POLLIN, 0}, {FWake, POLLIN, 0}};
    // A signal interrupting poll is no reason to stop; any other failure ends the thread.
    while (poll(waits, 2, -1) >= 0 || errno == EINTR) {
      // The wake descriptor is checked first, so a closing watch does not start on further events.
      if (waits[1].revents) return;
      if (waits[0].revents & POLLIN) ReadEvents();
      if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
  }

  void ReadEvents() {
    alignas(inotify_event) char buffer[8192];
    // The descriptor is non-blocking, so with nothing to read the length is -1 and the loop below
    // does not run.
    const ssize_t length = read(FInotify, buffer, sizeof buffer);
    bool changed = false;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      changed |= Matches(*event, FFilter);
      // An inotify watch does not reach into sub-folders, so a folder reported as created or moved
      // in gets a watch of its own, along with the folders already below it.
      if (FSubtree && (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len)
        Watch(JoinPath(FPaths[event->wd], event->name));
      // Records vary in size: the fixed header is followed by len bytes of padded name.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // One signal stands for the whole batch, however many events matched.
    if (changed) SetEvent(FSignal);
  }

  int FInotify;
  int FWake;
  bool FSubtree;
  DWORD FFilter;
  HANDLE FSignal = nullptr;
  std::unordered_map<int, std::string> FPaths;
  std::thread FThread;
};

std::mutex gWatchesLock;
// Never destroyed: a watching thread may still close its watch while the
// program exits, after the statics' destructors have begun.
std::map<HANDLE, std::unique_ptr<TChangeWatch>>& Watches() {
  static auto* watches = new std::map<HANDLE, std::unique_ptr<TChangeWatch>>;
  return *watches;
}

}  // namespace

HANDLE FindFirstChangeNotification(const String& path, BOOL watchSubtree, DWORD filter) {
  if (InotifyMask(filter) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const int wake = eventfd(0, EFD_CLOEXEC);
  if (inotify < 0 || wake < 0) {
    if (inotify >= 0) close(inotify);
    if (wake >= 0) close(wake);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // From here the watch owns both descriptors, so the error return below closes them through its
  // destructor.
  auto watch = std::make_unique<TChangeWatch>(inotify, wake, watchSubtree != FALSE, filter);
  if (!watch->Watch(StringToFileName(path))) {
    // Read errno here, before the destructor makes system calls that could change it.
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Started only after the first folders are registered. From then on only the thread touches
  // FPaths, which is why the map has no lock.
  watch->Start();
  const HANDLE handle = watch->Signal();
  std::lock_guard lock(gWatchesLock);
  Watches()[handle] = std::move(watch);
  return handle;
}

// Only checks that the handle is known. There is nothing to rearm, because the thread goes on
// watching between waits.
BOOL FindNextChangeNotification(HANDLE notification) {
  std::lock_guard lock(gWatchesLock);
  if (Watches().count(notification)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL FindCloseChangeNotification(HANDLE notification) {
  // Declared outside the locked block so that its destructor, which joins the thread, runs after
  // the lock is released and does not hold up other notifications. The entry is erased before the
  // event is closed, so a reused handle value cannot meet a stale entry.
  std::unique_ptr<TChangeWatch> watch;
  {
    std::lock_guard lock(gWatchesLock);
    auto found = Watches().find(notification);
    if (found == Watches().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    watch = std::move(found->second);
    Watches().erase(found);
  }
  return TRUE;
}
