#pragma once
// Showing an exception as its settings ask: a line and the report on standard
// output for a program without windows, else the crash dialog, shown by the
// dialog helper so that it works when the program's own interface thread has
// failed, or in this process on the interface thread when the helper cannot start.
#include "crashreport/dialogs/helper/kovExceptAssistantWire.h"
#include "crashreport/dialogs/kovExceptDialogRecord.h"

void PresentException(const IKEException& exception);
// A program that made no application object for windows.
bool IsConsoleProgram();
// The message line and, when the report is to be shown, an empty line and the report.
void WriteConsoleReport(const IKEException& exception, int fd);
// The box through the helper program; false when it could not be started.
bool ShowThroughHost(const IKEException& exception, TBoxKind kind, bool beep);
// The assistant through the helper program; false when it could not be started.
bool ShowAssistantThroughHost(const IKEException& exception, const TAssistantRequest& request,
                              TAssistantOutcome& outcome);
// The library's message in the helper's message box, for a program whose windows cannot show
// it; false when it could not be shown. The wait for the box is bounded.
bool ShowMessageThroughHost(const String& text, const String& caption);
// A box or an assistant of a crash is up in the helper.
bool HelperShowsABox();
// The helper program: "kovExceptDialog" beside the executable unless set.
String DialogHostPath();
void SetDialogHostPath(const String& path);
