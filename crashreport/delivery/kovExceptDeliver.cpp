/*
 * Sends one bug report through the configured channels. DeliverReport fills in the mail texts,
 * gathers the attachments and then tries upload, mail, MAPI and mailto in that order until one
 * succeeds; TSendState carries the data of that one send from step to step. A background send is
 * the same function run again on its own thread. A count under gSendsLock tracks those threads,
 * and the two waiting functions use it to let them finish.
 */
#include "crashreport/delivery/kovExceptDeliver.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptMailDriver.h"
#include "crashreport/delivery/kovExceptMailto.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/delivery/kovSendDeadline.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"

namespace {

namespace fs = std::filesystem;

// With the error_code form a failed lookup counts as a missing file and does not throw, which
// matters while a crash is being handled.
bool Exists(const String& path) {
  std::error_code error;
  return fs::exists(fs::path(StringToUtf8(path)), error);
}

void DeleteFile(const String& path) {
  std::error_code error;
  fs::remove(fs::path(StringToUtf8(path)), error);
}

bool CopyOver(const String& from, const String& to) {
  std::error_code error;
  return fs::copy_file(StringToUtf8(from), StringToUtf8(to), fs::copy_options::overwrite_existing, error);
}

// Report and settings are references, so the state must not outlive the DeliverReport call that
// owns them.
struct TSendState {
  const String& report;
  const IKESettings& settings;
  bool hidden;
  String sender = {}, recipients = {}, subject = {}, body = {};
  TPreparedAttachments prepared = {};
  bool deleteAfter = false;
  String storedReport = {};
  String screenShotPath = {};
  String tempReport = {};
};

// Without a configured sender, the first of the recipients stands in for it. No usable recipient
// leaves the sender empty.
String SenderOf(const IKESettings& settings) {
  const String from = settings->GetPropStr("MailFrom");
  if (!from.empty()) return from;
  String recipients = settings->GetPropStr("MailAddr");
  if (NormalizeAddressList(recipients) == 0) return {};
  return u"kovExcept " + Ansi1252ToWide(MailboxText(PartOfW(recipients, 1, u','), false));
}

// The report file stored beside the others for sending, as the list's first entry.
void AddReportFile(TSendState& s, const IKEAttachments& list) {
  const String configured = s.settings->GetPropStr("BugRepFile");
  String stored = ExpandRelativePath(configured);
  // A configured name with a folder in it is taken at its word; a bare file name may also be found
  // at the fallback place.
  if (!Exists(stored) && configured.find(u'/') == String::npos) stored = FallbackReportPath(s.settings);
  const String tempFolder = LibraryTempFolder();
  if (tempFolder.empty()) return;
  // The send works on a copy, so that adding this report does not alter the stored file.
  String temp = tempFolder + FileNameOfPath(stored);
  auto* exception = dynamic_cast<TIKEException*>(s.settings.get());
  bool withReport = true;
  if (s.settings->GetPropBool("AttachBugRepFile") && Exists(stored) && CopyOver(stored, temp)) {
    s.deleteAfter = s.settings->GetPropBool("DelBugRepFile");
    s.storedReport = stored;
    // If the exception object has already saved this report, the copied file holds it, and writing
    // it again would send it twice.
    withReport = !(exception && exception->GetMailWasSaved());
  } else {
    // A copy left by an earlier send would otherwise go out with this report.
    DeleteFile(temp);
  }
  if (withReport && !StoreReportInFile(temp, s.report, nullptr, s.settings, true)) {
    // If the usual name cannot be written, a second one with the tick count in front is tried.
    temp = tempFolder + FmtDecCardW(uint32_t(GetTickCount64())) + FileNameOfPath(stored);
    if (!StoreReportInFile(temp, s.report, nullptr, s.settings, true)) DeleteFile(temp);
  }
  if (!Exists(temp)) {
    // With nothing to attach, the stored file must survive the send.
    s.deleteAfter = false;
    return;
  }
  s.tempReport = temp;
  list->Add(temp, s.settings->GetPropStr("BugRepSendAs"), s.settings->GetPropStr("BugRepZip"), u"BugReport");
}

void AddScreenShot(TSendState& s, const INVBitmap& screenShot, const IKEAttachments& list) {
  const String tempFolder = LibraryTempFolder();
  if (!screenShot || tempFolder.empty()) return;
  const String path = tempFolder + u"screenShot.png";
  // The name is fixed, so an older picture is removed before the new one is saved.
  DeleteFile(path);
  if (!screenShot->SavePng(path, ScreenShotFormat(s.settings->GetPropInt("ScrShotDepth")))) return;
  s.screenShotPath = path;
  list->Add(path, s.settings->GetPropStr("ScrShotSendAs"), s.settings->GetPropStr("ScrShotZip"), u"ScreenShot");
}

// The send's own copies in the library's temporary folder go once no mail program needs them.
void RemoveSendCopies(const TSendState& s) {
  const String tempFolder = LibraryTempFolder();
  // Every path starts with an empty text, so without this check the user's own attachments would
  // be deleted as well.
  if (tempFolder.empty()) return;
  std::vector<String> copies = s.prepared.files;
  copies.push_back(s.tempReport);
  for (const String& path : copies)
    if (!path.empty() && path.starts_with(tempFolder)) DeleteFile(path);
}

// Tells whether attachments need preparing. MAPI counts because it is handed the files; mailto
// does not, as it gets text alone.
bool AnyNetworkChannel(const IKESettings& settings) {
  for (const char* name :
       {"MailAsSmtpServer", "MailAsSmtpClient", "UploadViaHttp", "FogBugz", "BugZilla", "Mantis", "MailViaMapi"})
    if (settings->GetPropBool(name)) return true;
  return false;
}

// One target is used: FogBugz before Bugzilla, Mantis and the plain upload. Its result is final,
// so a failure does not lead on to the next of them.
bool Upload(TSendState& s, const IKEFields& fields) {
  const IKESettings& st = s.settings;
  const bool upload = st->GetPropBool("UploadViaHttp");
  String server = st->GetPropStr("HttpServer");
  if (!(upload || st->GetPropBool("FogBugz") || st->GetPropBool("BugZilla") || st->GetPropBool("Mantis")) ||
      server.empty() || !IsOnline(!s.hidden))
    return false;
  // The trackers add their own path: "host/bugs/" would otherwise become "host/bugs//xmlrpc.cgi".
  // A plain upload keeps the slash as part of its address.
  if (!upload && server.ends_with(u"/")) server.pop_back();
  TWinHttp http(server, st->GetPropBool("HttpSsl"), uint16_t(st->GetPropInt("HttpPort")), st->GetPropStr("HttpAccount"),
                st->GetPropStr("HttpPassword"), st->GetPropStr("BugTrAccount"), st->GetPropStr("BugTrPassword"), st,
                s.prepared.alert);
  const String computer = ReportHeaderValue(s.report, u"computer name");
  const String os = ReportHeaderValue(s.report, u"operating system");
  const String version = ReportHeaderValue(s.report, u"version");
  const String crc = ReportHeaderValue(s.report, u"callstack crc");
  const auto& p = s.prepared;
  const String title = st->GetPropStr("BugTrTitle"), description = st->GetPropStr("BugTrDescr");
  const String project = st->GetPropStr("BugTrProject"), area = st->GetPropStr("BugTrArea");
  const String assignTo = st->GetPropStr("BugTrAssignTo");
  if (st->GetPropBool("FogBugz"))
    return http.UploadBugToFogBugz(title, description, project, area, assignTo, version, computer, s.sender, crc,
                                   fields, p.files, p.sendAs, p.fields);
  if (st->GetPropBool("BugZilla")) {
    // Reduces the checksums to the second one: "$11111111, $2222abcd" becomes "2222abcd". An
    // all-zero value tells no crashes apart, so the computer name is used instead.
    String reduced = crc;
    RemoveCharW(reduced, u' ');
    reduced = PartOfW(reduced, 2, u',');
    if (reduced.starts_with(u"$")) reduced.erase(0, 1);
    if (reduced == u"00000000") reduced = computer;
    return http.UploadBugToBugZilla(title, description, project, area, assignTo, version, os, reduced, p.files,
                                    p.sendAs, p.fields);
  }
  if (st->GetPropBool("Mantis"))
    return http.UploadBugToMantis(title, description, project, area, assignTo, version, os, crc, p.files, p.sendAs,
                                  p.fields);
  return http.Post(s.sender, fields, p.files, p.sendAs, p.fields);
}

bool Mail(TSendState& s) {
  const IKESettings& st = s.settings;
  const auto& p = s.prepared;
  const String mailAddr = st->GetPropStr("MailAddr");
  // When both mail modes are switched on, this one decides alone; its failure does not lead to the
  // configured server below.
  if (st->GetPropBool("MailAsSmtpServer")) {
    return !mailAddr.empty() && IsOnline(!s.hidden) &&
           SendMailReport(s.sender, mailAddr, s.sender, s.subject, s.body, p.files, p.sendAs, p.fields, "", {}, {},
                          DirectMailPort, false, false, p.alert, st);
  }
  const String server = st->GetPropStr("SmtpServer");
  return st->GetPropBool("MailAsSmtpClient") && !mailAddr.empty() && !server.empty() && IsOnline(!s.hidden) &&
         SendMailReport(s.sender, mailAddr, s.sender, s.subject, s.body, p.files, p.sendAs, p.fields,
                        WideToAnsi1252(server), st->GetPropStr("SmtpAccount"), st->GetPropStr("SmtpPassword"),
                        uint16_t(st->GetPropInt("SmtpPort")), st->GetPropBool("SmtpSsl"), st->GetPropBool("SmtpTls"),
                        p.alert, st);
}

// Guards gSendsRunning; gSendEnded is signalled whenever a send has ended.
std::mutex gSendsLock;
std::condition_variable gSendEnded;
int gSendsRunning = 0;
// Set once at the start of a send thread, so that the thread can leave itself out of the count.
thread_local bool tOnSendThread = false;

// Counts a background send from its start on the asking thread, so that a close
// right after it finds it, to its end on its own thread.
class TBackgroundSend {
 public:
  TBackgroundSend() {
    std::lock_guard lock(gSendsLock);
    ++gSendsRunning;
  }
  ~TBackgroundSend() {
    {
      std::lock_guard lock(gSendsLock);
      --gSendsRunning;
    }
    // Signalled after the lock is released, so that a woken thread can take it at once.
    gSendEnded.notify_all();
  }
  TBackgroundSend(const TBackgroundSend&) = delete;
  TBackgroundSend& operator=(const TBackgroundSend&) = delete;
};

// A send thread that closes the program must not wait for itself.
bool OtherSendsRunningLocked() { return gSendsRunning > (tOnSendThread ? 1 : 0); }

}  // namespace

// Waits without a limit. The interface thread may not simply block, because a send can depend on
// its messages; it handles them between waits of at most 50 milliseconds.
void AwaitBackgroundSends() {
  const bool serving = GetCurrentThreadId() == InterfaceThreadId();
  std::unique_lock lock(gSendsLock);
  while (OtherSendsRunningLocked()) {
    if (!serving) {
      gSendEnded.wait(lock);
      continue;
    }
    // Handling a message may start a send, which takes this lock; holding it here would block the
    // thread on itself.
    lock.unlock();
    Serve([] { ProcessMessages(); });
    lock.lock();
    gSendEnded.wait_for(lock, std::chrono::milliseconds(50));
  }
}

// True when no other send is left, false when the time ran out first. No messages are handled
// during this wait.
bool AwaitBackgroundSendsFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(gSendsLock);
  return gSendEnded.wait_for(lock, limit, [] { return !OtherSendsRunningLocked(); });
}

// A depth of 4 selects 16 grays. The large values are sizes in bytes: 51200 is 50 * 1024 and
// selects pf50kb, and 307200 is 300 * 1024. Anything else gives 256 colours.
TPngFormat ScreenShotFormat(int32_t depth) {
  switch (depth) {
    case 4: return pf16Grays;
    case 51200: return pf50kb;
    case 102400: return pf100kb;
    case 204800: return pf200kb;
    case 307200: return pf300kb;
    default: return pf256Colors;
  }
}

// Returns three lists in step, so that files, sendAs and fields describe the same attachment at
// one index. Items whose file is missing are dropped from all three.
TPreparedAttachments PrepareAttachmentFiles(const IKESettings& settings, const IKEAttachments& attachments, HWND parent,
                                            bool hidden, bool inThread) {
  TPreparedAttachments result;
  result.alert = CreateProgressAlert(settings->GetPropStr("SendBoxTitle"), settings->Module(), u"KEISEND32");
  auto area = [&](const char* name) { result.alert->AddArea(settings->GetPropStr(name), 100); };
  const bool smtpServer = settings->GetPropBool("MailAsSmtpServer");
  const bool smtpClient = settings->GetPropBool("MailAsSmtpClient");
  area("PrepAttMsg");
  if (smtpServer || smtpClient || settings->GetPropBool("UploadViaHttp") || settings->GetPropBool("FogBugz") ||
      settings->GetPropBool("BugZilla") || settings->GetPropBool("Mantis")) {
    if (smtpServer) area("MxLookMsg");
    area("ConnMsg");
    if (smtpServer || smtpClient) area("SendMailMsg");
    if (attachments && attachments->GetItemCount() > 0) area("SendAttMsg");
    area("SendFinalMsg");
  }
  // The parent window is not handed over on a send thread, which does not own it.
  if (!hidden || settings->GetPropBool("AutoSendBox")) result.alert->Show(inThread ? nullptr : parent, !inThread);
  std::map<String, bool> zipsDone;
  const int32_t count = attachments ? attachments->GetItemCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    TAttachment item;
    if (!attachments->GetItem(i, item)) continue;
    const String file = ExpandRelativePath(item.sourceFile);
    if (!Exists(file)) continue;
    if (item.zipName.empty()) {
      result.files.push_back(file);
      result.sendAs.push_back(item.sendAs);
      result.fields.push_back(item.fieldName);
      continue;
    }
    const String key = LowerTextW(item.zipName);
    // The first item of an archive collects all its members, so later ones are passed over. Items
    // a in "log.zip", b without a zip and c in "LOG.ZIP" give two files: the archive with a and c,
    // then b.
    if (zipsDone[key]) continue;
    zipsDone[key] = true;
    std::vector<String> paths, names;
    for (int32_t j = i; j < count; ++j) {
      TAttachment member;
      if (!attachments->GetItem(j, member) || LowerTextW(member.zipName) != key) continue;
      const String memberFile = ExpandRelativePath(member.sourceFile);
      if (!Exists(memberFile)) continue;
      paths.push_back(memberFile);
      names.push_back(member.sendAs);
    }
    const String tempFolder = LibraryTempFolder();
    const String archive = tempFolder + item.zipName;
    // An archive that cannot be written drops all its members, since its name is already marked as
    // done.
    if (tempFolder.empty() || !WriteZipFile(archive, paths, names)) continue;
    result.files.push_back(archive);
    result.sendAs.push_back(item.zipName);
    result.fields.push_back(item.zipName);
  }
  return result;
}

// True means sent for a direct call, but merely started for a background one. With inThread set no
// further thread is made, whatever sendInBackground says.
bool DeliverReport(const String& report, const INVBitmap& screenShot, HWND parent, std::thread* outThread,
                   bool inThread, const IKESettings& settings, bool sendInBackground, bool hidden) {
  if (report.empty() || !settings) return false;
  if (sendInBackground && !inThread) {
    // The values are copied because the caller may return before the thread reads them. The
    // counter object is created with the captures, on the asking thread, and lives as long as the
    // thread's function.
    std::thread sender([report, screenShot, settings, hidden, counted = std::make_unique<TBackgroundSend>()] {
      tOnSendThread = true;
      MarkLibraryThread();
      DeliverReport(report, screenShot, nullptr, nullptr, true, settings, true, hidden);
    });
    // A caller that asks for the thread must join or detach it, as a std::thread destroyed while
    // joinable ends the program.
    if (outThread) *outThread = std::move(sender);
    else sender.detach();
    return true;
  }
  // A send nobody sees holds a crashed program with nothing on its screen: it ends in time.
  std::optional<TUnwatchedSend> unwatched;
  // Held until the function returns, so it covers the attachments as well as the sending.
  if (hidden) unwatched.emplace();
  TSendState s{report, settings, hidden};
  s.sender = SenderOf(settings);
  s.recipients = settings->GetPropStr("MailAddr");
  s.subject = settings->GetPropStr("MailSubj");
  s.body = settings->GetPropStr("MailBody");
  const String exceptClass = ReportHeaderValue(report, u"exception class");
  const String exceptMessage = ReportHeaderValue(report, u"exception message");
  const String details = ReportSectionText(report, u"error details");
  ExpandPlaceholders(s.subject, settings->Module(), exceptClass, exceptMessage, report, details);
  ExpandPlaceholders(s.body, settings->Module(), exceptClass, exceptMessage, report, details);
  const bool prepared = AnyNetworkChannel(settings);
  if (prepared) {
    IKEAttachments list = std::make_shared<TIKEAttachments>();
    if (settings->GetPropBool("AttachBugRep")) AddReportFile(s, list);
    AddScreenShot(s, screenShot, list);
    const IKEAttachments extra = settings->GetAdditionalAttachments();
    TAttachment item;
    for (int32_t i = 0; extra && extra->GetItem(i, item); ++i)
      list->Add(item.sourceFile, item.sendAs, item.zipName, item.fieldName);
    s.prepared = PrepareAttachmentFiles(settings, list, parent, hidden, inThread);
  } else {
    s.prepared.alert = CreateProgressAlert({});
  }
  // The mail values go into a copy, so that they do not stay behind in the settings' own fields.
  IKEFields fields = settings->GetAdditionalFields()->Clone();
  for (const auto& [name, value] : {std::pair{u"MailFrom", s.sender}, std::pair{u"MailSubject", s.subject},
                                    std::pair{u"MailBody", s.body}, std::pair{u"MailAddr", s.recipients}})
    if (!value.empty()) fields->SetContent(name, value);
  // Mail is tried only if the upload was not configured or did not succeed.
  bool sent = Upload(s, fields) || Mail(s);
  s.prepared.alert->Close();
  const bool viaMapi = settings->GetPropBool("MailViaMapi");
  // The files stay while a later channel may need them. If network sending fails and MAPI is on,
  // both the picture and the copies are kept for the mail program.
  if (!s.screenShotPath.empty() && (sent || !viaMapi)) DeleteFile(s.screenShotPath);
  if (sent || (!viaMapi && (hidden || !settings->GetPropBool("MailViaMailto")))) RemoveSendCopies(s);
  if (!sent && viaMapi) {
    const int32_t answer = SendViaMapi(s.recipients, s.subject, s.body, hidden, s.prepared.sendAs, s.prepared.files);
    // An answer of 2 ends the send with true, but the exception is not marked as sent and the
    // stored report is kept. Only 1 counts as sent below.
    if (answer == 2) return true;
    sent = answer == 1;
  }
  if (!sent && !hidden && settings->GetPropBool("MailViaMailto")) {
    // Mailto merely hands the text to a mail program, which may never send it, so the stored
    // report must stay.
    s.deleteAfter = false;
    sent = SendViaMailto(s.recipients, s.subject, prepared ? report : s.body);
  }
  if (!sent && !hidden) KovMessage(settings->GetPropStr("SendFailMsg"), {});
  if (!sent) return false;
  // The settings can be the exception object itself; plain settings have no such mark to set.
  if (auto* exception = dynamic_cast<TIKEException*>(settings.get())) exception->SetMailWasSent(true);
  // Reached only after a successful send, and storedReport is set only if the file was copied for
  // it.
  if (s.deleteAfter && !s.storedReport.empty()) DeleteFile(s.storedReport);
  return true;
}
