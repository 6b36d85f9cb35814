// The change notifier: a worker thread that waits for changes in a directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ChangeNotification.h"
#include "platform/win/SyncObjs.h"

namespace {

// The unit's lock over every watch state.
TCriticalSection& WatchLock() {
  static TCriticalSection lock;
  return lock;
}

struct TLocked {
  TLocked() { WatchLock().Enter(); }
  ~TLocked() { WatchLock().Leave(); }
  TLocked(const TLocked&) = delete;
  TLocked& operator=(const TLocked&) = delete;
};

}  // namespace

// What the notifier and its thread share; the handles close with the last of them.
struct TShellWatchState {
  TThreadMethod ChangeEvent;
  String Directory;
  bool WatchSubTree = false;
  DWORD Flags = 0;
  bool OptionsChanged = false;
  bool Terminated = false;
  HANDLE Mutex = nullptr;  // owned by the interface thread until the thread is to end
  HANDLE Wake = nullptr;   // set when the options change
  // The watch for the latest options, armed by the caller before the thread takes it over.
  HANDLE Armed = INVALID_HANDLE_VALUE;
  ~TShellWatchState() {
    if (Armed != INVALID_HANDLE_VALUE) FindCloseChangeNotification(Armed);
    CloseHandle(Mutex);
    CloseHandle(Wake);
  }
};

DWORD NotifyFilterFlags(TNotifyFilters filters) {
  const auto bits = static_cast<DWORD>(filters.Bits());
  return (bits & 0x1F) | ((bits & 0x20) ? 0x100 : 0);
}

TShellChangeThread::TShellChangeThread(TThreadMethod changeEvent)
    : TThread(true), FState(std::make_shared<TShellWatchState>()) {
  SetFreeOnTerminate(true);
  FState->ChangeEvent = std::move(changeEvent);
  FState->Mutex = CreateMutex(nullptr, TRUE, String());
  FState->Wake = CreateEvent(nullptr, FALSE, FALSE, String());
}

// The new watch is armed here, on the caller's thread, so a change made as soon as the options
// are set is seen; the thread waits on it from its next round.
bool SetWatchOptions(TShellWatchState& state, const String& directory, bool watchSubTree, DWORD notifyOptionFlags) {
  const HANDLE armed = FindFirstChangeNotification(directory, watchSubTree, notifyOptionFlags);
  TLocked lock;
  state.Directory = directory;
  state.WatchSubTree = watchSubTree;
  state.Flags = notifyOptionFlags;
  if (state.Armed != INVALID_HANDLE_VALUE) FindCloseChangeNotification(state.Armed);
  state.Armed = armed;
  state.OptionsChanged = true;
  SetEvent(state.Wake);
  return armed != INVALID_HANDLE_VALUE;
}

void SetWatchEvent(TShellWatchState& state, TThreadMethod changeEvent) {
  TLocked lock;
  state.ChangeEvent = std::move(changeEvent);
}

// A change already on its way to the interface thread finds no event any more.
void FinishWatch(TShellWatchState& state) {
  {
    TLocked lock;
    state.ChangeEvent = nullptr;
    state.Terminated = true;
  }
  ReleaseMutex(state.Mutex);
}

void TShellChangeThread::SetDirectoryOptions(const String& directory, bool watchSubTree, DWORD notifyOptionFlags) {
  SetWatchOptions(*FState, directory, watchSubTree, notifyOptionFlags);
}

// Runs on the interface thread; an event cleared meanwhile runs no more.
void TShellChangeThread::Changed() {
  TLocked lock;
  TThreadMethod event = FState->ChangeEvent;
  if (event) event();
}

void TShellChangeThread::RenewNotification(HANDLE& notification) {
  TLocked lock;
  if (!FState->OptionsChanged) return;
  FState->OptionsChanged = false;
  if (notification != INVALID_HANDLE_VALUE) FindCloseChangeNotification(notification);
  notification = FState->Armed;
  FState->Armed = INVALID_HANDLE_VALUE;
}

// A folder that cannot be watched (gone, or past the system's watch limit) only leaves the thread
// without a notification: it waits for the next options, whose folder may well be watched.
void TShellChangeThread::WatchLoop() {
  std::shared_ptr<TShellWatchState> state = FState;
  HANDLE notification = INVALID_HANDLE_VALUE;
  RenewNotification(notification);
  for (;;) {
    {
      TLocked lock;
      if (state->Terminated) break;
    }
    const bool watching = notification != INVALID_HANDLE_VALUE;
    const HANDLE handles[] = {notification, state->Mutex, state->Wake};
    const DWORD skipped = watching ? 0 : 1;
    const DWORD woken = WaitForMultipleObjects(3 - skipped, handles + skipped, FALSE, INFINITE);
    if (woken == WAIT_FAILED) break;
    const DWORD slot = skipped + (woken >= WAIT_ABANDONED_0 ? woken - WAIT_ABANDONED_0 : woken - WAIT_OBJECT_0);
    if (slot == 0) {
      try {
        Synchronize([this] { Changed(); });
      } catch (...) {
        // What the event let escape has been shown on the interface thread's side.
      }
      FindNextChangeNotification(notification);
    } else if (slot == 1) {
      ReleaseMutex(state->Mutex);
    }
    RenewNotification(notification);
  }
  if (notification != INVALID_HANDLE_VALUE) FindCloseChangeNotification(notification);
}

TCustomShellChangeNotifier::TCustomShellChangeNotifier(TComponent* owner) : TComponent(owner) {}

TCustomShellChangeNotifier::~TCustomShellChangeNotifier() {
  if (FWatch) FinishWatch(*FWatch);
  if (FWatchedFolder >= 0) close(FWatchedFolder);
}

// The folder is opened before it is watched: one made anew in between is told apart next time.
void TCustomShellChangeNotifier::PassOptions() {
  if (!FWatch) return;
  if (FWatchedFolder >= 0) close(FWatchedFolder);
  FWatchedFolder = open(StringToFileName(FRoot).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!SetWatchOptions(*FWatch, FRoot, FWatchSubTree, NotifyFilterFlags(FFilters)) && FWatchedFolder >= 0) {
    close(FWatchedFolder);
    FWatchedFolder = -1;
  }
}

// A watch ends with its folder's removal; a folder at the root's path is then another one.
bool TCustomShellChangeNotifier::WatchStale() const {
  if (!FWatch) return false;
  struct stat now {};
  if (stat(StringToFileName(FRoot).c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return false;
  struct stat watched {};
  if (FWatchedFolder < 0 || fstat(FWatchedFolder, &watched) != 0) return true;
  return watched.st_nlink == 0 || watched.st_dev != now.st_dev || watched.st_ino != now.st_ino;
}

// Paths are told apart letter by letter: "Abc" and "abc" are two folders.
void TCustomShellChangeNotifier::SetRoot(const String& value) {
  if (value == FRoot && !WatchStale()) return;
  FRoot = value;
  PassOptions();
}

void TCustomShellChangeNotifier::SetWatchSubTree(bool value) {
  FWatchSubTree = value;
  PassOptions();
}

void TCustomShellChangeNotifier::SetNotifyFilters(TNotifyFilters value) {
  FFilters = value;
  PassOptions();
}

void TCustomShellChangeNotifier::SetOnChange(TThreadMethod value) {
  FOnChange = std::move(value);
  if (FWatch) {
    SetWatchEvent(*FWatch, FOnChange);
  } else if (FOnChange) {
    // The thread frees itself when it ends; only the shared state is kept.
    auto* thread = new TShellChangeThread(FOnChange);
    FWatch = thread->State();
    PassOptions();
    thread->Start();
  }
}

TRefreshAfterEdit::TRefreshAfterEdit(std::function<bool()> editing, std::function<void()> refresh)
    : FEditing(std::move(editing)), FRefresh(std::move(refresh)) {}

void TRefreshAfterEdit::Changed() {
  if (!FEditing() && !(FTimer && FTimer->Enabled())) return FRefresh();
  if (!FTimer) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetInterval(50);
    FTimer->OnTimer = [this](TPersistent*) { Tick(); };
  }
  FEditEnded = false;
  FTimer->SetEnabled(true);
}

// The edit's new name is handed on as the editor closes: the refresh waits one tick more, so that
// the rename comes first and is not lost to rows made anew.
void TRefreshAfterEdit::Tick() {
  if (FEditing()) {
    FEditEnded = false;
    return;
  }
  if (!std::exchange(FEditEnded, true)) return;
  FTimer->SetEnabled(false);
  FRefresh();
}

void TShellFolderView::FollowRename(const String& oldPath, const String& newPath) {
  FRoot = PathAfterRename(FRoot, oldPath, newPath);
  if (FNotifier) FNotifier->SetRoot(PathAfterRename(FNotifier->Root(), oldPath, newPath));
}

KES_PUBLISHED_CPP(TCustomShellChangeNotifier) {}

KES_PUBLISHED_CPP(TShellChangeNotifier) {
  b.Property(u"NotifyFilters", &TShellChangeNotifier::NotifyFilters, &TShellChangeNotifier::SetNotifyFilters)
      .Default(TNotifyFilters{nfFileNameChange, nfDirNameChange}.Bits());
  b.Property(u"Root", &TShellChangeNotifier::Root, &TShellChangeNotifier::SetRoot).WrittenWhenEmpty();
  b.Property(u"WatchSubTree", &TShellChangeNotifier::WatchSubTree, &TShellChangeNotifier::SetWatchSubTree)
      .Default(true);
  b.Property(u"OnChange", &TShellChangeNotifier::OnChange, &TShellChangeNotifier::SetOnChange);
}
