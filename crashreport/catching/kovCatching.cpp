#include "crashreport/catching/kovCatching.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <chrono>
#include <vector>

#include "crashreport/catching/kovCapture.h"
#include "crashreport/core/kovExcept.h"
#include "crashreport/delivery/kovExceptActions.h"
#include "crashreport/delivery/kovExceptDeliver.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/catching/kovSignals.h"
#include "crashreport/catching/kovThreadHooks.h"
#include "crashreport/catching/kovWatchdog.h"

namespace {

// How long the program's end waits for a report's send in progress.
constexpr auto kEndSendWaitLimit = std::chrono::seconds(60);

// Never destroyed: the library stays armed until the program's code has ended.
std::vector<TArmRoutines>& Extensions() {
  static auto* extensions = new std::vector<TArmRoutines>;
  return *extensions;
}

void LinkHandlersToActions() {
  TExceptActionHooks hooks = ExceptActionHooks();
  hooks.runActionHandlers = [](TExceptAction action, const IKEException& exception) {
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetAction, action, handled, exception);
    return handled;
  };
  hooks.runExceptHandlers = [](const IKEException& exception, bool& handled) {
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
  };
  // A restart or close from a dialog first saves a report that was to be kept when not sent.
  hooks.pendingAutoActions = [](const IKEException& exception) { FinishAutoActions(exception, true); };
  SetExceptActionHooks(std::move(hooks));
}

// The program file itself, not a module that may be unloaded, holds this code.
bool InProgramFile() {
  Dl_info own{}, program{};
  const auto* programHeaders = reinterpret_cast<const void*>(getauxval(AT_PHDR));
  return dladdr(reinterpret_cast<const void*>(&InProgramFile), &own) && dladdr(programHeaders, &program) &&
         own.dli_fbase == program.dli_fbase;
}

void DisarmAllButFaultCatching() {
  StopWatchdog();
  for (const TArmRoutines& extension : Extensions())
    if (extension.disarm) extension.disarm();
  RemoveThreadCreationHooks();
  RemoveMessageHooks();
  RemoveCppExceptionHooks();
  ReleaseAllPaused();
  StopHandlerSync();
}

// The library stops as the program's static objects go, while other threads may still
// run and later destructors may still fault: a report in progress is finished and a send
// in progress ends first, and the fault signals stay caught until the process is gone.
void DisarmAtProgramEnd() {
  if (!InProgramFile()) {
    DisarmCatching();
    return;
  }
  PrepareHandlingForEnd();
  AwaitFaultReports();
  AwaitBackgroundSendsFor(kEndSendWaitLimit);
  DisarmAllButFaultCatching();
}

}  // namespace

void ArmCatching() {
  UseLiveReportServices();
  InstallLibraryActions();
  LinkHandlersToActions();
  ReserveMemory();
  StartHandlerThread();
  StartHandlerSync();
  InstallCppExceptionHooks();
  InstallFaultHandlers();
  InstallThreadCreationHooks();
  for (const TArmRoutines& extension : Extensions())
    if (extension.arm) extension.arm();
  IKEModuleSettings settings = MainSettings();
  if (settings && settings->CheckForFreeze()) StartWatchdog(uint32_t(settings->FreezeTimeout()) * 1000);
}

void DisarmCatching() {
  RemoveFaultHandlers();
  DisarmAllButFaultCatching();
  StopHandlerThread();
  ReleaseMemoryReserve();
}

void UseKovCatching() { SetArmRoutines({ArmCatching, DisarmAtProgramEnd}); }

void AddArmExtension(TArmRoutines extension) {
  for (const TArmRoutines& known : Extensions())
    if (known.arm == extension.arm && known.disarm == extension.disarm) return;
  Extensions().push_back(extension);
  // Static objects start in no fixed order: the library may be armed already.
  if (LibraryArmed() && extension.arm) extension.arm();
}
