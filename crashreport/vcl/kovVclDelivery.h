#pragma once
// The class library's windows serve the crash library's delivery: the
// clipboard, the save dialog, the print dialog and the library's message box.
// Each runs on the interface thread; the asking thread waits for the dialogs.
#include "platform/rtl/RtlTypes.h"

void InstallDeliveryServices();

// Shows the library's message where the program's windows cannot (its interface thread does
// not answer, or its windows have ended); true when shown. Without one, or when it shows
// nothing, the message goes to the error stream.
using TStuckMessageHook = bool (*)(const String& text, const String& caption);
void SetStuckMessageHook(TStuckMessageHook hook);
