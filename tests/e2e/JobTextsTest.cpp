// The Czech program's job window speaks Czech: its log opens with no developer's line, the
// engine's outcomes it has words for are said in them, and its title names the job's kind and
// the drive the job works on now.
#include <sys/file.h>

#include <algorithm>
#include <fcntl.h>
#include <regex>
#include <set>
#include <unistd.h>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace job_texts {
namespace {

const std::string kDvdWriters = TwoWriters({"Virtual Writer", "Medium=DVD+RW"}, {"Second Writer", "Medium=DVD+RW"});
const std::string kJolietShortened = "[*] Upozornění: ve stromu Joliet zkráceno, název je příliš dlouhý: ";

bool Holds(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

class CzechJobTexts : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    WriteSource("first/one.txt", "one\n");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("cz", kDvdWriters);
  }

  // Runs the open job window's job; the titles it showed along, without the percentages.
  std::set<std::string> RunForTitles() {
    std::set<std::string> titles;
    const TProcessEvent progress = Main->Burner->OnProcess;
    Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                  double size) {
      progress(sender, percent, buffer, cache, written, size);
      const std::string title = Utf8(Job()->Caption());
      titles.insert(std::regex_replace(title, std::regex(R"(^\d+\.\d% )"), ""));
    };
    const TScopeExit restore([&] { Main->Burner->OnProcess = progress; });
    RunToEnd();
    return titles;
  }

  // Runs the open job window's job to its end; the log it wrote.
  std::vector<std::string> RunToEnd() {
    RunJob();
    for (int i = 0; i < 12000 && Main->Burning(); ++i) PumpTimers();
    return Log();
  }

  std::vector<std::string> Log() const { return LogEntries(); }
};

TEST_F(CzechJobTexts, ADiscBurntToTwoWritersNamesEachInTurnAndTheLogHasNoDevelopersLine) {
  TWriterChoice writers{{true, true}, true, String(), {}};
  AnswerWriterChooser(writers);
  Choose(u"lbtnData", u"VadMetroTile1", kBothWriters);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  EXPECT_EQ(RunForTitles(), (std::set<std::string>{"vypáleno E: [Disk]", "vypáleno F: [Disk]"}));
  for (const std::string& line : Log()) EXPECT_FALSE(line.starts_with("[Speed]")) << line;
  CloseJobWindow();
}

TEST_F(CzechJobTexts, AnImageMadeFromADiscAndACopyNameTheirKindAndDrive) {
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  BurnFromTree({"first"});
  BoxButtons.push_back("Yes");  // the tree may go
  AnswerFileDialog(*Main->SaveDialogISO, (Root / "gcd.iso").string());
  Choose(u"lbtnTools", u"VadMetroTile16", 0);
  ASSERT_NE(Job(), nullptr);
  EXPECT_EQ(RunForTitles(), std::set<std::string>{"obraz z E: [gcd.iso]"});
  CloseJobWindow();

  Choose(u"lbtnCopy", u"VadMetroTile11", 0);
  ASSERT_NE(Job(), nullptr);
  std::set<std::string> titles = RunForTitles();
  // The source disc goes out of the drive and a blank one comes in.
  for (const fs::path& file : {Root / "media" / "E.medium", Sectors('E')}) fs::remove(file);
  titles.merge(RunForTitles());
  EXPECT_EQ(titles, (std::set<std::string>{"kopírování z E:", "kopírování na E:"}));
  CloseJobWindow();
}

// A drive another program holds: the engine's words for it come in the program's.
TEST_F(CzechJobTexts, ADriveInUseIsToldInCzech) {
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  const int held = open((Root / "media" / "E.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  const TScopeExit release([held] { close(held); });
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  for (int i = 0; i < 1000 && (Main->Burning() || Boxes.empty()); ++i) PumpTimers();
  ASSERT_FALSE(Boxes.empty());
  EXPECT_NE(Boxes.back().find("Jednotku používá jiný program"), std::string::npos) << Boxes.back();
  EXPECT_EQ(Boxes.back().find("in use"), std::string::npos) << Boxes.back();
  CloseJobWindow();
}

// A name longer than the Joliet tree holds: the file is written under its cut name there, and
// the log names it in Czech.
TEST_F(CzechJobTexts, ANameJolietCutsIsNamedInCzechAndItsFileWritten) {
  std::string name;
  for (int i = 0; i < 26; ++i) name += "žluť";  // 104 characters, no dot
  ASSERT_NO_FATAL_FAILURE(OpenDataDiscJob({WriteSource(name, "long\n")}));
  const std::vector<std::string> log = RunToEnd();
  EXPECT_TRUE(Holds(log, kJolietShortened + "\\" + name)) << ::testing::PrintToString(log);
  CloseJobWindow();
  const std::string joliet =
      ToolOutput("isoinfo -J -j cp1250 -f -i '" + Sectors('E').string() + "' | iconv -f CP1250 -t UTF-8");
  EXPECT_NE(joliet.find("/" + name.substr(0, name.size() - 4)), std::string::npos) << joliet;
}

// A person checks "verify" for a disc of a file whose name Joliet cuts: the log names it as
// shortened, and the disc, written right, is not told as failing its check.
TEST_F(CzechJobTexts, ADiscWithANameJolietCutsPassesItsCheck) {
  const std::string name = std::string(110, 'v') + ".txt";
  Main->Burner->Options()->SetSwitches(TBurningOptionSwitches{osVerifyAfterBurn, osJolietFileSystem});
  ASSERT_NO_FATAL_FAILURE(OpenDataDiscJob({WriteSource(name, "long\n")}));
  ASSERT_TRUE(Job()->chVerify->Checked());
  const std::vector<std::string> log = RunToEnd();
  EXPECT_TRUE(Holds(log, kJolietShortened + "\\" + name)) << ::testing::PrintToString(log);
  for (const std::string& line : log) EXPECT_EQ(line.find("Chyba kontroly"), std::string::npos) << line;
  CloseJobWindow();
}

// A file changed between its writing and its check: the check's failure is told in Czech, in
// the log and at the job's end.
TEST_F(CzechJobTexts, AFailedCheckIsToldInCzech) {
  Main->Burner->Options()->SetSwitches(TBurningOptionSwitches{osVerifyAfterBurn, osJolietFileSystem});
  const fs::path source = WriteSource("changing.txt", "before\n");
  ASSERT_NO_FATAL_FAILURE(OpenDataDiscJob({source}));
  const TStartVerifyEvent startVerify = Main->Burner->OnStartVerify;
  Main->Burner->OnStartVerify = [&](TComponent* sender) {
    std::ofstream(source, std::ios::binary) << "after!\n";
    startVerify(sender);
  };
  const TScopeExit restore([&] { Main->Burner->OnStartVerify = startVerify; });
  const std::vector<std::string> log = RunToEnd();
  EXPECT_TRUE(Holds(log, "[Chyba kontroly] \\changing.txt: Kontrola selhala")) << ::testing::PrintToString(log);
  for (const std::string& line : log) EXPECT_EQ(line.find("Verification failed"), std::string::npos) << line;
  ASSERT_FALSE(Boxes.empty());
  EXPECT_NE(Boxes.back().find("Kontrola selhala"), std::string::npos) << Boxes.back();
  EXPECT_EQ(Boxes.back().find("Verification failed"), std::string::npos) << Boxes.back();
  CloseJobWindow();
}

}  // namespace
}  // namespace job_texts
}  // namespace e2e
