// A program linked with the dialogs shows its crashes in them without a call of its own: the
// library's link options pull this object in, and its static object fills the show hook, the
// screenshot form's hooks and the place of the library's messages where the program's windows
// cannot show them.
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "crashreport/dialogs/kovExceptScreenShot.h"
#include "crashreport/vcl/kovVclDelivery.h"

namespace {

// Where the program's windows cannot show the library's message, the helper shows it while the
// interface thread does not answer, or while the person is at the helper's box (the program's
// windows may have ended under it). A program that never had windows writes it out instead.
bool ShowMessageInTheHelper(const String& text, const String& caption) {
  return (!InterfaceThreadAnswers() || HelperShowsABox()) && ShowMessageThroughHost(text, caption);
}

bool InstallShowHook() {
  TExceptActionHooks hooks = ExceptActionHooks();
  if (!hooks.show) hooks.show = PresentException;
  if (!hooks.crashDialog) hooks.crashDialog = OpenExceptionBox;
  SetExceptActionHooks(std::move(hooks));
  if (!GetScreenShotHook) GetScreenShotHook = ProgramScreenShot;
  if (!SetScreenShotHook) SetScreenShotHook = KeepScreenShot;
  SetStuckMessageHook(ShowMessageInTheHelper);
  return true;
}

}  // namespace

extern "C" {
extern const bool kovExceptDialogLinked;
const bool kovExceptDialogLinked = InstallShowHook();
}
