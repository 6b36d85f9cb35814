// A program with windows that switches the crash library on through its compiled-in settings
// and is linked with the dialogs, and then reads a null pointer. Its first argument is the
// dialog helper to use, its second what the test does with the dialog; the actions the dialog
// asks of it are written to $KOV_DIALOG_ACTIONS.
#include "crashreport/catching/kovExceptUnit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "crashreport/catching/kovHandlers.h"
#include "crashreport/dialogs/kovExceptDialogShow.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"

namespace {

void RecordAction(TExceptAction action, const IKEException&, bool&) {
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_ACTIONS"), "a")) {
    std::fprintf(file, "%d\n", int(action));
    std::fclose(file);
  }
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadNullPointer(int* pointer) {
  return *static_cast<volatile int*>(pointer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  TApplication application(nullptr);
  SetDialogHostPath(Utf8ToString(argv[1]));
  RegisterActionHandler(RecordAction, stDontSync);
  const std::string script = argv[2];
  const IKEModuleSettings settings = MainSettings();
  if (script == "countdown") {
    settings->SetAutoClose(1);
    settings->SetAutoDelay(1);
  }
  if (script == "copy" || script == "report") settings->SetAutoShowBugReport(true);
  return ReadNullPointer(nullptr);
}
