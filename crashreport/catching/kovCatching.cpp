#include "crashreport/catching/kovCatching.h"

#include <vector>

#include "crashreport/catching/kovCapture.h"
#include "crashreport/core/kovExcept.h"
#include "crashreport/delivery/kovExceptActions.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/catching/kovSignals.h"
#include "crashreport/catching/kovThreadHooks.h"
#include "crashreport/catching/kovWatchdog.h"

namespace {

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
  StopWatchdog();
  for (const TArmRoutines& extension : Extensions())
    if (extension.disarm) extension.disarm();
  RemoveThreadCreationHooks();
  RemoveMessageHooks();
  RemoveFaultHandlers();
  RemoveCppExceptionHooks();
  ReleaseAllPaused();
  StopHandlerSync();
  StopHandlerThread();
  ReleaseMemoryReserve();
}

void UseKovCatching() { SetArmRoutines({ArmCatching, DisarmCatching}); }

void AddArmExtension(TArmRoutines extension) {
  for (const TArmRoutines& known : Extensions())
    if (known.arm == extension.arm && known.disarm == extension.disarm) return;
  Extensions().push_back(extension);
  // Static objects start in no fixed order: the library may be armed already.
  if (LibraryArmed() && extension.arm) extension.arm();
}
