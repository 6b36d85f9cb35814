// Start-up: the language from the settings, the engine's activation or the box that ends the
// program, the drive box with its medium sizes, and the settings written at closing.
#include <cstdio>

#include "ProgramFixture.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "controls/VadSmoothLabel.h"
#include "localisation/lxComp.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Environment.h"

namespace e2e {
namespace {

using Startup = ProgramTest;

// A missing value ends up stored as "en", while a code with no captions of its own, "de", shows
// the Czech ones and stays stored as it was. So the value in the settings and the language shown
// can differ.
TEST_F(Startup, LanguageComesFromTheSettings) {
  struct Case {
    const char* Stored;  // "" for a missing value
    const char* FileCaption;
    const char* StoredAfter;
  } cases[] = {{"", "File", "en"}, {"en", "File", "en"}, {"cz", "Soubor", "cz"}, {"de", "Soubor", "de"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    Start(c.Stored);
    EXPECT_EQ(Utf8(Main->btnFile->Caption()), c.FileCaption);
    EXPECT_EQ(RegistryValue(u"Lang"), c.StoredAfter);
    // Each pass needs a fresh window and an empty registry folder: the "en" stored by the first
    // pass would otherwise still be there for the next.
    delete Main;
    Main = nullptr;
    fs::remove_all(Root / "registry");
    fs::create_directories(Root / "registry");
  }
}

TEST_F(Startup, EnglishRelabelsEveryPartAndCzechAppliesNothing) {
  Start("en");
  EXPECT_FALSE(Main->FrameMainMenu1->Visible()) << "the menu waits for its tab";
  EXPECT_FALSE(Main->pnlMain->Visible()) << "no job yet";
  EXPECT_EQ(Main->OperationWhat(), -1);
  EXPECT_EQ(Utf8(Main->Caption()), "Tresilo Kestrune 1.6");
  EXPECT_EQ(Utf8(Main->btnRecorder->Caption()), "Recorder");
  EXPECT_EQ(Utf8(Main->FileList->Column(3)->Caption()), "Origin");
  // Switching the live window back must undo the English captions, including a list column's, and
  // also change the texts looked up by identifier.
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  EXPECT_EQ(Utf8(Main->btnRecorder->Caption()), "Vypalovačka");
  EXPECT_EQ(Utf8(Main->FileList->Column(3)->Caption()), "Zdrojová cesta");
  EXPECT_EQ(Utf8(Main->Text(u"IDS_28")), "Celková velikost na disku: ");
}

// The threadsafe style runs the test binary again for the child, so the missing library and the
// exit stay out of this process. The child reports through stderr, which the pattern is matched
// against: the box's text in brackets, then "ends" if the application was told to terminate.
TEST_F(Startup, WithoutTheEngineItShowsWhyAndEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EnvironmentProfile profile = Environment();
        profile.AbsentLibraries.insert(u"Qelvaron.dll");
        SetEnvironment(profile);
        Start("en");
        std::fprintf(stderr, "[%s]%s", Boxes.empty() ? "no box" : Boxes[0].c_str(),
                     Application->Terminated() ? "ends" : "goes on");
        fs::remove_all(Root);  // the child ends before TearDown
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "\\[Initialization failed\\.\r\nError Code: 4097 - SDK DLL file not found\r\n"
      "Make sure you have the Qelvaron\\.dll file in program directory!\\]ends");
}

TEST_F(Startup, TheDriveBoxListsEachDriveWithItsMediumAndTheMultiDriveItem) {
  Start("en");
  // Two drives and the item for several drives make three entries, so the drives are 0 and 1 and
  // that item is 2.
  ASSERT_EQ(Main->cmbDrives->Items()->Count(), 3);
  EXPECT_TRUE(Main->cmbDrives->Items()->Strings(1).ends_with(u" (4,482.63 MB)"))
      << Utf8(Main->cmbDrives->Items()->Strings(1));
  EXPECT_EQ(Utf8(Main->cmbDrives->Items()->Strings(2)), "Multiple burning devices");
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), 0);
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Total size on the disk: 0.00 MB");
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(Startup, ADriveWithoutAMediumShowsZeroAndTheBarKeepsSevenHundredMB) {
  Start("en", "[Drive E]\nProfile=writer\nMedium=none\n");
  ASSERT_EQ(Main->cmbDrives->Items()->Count(), 2);
  EXPECT_TRUE(Main->cmbDrives->Items()->Strings(0).ends_with(u" (0.00 MB)"))
      << Utf8(Main->cmbDrives->Items()->Strings(0));
  // The handler is called directly, so the status text is worked out again for a drive that holds
  // no medium.
  Main->cmbDrivesChange(nullptr);
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Total size on the disk: 0.00 MB");
}

TEST_F(Startup, ClosingWritesTheSettingsThatShowingReadsBack) {
  Start("en");
  Main->cmbDrives->SetItemIndex(1);
  SortColumn = 2;
  TCloseAction action = caFree;
  Main->FormClose(Main, action);  // closing the main window itself would end the test program
  EXPECT_EQ(RegistryValue(u"burner"), "1");
  EXPECT_EQ(RegistryValue(u"sort"), "2");
  delete Main;
  // SortColumn outlives the window, so it is reset here: the 2 expected below can then come only
  // from the registry, not from memory.
  SortColumn = 0;
  Start("en");
  Main->Show();
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), 1);
  EXPECT_EQ(SortColumn, 2);
}

// Of a width of 1000 the list takes half, 500; the path label is 8 narrower, 492, and the first
// status panel 1 wider, 501.
TEST_F(Startup, ResizingSharesTheWidthBetweenBothSides) {
  Start("en");
  Main->SetWidth(1000);
  EXPECT_EQ(Main->FileList->Width(), 500);
  EXPECT_EQ(Main->lbPath->Width(), 492);
  EXPECT_EQ(Main->StatusBar->Panels()->Items(0)->Width(), 501);
}

TEST_F(Startup, TheFirstPaintOpensTheChooserOnceAfterPainting) {
  Start("en");
  int asked = 0;
  Main->SetChooseJob([&] {
    ++asked;
    return 1;
  });
  Main->Show();
  Main->Repaint();
  EXPECT_EQ(asked, 0) << "not inside the paint";
  Pump();
  // A second paint needs its own pump: a chooser queued by it would otherwise stay unseen and the
  // count of 1 would prove nothing.
  Main->Repaint();
  Pump();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Main->pnlMain->Visible());
  // The chooser's answer, 1, becomes the window's operation, which is -1 until a job is chosen.
  EXPECT_EQ(Main->OperationWhat(), 1);
}

}  // namespace
}  // namespace e2e
