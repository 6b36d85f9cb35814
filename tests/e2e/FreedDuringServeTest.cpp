// A program frees one of the windows (from a message it posted) while a step the person took
// serves messages: the step stops there and touches nothing of what was freed, and a job not
// yet given to the engine is not given to it.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "engine/DiscBurnerSDKExports.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FileSizeLimit.h"

namespace e2e {
namespace freed_during_serve {
namespace {

class FreedDuringServe;

enum TFreedWindow { fwMain, fwJob };

struct FreedCase {
  const char* Name;
  // Brings the program to where the step is taken, then takes it.
  void (FreedDuringServe::*Prepare)();
  void (FreedDuringServe::*Step)();
  const char* Moment;  // the log line or the box whose showing the freeing follows
  TFreedWindow Freed;
};

void PrintTo(const FreedCase& freed, std::ostream* out) { *out << freed.Name; }

// The moment an add of files to the tree serves its first message: no log line or box names it.
constexpr const char* kAddServes = "(the add serves)";

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FreedDuringServe : public JobTest, public ::testing::WithParamInterface<FreedCase> {
 public:
  // A data disc whose tree takes a folder holding a link that leads nowhere: the add leaves it out.
  void DataDiscAndAFolderWithADanglingLink() {
    WriteSource("folder/kept.txt");
    fs::create_symlink(Root / "src" / "folder" / "missing", Root / "src" / "folder" / "nowhere");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
  }
  void DropTheFolder() { DragToTree("folder"); }
  // A data disc holding two files, both selected, that the engine refuses to remove.
  void DataDiscWithTwoRowsTheEngineKeeps() {
    WriteSource("a.txt");
    WriteSource("b.txt");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    for (const char* caption : {"a.txt", "b.txt"}) DragToTree(caption);
    SelectRows({"a.txt", "b.txt"});
    Main->FileList->SetFocus();
    Pump();
    Engine().RemoveFile = [](EngineRecord) { return 1; };
  }
  void DeleteTheRows() { InputKey(VK_DELETE); }
  // The engine refuses to clear its project, as a new job would have it.
  void ShownTheEngineRefusingToClear() {
    StartShown();
    Engine().ClearAll = [] { return 1; };
  }
  void ChooseADataDisc() { Choose(u"lbtnData", u"VadMetroTile1"); }
  // A data disc, and a project file naming a pipe beside a file: its read leaves the pipe out.
  void DataDiscAndAProjectNamingAPipe() {
    const fs::path kept = WriteSource("kept.txt");
    const fs::path pipe = Root / "src" / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const fs::path project = Root / "odd.kpj";
    std::ofstream(project, std::ios::binary)
        << "FILE|\\|kept.txt|" << kept.string() << "|\r\nFILE|\\|pipe|" << pipe.string() << "|\r\n";
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    AnswerFileDialog(*Main->OpenDialog, project.string());
  }
  void OpenTheProject() { InputClick(*Main->btnOpen, TPoint(20, 20)); }
  // A data disc and a project file to open.
  void DataDiscAndAProject() {
    const fs::path project = Root / "kept.kpj";
    std::ofstream(project, std::ios::binary) << "FILE|\\|kept.txt|" << WriteSource("kept.txt").string() << "|\r\n";
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    AnswerFileDialog(*Main->OpenDialog, project.string());
  }
  // The disk fills as the open starts: the folder the file dialog went to is not kept.
  void OpenTheProjectOnAFullDisk() {
    const test_support::TFileSizeLimit fullDisk(fs::file_size(Root / "registry" / "registry.ini"));
    OpenTheProject();
  }
  // The freeing is posted as the file dialog closes, so the read's loop serves it.
  void OpenTheProjectFreeingAsItIsRead() {
    Main->OpenDialog->OnClose = [this](TPersistent*) { FreeWhileAdding(); };
    OpenTheProject();
  }
  // A data disc's job window on its medium page.
  void DataDiscJobOnTheMediumPage() {
    StartShown();
    OpenDataDiscJob({WriteSource("a.txt"), WriteSource("b.txt")});
    Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
    Pump();
  }
  // Another data type restarts the engine's project; the tree is read back in on the add's loop.
  void PickAnotherDataTypeFreeingAsTheTreeIsRead() {
    FreeWhileAdding();
    PickItem(*Job()->cbDataType, 0);
  }
  // The engine refuses each setting of the job window: its error box comes up.
  void DataDiscJobTheEngineRefuses() {
    DataDiscJobOnTheMediumPage();
    PickItem(*Job()->cbDataType, 0);
    Engine().CreateProject = [](int32_t, int32_t) { return 1; };
    Engine().SetOptions = [](EngineRecord) { return 1; };
    Engine().SetISOInfoEx = [](EngineRecord) { return 1; };
  }
  void PickAnotherDataType() { PickTheNextItem(*Job()->cbDataType); }
  void PickAnotherWriteMethod() { PickTheNextItem(*Job()->cbWriteMethod); }
  void PickAnotherISOLevel() { PickTheNextItem(*Job()->cbISOLevel); }
  // A BIN image to burn on E.
  void BinJob() {
    const fs::path bin = WriteSource("in.bin", std::string(300 * 2048, 'b'));
    StartShown("en", TwoWriters({"Virtual Writer", "Medium=CD-R"}, {"Second Writer", "Medium=CD-R"}));
    AnswerFileDialog(*Main->OpenDialogBIN, bin.string());
    Choose(u"lbtnTools", u"VadMetroTile20", 0);
  }
  // A data disc for E and F both.
  void DataDiscOnBothWriters() {
    WriteSource("notes.txt", std::string(5000, 'n'));
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", TwoWriters({"Virtual Writer", "Medium=CD-R"}, {"Second Writer", "Medium=CD-R"}));
    TWriterChoice both{{true, true}, true, String(), {}};
    AnswerWriterChooser(both);
    Choose(u"lbtnData", u"VadMetroTile1", kBothWriters);
    OpenJobFromTree({"notes.txt"});
  }
  void StartTheJob() { InputClick(*Job()->btnBurn, TPoint(20, 20)); }
  // A data disc holding one file, chosen, that the engine keeps under its name.
  void DataDiscWithARowTheEngineKeepsNamed() {
    WriteSource("a.txt");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    DragToTree("a.txt");
    SelectRows({"a.txt"});
    Engine().RenameFile = [](EngineRecord) { return 1; };
    InputAnswers.push_back("b.txt");
  }
  void RenameTheRow() { ClickMenuTile(*Main->btnEdit, *Main->FrameMainMenu1->mnuRenameSelected); }
  // A data disc whose engine refuses every new folder.
  void DataDiscTheEngineRefusesFoldersIn() {
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    Engine().CreateDir = [](EngineRecord) { return 1; };
    InputAnswers.push_back("docs");
  }
  void CreateAFolder() { ClickMenuTile(*Main->btnEdit, *Main->FrameMainMenu1->mnuCreateFolder); }
  // A data disc whose engine refuses to clear its project.
  void DataDiscTheEngineRefusesToClear() {
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    Engine().ClearAll = [] { return 1; };
  }
  void ClearTheProject() { ClickMenuTile(*Main->btnFile, *Main->FrameMainMenu1->mnuClearProject); }
  // The engine refuses the folders a Blu-ray video project starts with.
  void ShownTheEngineRefusingFolders() {
    StartShown();
    Engine().CreateDir = [](EngineRecord) { return 1; };
  }
  void ChooseABlurayVideo() { Choose(u"lbtnVideo", u"VadMetroTile7"); }
  // The engine cannot read what the writer's medium holds.
  void ShownTheEngineRefusingTheMedium() {
    StartShown();
    Engine().GetMediumInformation = [](int32_t, uint8_t*) { return 1; };
  }
  // The disc information window, opened from the chooser's Tools page.
  void ShowTheDiscInformation() {
    LaterSteps({[] { InputClick(*FrmNewProject->lbtnTools, TPoint(20, 20)); },
                [this] { InputClick(ChooserTile(u"VadMetroTileinfo"), TPoint(40, 20)); }});
    InputClick(*Main->btnNew, TPoint(20, 20));
  }

  // Takes the case's step, freeing its window once the moment has shown; what is left after.
  std::string FreeDuring(const FreedCase& c);

 private:
  void FreeLater(const FreedCase& c, const std::string& shown);
  void Free(TFreedWindow freed);
  void FreeWhileAdding();
  void HookLog(const FreedCase& c);
  // One key press, as the box may go with the change it makes.
  void PickTheNextItem(TComboBox& box);
  // Opens the slide-out menu from its tab and clicks one of its tiles.
  void ClickMenuTile(TVadMetroTile& tab, TVadMetroTile& tile);
  std::string WindowsLeft() const;
  bool FFreed = false;
  const FreedCase* FCase = nullptr;
};

void FreedDuringServe::FreeLater(const FreedCase& c, const std::string& shown) {
  if (FFreed || shown.find(c.Moment) == std::string::npos) return;
  FFreed = true;
  Later([this, freed = c.Freed] { Free(freed); });
}

void FreedDuringServe::Free(TFreedWindow freed) {
  if (freed == fwJob) {
    delete Job();
    return;
  }
  delete Main;
  Main = nullptr;
}

// Frees the case's window from the next message served, when an add serves it.
void FreedDuringServe::FreeWhileAdding() {
  Later([this] {
    if (FFreed || !Main->Adding()) return;
    FFreed = true;
    Free(FCase->Freed);
  });
}

void FreedDuringServe::PickTheNextItem(TComboBox& box) {
  box.SetFocus();
  InputKey(VK_DOWN);
}

void FreedDuringServe::ClickMenuTile(TVadMetroTile& tab, TVadMetroTile& tile) {
  InputClick(tab, TPoint(10, 10));
  Pump();
  InputClick(tile, TPoint(10, 10));
}

void FreedDuringServe::HookLog(const FreedCase& c) {
  if (!Job()) return;
  TMemo& log = *Job()->memMessages;
  const auto shown = log.OnChange;
  log.OnChange = [this, &c, &log, shown](TPersistent* sender) {
    if (shown) shown(sender);
    const int count = log.Lines()->Count();
    if (count > 0) FreeLater(c, Utf8(log.Lines()->Strings(count - 1)));
  };
}

// What the program left: the job not busy and no writer written once a window went.
std::string FreedDuringServe::FreeDuring(const FreedCase& c) {
  FCase = &c;
  (this->*c.Prepare)();
  HookLog(c);
  SeeBox = [this, &c](TCustomForm&) { FreeLater(c, Boxes.back()); };
  (this->*c.Step)();
  Pump();
  std::string left = std::string("freed: ") + (FFreed ? "yes" : "no");
  if (!Main) return left + ", main window gone;";
  return left + ", burning: " + (Main->Burning() ? "yes" : "no") +
         ", written: " + (FileBytes(Sectors('E')).empty() && FileBytes(Sectors('F')).empty() ? "none" : "some") +
         WindowsLeft() + ";";
}

// The main window no longer names a job window once it went, and takes input again.
std::string FreedDuringServe::WindowsLeft() const {
  return std::string(", job window: ") + (Job() ? "open" : "none") +
         ", main window: " + (IsWindowEnabled(Main->Handle()) ? "enabled" : "disabled");
}

std::string Expected(const FreedCase& c) {
  if (c.Freed == fwMain) return "freed: yes, main window gone;";
  return "freed: yes, burning: no, written: none, job window: none, main window: enabled;";
}

// A use of what was freed ends the run: each run goes in a process of its own.
TEST_P(FreedDuringServe, TheStepStopsAndTouchesNothingFreed) {
  const FreedCase& c = GetParam();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "%s\n", FreeDuring(c).c_str());
        TearDown();
        std::exit(0);
      },
      testing::ExitedWithCode(0), Expected(c));
}

const FreedCase kCases[] = {
    {"MainWindowAtAnAddsLeftOutBox", &FreedDuringServe::DataDiscAndAFolderWithADanglingLink,
     &FreedDuringServe::DropTheFolder, "Entries left out of the project", fwMain},
    {"MainWindowAtADeletedRowsBox", &FreedDuringServe::DataDiscWithTwoRowsTheEngineKeeps,
     &FreedDuringServe::DeleteTheRows, "Not allowed.", fwMain},
    {"MainWindowAtANewJobsClearingBox", &FreedDuringServe::ShownTheEngineRefusingToClear,
     &FreedDuringServe::ChooseADataDisc, "Not allowed.", fwMain},
    {"MainWindowAtAProjectReadsLeftOutBox", &FreedDuringServe::DataDiscAndAProjectNamingAPipe,
     &FreedDuringServe::OpenTheProject, "Entries left out of the project", fwMain},
    {"MainWindowAtAProjectDialogsSettingsBox", &FreedDuringServe::DataDiscAndAProject,
     &FreedDuringServe::OpenTheProjectOnAFullDisk, "The program's settings cannot be saved", fwMain},
    {"MainWindowAsABinStartRestartsTheEngine", &FreedDuringServe::BinJob, &FreedDuringServe::StartTheJob,
     "Analyze BIN file", fwMain},
    {"MainWindowWhileAProjectIsRead", &FreedDuringServe::DataDiscAndAProjectNamingAPipe,
     &FreedDuringServe::OpenTheProjectFreeingAsItIsRead, kAddServes, fwMain},
    {"MainWindowWhileADataTypeChangeReadsTheTreeBack", &FreedDuringServe::DataDiscJobOnTheMediumPage,
     &FreedDuringServe::PickAnotherDataTypeFreeingAsTheTreeIsRead, kAddServes, fwMain},
    {"MainWindowAtARefusedDataTypesBox", &FreedDuringServe::DataDiscJobTheEngineRefuses,
     &FreedDuringServe::PickAnotherDataType, "Not allowed.", fwMain},
    {"MainWindowAtARefusedWriteMethodsBox", &FreedDuringServe::DataDiscJobTheEngineRefuses,
     &FreedDuringServe::PickAnotherWriteMethod, "Not allowed.", fwMain},
    {"MainWindowAtARefusedISOLevelsBox", &FreedDuringServe::DataDiscJobTheEngineRefuses,
     &FreedDuringServe::PickAnotherISOLevel, "Not allowed.", fwMain},
    {"JobWindowAtARefusedDataTypesBox", &FreedDuringServe::DataDiscJobTheEngineRefuses,
     &FreedDuringServe::PickAnotherDataType, "Not allowed.", fwJob},
    {"JobWindowAtARefusedWriteMethodsBox", &FreedDuringServe::DataDiscJobTheEngineRefuses,
     &FreedDuringServe::PickAnotherWriteMethod, "Not allowed.", fwJob},
    {"MainWindowAtARefusedRenamesBox", &FreedDuringServe::DataDiscWithARowTheEngineKeepsNamed,
     &FreedDuringServe::RenameTheRow, "Not allowed.", fwMain},
    {"MainWindowAtARefusedNewFoldersBox", &FreedDuringServe::DataDiscTheEngineRefusesFoldersIn,
     &FreedDuringServe::CreateAFolder, "Not allowed.", fwMain},
    {"MainWindowAtARefusedClearingsBox", &FreedDuringServe::DataDiscTheEngineRefusesToClear,
     &FreedDuringServe::ClearTheProject, "Not allowed.", fwMain},
    {"MainWindowAtABlurayVideosRefusedFoldersBox", &FreedDuringServe::ShownTheEngineRefusingFolders,
     &FreedDuringServe::ChooseABlurayVideo, "Not allowed.", fwMain},
    {"MainWindowAtADiscInformationsBox", &FreedDuringServe::ShownTheEngineRefusingTheMedium,
     &FreedDuringServe::ShowTheDiscInformation, "Not allowed.", fwMain},
    {"JobWindowBetweenAProjectsPrepareAndBurn", &FreedDuringServe::DataDiscOnBothWriters,
     &FreedDuringServe::StartTheJob, "Start burning", fwJob},
};

INSTANTIATE_TEST_SUITE_P(Windows, FreedDuringServe, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace freed_during_serve
}  // namespace e2e
