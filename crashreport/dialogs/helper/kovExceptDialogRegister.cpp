// A program linked with the dialogs shows its crashes in them without a call of its own: the
// library's link options pull this object in, and its static object fills the show hook, the
// screenshot form's hooks and the place of the library's messages while the interface thread
// cannot answer.
#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "crashreport/dialogs/kovExceptScreenShot.h"
#include "crashreport/vcl/kovVclDelivery.h"

namespace {

bool InstallShowHook() {
  TExceptActionHooks hooks = ExceptActionHooks();
  if (!hooks.show) hooks.show = PresentException;
  if (!hooks.crashDialog) hooks.crashDialog = OpenExceptionBox;
  SetExceptActionHooks(std::move(hooks));
  if (!GetScreenShotHook) GetScreenShotHook = ProgramScreenShot;
  if (!SetScreenShotHook) SetScreenShotHook = KeepScreenShot;
  SetStuckMessageHook(ShowMessageThroughHost);
  return true;
}

}  // namespace

extern "C" {
extern const bool kovExceptDialogLinked;
const bool kovExceptDialogLinked = InstallShowHook();
}
