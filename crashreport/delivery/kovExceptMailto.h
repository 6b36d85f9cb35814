#pragma once
// The last channels of a send: the desktop's mail program, through a mailto
// URL handed to xdg-open, or through xdg-email with the attachments, which
// opens the composer so that the person sends the mail.
#include <cstdint>
#include <vector>

#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/RtlTypes.h"

// The programs started; tests point them elsewhere.
extern AnsiString MailtoLauncher;
extern AnsiString MailComposer;

// 0 failed, 1 handed to the mail program, 2 cancelled by the user.
int32_t SendViaMapi(const String& recipients, const String& subject, const String& body, bool hidden,
                    const std::vector<String>& sendAs, const std::vector<String>& files);
bool SendViaMailto(const String& recipients, const String& subject, const String& body);

// "mailto:" + recipients + "?subject=" + subject + "&body=" + body, each
// escaped; cut to 32,766 characters without splitting an escape.
AnsiString MailtoUrl(const String& recipients, const String& subject, const String& body);
AnsiString PercentEncode(const AnsiString& bytes, const TCharSet& escaped, char escapeChar);
void SplitMailAddress(const String& address, AnsiString& name, AnsiString& mailbox);
// Starts the program with its arguments, no shell; true when it started.
bool LaunchProgram(const std::vector<AnsiString>& arguments);
