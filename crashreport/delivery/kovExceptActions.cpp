/*
 * Connects the exception object's action hooks to the delivery code. InstallLibraryActions fills
 * the hooks that are still empty, so a program's own action takes precedence. The save and the
 * send ask a per-thread depth counter, raised by TAutomaticAction, whether they run unattended.
 */
#include "crashreport/delivery/kovExceptActions.h"

#include "crashreport/delivery/kovExceptDeliver.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/delivery/kovExceptPrint.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/delivery/kovExceptRestart.h"

namespace {

// A count and not a flag, so that the end of a nested automatic action does not end the outer one;
// per thread, so that a send started by hand elsewhere is unaffected.
thread_local int tAutomaticDepth = 0;

void Save(const IKEException& exception, const String& report, HWND parent) {
  StoreReportInFile({}, report, parent, exception, AutomaticActionRunning());
}

// An automatic send runs on the asking thread: the program may end right after it.
void Send(const IKEException& exception, const String& report, HWND parent) {
  // Automatic gives inThread true, background false and hidden true.
  const bool automatic = AutomaticActionRunning();
  DeliverReport(report, nullptr, parent, nullptr, automatic, exception, !automatic && exception->SendInBackground(),
                automatic);
}

void Print(const IKEException& exception, const String& report, HWND parent) {
  PrintReportText(report, parent, exception);
}

}  // namespace

TAutomaticAction::TAutomaticAction() { ++tAutomaticDepth; }
TAutomaticAction::~TAutomaticAction() { --tAutomaticDepth; }
bool AutomaticActionRunning() { return tAutomaticDepth > 0; }

void InstallLibraryActions() {
  TExceptActionHooks hooks = ExceptActionHooks();
  if (!hooks.save) hooks.save = Save;
  if (!hooks.send) hooks.send = Send;
  if (!hooks.print) hooks.print = Print;
  if (!hooks.restart) hooks.restart = [](const IKEException&) { RestartProgram({}, true); };
  if (!hooks.close) hooks.close = [](const IKEException&) { CloseProgramNow(); };
  SetExceptActionHooks(std::move(hooks));
  PrepareRestart();
}
