/*
 * Counts the TKovExceptUnit objects: the first one made starts the crash library and the last one
 * destroyed stops it. Start-up takes over a restart record, then reads the module's settings;
 * valid ones open the thread-name buffer and enabled ones run the arm routine. The routines must
 * be set before that, since setting them later arms nothing by itself. gArmLock guards both them
 * and the armed flag.
 */
#include "crashreport/core/kovExcept.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovPlugins.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

std::atomic<int> gUnitUsers{0};
std::atomic<uint64_t> gStartTickMs{0};
std::atomic<HMODULE> gLibModule{nullptr};
std::mutex gArmLock;
TArmRoutines gArmRoutines;
bool gArmed = false;
// How long a start waits for the instance that restarted it to end.
constexpr uint32_t kPredecessorWaitMs = 5000;

// Falls back to the process id, which on Linux is also the main thread's id.
uint32_t FirstThreadOfProcess() {
  const TDACardinal threads = ListProcessThreads();
  return threads.empty() ? uint32_t(getpid()) : threads.front();
}

void OpenThreadNames() {
  const String name = KovObjectName(u"kovExceptThreadNameBuf");
  const bool created = OpenThreadNameBuffer();
  if (!ThreadNameBufferOpen()) EndWithInternalError(u"internal error (opening global buffer)");
  // Only the call that creates the shared buffer notes the main thread; a later opener keeps what
  // is there.
  if (!created) return;
  SetMainThreadTid(FirstThreadOfProcess());
  RecordThreadName(MainThreadTid(), u"main thread");
}

// Runs the routine with gArmLock held, so it must not call LibraryArmed or SetArmRoutines: the
// mutex is not recursive.
void Arm() {
  std::lock_guard lock(gArmLock);
  if (gArmRoutines.arm) gArmRoutines.arm();
  gArmed = gArmRoutines.arm != nullptr;
}

// The flag is cleared at the end, so a second call does not run the routine again.
void Disarm() {
  std::lock_guard lock(gArmLock);
  if (gArmed && gArmRoutines.disarm) gArmRoutines.disarm();
  gArmed = false;
}

}  // namespace

TKovExceptUnit::TKovExceptUnit() {
  if (gUnitUsers++ == 0) KovExceptInitialization();
}

TKovExceptUnit::~TKovExceptUnit() {
  if (--gUnitUsers == 0) KovExceptFinalization();
}

HMODULE LibModule() {
  HMODULE module = gLibModule;
  return module ? module : LibraryModule();
}

void SetLibModule(HMODULE module) { gLibModule = module; }

uint64_t KovTickMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t StartTickMs() { return gStartTickMs; }

void SetArmRoutines(TArmRoutines routines) {
  std::lock_guard lock(gArmLock);
  gArmRoutines = routines;
}

bool LibraryArmed() {
  std::lock_guard lock(gArmLock);
  return gArmed;
}

void EndWithInternalError(const char16_t* text) {
  KovMessage(text);
  // Leaves without running static destructors or atexit handlers.
  std::_Exit(kInternalErrorExitCode);
}

void KovExceptInitialization() {
  InstallFallbackExceptClass();
  TakeOverRestartState();
  EmptyLibraryTempFolder();
  SetStartupRunning(true);
  StartCrashLibrary();
  SetStartupRunning(false);
}

void TakeOverRestartState() {
  TRestartRecord record{};
  if (!TakeRestartRecord(uint32_t(getpid()), record)) return;
  uint32_t predecessor = 0;
  TCrashTimes times{};
  DecodeRestartRecord(record, predecessor, times);
  // The predecessor ends as soon as it has let this process go; one that lingers holds no start.
  if (predecessor != uint32_t(getpid())) WaitForProcessEnd(predecessor, kPredecessorWaitMs);
  SetCrashTimes(times);
}

void StartCrashLibrary() {
  gStartTickMs = KovTickMs();
  RegisterLibraryPlugins();
  IKEModuleSettings settings = ModuleSettings(LibModule());
  if (!settings->IsValid()) {
    SetMainThreadTid(FirstThreadOfProcess());
    return;
  }
  SetMainSettings(settings);
  OpenThreadNames();
  // An existing buffer leaves the id unset here, so the oldest recorded thread stands in, then the
  // process id.
  if (MainThreadTid() == 0) {
    const uint32_t oldest = OldestRecordedThread();
    SetMainThreadTid(oldest ? oldest : uint32_t(getpid()));
  }
  if (settings->Enabled()) Arm();
}

void StopCrashLibrary() {
  if (SettingsBufferOpen()) {
    Disarm();
    CloseThreadNameBuffer();
  }
  if (SettingsBufferOpen()) UnlinkModuleEntry(LibModule());
}

void KovExceptFinalization() {
  try {
    StopCrashLibrary();
  } catch (...) {
    // Shut-down goes on whatever a step raised.
  }
  // Outside the try block, so the settings are let go even when a step above threw.
  SetMainSettings(nullptr);
}
