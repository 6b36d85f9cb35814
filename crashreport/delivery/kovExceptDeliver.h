#pragma once
// What the crash library finally does with a report: the send routine that
// tries the configured channels in turn, and the attachment preparation it
// starts with.
#include <chrono>
#include <thread>
#include <vector>

#include "crashreport/core/kovFields.h"
#include "crashreport/delivery/kovNVBitmap.h"
#include "crashreport/delivery/kovNVPrgrAlert.h"
#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

struct TPreparedAttachments {
  std::vector<String> files, sendAs, fields;
  IProgressAlert alert;
};

// Resolves the list's files (zipping the groups that share a zip name) and
// lays out the send's progress alert, shown unless the send is hidden.
TPreparedAttachments PrepareAttachmentFiles(const IKESettings& settings, const IKEAttachments& attachments, HWND parent,
                                            bool hidden, bool inThread);

// The PNG format "ScrShotDepth" asks for.
TPngFormat ScreenShotFormat(int32_t depth);

// Sends the report through the first channel that works; true when sent,
// cancelled by the person in the mail program, or handed to a background
// thread (given to outThread when asked, else detached).
bool DeliverReport(const String& report, const INVBitmap& screenShot, HWND parent, std::thread* outThread,
                   bool inThread, const IKESettings& settings, bool sendInBackground, bool hidden);

// Waits until every background send but the caller's own has ended, so that
// closing the program does not cut one off; each send step has its own
// time-out. On the interface thread its messages are served meanwhile, as a
// send may tell of its failure there.
void AwaitBackgroundSends();
// The same at the program's end, with no messages served, for at most limit:
// false when a send still runs.
bool AwaitBackgroundSendsFor(std::chrono::milliseconds limit);
