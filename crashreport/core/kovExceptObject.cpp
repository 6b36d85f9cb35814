/*
 * Keeps what is known of one exception, tells listeners of report changes and runs the user's
 * actions. A change reaches SetModified, which drops the rendered report and calls
 * FireChangeEvent, and that fetches the report again for the listeners; BeginUpdate and EndUpdate
 * fold several changes into one such round. Actions ask the registered handlers and may then call
 * a hook from a process-wide table. FSection guards the texts and thread stacks, HandlerListLock
 * the listeners and gHooksLock the table; hooks and listeners are called from copies.
 */
#include "crashreport/core/kovExceptObject.h"

#include <sys/time.h>

#include <algorithm>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFileLimit.h"
#include "platform/win/MessageLoop.h"

namespace {

std::mutex gHooksLock;
std::atomic<uint32_t> gHandlerThreadId{0};

// Made on first use: start-up sets the hooks while the program's static
// objects are still being made. Never destroyed: faults after main use them.
TExceptActionHooks& HookTable() {
  static auto* hooks = new TExceptActionHooks;
  return *hooks;
}

// Returns a copy, so a hook runs without gHooksLock and may itself replace the table.
TExceptActionHooks Hooks() {
  std::lock_guard lock(gHooksLock);
  return HookTable();
}

}  // namespace

void SetExceptActionHooks(TExceptActionHooks hooks) {
  std::lock_guard lock(gHooksLock);
  HookTable() = std::move(hooks);
}

TExceptActionHooks ExceptActionHooks() { return Hooks(); }

std::recursive_mutex& HandlerListLock() {
  static std::recursive_mutex lock;
  return lock;
}

void SetHandlerThreadId(uint32_t tid) { gHandlerThreadId = tid; }
uint32_t HandlerThreadId() { return gHandlerThreadId; }

TIKEException::TIKEException(HMODULE module, TExceptEvent event, IKEModuleSettings moduleSettings)
    : TIKESettings(module, false),
      FEvent(std::move(event)),
      FModuleSettings(std::move(moduleSettings)),
      FSettingsBuf(std::make_shared<TKESettingsModule>()) {
  FValid = true;
  FModule = module;
  FSettings = FSettingsBuf;
  // FCanContinue2 keeps the event's own answer: when that is false, SetCanContinue(true) still
  // leaves false.
  FCanContinue = FCanContinue2 = FEvent.canContinue;
  if (!FEvent.memory) FEvent.memory = LiveMemory();
  timeval now{};
  gettimeofday(&now, nullptr);
  localtime_r(&now.tv_sec, &FTime);
  FTimeMs = int32_t(now.tv_usec / 1000);
}

TIKEException::~TIKEException() {
  // The flag goes up before the join so that the completion thread can stop early. The join is
  // needed because destroying a joinable std::thread ends the program, and the lists lose their
  // parent only once that thread is done.
  FAbortCompleteThread = true;
  if (FCompleteTh.joinable()) FCompleteTh.join();
  if (FBugReportHeader) FBugReportHeader->ClearExcParent();
  if (FBugReportSections) FBugReportSections->ClearExcParent();
  FSettings.reset();  // the private table is no module entry to detach
}

// Looks in the exception's own table, then the module's, then for a default. The first look
// refuses defaults, as one found there would hide a value the module has set.
std::optional<TKEProperty> TIKEException::FindProp(std::string_view name, bool allowDefault) {
  if (auto own = FindOwnProp(name, false)) return own;
  if (FModuleSettings)
    if (auto module = FModuleSettings->TableProp(name)) return module;
  return FindOwnProp(name, allowDefault);
}

void TIKEException::PlaceholderValues(String& exceptClass, String& exceptMessage, String& bugReport,
                                      String& errorDetails) {
  exceptClass = GetExceptClass();
  exceptMessage = GetExceptMessage();
  // The placeholder stands for itself, so it stays in the text and no report is rendered here.
  bugReport = u"%bugReport%";
  IKEFields sections;
  {
    std::lock_guard lock(FReportListsLock);
    sections = FBugReportSections;
  }
  // Read outside the lock: the read can pass another thread's pending change on to the
  // listeners, whose report takes this lock.
  errorDetails = sections ? sections->GetContent(u"Error Details") : String(u"%errorDetails%");
}

// Post-processing asked for after the report is complete becomes the complete-report phase.
void TIKEException::SetPhase(TExceptPhase phase) {
  FPhase = phase == epPostProcessing && FComplete ? epCompleteReport : phase;
}

// Worked out on the first call and kept; a name set earlier wins, even an empty one. A freeze gets
// a fixed name in place of one read from an exception object.
String TIKEException::GetExceptClass() {
  std::lock_guard lock(FSection);
  if (!FExceptClass)
    FExceptClass = FEvent.exceptType == etFrozen ? String(u"EFrozen") : ExceptClassText(FEvent.exceptObject);
  return *FExceptClass;
}

void TIKEException::SetExceptClass(const String& name) {
  std::lock_guard lock(FSection);
  FExceptClass = name;
}

// Kept like the class name. FSection is recursive, so the settings read made under it may come
// back to a getter that locks it again.
String TIKEException::GetExceptMessage() {
  std::lock_guard lock(FSection);
  if (!FExceptMessage)
    FExceptMessage = FEvent.exceptType == etFrozen ? GetPropStr("FrozenMsg")
                                                   : SentenceMessage(ExceptMessageText(FEvent.exceptObject));
  return *FExceptMessage;
}

void TIKEException::SetExceptMessage(const String& message) {
  std::lock_guard lock(FSection);
  FExceptMessage = message;
}

uint32_t TIKEException::GetThreadId(int32_t index) {
  std::lock_guard lock(FSection);
  return index >= 0 && index < int32_t(FThreadStacks.size()) ? FThreadStacks[size_t(index)].tid : 0;
}

String TIKEException::GetCallstack(int32_t index) {
  std::lock_guard lock(FSection);
  return index >= 0 && index < int32_t(FThreadStacks.size()) ? FThreadStacks[size_t(index)].callstack : String();
}

// Three checksums exist, so an index outside 0 to 2 gives 0.
uint32_t TIKEException::GetCallstackCrc(int32_t index) { return index >= 0 && index <= 2 ? FCallstackCrc[index] : 0; }

// Replaces the text without raising the change number. The lock is released before the listeners
// are called.
void TIKEException::SetBugReport(const String& report) {
  {
    std::lock_guard lock(FSection);
    FBugReport = report;
  }
  FireChangeEvent();
}

void TIKEException::BeginUpdate() { ++FUpdating; }

// Only the outermost call passes changes on: after two BeginUpdate calls and three changes, the
// first EndUpdate brings the count to 1 and does nothing, the second brings it to 0 and notifies
// once.
void TIKEException::EndUpdate() {
  if (--FUpdating == 0 && FDirty) SetModified();
}

void TIKEException::SetModified() {
  if (FUpdating > 0) {
    FDirty = true;
    return;
  }
  FDirty = false;
  {
    std::lock_guard lock(FSection);
    ++FCorrectBugReportNo;
    FBugReport.clear();
  }
  FireChangeEvent();
}

// Changes held back by BeginUpdate are not counted until the outermost EndUpdate, and then as one.
uint64_t TIKEException::ChangeNumber() {
  std::lock_guard lock(FSection);
  return FCorrectBugReportNo;
}

void TIKEException::NotifyListener(const TListener& listener) {
  // Does not insist on a complete report, so the listener may get a partial one and has to look at
  // its complete flag.
  const String report = GetBugReport(false, -1);
  listener.callback(FComplete, report, Self(), listener.data);
}

// Copies the list under the lock and calls without it, so a listener may register or unregister
// during its call. One removed meanwhile by another thread can still get this call, so its data
// must stay valid that long.
void TIKEException::FireChangeEvent() {
  std::vector<TListener> listeners;
  {
    std::lock_guard lock(HandlerListLock());
    listeners = FListeners;
  }
  if (listeners.empty()) return;
  const String report = GetBugReport(false, -1);
  // Holds a reference through the loop, so the object outlives the calls. Self needs a shared_ptr
  // owner and cannot be used in the constructor.
  const IKEException self = Self();
  for (const TListener& listener : listeners) listener.callback(FComplete, report, self, listener.data);
}

// Callback and data together identify a listener. Registering the same pair again only updates its
// critical flag; a new pair is also called at once with the present state, after the lock is
// released.
void TIKEException::RegisterBugReportCallback(TBugReportCallback callback, void* data, bool critical) {
  {
    std::lock_guard lock(HandlerListLock());
    for (TListener& listener : FListeners)
      if (listener.callback == callback && listener.data == data) {
        listener.critical = critical;
        return;
      }
    FListeners.push_back({callback, data, critical});
    FMultiThreadedComplete = true;
  }
  NotifyListener({callback, data, critical});
}

void TIKEException::UnregisterBugReportCallback(TBugReportCallback callback, void* data) {
  std::lock_guard lock(HandlerListLock());
  auto found = std::find_if(FListeners.begin(), FListeners.end(),
                            [&](const TListener& l) { return l.callback == callback && l.data == data; });
  if (found != FListeners.end()) FListeners.erase(found);
}

bool TIKEException::CriticalBugReportCallbackExists() {
  std::lock_guard lock(HandlerListLock());
  return std::any_of(FListeners.begin(), FListeners.end(), [](const TListener& l) { return l.critical; });
}

// The phase is set first so that the handlers see it; without a hook, handled keeps the caller's
// value.
void TIKEException::FireHandlers(TExceptPhase phase, bool& handled) {
  SetPhase(phase);
  if (auto run = Hooks().runExceptHandlers) run(Self(), handled);
}

HWND TIKEException::ActionParent(HWND parent) {
  if (parent) return parent;
  auto crashDialog = Hooks().crashDialog;
  return crashDialog ? crashDialog() : nullptr;
}

// False without a hook, so the action's normal work goes ahead.
bool TIKEException::ActionHandled(TExceptAction action) {
  auto run = Hooks().runActionHandlers;
  return run && run(action, Self());
}

void TIKEException::Show() {
  if (auto show = Hooks().show) show(Self());
}

void TIKEException::ShowBugReport(HWND parent) {
  // Posted, not sent, so the caller does not wait for the dialog.
  if (HWND window = ActionParent(parent)) PostMessage(window, kDialogShowDetails, 0, 0);
}

// A handler that takes the action over ends it here, and the closing eaSendBugReport3 round is
// skipped too. Otherwise the call waits without limit for the complete report before the hook gets
// it.
void TIKEException::SendBugReport(HWND parent) {
  parent = ActionParent(parent);
  if (ActionHandled(eaSendBugReport)) return;
  const String report = GetBugReport(true, -1);
  if (auto send = Hooks().send) {
    // Asked from the crash box on the interface thread too: a write past a file-size limit fails
    // the send (and the threads it starts), never ends the program.
    const TFileLimitSignalHeld limitHeld;
    send(Self(), report, parent);
  }
  ActionHandled(eaSendBugReport3);
}

void TIKEException::SaveBugReport(HWND parent) {
  parent = ActionParent(parent);
  if (ActionHandled(eaSaveBugReport)) return;
  const String report = GetBugReport(true, -1);
  if (auto save = Hooks().save) save(Self(), report, parent);
  ActionHandled(eaSaveBugReport3);
}

void TIKEException::PrintBugReport(HWND parent) {
  parent = ActionParent(parent);
  if (ActionHandled(eaPrintBugReport)) return;
  const String report = GetBugReport(true, -1);
  if (auto print = Hooks().print) {
    // Held until the hook returns, as in sending.
    const TFileLimitSignalHeld limitHeld;
    print(Self(), report, parent);
  }
  ActionHandled(eaPrintBugReport3);
}

void TIKEException::ContinueApplication(HWND parent) {
  parent = ActionParent(parent);
  // The answer is ignored: the dialog is closed even when a handler took the action.
  ActionHandled(eaContinueApplication);
  if (parent) SendMessage(parent, kDialogClose, 0, 0);
}

// The order matters: SendMessage returns only after the dialog has dealt with the close message,
// then the pending automatic actions run, and the restart comes last. When a handler takes over,
// the dialog gets no close message.
void TIKEException::RestartApplication(HWND parent) {
  parent = ActionParent(parent);
  if (ActionHandled(eaRestartApplication)) return;
  if (parent) SendMessage(parent, kDialogClose, 0, 0);
  const TExceptActionHooks hooks = Hooks();
  if (hooks.pendingAutoActions) hooks.pendingAutoActions(Self());
  if (hooks.restart) hooks.restart(Self());
}

void TIKEException::CloseApplication(HWND parent) {
  parent = ActionParent(parent);
  if (ActionHandled(eaCloseApplication)) return;
  if (parent) SendMessage(parent, kDialogClose, 0, 0);
  // One copy serves both calls, so they come from the same table even if it is replaced in
  // between.
  const TExceptActionHooks hooks = Hooks();
  if (hooks.pendingAutoActions) hooks.pendingAutoActions(Self());
  if (hooks.close) hooks.close(Self());
}
