/*
 * Checks how a bug report leaves the machine through a mail program, and how attachments are
 * prepared for sending. A small shell script takes the place of the launcher and the composer, so
 * the tests can compare the exact arguments that DeliverReport, SendViaMailto and SendViaMapi pass
 * on, and can choose the script's exit code. The launcher and composer are globals, which the
 * script's owner object sets and puts back. The attachment tests work on real files in a temporary
 * folder and look at the prepared lists of files, names and fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptDeliver.h"
#include "crashreport/delivery/kovExceptMailto.h"
#include "crashreport/core/kovReportText.h"
#include "platform/rtl/Unicode.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends stay as written. A file that does not exist gives an empty
// text, which then fails the comparison instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A stand-in mail program that writes its arguments, one a line, to a file, then runs `then`.
class TRecordingProgram {
 public:
  explicit TRecordingProgram(const std::string& then = "")
      : FFolder(fs::temp_directory_path() / ("kovmailto" + std::to_string(getpid()))) {
    fs::create_directories(FFolder);
    // The stream is a temporary, so the script is closed at the end of this statement; Linux
    // refuses to run a file that is still open for writing. The redirection truncates the argument
    // file, so it holds the latest run only.
    std::ofstream(FFolder / "mail") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                    << (FFolder / "args").string() << "'\n"
                                    << then << "\n";
    // Without the execute permission the script could not be started.
    fs::permissions(FFolder / "mail", fs::perms::owner_all);
    MailtoLauncher = MailComposer = (FFolder / "mail").string();
  }
  // Puts the usual programs back before the folder goes, so that later tests do not point at a
  // deleted script.
  ~TRecordingProgram() {
    MailtoLauncher = "xdg-open";
    MailComposer = "xdg-email";
    fs::remove_all(FFolder);
  }
  // A copy's destructor would delete the folder and reset the globals while the first object still
  // needs them.
  TRecordingProgram(const TRecordingProgram&) = delete;
  TRecordingProgram& operator=(const TRecordingProgram&) = delete;
  std::string Arguments() const { return ReadFile(FFolder / "args"); }
  const fs::path& Folder() const { return FFolder; }

 private:
  fs::path FFolder;
};

// Only interrupts whatever waits.
void Interrupted(int) {}

}  // namespace

TEST(MailtoTest, EveryByteButLettersDigitsDotAndAtIsEscaped) {
  // The semicolon and space between the recipients become one escaped comma, and the umlaut is
  // escaped as its two UTF-8 bytes.
  EXPECT_EQ(MailtoUrl(u"a@b.test; c@d.test", u"Crash report", u"line1\r\nline2 ä"),
            "mailto:a@b.test%2Cc@d.test?subject=Crash%20report&body=line1%0D%0Aline2%20%C3%A4");
  for (size_t extra = 0; extra < 3; ++extra) {
    // The escaped body is far longer than the limit and must be cut. An escape takes three bytes,
    // so keeping them whole can leave at most two bytes unused: 32766 - 2 = 32764.
    const AnsiString url = MailtoUrl(u"a@b.test", u"s", String(20000 + extra, u'\n'));
    EXPECT_LE(url.size(), 32766u);
    EXPECT_GE(url.size(), 32764u);
    EXPECT_EQ(url[url.size() - 3], '%') << extra;  // whole escapes only
  }
  AnsiString name, mailbox;
  SplitMailAddress(u"Ann Lee <ann@x.test>", name, mailbox);
  // The blank before the bracket stays part of the name.
  EXPECT_EQ(name, "Ann Lee ");
  EXPECT_EQ(mailbox, "SMTP:ann@x.test");
}

TEST(MailtoTest, OnlyMailtoSendsTheExpandedBodyWithoutAnAlert) {
  TRecordingProgram program;
  TSettingsModule module(TSettingsStream()
                             .Bool("MailViaMailto", true)
                             .Bool("MailViaMapi", false)
                             .WStr("MailAddr", u"dev@x.test")
                             .WStr("MailSubj", u"Crash: %exceptClass%")
                             .WStr("MailBody", u"Message: %exceptMsg%"));
  // The class and message given here are what the placeholders in the subject and body are filled
  // from.
  const String report = RenderBugReport(
      {{u"date/time", u"now"}, {u"exception class", u"EDemo"}, {u"exception message", u"it broke"}}, {});
  ASSERT_TRUE(DeliverReport(report, nullptr, nullptr, nullptr, false, ModuleSettings(module.Handle()), false, false));
  // The whole address arrives as one argument; the final line break comes from the script's
  // printf.
  EXPECT_EQ(program.Arguments(), "mailto:dev@x.test?subject=Crash%3A%20EDemo&body=Message%3A%20it%20broke\n");
}

// The mail program's end decides whether the mail went: a signal this program meets while it
// waits (here one the mail program sends it) is no failure. It was one.
TEST(MailtoTest, TheMailProgramsExitCodeSaysWhetherTheMailWent) {
  const struct {
    const char* trace;
    const char* then;
    bool sent;
  } cases[] = {
      {"ends well", "exit 0", true},
      {"fails", "exit 3", false},
      {"signals its starter while it waits, then ends well", "kill -USR1 $PPID\nexit 0", true},
  };
  // Without restarting, as a handler installed for a signal may be.
  struct sigaction interrupting {};
  // The default action of SIGUSR1 ends the process, so the handler has to be in place before the
  // script sends the signal.
  interrupting.sa_handler = Interrupted;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &interrupting, &previous), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    TRecordingProgram program(c.then);
    EXPECT_EQ(SendViaMailto(u"dev@x.test", u"Crash", u"body"), c.sent);
    // Checked for the failing case too: the program did run with the right address, and its exit
    // code alone makes the result false.
    EXPECT_EQ(program.Arguments(), "mailto:dev@x.test?subject=Crash&body=body\n");
  }
  sigaction(SIGUSR1, &previous, nullptr);
}

TEST(MailtoTest, TheComposerGetsTheAttachmentsAndAHiddenSendWithRecipientsFails) {
  TRecordingProgram program;
  // The second address starts with a dash, which a command line program would take for an option,
  // so it must not appear among the arguments. The attachment is passed by its path, not by its
  // name r.txt.
  EXPECT_EQ(SendViaMapi(u"Ann <ann@x.test>, -x@y.test", u"Crash", u"body", false, {u"r.txt"}, {u"/tmp/r.txt"}), 1);
  EXPECT_EQ(program.Arguments(), "--utf8\n--subject\nCrash\n--body\nbody\n--attach\n/tmp/r.txt\nann@x.test\n");
  EXPECT_EQ(SendViaMapi(u"ann@x.test", u"Crash", u"body", true, {}, {}), 0);
}

TEST(AttachmentTest, EntriesSharingAZipNameInAnyCaseGoIntoOneArchive) {
  const fs::path folder = fs::temp_directory_path() / ("kovattach" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "a.txt") << "alpha";
  std::ofstream(folder / "b.txt") << "beta";
  std::ofstream(folder / "c.txt") << "gamma";
  // The four entries give two results: a.txt and b.txt share an archive because logs.zip and
  // LOGS.zip differ in case only, the missing file drops out, and c.txt goes alone. The archive
  // keeps the place and spelling of its first entry.
  IKEAttachments list = std::make_shared<TIKEAttachments>();
  list->Add(Utf8ToString((folder / "a.txt").string()), u"first.txt", u"logs.zip", u"Logs");
  list->Add(Utf8ToString((folder / "missing.txt").string()), u"x.txt");
  list->Add(Utf8ToString((folder / "c.txt").string()), u"third.txt", {}, u"Third");
  list->Add(Utf8ToString((folder / "b.txt").string()), u"second.txt", u"LOGS.zip", u"Logs");
  TSettingsModule module(TSettingsStream().Bool("MailAsSmtpClient", true));
  const TPreparedAttachments prepared =
      PrepareAttachmentFiles(ModuleSettings(module.Handle()), list, nullptr, true, false);
  ASSERT_EQ(prepared.files.size(), 2u);
  EXPECT_EQ(prepared.files[0], LibraryTempFolder() + u"logs.zip");
  EXPECT_THAT(prepared.sendAs, ::testing::ElementsAre(u"logs.zip", u"third.txt"));
  EXPECT_THAT(prepared.fields, ::testing::ElementsAre(u"logs.zip", u"Third"));
  EXPECT_TRUE(fs::exists(StringToUtf8(prepared.files[0])));
  EXPECT_FALSE(prepared.alert->IsShown());
  // The archive lies in the library's own temporary folder, so removing the test folder would
  // leave it behind.
  fs::remove(StringToUtf8(prepared.files[0]));
  fs::remove_all(folder);
}

TEST(AttachmentTest, TheScreenShotDepthChoosesThePngFormat) {
  struct Case {
    // Small values are bits per pixel, so 4 gives 16 shades and 8 gives 256 colours. Large ones
    // are size limits in bytes: 51200 is 50 * 1024.
    int32_t depth;
    TPngFormat format;
  } cases[] = {{4, pf16Grays},    {51200, pf50kb},   {102400, pf100kb},
               {204800, pf200kb}, {307200, pf300kb}, {8, pf256Colors}};
  for (const Case& c : cases) EXPECT_EQ(ScreenShotFormat(c.depth), c.format);
}
