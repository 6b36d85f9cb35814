// The dialog helper program: the crashed program starts it with its standard input and output
// on two pipes.
#include <unistd.h>

#include "crashreport/dialogs/helper/kovExceptDialogHost.h"
#include "platform/vcl/forms/Application.h"

int main() {
  TApplication application(nullptr);
  return RunDialogHost(STDIN_FILENO, STDOUT_FILENO);
}
