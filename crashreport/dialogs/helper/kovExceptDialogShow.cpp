#include "crashreport/dialogs/helper/kovExceptDialogShow.h"

#include <unistd.h>

#include <cerrno>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptActions.h"
#include "crashreport/delivery/kovExceptHtmlPage.h"
#include "crashreport/dialogs/kovAssistantReport.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

void WriteText(int fd, const String& text) {
  const std::string bytes = StringToUtf8(text);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += size_t(wrote);
  }
}

String MessageLine(const IKEException& exception) {
  const bool frozen = exception->GetExceptType() == etFrozen;
  String line = frozen ? exception->FrozenMsg() : exception->ExceptMsg();
  ExpandPlaceholders(line, exception->Module(), exception->GetExceptClass(), exception->GetExceptMessage(),
                     u"%bugReport%", exception->GetBugReportSections()->GetContent(u"Error Details"),
                     exception->VersionVar());
  return line;
}

// A crash nobody could be shown is not lost: the report goes to its file, unasked.
void SaveUnshownReport(const IKEException& exception) {
  if (!exception->FirstAutoSave()) return;
  const TAutomaticAction automatic;
  exception->SaveBugReport(nullptr);
}

// Without the helper a box can only be shown where the windows live: on the interface thread,
// when it can answer. One that called exit meanwhile serves no call: the box was not shown.
void PresentBox(const IKEException& exception, TBoxKind kind) {
  if (ShowThroughHost(exception, kind, true)) return;
  if (GetCurrentThreadId() == InterfaceThreadId()) return RunExceptionBox(exception, kind, true);
  bool shown = false;
  if (Application && InterfaceThreadAnswers())
    TThread::Synchronize(nullptr, [&exception, kind, &shown] {
      shown = true;
      RunExceptionBox(exception, kind, true);
    });
  if (!shown) SaveUnshownReport(exception);
}

// The named assistant through the helper, else here on the interface thread; without such
// an assistant the full box.
void PresentAssistant(const IKEException& exception) {
  TAssistantEntry entry;
  if (!FindAssistantEntry(*exception, exception->GetShowAssistant(), entry)) return PresentBox(exception, bkFull);
  TAssistantRequest request;
  request.title = entry.title;
  for (const String& form : entry.forms)
    request.descriptions.push_back(AssistantFormDescription(exception->Module(), form));
  request.screenShot = GetScreenShotHook ? GetScreenShotHook(exception) : nullptr;
  request.appendScreenShot = exception->GetAppendScreenShot();
  const IKEFields cache = FormCacheOf(*exception);
  request.formCache = FormCacheEntries(*cache);
  TAssistantOutcome outcome;
  if (ShowAssistantThroughHost(exception, request, outcome)) {
    if (outcome.result == nvmOk) AddAssistantFields(exception, outcome.fields);
    if (outcome.editedScreenShot && SetScreenShotHook) SetScreenShotHook(exception, outcome.editedScreenShot);
    exception->SetAppendScreenShot(outcome.appendScreenShot);
    SetFormCacheEntries(*cache, outcome.formCache);
    return;
  }
  if (GetCurrentThreadId() != InterfaceThreadId()) return SaveUnshownReport(exception);
  const INVAssistant assistant = NewAssistant(request.title, request.descriptions, exception);
  ReadFormCache(*cache, *assistant);
  if (assistant->RunAssistant(nullptr) == nvmOk) PutAssistantIntoReport(*assistant, exception);
  FillFormCache(*cache, *assistant);
}

}  // namespace

bool IsConsoleProgram() { return Application == nullptr; }

void WriteConsoleReport(const IKEException& exception, int fd) {
  if (exception->GetSource() == esCGI) {
    String page;
    ReportPageBuilder(exception->GetBugReport(true, -1), exception, page);
    WriteText(fd, page);
    return;
  }
  WriteText(fd, MessageLine(exception) + u"\n");
  if (!exception->AutoShowBugReport() && !exception->GetShowBtnVisible()) return;
  exception->SetShowPleaseWaitBox(false);
  WriteText(fd, u"\n" + exception->GetBugReport(true, -1) + u"\n");
}

void PresentException(const IKEException& exception) {
  if (ConsoleOutput && IsConsoleProgram()) {
    WriteConsoleReport(exception, STDOUT_FILENO);
    // The dialogs are linked into programs with windows: without an application object (a
    // fault after main) nobody may read that output, so the report is kept as well.
    SaveUnshownReport(exception);
    return;
  }
  switch (exception->GetShowSetting()) {
    case ssFullBox: PresentBox(exception, bkFull); break;
    case ssAssistant: PresentAssistant(exception); break;
    case ssDetailBox: PresentBox(exception, bkDetail); break;
    case ssSimpleBox: PresentBox(exception, bkSimple); break;
    case ssNothing: break;
  }
}
