#pragma once
// One handled exception or detected freeze: its event data, a settings view
// of its own in front of its module's settings, the bug report (header
// fields, sections and the rendered text), report-change listeners and the
// user actions.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "crashreport/core/kovExceptTypes.h"
#include "crashreport/foundation/kovMemoryView.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/core/kovSettings.h"

class TIKEException;
using IKEException = std::shared_ptr<TIKEException>;

struct TInnerException {
  std::exception_ptr object;
  uint64_t address = 0;
  std::optional<TKovContext> context;
  AnsiString preparedStack;
};
using TDAInnerException = std::vector<TInnerException>;

// What the creator (the central handling) knows of the event.
struct TExceptEvent {
  TExceptType exceptType = etNormal;
  std::exception_ptr exceptObject;
  uint64_t exceptAddr = 0;
  uint32_t crashedThreadId = 0;
  uint64_t currentEsp = 0, currentEbp = 0;
  std::optional<TKovContext> context;
  TExceptSource source = esManual;
  HMODULE package = nullptr;
  AnsiString preparedStack;
  TDAInnerException inner;
  bool canContinue = true;
  // The memory the registers point into; the running program when not set.
  std::shared_ptr<TMemoryView> memory;
};

// One reported thread or inner-exception level.
struct TThreadStack {
  uint32_t tid = 0;
  String threadName;
  uint64_t exceptAddr = 0;
  bool exceptThread = false;
  bool extException = false;
  uint64_t stackBottom = 0, stackTop = 0;
  uint64_t creatorAddr = 0;
  uint64_t ebp = 0;
  bool bcbTermination = false;
  AnsiString preparedStack;
  String callstack;
  uint32_t creatorTid = 0;
  uint32_t innerExceptNo = 0;
  String innerExceptClass, innerExceptMessage;
  std::optional<TKovContext> context;
};

// A report-change listener; the data pointer tells listeners of one routine apart.
using TBugReportCallback = void (*)(bool complete, const String& report, const IKEException& exception, void* data);

// The work behind the user actions, supplied by the handling and delivery
// units; an action whose hook is missing does nothing.
struct TExceptActionHooks {
  // Runs the registered action handlers; true when one of them handled it.
  std::function<bool(TExceptAction, const IKEException&)> runActionHandlers;
  // Runs the registered exception handlers for a phase.
  std::function<void(const IKEException&, bool& handled)> runExceptHandlers;
  std::function<void(const IKEException&)> show;
  std::function<void(const IKEException&, const String&report, HWND parent)> send, save, print;
  std::function<void(const IKEException&)> pendingAutoActions, restart, close;
  // The crash dialog of the process, nullptr when none is open.
  std::function<HWND()> crashDialog;
};
void SetExceptActionHooks(TExceptActionHooks hooks);
TExceptActionHooks ExceptActionHooks();

// Guards the registered handler lists and the report listeners.
std::recursive_mutex& HandlerListLock();

// Messages to the crash dialog: show the details, close.
constexpr UINT kDialogShowDetails = 1802;
constexpr UINT kDialogClose = 1803;

class TIKEException : public TIKESettings, public TReportOwner {
 public:
  TIKEException(HMODULE module, TExceptEvent event, IKEModuleSettings moduleSettings);
  ~TIKEException() override;

  IKEException Self() { return std::static_pointer_cast<TIKEException>(shared_from_this()); }

  TExceptPhase GetPhase() const { return FPhase; }
  void SetPhase(TExceptPhase phase);
  bool GetCanContinue() const { return FCanContinue; }
  void SetCanContinue(bool value) { FCanContinue = value && FCanContinue2; }
  TExceptType GetExceptType() const { return FEvent.exceptType; }
  const std::exception_ptr& GetExceptObject() const { return FEvent.exceptObject; }
  String GetExceptClass();
  // A class name told by another process (the dialog helper's copy of the exception).
  void SetExceptClass(const String& name);
  String GetExceptMessage();
  void SetExceptMessage(const String& message);
  uint64_t GetExceptAddr() const { return FEvent.exceptAddr; }
  uint32_t GetCrashedThreadId() const { return FEvent.crashedThreadId; }
  uint32_t GetThreadId(int32_t index);
  String GetCallstack(int32_t index);
  uint32_t GetCallstackCrc(int32_t index);
  const TKovContext* GetContext() const { return FEvent.context ? &*FEvent.context : nullptr; }
  TExceptSource GetSource() const { return FEvent.source; }
  HMODULE GetPackage() const { return FEvent.package; }
  const IKEModuleSettings& ModuleSettingsOf() const { return FModuleSettings; }

  IKEFields GetBugReportHeader();
  IKEFields GetBugReportSections();
  String GetBugReport() { return GetBugReport(true, -1); }
  // The rendered report; a complete one waits for the completion (at most
  // timeoutMs, -1 for no limit).
  String GetBugReport(bool mustBeComplete, int32_t timeoutMs);
  void SetBugReport(const String& report);
  bool IsComplete() const { return FComplete; }

  void BeginUpdate() override;
  void EndUpdate() override;
  void SetModified() override;
  uint64_t ChangeNumber();

  void RegisterBugReportCallback(TBugReportCallback callback, void* data, bool critical);
  void UnregisterBugReportCallback(TBugReportCallback callback, void* data);
  bool CriticalBugReportCallbackExists();

  bool GetCreateBugReport() const { return FCreateBugReport; }
  void SetCreateBugReport(bool value) { FCreateBugReport = value; }
  bool GetCreateScreenShot() const { return FCreateScreenShot; }
  void SetCreateScreenShot(bool value) { FCreateScreenShot = value; }
  bool GetCallHandlers() const { return FCallHandlers; }
  void SetCallHandlers(bool value) { FCallHandlers = value; }
  bool GetAppendScreenShot() const { return FAppendScreenShot; }
  void SetAppendScreenShot(bool value) { FAppendScreenShot = value; }
  TKEShowSetting GetShowSetting() const { return FShowSetting; }
  void SetShowSetting(TKEShowSetting value) { FShowSetting = value; }
  const String& GetShowAssistant() const { return FShowAssis; }
  void SetShowAssistant(const String& value) { FShowAssis = value; }
  bool GetMailWasSent() const { return FMailWasSent; }
  void SetMailWasSent(bool value) { FMailWasSent = value; }
  bool GetMailWasSaved() const { return FMailWasSaved; }
  void SetMailWasSaved(bool value) { FMailWasSaved = value; }
  bool FirstCompleteCallback() { return ++FFirstCompleteCallback == 0; }
  bool FirstAutoSave() { return ++FFirstAutoSave == 0; }
  void SetDontCompleteYet(bool value) { FDontCompleteYet = value; }
  uint32_t CompleteThreadId() const { return FCompleteTid; }
  // The local time of the event.
  const std::tm& Time() const { return FTime; }
  int32_t TimeMs() const { return FTimeMs; }

  void FireHandlers(TExceptPhase phase, bool& handled);
  void Show();
  void ShowBugReport(HWND parent = nullptr);
  void SendBugReport(HWND parent = nullptr);
  void SaveBugReport(HWND parent = nullptr);
  void PrintBugReport(HWND parent = nullptr);
  void ContinueApplication(HWND parent = nullptr);
  void RestartApplication(HWND parent = nullptr);
  void CloseApplication(HWND parent = nullptr);

  // Fills every section; runs on the completion thread or the caller's.
  void CompleteBugReport();
  void CompleteSteps();
  // Waits for (or, without a limit, joins) the completion thread.
  bool WaitForCompletion(int32_t timeoutMs);

 protected:
  std::optional<TKEProperty> FindProp(std::string_view name, bool allowDefault) override;
  void PlaceholderValues(String& exceptClass, String& exceptMessage, String& bugReport, String& errorDetails) override;

 private:
  struct TListener {
    TBugReportCallback callback;
    void* data;
    bool critical;
  };
  void FireChangeEvent();
  void NotifyListener(const TListener& listener);
  HWND ActionParent(HWND parent);
  bool ActionHandled(TExceptAction action);
  void PrepareSections();
  void StartCompletion();
  void CollectThread(std::vector<std::pair<String, String>>& pairs, uint32_t tid, const TInnerException* inner,
                     uint32_t innerNo, bool isEvent);
  String ThreadReport(TThreadStack& entry, bool first, TTraceResult& result);
  String CleartextDisAsm(uint64_t function, uint64_t address);
  void DropOtherThreads();
  void CompleteRegistersAndDump();
  void CompletePlugins();
  std::chrono::milliseconds PluginTimeLeft();
  void CompleteOtherThreads(std::vector<String>& notes);
  void StoreChecksums(const std::vector<String>& notes);
  void FinishCompletion();
  std::vector<std::pair<String, String>> CollectHeaderLines();
  void SetSectionText(const String& name, const String& text);
  bool Aborted() const { return FAbortCompleteThread; }

  TExceptEvent FEvent;
  IKEModuleSettings FModuleSettings;
  TPKESettingsModule FSettingsBuf;
  TExceptPhase FPhase = epNotHandledYet;
  bool FCanContinue = true;
  bool FCanContinue2 = true;
  uint32_t FCallstackCrc[3] = {};
  IKEFields FBugReportHeader;
  IKEFields FBugReportSections;
  String FBugReport;
  std::atomic<bool> FComplete{false};
  std::atomic<int32_t> FUpdating{0};
  std::atomic<bool> FDirty{false};
  std::vector<TListener> FListeners;
  bool FCreateBugReport = true;
  bool FCreateScreenShot = true;
  bool FCallHandlers = true;
  bool FAppendScreenShot = true;
  TKEShowSetting FShowSetting = ssFullBox;
  String FShowAssis;
  std::vector<TThreadStack> FThreadStacks;
  std::recursive_mutex FSection;
  std::mutex FReportListsLock;
  uint64_t FCorrectBugReportNo = 0;
  std::thread FCompleteTh;
  std::atomic<uint32_t> FCompleteTid{0};
  std::atomic<bool> FCompletionDone{false};
  std::atomic<bool> FSectionsPrepared{false};
  std::atomic<bool> FHeaderBuilt{false};
  std::atomic<bool> FAbortCompleteThread{false};
  std::atomic<int64_t> FPluginDeadline{0};  // steady clock, ms; 0 until the first plug-in's call
  bool FMailWasSent = false, FMailWasSaved = false;
  std::atomic<int32_t> FFirstCompleteCallback{-1}, FFirstAutoSave{-1};
  bool FDontCompleteYet = false;
  bool FMultiThreadedComplete = false;
  std::optional<String> FExceptClass, FExceptMessage;
  std::tm FTime{};
  int32_t FTimeMs = 0;
};

// The library's threads: the handler thread prepares reports on threads of
// their own (set by the handling unit).
void SetHandlerThreadId(uint32_t tid);
uint32_t HandlerThreadId();
