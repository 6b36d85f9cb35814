// A project saved over an older one: a save that fails on a full disk or is killed part way
// leaves the older project whole and a failed one says why; a file cut by anything else is told
// as cut when opened.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

#include "JobFixture.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "tests/support/PrivateMounts.h"

namespace e2e {
namespace project_save {
namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Takes the rest of the room of the disk the folder is on.
void FillDisk(const fs::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
}

struct TLanguageCase {
  const char* Lang;
  const char* NotSaved;  // %s: the file
  const char* Cut;
};

const TLanguageCase kLanguages[] = {
    {"en", "The project file cannot be saved: %s\r\nThe disk is full.\r\nThe file is left as it was.",
     "The project file ends in the middle of a line, it was cut off while being written: %s\r\n"
     "Only its complete lines were read."},
    {"cz", "Soubor projektu nelze uložit: %s\r\nDisk je plný.\r\nSoubor zůstal beze změny.",
     "Soubor projektu končí uprostřed řádku, jeho zápis byl přerušen: %s\r\nNačteny byly jen jeho úplné řádky."},
};

std::string Told(const char* text, const fs::path& file) {
  std::string told = text;
  told.replace(told.find("%s"), 2, file.string());
  return told;
}

class ProjectSave : public JobTest {
 protected:
  void StartDataProject(const std::string& lang) {
    StartShown(lang);
    Choose(u"lbtnData", u"VadMetroTile1");
  }
  void SaveByButton(const fs::path& file) {
    AnswerFileDialog(*Main->SaveDialog, file.string());
    InputClick(*Main->btnSave, TPoint(20, 20));
    Pump();
  }
  void OpenByButton(const fs::path& file) {
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    AnswerFileDialog(*Main->OpenDialog, file.string());
    InputClick(*Main->btnOpen, TPoint(20, 20));
    Pump();
  }
  void Restart() {
    TearDown();
    SetUp();
    Boxes.clear();
    BoxCaptions.clear();
    BoxButtons.clear();
  }
};

TEST_F(ProjectSave, ASaveOntoAFullDiskLeavesTheOlderProjectAndSaysWhy) {
  // A disk of this test's own, so it can be filled.
  const kes_test::TPrivateMounts ownMounts;
  if (!ownMounts.Made()) GTEST_SKIP() << "a private file system cannot be mounted here";
  for (const TLanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.Lang);
    const fs::path disk = Root / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "a private file system cannot be mounted here";
    const TScopeExit unmount([&disk] { umount(disk.c_str()); });
    StartDataProject(language.Lang);
    AddToTree(WriteSource("a.txt"));
    AddToTree(WriteSource("b.txt"));
    const fs::path project = disk / "projekt.kpj";
    SaveByButton(project);
    ASSERT_TRUE(Boxes.empty()) << Boxes.front();
    const std::string older = Bytes(project);
    ASSERT_NE(older.find("b.txt"), std::string::npos);

    FillDisk(disk);
    AddToTree(WriteSource("c.txt"));
    BoxButtons.push_back("Yes");  // replace the older file
    SaveByButton(project);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), Told(language.NotSaved, project));
    EXPECT_EQ(Bytes(project), older);
    EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "projekt.kpj"}));
    Restart();
  }
}

// The save runs in a copy of the program that the system kills once the file it writes grows
// past a limit, as a program killed or losing its power part way would stop.
TEST_F(ProjectSave, ASaveKilledPartWayLeavesTheOlderProject) {
  StartDataProject("en");
  const fs::path first = WriteSource("first.txt");
  AddToTree(first);
  const fs::path project = Root / "projekt.kpj";
  SaveByButton(project);
  const std::string older = Bytes(project);
  for (int i = 0; i < 12; ++i) AddToTree(WriteSource("many/a rather long name of a source file " + std::to_string(i)));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlimit limit{older.size() + 200, older.size() + 200};
    setrlimit(RLIMIT_FSIZE, &limit);
    Main->UlozProjekt(U16(project));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(Bytes(project), older);
  OpenByButton(project);
  EXPECT_EQ(Captions(), std::vector<std::string>{"first.txt"});
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// A save killed part way leaves its unfinished file beside the project. The next run of the
// program saving there takes it away: the project's folder holds the project alone.
TEST_F(ProjectSave, ASaveAfterOneKilledPartWayLeavesTheProjectAloneInItsFolder) {
  StartDataProject("en");
  for (int i = 0; i < 12; ++i) AddToTree(WriteSource("many/a rather long name of a source file " + std::to_string(i)));
  const fs::path folder = Root / "projects";
  fs::create_directories(folder);
  const fs::path project = folder / "projekt.kpj";
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlimit limit{200, 200};
    setrlimit(RLIMIT_FSIZE, &limit);
    Main->UlozProjekt(U16(project));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  SaveByButton(project);
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
  EXPECT_EQ(Names(folder), std::vector<std::string>{"projekt.kpj"});
}

// The save in a copy of the program killed once the file it writes grows past the limit.
void SaveKilledPartWay(TFrmMain& main, const fs::path& project, rlim_t limit) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    main.UlozProjekt(U16(project));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// Two copies of the program: this one saved the project, then the other was killed saving it.
// This one's next save takes the other's unfinished file away, as a new run's would.
TEST_F(ProjectSave, ASaveAfterAnotherCopyWasKilledSavingLeavesTheProjectAlone) {
  StartDataProject("en");
  for (int i = 0; i < 12; ++i) AddToTree(WriteSource("many/a rather long name of a source file " + std::to_string(i)));
  const fs::path folder = Root / "shared projects";
  fs::create_directories(folder);
  const fs::path project = folder / "projekt.kpj";
  SaveByButton(project);
  ASSERT_TRUE(Boxes.empty()) << Boxes.front();
  SaveKilledPartWay(*Main, project, 200);
  ASSERT_EQ(Names(folder).size(), 2u);
  SaveByButton(project);
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
  EXPECT_EQ(Names(folder), std::vector<std::string>{"projekt.kpj"});
}

// A save cut by a power loss: after the restart the id of the process that wrote the unfinished
// file belongs to another running program. Nobody holds the file, so the next save takes it away.
TEST_F(ProjectSave, ALeftoverWhoseWritersIdWasTakenByAnotherProgramIsTakenAway) {
  StartDataProject("en");
  for (int i = 0; i < 12; ++i) AddToTree(WriteSource("many/a rather long name of a source file " + std::to_string(i)));
  const fs::path folder = Root / "after restart";
  fs::create_directories(folder);
  const fs::path project = folder / "projekt.kpj";
  SaveKilledPartWay(*Main, project, 200);
  const std::vector<std::string> left = Names(folder);
  ASSERT_EQ(left.size(), 1u);
  const std::string leftover = left.front();
  const size_t idStart = std::string("projekt.kpj.~").size(), idEnd = leftover.find('-', idStart);
  ASSERT_NE(idEnd, std::string::npos) << leftover;
  const std::string reused = leftover.substr(0, idStart) + std::to_string(getppid()) + leftover.substr(idEnd);
  fs::rename(folder / leftover, folder / reused);
  SaveByButton(project);
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
  EXPECT_EQ(Names(folder), std::vector<std::string>{"projekt.kpj"});
}

// A disk that keeps no extended attributes of files (as a memory stick's file systems keep
// none): a save killed part way there leaves its unfinished file, and the next save takes it away.
TEST_F(ProjectSave, ALeftoverOnADiskWithoutFileAttributesIsTakenAway) {
  const kes_test::TPrivateMounts ownMounts;
  if (!ownMounts.Made()) GTEST_SKIP() << "a private file system cannot be mounted here";
  const fs::path disk = Root / "stick";
  fs::create_directories(disk);
  if (mount("ramfs", disk.c_str(), "ramfs", 0, nullptr) != 0) GTEST_SKIP() << "a plain disk cannot be mounted here";
  const TScopeExit unmount([&disk] { umount(disk.c_str()); });
  StartDataProject("en");
  for (int i = 0; i < 12; ++i) AddToTree(WriteSource("many/a rather long name of a source file " + std::to_string(i)));
  const fs::path project = disk / "projekt.kpj";
  SaveKilledPartWay(*Main, project, 200);
  ASSERT_EQ(Names(disk).size(), 1u);
  SaveByButton(project);
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
  EXPECT_EQ(Names(disk), std::vector<std::string>{"projekt.kpj"});
}

// A project named as long as the system lets a file be named (in ASCII and in Czech, whose
// letters take two bytes each) is saved and opened again like any other.
TEST_F(ProjectSave, AProjectWithTheLongestNameTheSystemTakesIsSavedAndOpened) {
  const std::string czech = "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD ";  // 9 letters and a space, 14 bytes
  std::string longCzech;
  while (longCzech.size() + 14 <= 251) longCzech += czech;
  for (const std::string& stem : {std::string(251, 'p'), longCzech}) {
    SCOPED_TRACE(stem.size());
    StartDataProject("en");
    AddToTree(WriteSource("a.txt"));
    const fs::path project = Root / (stem + ".kpj");
    {
      std::ofstream probe(project);
      ASSERT_TRUE(probe.good()) << "the system does not take a name this long here";
    }
    fs::remove(project);
    SaveByButton(project);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_TRUE(fs::exists(project));
    OpenByButton(project);
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.txt"});
    Restart();
  }
}

TEST_F(ProjectSave, AProjectCutOffIsToldAsCutAndItsWholeLinesRead) {
  for (const TLanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.Lang);
    StartDataProject(language.Lang);
    AddToTree(WriteSource("a.txt"));
    AddToTree(WriteSource("b.txt"));
    const fs::path project = Root / "projekt.kpj";
    SaveByButton(project);
    const std::string whole = Bytes(project);
    std::ofstream(project, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 8);
    OpenByButton(project);
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.txt"});
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), Told(language.Cut, project));
    Restart();
  }
}

// In the Czech program a save that fails for a cause rarer than a full disk still names the file
// and gives the cause in Czech, never the system's English text.
TEST_F(ProjectSave, ASaveFailingForARarerCauseSaysWhyInTheProgramsLanguage) {
  const struct {
    const char* What;
    std::string Name;
    int Error;
  } cases[] = {
      {"a name longer than the system takes", std::string(300, 'p') + ".kpj", ENAMETOOLONG},
      {"the name of a folder there", "slozka.kpj", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    StartDataProject("cz");
    AddToTree(WriteSource("a.txt"));
    fs::create_directories(Root / "slozka.kpj");
    const fs::path project = Root / c.Name;
    // The save dialog refuses such names itself; a save to a name remembered from before meets
    // them as the project's file is replaced by a folder or its folder renamed.
    EXPECT_THROW(Main->UlozProjekt(U16(project)), EAbort);
    ASSERT_FALSE(Boxes.empty());
    const std::string told = Boxes.back();
    // The box breaks the long name over its lines.
    EXPECT_TRUE(Unbroken(told).starts_with("Soubor projektu nelze uložit: " + project.string())) << told;
    EXPECT_TRUE(told.ends_with("\r\nSoubor zůstal beze změny.")) << told;
    EXPECT_EQ(told.find(StringToUtf8(SysErrorMessage(c.Error))), std::string::npos) << told;
    Restart();
  }
}

}  // namespace
}  // namespace project_save
}  // namespace e2e
