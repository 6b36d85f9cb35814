#pragma once
// The screenshot of a crash kept with its exception: the program's own windows, taken the
// first time it is asked for on the interface thread (where the windows can be drawn), and
// replaced by an edited one. These are the screenshot form's hooks in the crashed program.
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/delivery/kovNVBitmap.h"

// nullptr when the exception takes no screenshot or none could be taken yet.
INVBitmap ProgramScreenShot(const IKEException& exc);
void KeepScreenShot(const IKEException& exc, const INVBitmap& bitmap);
