// What the crash dialog reads from the exception and its settings, how that record crosses the
// pipe to the dialog helper, and the console program's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "crashreport/dialogs/helper/kovExceptDialogWire.h"

namespace {

// Follows a crash from the exception to what the user gets. BoxRecordOf turns an exception and its
// settings into a TBoxRecord, EncodeRecord and DecodeRecord carry that record as bytes, and
// WriteFrame and ReadFrame move tagged payloads through a pipe. WriteConsoleReport takes the other
// way out and writes plain text to a descriptor. The tests start from the exception built here,
// with its fixed class, message and report, or from a record filled by hand.
IKEException MakeException(bool canContinue, TExceptType type = etNormal) {
  TExceptEvent event;
  event.canContinue = canContinue;
  event.exceptType = type;
  auto exception = std::make_shared<TIKEException>(nullptr, event, nullptr);
  exception->SetCreateBugReport(false);
  exception->SetExceptClass(u"EDiscTrayJammed");
  exception->SetExceptMessage(u"The disc tray jammed while the writer was closing the session. Take it out.");
  exception->SetBugReport(u"the report");
  return exception;
}

// Close comes before restart, and restart before continue: the first case switches on all three
// and gets close. An automatic action that is not possible is passed over, and with none left the
// focus falls on send and the timer is -1, meaning no countdown.
TEST(ExceptDialogRecordTest, FocusAndCountdownFollowTheAutomaticActions) {
  struct Case {
    const char* what;
    int32_t autoClose, autoRestart;
    bool autoContinue, canContinue, closeVisible;
    int32_t focused, timer;
  };
  const Case cases[] = {
      {"close allowed", 1, 1, true, true, true, bCloseApplication, bCloseApplication},
      {"close hidden: restart", 1, 1, true, true, false, bRestartApplication, bRestartApplication},
      {"continue", 0, 0, true, true, true, bContinueApplication, bContinueApplication},
      {"continue, but the program cannot", 0, 0, true, false, true, bSendBugReport, -1},
      {"nothing automatic", 0, 0, false, true, true, bSendBugReport, -1},
  };
  for (const Case& c : cases) {
    const IKEException exception = MakeException(c.canContinue);
    exception->SetAutoClose(c.autoClose);
    exception->SetAutoRestart(c.autoRestart);
    exception->SetAutoContinue(c.autoContinue);
    exception->SetCloseBtnVisible(c.closeVisible);
    const TBoxRecord record = BoxRecordOf(exception, bkFull, false);
    EXPECT_EQ(record.focusedButton, c.focused) << c.what;
    EXPECT_EQ(record.timerButton, c.timer) << c.what;
    EXPECT_EQ(BoxRecordOf(exception, bkSimple, false).timerButton, -1) << c.what << ": never in a simple box";
  }
}

TEST(ExceptDialogRecordTest, TextsAndButtonsByKind) {
  const IKEException exception = MakeException(true);
  exception->SetExceptMsg(u"%exceptClass%: %exceptMsg%");
  exception->SetTitleBar(u"Kestrune");
  // The last argument comes back as the record's beep flag.
  const TBoxRecord full = BoxRecordOf(exception, bkFull, true);
  EXPECT_EQ(full.body,
            u"EDiscTrayJammed: The disc tray jammed while the writer was closing the session.\r\nTake it out.");
  EXPECT_EQ(full.title, u"Kestrune");
  EXPECT_TRUE(full.beep);
  EXPECT_EQ(full.captions[bSendBugReport], u"send bug report");
  const TBoxRecord detail = BoxRecordOf(exception, bkDetail, false);
  EXPECT_EQ(detail.body, detail.message) << "the bare message";
  // The title setting is ignored for this kind. The expected text is the name of this test
  // program, so renaming the executable means changing it here.
  EXPECT_EQ(detail.title, u"crashreport_dialogs_tests") << "the program's name";
  EXPECT_EQ(detail.captions[bContinueApplication], u"&OK");
  EXPECT_EQ(detail.captions[bShowBugReport], u"&Details");
  EXPECT_EQ(detail.visible, (std::array<bool, kButtonCount>{false, false, false, true, true, false, false}));
  // This flag is global, so it is put back right after the call; left on, it would change the
  // simple boxes of later tests. Even with it on, the details button stays hidden.
  SimpleBoxUsesSettings = true;
  const TBoxRecord simple = BoxRecordOf(exception, bkSimple, false);
  SimpleBoxUsesSettings = false;
  EXPECT_EQ(simple.body, full.body);
  EXPECT_EQ(simple.title, u"Kestrune");
  EXPECT_FALSE(simple.visible[bShowBugReport]);
  const TBoxRecord frozen = BoxRecordOf(MakeException(true, etFrozen), bkFull, false);
  EXPECT_TRUE(frozen.frozen);
  EXPECT_EQ(frozen.body, u"The application seems to be frozen.");
}

TEST(ExceptDialogRecordTest, ReportShownHidesTheShowButton) {
  const IKEException exception = MakeException(true);
  exception->SetAutoShowBugReport(true);
  EXPECT_FALSE(BoxRecordOf(exception, bkFull, false).visible[bShowBugReport]);
  EXPECT_FALSE(exception->GetShowBtnVisible());
}

TEST(ExceptDialogRecordTest, RecordCrossesThePipeWhole) {
  TBoxRecord record;
  record.kind = bkDetail;
  record.body = u"Zápis selhal.\r\nDisk vyjměte.";
  record.title = u"Kestrune";
  record.captions[bContinueApplication] = u"&OK";
  record.visible[bContinueApplication] = true;
  record.focusedButton = bCloseApplication;
  record.timerButton = bRestartApplication;
  record.autoDelay = 10;
  record.noOwnerDraw = true;
  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  record.pictures[kBigPicture] = AnsiString("\0\x01\xFF", 3);
  TBoxRecord back;
  ASSERT_TRUE(DecodeRecord(EncodeRecord(record), back));
  // Comparing the encodings covers the encoded fields at once, but a field that EncodeRecord
  // leaves out would go unnoticed. A new field needs its own check, like the two below.
  EXPECT_EQ(EncodeRecord(back), EncodeRecord(record));
  EXPECT_EQ(back.body, record.body);
  EXPECT_EQ(back.pictures[kBigPicture], record.pictures[kBigPicture]);
}

TEST(ExceptDialogRecordTest, BrokenRecordsAndFramesAreRefused) {
  TBoxRecord record;
  record.body = u"text";
  const AnsiString whole = EncodeRecord(record);
  TBoxRecord back;
  EXPECT_FALSE(DecodeRecord(whole.substr(0, whole.size() - 1), back)) << "cut short";
  AnsiString badKind = whole;
  badKind[0] = 7;
  EXPECT_FALSE(DecodeRecord(badKind, back)) << "no such kind";
  AnsiString hugeText = whole;
  // Seven fields of 4 bytes come before the body, so its length lies at bytes 28 to 31, lowest
  // byte first. Setting byte 31 makes it at least 0x7F000000. A field added before the body moves
  // this offset.
  hugeText[4 * 7 + 3] = '\x7F';  // the body's length
  EXPECT_FALSE(DecodeRecord(hugeText, back)) << "a length past the end";
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A frame's header alone: tag 1, then the length 0x7F000000. ReadFrame has to refuse it from
  // these 8 bytes, since waiting for the payload would block while the write end is open. It also
  // has to consume exactly these bytes, or the next frame would be read from the wrong place.
  const char tooLong[] = {1, 0, 0, 0, 0, 0, 0, 0x7F};
  ASSERT_EQ(write(ends[1], tooLong, sizeof tooLong), ssize_t(sizeof tooLong));
  TWireTag tag{};
  AnsiString payload;
  EXPECT_FALSE(ReadFrame(ends[0], tag, payload)) << "a frame over the limit";
  ASSERT_TRUE(WriteFrame(ends[1], wtStart, "abc"));
  // The frame already written stays readable after this; the read that follows it then meets the
  // end of the pipe instead of blocking.
  close(ends[1]);
  ASSERT_TRUE(ReadFrame(ends[0], tag, payload));
  EXPECT_EQ(tag, wtStart);
  EXPECT_EQ(payload, "abc");
  EXPECT_FALSE(ReadFrame(ends[0], tag, payload)) << "the writer has gone";
  close(ends[0]);
}

TEST(ExceptDialogRecordTest, ConsoleProgramWritesTheMessageAndTheReport) {
  struct Case {
    const char* what;
    bool showReport;
    std::string written;
  };
  const Case cases[] = {
      {"the message line alone", false, "EDiscTrayJammed\n"},
      {"and the report after an empty line", true, "EDiscTrayJammed\n\nthe report\n"},
  };
  for (const Case& c : cases) {
    const IKEException exception = MakeException(true);
    exception->SetExceptMsg(u"%exceptClass%");
    exception->SetShowBtnVisible(c.showReport);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WriteConsoleReport(exception, ends[1]);
    // Closed before reading, so that a report that wrote nothing gives an end of file and not a
    // read that never returns.
    close(ends[1]);
    char buffer[256];
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    close(ends[0]);
    // A failed read returns -1; the max turns it into an empty text, where the cast alone would
    // make a huge length.
    EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(got, 0))), c.written) << c.what;
  }
}

}  // namespace
