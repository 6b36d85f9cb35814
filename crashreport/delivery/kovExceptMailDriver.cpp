/*
 * Sends a report mail over SMTP, either in one session through the given server or, when the
 * server name is empty, in a separate session for each recipient with the mail exchanger found for
 * that address. SendMailReport opens the attachments once, gathers the call's values in a context
 * and hands it to DeliverMailTo for each session. The sessions share the open handles and the
 * progress alert, so both are closed only after the last session has ended.
 */
#include "crashreport/delivery/kovExceptMailDriver.h"

#include "crashreport/delivery/kovExceptAttachFiles.h"
#include "crashreport/delivery/kovExceptDns.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/foundation/kovStrings.h"

uint16_t DirectMailPort = 25;
String SmtpFromAddr;
String SmtpReplyToAddr;

namespace {

// The last three members refer to SendMailReport's argument and locals, so a context must not
// outlive that call.
struct TDriverContext {
  String sender, replyTo, subject, body;
  AnsiString server;
  String account, password;
  uint16_t port;
  bool ssl, tls;
  const std::vector<String>& sendAs;
  const TAttachmentHandles& files;
  const IProgressAlert& alert;
};

bool DeliverMailTo(const TDriverContext& c, const String& recipients) {
  AnsiString server = c.server;
  if (server.empty()) {
    server = FindMailExchanger(recipients);
    c.alert->AreaDone();
  }
  TSmtp smtp(server, c.port, c.ssl, c.tls, c.account, c.password);
  c.alert->AreaDone();
  String sender = !SmtpFromAddr.empty() ? SmtpFromAddr : (!c.sender.empty() ? c.sender : recipients);
  const String replyTo = !SmtpReplyToAddr.empty() ? SmtpReplyToAddr : c.replyTo;
  bool sent = smtp.SendMail(sender, recipients, replyTo, c.subject, c.body);
  c.alert->AreaDone();
  for (size_t i = 0; sent && i < c.files.handles.size() && i < c.sendAs.size(); ++i)
    if (c.files.handles[i] >= 0) sent = smtp.SendFile(c.files.handles[i], c.files.sizes[i], c.sendAs[i], c.alert);
  // Finalize stands first so that it runs even after a failed step; the second operand keeps that
  // failure in the result.
  return smtp.Finalize() && sent;
}

}  // namespace

bool SendMailReport(const String& sender, const String& recipients, const String& replyTo, const String& subject,
                    const String& body, const std::vector<String>& files, const std::vector<String>& sendAs,
                    const std::vector<String>&, const AnsiString& server, const String& account, const String& password,
                    uint16_t port, bool ssl, bool tls, const IProgressAlert& pa, const IKESettings& settings) {
  const IProgressAlert alert = pa ? pa : CreateProgressAlert(u"");
  TAttachmentHandles handles;
  if (!OpenAttachmentFiles(alert, settings, files, server.empty(), true, handles)) {
    alert->Close();
    return false;
  }
  const TDriverContext context{sender, replyTo, subject, body,   server,  account, password,
                               port,   ssl,     tls,     sendAs, handles, alert};
  bool sent = false;
  if (!server.empty()) {
    sent = DeliverMailTo(context, recipients);
  } else {
    String list = recipients;
    const int32_t count = NormalizeAddressList(list);
    auto text = [&settings](const char* name) { return settings ? settings->GetPropStr(name) : String(); };
    // Starts at 1, so three recipients add two further sets of areas here.
    for (int32_t i = 1; i < count; ++i) {
      alert->AddArea(text("MxLookMsg"), 500);
      alert->AddArea(text("ConnMsg"), 5000);
      alert->AddArea(text("SendMailMsg"), 100);
      for (size_t f = 0; f < handles.handles.size(); ++f)
        if (handles.handles[f] >= 0) alert->AddArea(text("SendAttMsg"), handles.sizes[f] / 16);
      alert->AddArea(text("SendFinalMsg"), 1000);
    }
    for (int32_t i = 1; i <= count; ++i) {
      // The delivery stands left of the "||", so an earlier success never skips a later recipient.
      // One delivery is enough for true; an empty list leaves false.
      sent = DeliverMailTo(context, PartOfW(list, i, u',')) || sent;
      alert->SetCurrentArea(i * 5 + 1);
    }
  }
  alert->Close();
  CloseAttachmentFiles(handles);
  return sent;
}
