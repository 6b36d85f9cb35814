// Program start: the main window on the desktop, or one line saying why it cannot open.
#include <cstdio>

#include "app/Program.h"
#include "app/Unit1.h"
#include "crashreport/catching/kovExceptUnit.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBarStartup.h"

int main() {
  if (!HasDisplay()) {
    std::fputs("Tresilo Kestrune: no display to open the main window on (DISPLAY and WAYLAND_DISPLAY are not set).\n",
               stderr);
    return 1;
  }
  TApplication application(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  RegisterProgramClasses();
  CreateProgramWindows();
  if (!Application->Terminated()) Application->Run();
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  return 0;
}
