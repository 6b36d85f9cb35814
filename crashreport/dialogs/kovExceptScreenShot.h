#pragma once
// The screenshot of a crash kept with its exception: the program's own windows, taken the
// first time it is asked for, and replaced by an edited one. These are the screenshot form's
// hooks in the crashed program. The windows can be drawn only on the interface thread: another
// thread (the handler thread, usually) asks that thread to take the shot and waits a short
// while for it.
#include <cstdint>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/delivery/kovNVBitmap.h"

// How long another thread waits for the interface thread's shot, in milliseconds.
extern uint32_t ScreenShotWaitMs;

// nullptr when the exception takes no screenshot or none could be taken: the interface thread
// is the failed one, frozen, or did not answer in time.
INVBitmap ProgramScreenShot(const IKEException& exc);
void KeepScreenShot(const IKEException& exc, const INVBitmap& bitmap);
