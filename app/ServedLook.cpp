// The served wait of a look at files: the window's loop runs until the look has answered.
#include "app/ServedLook.h"

#include "app/Unit1.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"

bool ServeUntil(const std::function<bool()>& answered, const std::function<bool()>& goesOn) {
  // The loop looks at goesOn after each message: the timer's bring one now and then.
  TTimer looking(nullptr);
  looking.SetInterval(100);
  looking.OnTimer = [](TPersistent*) {};
  looking.SetEnabled(true);
  RunNestedLoop([&] { return answered() || !goesOn(); });
  return answered();
}

HWND ServingWindow() { return FrmMain->Handle(); }
