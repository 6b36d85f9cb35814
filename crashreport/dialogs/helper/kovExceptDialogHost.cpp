#include "crashreport/dialogs/helper/kovExceptDialogHost.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "crashreport/core/kovFileLimit.h"
#include "crashreport/dialogs/helper/kovExceptAssistantWire.h"
#include "crashreport/dialogs/helper/kovExceptDialogWire.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "crashreport/vcl/kovVclDelivery.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

struct THost {
  int in = -1, out = -1;
  std::mutex lock;
  std::condition_variable answered;
  std::optional<bool> reply;
  bool programGone = false;
  IKEException exception;
};

void Refill(const IKEFields& fields, const TTextPairs& pairs) {
  fields->AcceptData();
  while (fields->GetItemCount() > 0) fields->Delete(0);
  for (const auto& [name, content] : pairs) fields->Add(name, content);
}

void ApplyReport(const IKEException& exception, const AnsiString& payload) {
  TWireReader in(payload);
  const String report = in.Text();
  const TTextPairs header = in.Pairs();
  const TTextPairs sections = in.Pairs();
  if (!in.Ok()) return;
  exception->BeginUpdate();
  Refill(exception->GetBugReportHeader(), header);
  Refill(exception->GetBugReportSections(), sections);
  exception->EndUpdate();
  exception->SetBugReport(report);
}

// The helper's copy of the exception: its facts and report come from the program, nothing is
// traced here.
IKEException CopyOfException(const AnsiString& facts) {
  TWireReader in(facts);
  const String exceptClass = in.Text();
  const String message = in.Text();
  TExceptEvent event;
  event.exceptType = TExceptType(in.Int() == etFrozen ? etFrozen : etNormal);
  event.canContinue = in.Bool();
  auto exception = std::make_shared<TIKEException>(nullptr, event, nullptr);
  exception->SetCreateBugReport(false);
  exception->SetExceptClass(exceptClass);
  exception->SetExceptMessage(message);
  return exception;
}

// The program's answers and report updates arrive while the dialog runs. An update is applied
// on the dialog's thread: a read of the report's fields there holds the exception's update open,
// and closing it after this thread had stored the text would drop the text for good, as this
// copy makes no report of its own.
void ReadProgram(THost& host) {
  TWireTag tag{};
  AnsiString payload;
  while (ReadFrame(host.in, tag, payload)) {
    if (tag == wtReport)
      TThread::Queue(nullptr, [exception = host.exception, payload] { ApplyReport(exception, payload); });
    if (tag == wtAwake && host.exception->GetExceptType() == etFrozen) WakeExceptionBox();
    if (tag != wtReply) continue;
    std::lock_guard lock(host.lock);
    host.reply = TWireReader(payload).Bool();
    host.answered.notify_all();
  }
  std::lock_guard lock(host.lock);
  host.programGone = true;
  host.answered.notify_all();
  if (HWND box = OpenExceptionBox()) PostMessage(box, kDialogClose, 0, 0);
}

bool AskProgram(THost& host, TExceptAction action) {
  TWireWriter request;
  request.Int(action);
  std::unique_lock lock(host.lock);
  host.reply.reset();
  if (host.programGone || !WriteFrame(host.out, wtAction, request.Data())) return false;
  host.answered.wait(lock, [&host] { return host.reply.has_value() || host.programGone; });
  return host.reply.value_or(false);
}

struct TIntroduction {
  TBoxRecord box, details;
  AnsiString facts, report;
  std::optional<TAssistantRequest> assistant;
  std::optional<AnsiString> message;
};

bool ReadIntroduction(int in, TIntroduction& intro) {
  TWireTag tag{};
  AnsiString payload;
  bool haveBox = false;
  while (ReadFrame(in, tag, payload)) {
    switch (tag) {
      case wtBox: haveBox = DecodeRecord(payload, intro.box); break;
      case wtDetailsBox: DecodeRecord(payload, intro.details); break;
      case wtFacts: intro.facts = payload; break;
      case wtReport: intro.report = payload; break;
      case wtAssistant:
        intro.assistant.emplace();
        if (!DecodeAssistantRequest(payload, *intro.assistant)) return false;
        break;
      case wtMessage: intro.message = payload; break;
      case wtStart: return intro.message || ((haveBox || intro.assistant) && !intro.facts.empty());
      default: break;
    }
  }
  return false;
}

// The screenshot the program sent, and the one the screenshot form made of it.
INVBitmap gSentShot, gEditedShot;

// The assistant on this process's interface thread; how it ended goes back to the program.
void RunAssistantHost(THost& host, const TAssistantRequest& request) {
  gSentShot = request.screenShot;
  host.exception->SetAppendScreenShot(request.appendScreenShot);
  GetScreenShotHook = [](const IKEException&) { return gEditedShot ? gEditedShot : gSentShot; };
  SetScreenShotHook = [](const IKEException&, const INVBitmap& bitmap) { gEditedShot = bitmap; };
  const INVAssistant assistant = NewAssistant(request.title, request.descriptions, host.exception);
  const IKEFields cache = host.exception->GetFormCache();
  SetFormCacheEntries(*cache, request.formCache);
  ReadFormCache(*cache, *assistant);
  TAssistantOutcome outcome;
  outcome.result = assistant->RunAssistant(nullptr);
  if (outcome.result == nvmOk) outcome.fields = AssistantReportFields(*assistant);
  FillFormCache(*cache, *assistant);
  outcome.formCache = FormCacheEntries(*cache);
  outcome.editedScreenShot = gEditedShot;
  outcome.appendScreenShot = host.exception->GetAppendScreenShot();
  WriteFrame(host.out, wtAssistantDone, EncodeAssistantOutcome(outcome));
}

// The library's message for a program whose interface thread cannot show it: the box the
// program's own would be, an OK that Escape and closing answer too.
int ShowProgramMessage(const AnsiString& payload) {
  TWireReader in(payload);
  const String text = in.Text();
  const String caption = in.Text();
  if (!in.Ok() || !Application) return 1;
  Application->MessageBox(text, caption, MB_OK | MB_ICONERROR);
  return 0;
}

}  // namespace

int RunDialogHost(int in, int out) {
  // The helper's writes are the handling's: past a file-size limit it was started under, they
  // fail rather than end it, as on the crashed program's handling thread.
  HoldFileLimitSignal();
  TIntroduction intro;
  if (!ReadIntroduction(in, intro)) return 1;
  if (intro.message) return ShowProgramMessage(*intro.message);
  THost host;
  host.in = in;
  host.out = out;
  host.exception = CopyOfException(intro.facts);
  ApplyReport(host.exception, intro.report);
  InstallDeliveryServices();
  TExceptActionHooks hooks;
  hooks.runActionHandlers = [&host](TExceptAction action, const IKEException&) { return AskProgram(host, action); };
  hooks.crashDialog = OpenExceptionBox;
  SetExceptActionHooks(hooks);
  std::thread reader(ReadProgram, std::ref(host));
  if (intro.assistant) RunAssistantHost(host, *intro.assistant);
  else RunBoxes(host.exception, intro.box, [&intro] { return intro.details; });
  close(out);  // the program closes its end when it sees this one closed
  reader.join();
  SetExceptActionHooks({});
  return 0;
}
