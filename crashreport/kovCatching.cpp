/*
 * Arms and disarms the crash catching as one unit. UseKovCatching only hands the two routines
 * over; whoever calls them decides when catching starts. Arming prepares services, memory and the
 * handler thread before any hook can deliver an exception, and disarming takes the started parts
 * down in reverse.
 */
#include "crashreport/kovCatching.h"

#include "crashreport/kovCapture.h"
#include "crashreport/kovExcept.h"
#include "crashreport/kovHandlers.h"
#include "crashreport/kovHandling.h"
#include "crashreport/kovLiveTrace.h"
#include "crashreport/kovSettings.h"
#include "crashreport/kovSignals.h"
#include "crashreport/kovWatchdog.h"

namespace {

void LinkHandlersToActions() {
  // Starts from the current hooks and replaces two, so the others keep their values.
  TExceptActionHooks hooks = ExceptActionHooks();
  hooks.runActionHandlers = [](TExceptAction action, const IKEException& exception) {
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetAction, action, handled, exception);
    return handled;
  };
  hooks.runExceptHandlers = [](const IKEException& exception, bool& handled) {
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
  };
  SetExceptActionHooks(std::move(hooks));
}

}  // namespace

void ArmCatching() {
  UseLiveReportServices();
  LinkHandlersToActions();
  ReserveMemory();
  StartHandlerThread();
  StartHandlerSync();
  InstallCppExceptionHooks();
  InstallFaultHandlers();
  IKEModuleSettings settings = MainSettings();
  // No watchdog runs without main settings. The timeout is scaled by 1000: 60 becomes 60000.
  if (settings && settings->CheckForFreeze())
    StartWatchdog(uint32_t(settings->FreezeTimeout()) * 1000);
}

void DisarmCatching() {
  StopWatchdog();
  RemoveFaultHandlers();
  RemoveCppExceptionHooks();
  ReleaseAllPaused();
  StopHandlerSync();
  StopHandlerThread();
  ReleaseMemoryReserve();
}

void UseKovCatching() { SetArmRoutines({ArmCatching, DisarmCatching}); }
