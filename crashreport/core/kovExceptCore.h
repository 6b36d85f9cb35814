#pragma once
// The small services every part of the crash library's main unit uses: the
// process's modules and threads, the library's folders, registry strings, the
// process-wide thread-name list, texts of exception objects, placeholders and
// the crash-rate rule. Failures give an empty result, false or 0.
#include <cstdint>
#include <exception>
#include <vector>

#include "crashreport/core/kovNamedObjects.h"
#include "crashreport/foundation/kovTypes.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

struct HKEY__;

struct TModule {
  uintptr_t handle = 0;  // the module's load address
  String fileName;       // without folder
  String path;
};
using TModuleList = std::vector<TModule>;

// The loaded modules in load order (the executable first).
TModuleList ListLoadedModules();
// The thread ids of this process, in the system's order.
TDACardinal ListProcessThreads();
bool ThreadExists(uint32_t tid);
// When the thread began, in clock ticks since boot (0 when it cannot be read): a thread id once
// ended may be given to a new thread, which begins later.
uint64_t ThreadStartTime(uint32_t tid);
uint32_t CurrentThreadTid();

// The module the library is linked into (the platform's resource module).
HMODULE LibraryModule();
String ExecutablePath();
// The file behind a module handle; the executable for nullptr and for the
// library's own module.
String ModuleFileName(HMODULE module);
String WithoutExtension(const String& text);
// A relative path is taken from the executable's folder; "/./" and
// "folder/../" are collapsed.
String ExpandRelativePath(const String& path);

// The platform's folder numbers, answered from the XDG folders.
constexpr int32_t kFolderDesktop = 16;
constexpr int32_t kFolderAppData = 26;
constexpr int32_t kFolderLocalAppData = 28;
constexpr int32_t kFolderCommonAppData = 35;
String SpecialFolderPath(int32_t folder, bool withSlash);
// The library's temporary folder, with a trailing slash, created on demand and
// private to the user (kovExceptTempFolder.cpp); empty when none can be had.
String LibraryTempFolder();
// Removes what earlier runs and reports left there: files a day old and links; files the
// desktop's mail program may still be reading stay.
void EmptyLibraryTempFolder();

// The clipboard belongs to the program's windows: their library installs
// the writer; without one a copy does nothing.
using TClipboardWriter = void (*)(const String& text);
void SetClipboardWriter(TClipboardWriter writer);
void CopyTextToClipboard(const String& text);
String ComputerNameText();
// The distribution's name + " build " + the kernel release.
String OsDescriptionText();

String ReadRegistryText(HKEY__* root, const String& path, const String& valueName);
bool WriteRegistryText(HKEY__* root, const String& path, const String& valueName, const String& text);
bool DeleteRegistryValue(HKEY__* root, const String& path, const String& valueName);

// Seconds since 1601-01-01, UTC.
uint64_t NowInSeconds();

// The ten most recent handled exceptions, newest first; 0 is an empty slot.
TCrashTimes CrashTimes();
void SetCrashTimes(const TCrashTimes& times);
void RecordCrashTime(uint64_t seconds);
// 0: never, 1: always, else whether the tenth most recent crash is at most
// that many seconds old.
bool CrashRateRule(uint32_t seconds);

// The thread the library treats as the program's main thread.
uint32_t MainThreadTid();
void SetMainThreadTid(uint32_t tid);
// Whether the interface thread can run a dialog for another thread: not while
// it waits, without serving its messages, for its own fault's handling, nor
// while it is frozen. Stuck notes are counted and undone in pairs; the note is
// async-signal-safe.
void NoteInterfaceThreadStuck(bool stuck);
bool InterfaceThreadAnswers();

// While kovTraceProcess runs, the library's watchdog and handler threads
// count as threads of the program.
void SetWholeProcessTrace(bool on);
bool WholeProcessTrace();

// The thread-name list, shared by every part of the process through the
// mapping "kovExceptThreadNameBuf$<pid>".
bool OpenThreadNameBuffer();  // true when this call created it
void CloseThreadNameBuffer();
bool ThreadNameBufferOpen();
// Records the thread's name and creator; a thread that has ended (or no name
// and no creator) drops the record.
void UpdateThreadRecord(uint32_t tid, const String& name, uint32_t creatorTid = 0, uintptr_t creatorAddr = 0,
                        const String& className = {});
void RecordThreadName(uint32_t tid, const String& name);
// The oldest registration's thread id, 0 without one.
uint32_t OldestRecordedThread();
// "name ($tid)", "thread $tid" or "" for the library's own threads unless
// hidden ones are included.
String ThreadDisplayName(uint32_t tid, bool includeHidden, uintptr_t* creatorAddr = nullptr,
                         uint32_t* creatorTid = nullptr);
// The sweep of ended threads is skipped while start-up runs.
void SetStartupRunning(bool running);

// Report building must not leave the failing thread (never needed here: the
// system has no loader lock that a report thread could wait on).
// True when the dynamic loader's lock stays held for the wait (asked anew by each call; a wait
// of 0 gives false): the handling then stays on the faulting thread and makes no thread.
// StartLoaderProbe makes the thread that tests it.
bool MustHandleInPlace(uint32_t waitMs);
void StartLoaderProbe();

// Exception objects: class name through the language's type records, and
// whether the class or an ancestor has a name.
String ExceptClassText(const std::exception_ptr& object);
String ExceptMessageText(const std::exception_ptr& object);
bool InheritsFromName(const std::exception_ptr& object, const String& className);
String SentenceMessage(const String& text);

// Replaces the placeholders of a settings text (case ignored).
void ExpandPlaceholders(String& text, HMODULE module, const String& exceptClass, const String& exceptMessage,
                        const String& bugReport, const String& errorDetails, const String& versionText = {});
// "yyyy-mm-dd" and "hh:nn:ss, <ms>ms" of a local time.
String DateText(int32_t year, int32_t month, int32_t day);
String TimeText(int32_t hour, int32_t minute, int32_t second, int32_t ms);
