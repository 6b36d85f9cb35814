/*
 * Stores small rendered crash reports through StoreReportInFile and judges the outcome by the
 * bytes on disc: which reports remain, in what order, with what count and permissions. The first
 * two tests work on report text in memory. The others use a fixture that clears a folder of its
 * own and builds settings naming a file in it; a test passes that path itself, or an empty one so
 * that the configured file is used. Tests that drive a store into the fallback redirect
 * XDG_CONFIG_HOME and collect messages in one global string, and two of them run the store in a
 * forked child whose exit code carries the result as bits.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/delivery/kovExceptReportFile.h"
#include "crashreport/core/kovReportText.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/Unicode.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

namespace fs = std::filesystem;

// The time comes first and occurs once in a report, so counting "date/time" in a file counts its
// reports, and the time's value tells which report is which. Class and checksums are the other
// fields a test can vary.
String Report(const String& time, const String& crc, const String& exceptClass = u"EAccessViolation") {
  return RenderBugReport({{u"date/time", time},
                          {u"executable", u"demo.exe"},
                          {u"current module", u"demo.exe"},
                          {u"exception class", exceptClass},
                          {u"exception message", u"Access violation"},
                          {u"version", u"1.0"},
                          {u"callstack crc", crc}},
                         {{u"error details", u"details here"}, {u"main thread", u"line 1"}});
}

// The two lists share no checksum, so reports made with kCrcA and kCrcB do not count as the same
// crash under the rules tried here.
constexpr char16_t kCrcA[] = u"$11111111, $22222222, $33333333";
constexpr char16_t kCrcB[] = u"$44444444, $55555555, $66666666";

// Binary mode keeps the \r\n pairs as written. A file that cannot be opened reads as an empty
// string, so a missing report shows up as a count of 0.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A header line as the report aligns it ("exception message" is the widest name).
std::string Line(const std::string& name, const std::string& value) {
  // "date/time" has 9 characters and gets 8 blanks, "count" has 5 and gets 12. A name longer than
  // 17 would wrap the unsigned subtraction, so it must not be passed here.
  return name + std::string(17 - name.size(), ' ') + ": " + value;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ReportFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the removal clears what an
  // earlier process with the same id left. The folder is not created here, so a first store has to
  // make it along with "sub".
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("kovreportfile" + std::to_string(getpid()));
    fs::remove_all(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  IKESettings Settings(TSettingsStream stream) {
    // A configured folder keeps a failed store from taking the fallback path.
    FModule = std::make_unique<TSettingsModule>(stream.WStr("BugRepFile", FilePath()));
    // The fixture owns the module behind this handle, and the next call replaces it. Tests
    // therefore finish with one settings object before they ask for another.
    return ModuleSettings(FModule->Handle());
  }
  // FilePath and NativePath name the same file, once as the library's string and once for the file
  // system, so a change to one must be made in the other.
  String FilePath() const { return Utf8ToString((FFolder / "sub" / "bugreport.kbr").string()); }
  fs::path NativePath() const { return FFolder / "sub" / "bugreport.kbr"; }

  fs::path FFolder;
  std::unique_ptr<TSettingsModule> FModule;
};

// What the library told the person.
String gSaid;
// Appending keeps the text of several messages from one store searchable. It also means text stays
// from test to test until gSaid is cleared.
void Remember(const String& text, const String&) { gSaid += text; }

bool Says(const String& text) { return gSaid.find(text) != String::npos; }

}  // namespace

TEST(ReportTextTest, HeaderValuesAndSectionsAreReadBack) {
  const String report = Report(u"2026-01-02, 10:00:00, 5ms", kCrcA);
  EXPECT_EQ(ReportHeaderValue(report, u"exception class"), u"EAccessViolation");
  EXPECT_EQ(ReportHeaderValue(report, u"callstack crc"), kCrcA);
  EXPECT_EQ(ReportHeaderValue(report, u"date/time"), u"");  // the first line has no line break
  // A field that is absent gives the same empty string as the first line does, so the result alone
  // does not tell the two apart.
  EXPECT_EQ(ReportHeaderValue(report, u"missing"), u"");
  // The text returned for a section starts directly after its heading, so the line break that ends
  // the heading is part of it.
  EXPECT_EQ(ReportSectionText(report, u"error details"), u"\r\ndetails here");
  EXPECT_EQ(ReportSectionText(report, u"main thread"), u"\r\nline 1");
}

TEST(ReportTextTest, AnInsertedLineFollowsItsFieldInTheSameColumn) {
  const String report = Report(u"t", kCrcA);
  const String counted = InsertReportHeaderLine(report, u"count", u"callstack crc", u"2");
  EXPECT_NE(counted.find(String(u"callstack crc    : ") + kCrcA + u"\r\ncount            : 2\r\n"), String::npos);
  // With no field to follow, the text comes back unchanged instead of gaining the line somewhere
  // else.
  EXPECT_EQ(InsertReportHeaderLine(report, u"count", u"absent", u"2"), report);
}

TEST_F(ReportFileTest, TheSameCrashStoredAgainKeepsOneReportWithItsCount) {
  auto settings =
      Settings(TSettingsStream().Bool("AppendBugReps", true).Bool("NoDupExcepts", true).Int("DupExceptDef", 2));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"first", kCrcA), nullptr, settings, true));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"other", kCrcB), nullptr, settings, true));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"second", kCrcA), nullptr, settings, true));
  std::string file = ReadFile(NativePath());
  // The text is UTF-8 and carries no byte order mark.
  EXPECT_FALSE(file.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(CountOf(file, "date/time"), 2u);
  // The merged report goes to the end: "first, other" becomes "other, second", which leaves
  // "other" at the head of the file.
  EXPECT_TRUE(file.starts_with(Line("date/time", "other")));
  EXPECT_NE(file.find(Line("callstack crc", "$11111111, $22222222, $33333333") + "\r\n" + Line("count", "2") + "\r\n"),
            std::string::npos);
  // An empty line closes the last report too, so the next one can be appended without adding a
  // separator first.
  EXPECT_TRUE(file.ends_with("line 1\r\n\r\n"));
  EXPECT_EQ(file.find("first"), std::string::npos);

  // The stored count is carried on: the report in the file says 2, so the third occurrence must
  // say 3 and not start again at 2.
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"third", kCrcA), nullptr, settings, true));
  file = ReadFile(NativePath());
  EXPECT_EQ(CountOf(file, "date/time"), 2u);
  EXPECT_NE(file.find(Line("count", "3") + "\r\n"), std::string::npos);
  EXPECT_NE(file.find("third"), std::string::npos);
}

// Reports hold raw stack memory: a new report file and every rewrite of one are the owner's only.
TEST_F(ReportFileTest, ReportFilesAndTheirRewritesAreReadableByTheOwnerOnly) {
  constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
  // The first store in each pass creates the file and the second rewrites it, once by replacing
  // and once by appending.
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "appended" : "replaced");
    auto settings = Settings(TSettingsStream().Bool("AppendBugReps", append));
    ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"first", kCrcA), nullptr, settings, true));
    EXPECT_EQ(fs::status(NativePath()).permissions(), kOwnerOnly);
    ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"second", kCrcB), nullptr, settings, true));
    EXPECT_EQ(fs::status(NativePath()).permissions(), kOwnerOnly);
    // Without this the second pass would begin with a rewrite and never check a newly created
    // file.
    fs::remove_all(FFolder);
  }
}

TEST_F(ReportFileTest, TheDuplicateRuleChoosesHowMuchOfTheChecksumsMustMatch) {
  // The first two checksums equal those of kCrcA and the third differs.
  const String partly = u"$11111111, $22222222, $99999999";
  struct Case {
    int rule;
    // Number of reports expected after both stores: 1 when the rule takes them for the same crash,
    // 2 when it does not. Rules 0 and 1 accept the partial match; rule 2 does not.
    size_t reports;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    fs::remove_all(FFolder);
    auto settings = Settings(TSettingsStream().Bool("AppendBugReps", true).Int("DupExceptDef", c.rule));
    StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, settings, true);
    StoreReportInFile(FilePath(), Report(u"b", partly), nullptr, settings, true);
    EXPECT_EQ(CountOf(ReadFile(NativePath()), "date/time"), c.reports);
  }
}

TEST_F(ReportFileTest, ADifferentVersionOrDisabledMergeKeepsBothReports) {
  // NoDupExcepts is left out because merging is the default; the duplicate rule test relies on the
  // same default.
  auto merging = Settings(TSettingsStream().Bool("AppendBugReps", true));
  StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, merging, true);
  // The checksums are identical here, so the exception class alone has to keep the reports apart.
  StoreReportInFile(FilePath(), Report(u"b", kCrcA, u"EOther"), nullptr, merging, true);
  EXPECT_EQ(CountOf(ReadFile(NativePath()), "date/time"), 2u);

  fs::remove_all(FFolder);
  // Now the reports agree in class and checksums, and just the switched-off merge keeps both.
  auto plain = Settings(TSettingsStream().Bool("AppendBugReps", true).Bool("NoDupExcepts", false));
  StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, plain, true);
  StoreReportInFile(FilePath(), Report(u"b", kCrcA), nullptr, plain, true);
  EXPECT_EQ(CountOf(ReadFile(NativePath()), "date/time"), 2u);
}

TEST_F(ReportFileTest, WithoutAppendingOnlyTheNewestReportIsKept) {
  auto settings = Settings(TSettingsStream().Bool("AppendBugReps", false));
  StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, settings, true);
  // Different checksums make sure the first report goes because the file is replaced, not because
  // the two were merged.
  StoreReportInFile(FilePath(), Report(u"b", kCrcB), nullptr, settings, true);
  const std::string file = ReadFile(NativePath());
  EXPECT_EQ(CountOf(file, "date/time"), 1u);
  EXPECT_TRUE(file.starts_with(Line("date/time", "b")));
}

TEST_F(ReportFileTest, OverTheSizeLimitTheOldestReportsGoUntilUnderThreeQuartersRemain) {
  // The size of one stored report with its closing empty line. The time "00" is as long as the
  // "10" to "15" used below, so each stored report has exactly this size.
  const size_t one = WideStrToUtf8(Report(u"00", kCrcB) + u"\r\n\r\n").size();
  // The limit is 4.5 reports, and three quarters of it is 3.375. Four reports stay under the limit
  // and five exceed it; dropping the oldest leaves 12, 13 and 14, and then 15 is added.
  const int32_t limit = int32_t(one * 4 + one / 2);
  auto settings =
      Settings(TSettingsStream().Bool("AppendBugReps", true).Bool("NoDupExcepts", false).Int("BugRepFileSize", limit));
  for (int i = 10; i < 16; ++i) StoreReportInFile(FilePath(), Report(FmtDecIntW(i), kCrcB), nullptr, settings, true);
  const std::string file = ReadFile(NativePath());
  // Five reports (over the limit) lost their oldest two before the sixth came.
  EXPECT_EQ(CountOf(file, "date/time"), 4u);
  EXPECT_TRUE(file.starts_with(Line("date/time", "12")));
  EXPECT_TRUE(file.find(Line("date/time", "15")) != std::string::npos);
}

TEST_F(ReportFileTest, AWriteThatFailsLeavesTheEarlierFileIntact) {
  auto settings = Settings(TSettingsStream().Bool("AppendBugReps", true).Bool("NoDupExcepts", false));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, settings, true));
  const std::string before = ReadFile(NativePath());
  // A folder where the new contents would be written makes the write fail.
  const fs::path blocker = NativePath().string() + ".tmp" + std::to_string(getpid());
  // The name must be the one the store uses for its temporary file in this process. Under any
  // other name the folder would block nothing and the store would succeed.
  fs::create_directory(blocker);
  EXPECT_FALSE(StoreReportInFile(FilePath(), Report(u"b", kCrcB), nullptr, settings, true));
  EXPECT_EQ(ReadFile(NativePath()), before);
  fs::remove(blocker);
}

TEST_F(ReportFileTest, TheFileIsReplacedByRenameNeverTruncatedInPlace) {
  auto settings = Settings(TSettingsStream().Bool("AppendBugReps", true).Bool("NoDupExcepts", false));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, settings, true));
  // A reader holding the old file keeps seeing its whole contents.
  std::ifstream held(NativePath(), std::ios::binary);
  const std::string before = ReadFile(NativePath());
  // Nothing has been read through the held stream yet, so an in-place rewrite would show up in it.
  // A rename leaves the open stream on the old file.
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"b", kCrcB), nullptr, settings, true));
  std::stringstream seen;
  seen << held.rdbuf();
  EXPECT_EQ(seen.str(), before);
  EXPECT_EQ(CountOf(ReadFile(NativePath()), "date/time"), 2u);
  // One entry in the folder means the temporary file was renamed away and not left beside the
  // report.
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder / "sub"), fs::directory_iterator()), 1);
}

TEST_F(ReportFileTest, AnEmptyReportIsNotStored) {
  auto settings = Settings(TSettingsStream());
  EXPECT_FALSE(StoreReportInFile(FilePath(), u"", nullptr, settings, true));
  EXPECT_FALSE(fs::exists(NativePath()));
}

TEST_F(ReportFileTest, TheFallbackLiesInTheUsersDataFolderUnderTheProgramsName) {
  auto settings = Settings(TSettingsStream());
  settings->SetPropStr("BugRepFile", u"bugreport.kbr");
  // The fallback is the data folder, then the name of this test program, then the file name.
  // Renaming the test binary changes the expected path.
  EXPECT_EQ(FallbackReportPath(settings),
            SpecialFolderPath(kFolderAppData, true) + u"crashreport_delivery_tests/bugreport.kbr");
  EXPECT_EQ(FileNameOfPath(u"/a/b.c/d.kbr"), u"d.kbr");
}

TEST_F(ReportFileTest, AnAutomaticSaveOfTheConfiguredFileMarksTheExceptionSaved) {
  TExceptEvent event;
  auto exception = std::make_shared<TIKEException>(nullptr, event, ModuleSettings(nullptr));
  exception->SetDontCompleteYet(true);
  // The configured file is the same one the first call names explicitly, so the two calls differ
  // in how the path is given, not in where the report goes.
  ASSERT_TRUE(exception->SetPropStr("BugRepFile", FilePath()));
  ASSERT_TRUE(StoreReportInFile(FilePath(), Report(u"a", kCrcA), nullptr, exception, true));
  EXPECT_FALSE(exception->GetMailWasSaved());  // a file named by the caller is no automatic save
  // An empty path selects the configured file, which makes this the automatic save.
  ASSERT_TRUE(StoreReportInFile({}, Report(u"b", kCrcB), nullptr, exception, true));
  EXPECT_TRUE(exception->GetMailWasSaved());
  EXPECT_EQ(CountOf(ReadFile(NativePath()), "date/time"), 2u);
}

// A configured folder that takes no file (one of the kernel's, refused even to the superuser):
// the report goes to the user's data folder, and the person hears where.
TEST_F(ReportFileTest, AnAbsoluteFolderThatTakesNothingFallsBackAndSaysSo) {
  const std::string configHome = (FFolder / "config").string();
  // This moves the fallback into the test's folder, so TearDown removes it and the user's own data
  // folder stays untouched.
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  auto settings = Settings(TSettingsStream());
  settings->SetPropStr("BugRepFile", u"/proc/self/kovreport.kbr");
  gSaid.clear();
  SetKovMessageProc(Remember);
  const bool stored = StoreReportInFile({}, Report(u"a", kCrcA), nullptr, settings, true);
  // The fallback path depends on XDG_CONFIG_HOME, so it has to be taken before the variable is
  // unset.
  const String fallback = FallbackReportPath(settings);
  // The message callback and the variable hold for the whole process, and a failed ASSERT leaves
  // the test at once, so both are reset before the first one.
  SetKovMessageProc(nullptr);
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(stored);
  EXPECT_EQ(fallback, Utf8ToString(configHome) + u"/crashreport_delivery_tests/kovreport.kbr");
  EXPECT_EQ(CountOf(ReadFile(WideStrToUtf8(fallback)), "date/time"), 1u);
  EXPECT_TRUE(Says(u"could not be saved as \"/proc/self/kovreport.kbr\"")) << WideStrToUtf8(gSaid);
  EXPECT_TRUE(Says(u"It was saved as \"" + fallback + u"\".")) << WideStrToUtf8(gSaid);
}

// A disc with no room (a file size limit of 0 stands in for it, in a process of its own): no
// empty report file is left behind, in the folder or in the fallback, and the person hears that
// the report was not saved.
TEST_F(ReportFileTest, AFullDiscLeavesNoEmptyFileAndSaysSo) {
  const std::string configHome = (FFolder / "config").string();
  auto settings = Settings(TSettingsStream());
  const pid_t child = fork();
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error, as it would on a full disc.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    SetKovMessageProc(Remember);
    const bool stored = StoreReportInFile({}, Report(u"a", kCrcA), nullptr, settings, true);
    const bool leftFile = fs::exists(NativePath()) || fs::exists(WideStrToUtf8(FallbackReportPath(settings)));
    // Each failure has its own bit, so an exit code of 6 means a file was left and nothing was
    // said. _exit ends the child here, before it can run TearDown or further tests.
    _exit((stored ? 1 : 0) | (leftFile ? 2 : 0) | (Says(u"It was not saved.") ? 0 : 4));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: stored, 2: a file left behind, 4: nothing said";
}

// An installed program: the folder beside it takes no file from the user running it (an
// unprivileged user in a separate process stands in, when the tests run as the superuser).
// The report goes to the user's data folder and no one is asked about it.
TEST_F(ReportFileTest, AProgramFolderTheUserMayNotWriteSendsTheReportToTheFallbackUnasked) {
  const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
  // An ordinary user who may write to the program's folder would see the store succeed there, so
  // the refusal cannot be shown.
  if (getuid() != 0 && access(programFolder.c_str(), W_OK) == 0) GTEST_SKIP() << "the program's folder is ours";
  const fs::path configHome = FFolder / "config";
  fs::create_directories(configHome);
  // The child may run as another user, so the folder is created and opened to everyone before the
  // fork; afterwards that user could not do it.
  fs::permissions(configHome, fs::perms::all);
  auto settings = Settings(TSettingsStream());
  // A bare file name is looked for beside the program, which replaces the absolute path the
  // fixture configured.
  settings->SetPropStr("BugRepFile", u"kovreport.kbr");
  const pid_t child = fork();
  if (child == 0) {
    if (getuid() == 0 && setuid(65534) != 0) _exit(8);
    // The child inherits whatever earlier tests collected, and the check below treats any text as
    // a message shown.
    gSaid.clear();
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    SetKovMessageProc(Remember);
    const bool stored = StoreReportInFile({}, Report(u"a", kCrcA), nullptr, settings, true);
    const bool inFallback = fs::exists(WideStrToUtf8(FallbackReportPath(settings)));
    // Silence is the success here, unlike in the full disc test: bit 4 is set when something was
    // said.
    _exit((stored ? 0 : 1) | (inFallback ? 0 : 2) | (gSaid.empty() ? 0 : 4));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not stored, 2: not in the fallback, 4: a message shown, 8: no user";
  EXPECT_FALSE(fs::exists(programFolder / "kovreport.kbr"));
}
