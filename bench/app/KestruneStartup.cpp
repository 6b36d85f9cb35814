// The program's own start-up up to the first paint of its main window, then its idle run.
#include "StartupMeasure.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"

int main() {
  TApplication application(nullptr);
  StartGdiplusLayer();
  RegisterProgramClasses();
  TFrmMain* main = CreateProgramWindows();
  main->SetChooseJob([] { return -1; });
  TNotifyEvent paint = main->OnPaint;
  bool reported = false;
  main->OnPaint = [&](TPersistent* sender) {
    paint(sender);
    if (reported) return;
    reported = true;
    startup::Report("kestrune");
  };
  if (!Application->Terminated()) Application->Run();
  ShutdownGdiplusLayer();
  return reported ? 0 : 1;
}
