// The job chooser and what the New tile makes of its answer, driven by clicks on its tiles.
#include <functional>

#include "JobFixture.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/support/ScopedHome.h"

namespace e2e {
namespace {

using Chooser = JobTest;

// The chooser is opened over a data job whose tree holds one file, so that a close without a
// choice has a job code, a tree and a visible panel it could wrongly change.
TEST_F(Chooser, CategoriesSwitchPagesAndClosingTheWindowChangesNothing) {
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(WriteSource("a.txt"));
  // The steps are queued before the click on the New tile further down, because they act on the
  // chooser which that click brings up.
  LaterSteps({[this] {
                EXPECT_TRUE(FrmNewProject->Visible());
                EXPECT_EQ(FrmNewProject->cmbDrives->Items()->Count(), Main->cmbDrives->Items()->Count());
                EXPECT_EQ(FrmNewProject->cmbDrives->ItemIndex(), Main->cmbDrives->ItemIndex());
                InputClick(*FrmNewProject->lbtnAudio, TPoint(20, 20));
              },
              [] {
                EXPECT_EQ(FrmNewProject->TabPager->ActivePage(), FrmNewProject->PageAudio);
                // The chosen category's tile and the one chosen before it are both checked, so a
                // switch that lights the new tile but leaves the old one lit fails here.
                EXPECT_EQ(FrmNewProject->lbtnAudio->Appearance()->Color(), TColor(202));
                EXPECT_EQ(FrmNewProject->lbtnData->Appearance()->Color(), TColor(11955518));
                PostMessage(FrmNewProject->Handle(), WM_CLOSE, 0, 0);
              }});
  InputClick(*Main->btnNew, TPoint(20, 20));
  Pump();
  EXPECT_FALSE(FrmNewProject->Visible());
  // With no job tile clicked the chooser's answer is -1, and the main window must then keep
  // operation 1 and its tree as they were.
  EXPECT_EQ(FrmNewProject->GetBtnClick(), -1);
  EXPECT_EQ(Main->OperationWhat(), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(Main->pnlMain->Visible());
  EXPECT_TRUE(Boxes.empty());
}

// The mouse leaves the New tile while the chooser it opened is shown: once the chooser closes,
// the tile is no longer highlighted, whether the mouse went over the chooser (and a job tile
// closed it) or off every window of the program (where the blocked main window hears nothing).
TEST_F(Chooser, TheNewTileIsNoLongerHighlightedWhenTheChooserCloses) {
  StartShown();
  for (const bool byTile : {false, true}) {
    SCOPED_TRACE(byTile);
    InputMouseMove(*Main->btnNew, TPoint(20, 20));
    Pump();
    // Without this check the test could pass on a tile that was never highlighted in the first
    // place.
    ASSERT_TRUE(Main->btnNew->MouseInControl());
    Later([this, byTile] {
      if (byTile) {
        InputClick(*FrmNewProject->lbtnData, TPoint(20, 20));
        // The job tile is looked up and clicked in a further step, so that the category's click is
        // served first and its page is up.
        Later([this] { InputClick(ChooserTile(u"VadMetroTile1"), TPoint(40, 20)); });
      } else {
        // The point lies 300 pixels beyond the chooser's width, at its top: for a chooser 800
        // wide, x is 1100 counted from its left edge.
        const TPoint away = FrmNewProject->ClientToScreen(TPoint(FrmNewProject->Width() + 300, 0));
        SetCursorPos(away.X, away.Y);
        PostMessage(FrmNewProject->Handle(), WM_CLOSE, 0, 0);
      }
    });
    InputClick(*Main->btnNew, TPoint(20, 20));
    // The tile looks for the pointer on a timer: a person sees it a moment later.
    PumpTimers();
    EXPECT_FALSE(FrmNewProject->Visible());
    EXPECT_FALSE(Main->btnNew->MouseInControl());
    const String picture = U16(Root / "main.png");
    ASSERT_TRUE(Main->RenderToPng(picture));
    // The picture is of the whole main window, so the point (3, 3) inside the tile is turned into
    // the window's coordinates. Comparing that pixel with the tile's plain colour catches a tile
    // whose state is right but which was not painted again.
    const TPoint inside = Main->btnNew->ClientToParent(TPoint(3, 3), Main);
    EXPECT_EQ(PixelOfPicture(picture, inside.X, inside.Y), Main->btnNew->Appearance()->Color());
  }
}

// Project and ISO dialogs each open in the folder last chosen for their kind of file, the
// Open dialog where the Save dialog of its kind was used, and so again in the next run.
TEST_F(Chooser, FileDialogsOpenWhereTheirKindOfFileWasLastChosen) {
  // Two separate folders, so that a project dialog opening in the image folder, or the other way
  // round, shows up as a mismatch.
  const fs::path projects = Root / "projects", images = Root / "images";
  fs::create_directories(projects);
  fs::create_directories(images);
  // The folder a file dialog shows when it opens; the dialog is then cancelled.
  const auto shownFolder = [this](TOpenDialog& dialog, const std::function<void()>& open) {
    std::string folder;
    // The handler only queues the reading: the folder box is read and Escape pressed from a
    // message served after the dialog has come up.
    dialog.OnShow = [this, &dialog, &folder](TPersistent*) {
      Later([&dialog, &folder] {
        folder = Utf8(GetDlgItemText(dialog.Handle(), cmb2));
        InputKey(VK_ESCAPE);
      });
    };
    open();
    Pump();
    // The handler holds a reference to the local string, so it is taken off before the function
    // returns; a later showing of the same dialog would otherwise write to a string that is gone.
    dialog.OnShow = nullptr;
    return folder;
  };
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(WriteSource("a.txt"));
  AnswerFileDialog(*Main->SaveDialog, (projects / "album.kpj").string());
  InputClick(*Main->btnSave, TPoint(20, 20));
  Pump();
  ASSERT_TRUE(fs::exists(projects / "album.kpj"));
  AnswerFileDialog(*Main->SaveDialogISO, (images / "album.iso").string());
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnTools", u"VadMetroTile16");
  ASSERT_NE(Job(), nullptr);
  CloseJobWindow();
  // An image job leaves the project tiles off: a person starts a project before opening one.
  Choose(u"lbtnData", u"VadMetroTile1");
  // Neither Open dialog has been used so far in this test, so the folders seen here come from the
  // Save dialogs used above.
  EXPECT_EQ(shownFolder(*Main->OpenDialog, [this] { InputClick(*Main->btnOpen, TPoint(20, 20)); }), projects.string());
  EXPECT_EQ(shownFolder(*Main->OpenDialogISO, [this] { Choose(u"lbtnData", u"VadMetroTile3"); }), images.string());

  // Deleting the main window takes its dialogs with it, so the folders the second run shows must
  // have been stored outside them. The pointer is cleared so that nothing uses the old window
  // before StartShown brings up the new one.
  delete Main;
  Main = nullptr;
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  EXPECT_EQ(shownFolder(*Main->OpenDialog, [this] { InputClick(*Main->btnOpen, TPoint(20, 20)); }), projects.string());
  EXPECT_EQ(shownFolder(*Main->OpenDialogISO, [this] { Choose(u"lbtnData", u"VadMetroTile3"); }), images.string());
}

// With no folder remembered yet, the project and ISO Save dialogs open in the person's
// documents folder, and a name typed without an extension gets the dialog's own.
TEST_F(Chooser, SaveDialogsStartInDocumentsAndAddTheirExtension) {
  // The documents folder has a name other than the English one, so a program that simply appended
  // "Documents" to the home folder would fail.
  const fs::path documents = Root / "home" / "Dokumenty";
  const kes_test::TScopedHome home(Root / "home", "Dokumenty");
  fs::create_directories(documents);
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(WriteSource("a.txt"));
  struct Case {
    TOpenDialog* Dialog;
    std::function<void()> Open;
    const char* Saved;
  };
  const Case cases[] = {
      {Main->SaveDialog, [this] { InputClick(*Main->btnSave, TPoint(20, 20)); }, "album.kpj"},
      {Main->SaveDialogISO,
       [this] {
         BoxButtons.push_back("Yes");  // the tree may go
         Choose(u"lbtnTools", u"VadMetroTile16");
       },
       "album.iso"},
  };
  // The order matters: the project is saved while the tree still holds its file, and the image
  // case, which gives the tree up, comes last and leaves its job window open for the lines after
  // the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Saved);
    std::string shown, saved;
    c.Dialog->OnShow = [this, &c, &shown](TPersistent*) {
      Later([&c, &shown] {
        shown = Utf8(GetDlgItemText(c.Dialog->Handle(), cmb2));
        // A bare "album" is typed, so the extension in the expected names, album.kpj and
        // album.iso, has to come from the dialog.
        SetDlgItemText(c.Dialog->Handle(), edt1, u"album");
        InputKey(VK_RETURN);
      });
    };
    c.Open();
    Pump();
    c.Dialog->OnShow = nullptr;
    EXPECT_EQ(shown, documents.string());
    EXPECT_EQ(Utf8(c.Dialog->FileName()), (documents / c.Saved).string());
  }
  ASSERT_NE(Job(), nullptr);
  CloseJobWindow();
  // The image job was closed without being started, so the project alone is looked for on disk.
  EXPECT_TRUE(fs::exists(documents / "album.kpj"));
}

// The four jobs run one after another in the same program, so each also has to clear away what the
// one before it left in the tree and the options.
TEST_F(Chooser, TreeJobsPrepareTheirEngineProject) {
  StartShown();
  struct Case {
    const char16_t *Category, *Tile;
    int32_t Code;
    TProjectType Type;
    const char* Label;
    std::vector<std::string> Root;
  } cases[] = {
      {u"lbtnData", u"VadMetroTile1", 1, ptUDFDVD, "Disc", {}},
      {u"lbtnVideo", u"VadMetroTile6", 2, ptVideoDVD, "Disc", {}},
      {u"lbtnVideo", u"VadMetroTile7", 3, ptBluray, "Disc", {"BDMV", "CERTIFICATE"}},
      {u"lbtnAudio", u"VadMetroTile9", 8, ptAudio, "AudioCD", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    // What the user had set before must not leak into the audio CD.
    Main->Burner->Options()->SetWriteMethod(wmTAO);
    Main->Burner->Options()->SetSwitches(TBurningOptionSwitches{osJolietFileSystem, osUnderrunProtection});
    // The audio case needs this answer: it follows the Blu-ray one, whose BDMV and CERTIFICATE
    // folders are still in the tree when the new job is chosen.
    BoxButtons.push_back("Yes");
    Choose(c.Category, c.Tile);
    EXPECT_EQ(Main->OperationWhat(), c.Code);
    EXPECT_EQ(Main->Burner->ProjectType(), c.Type);
    EXPECT_EQ(Utf8(Main->Burner->Options()->VolumeLabel()), c.Label);
    EXPECT_EQ(Captions(), c.Root);
    EXPECT_TRUE(Main->pnlMain->Visible());
    EXPECT_TRUE(Main->btnBurn->Enabled());
    EXPECT_EQ(Main->btnSession->Enabled(), c.Code == 1);
    EXPECT_EQ(Main->btnOpen->Enabled(), c.Code != 8);
    EXPECT_TRUE(Main->FrameMainMenu1->mnuClearProject->Enabled());
    // The write method and the Joliet switch set above are checked again for the audio CD alone,
    // where TAO must have become DAO and Joliet must be off.
    if (c.Code != 8) continue;
    EXPECT_EQ(Main->Burner->Options()->WriteMethod(), wmDAO);
    EXPECT_FALSE(Main->Burner->Options()->Switches().Contains(osJolietFileSystem));
  }
}

TEST_F(Chooser, ANewJobOverATreeAsksBeforeTheTreeGoes) {
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(WriteSource("keep.txt"));
  // A label other than the default "Disc" tells the two answers apart: "No" must leave "Holiday"
  // in place, and "Yes" must bring "Disc" back.
  Main->Burner->Options()->SetVolumeLabel(u"Holiday");
  BoxButtons.push_back("No");
  Choose(u"lbtnData", u"VadMetroTile1");
  EXPECT_EQ(Boxes, (std::vector<std::string>{"The project holds files or folders. Start a new job and discard them?"}));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"keep.txt"}));
  EXPECT_EQ(Utf8(Main->Burner->Options()->VolumeLabel()), "Holiday");
  BoxButtons.push_back("Yes");
  Choose(u"lbtnData", u"VadMetroTile1");
  EXPECT_TRUE(Captions().empty());
  EXPECT_EQ(Utf8(Main->Burner->Options()->VolumeLabel()), "Disc");
}

TEST_F(Chooser, CancellingTheFileDialogLosesNothing) {
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(WriteSource("keep.txt"));
  // The person agrees to lose the tree and then cancels the file dialog, so the tree may go only
  // once a file has really been chosen, not at the "Yes".
  BoxButtons.push_back("Yes");
  AnswerFileDialog(*Main->OpenDialogISO, "");
  Choose(u"lbtnTools", u"VadMetroTile15");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"keep.txt"}));
  EXPECT_EQ(Main->OperationWhat(), 1);
  EXPECT_TRUE(Main->pnlMain->Visible());
  EXPECT_TRUE(Main->btnBurn->Enabled());
  EXPECT_EQ(Main->BurnProgressForm(), nullptr);
}

TEST_F(Chooser, FileJobsOpenTheJobWindowAtOnce) {
  StartShown();
  const fs::path image = WriteSource("disc.iso", std::string(2048, 'i'));
  struct Case {
    const char16_t *Category, *Tile;
    int32_t Code;
    // Null for the jobs that ask for no file; their log line is then the bare prefix.
    TOpenDialog* Dialog;
    std::string File;
    const char* Burn;
    const char* LogLine;
  } cases[] = {
      {u"lbtnCopy", u"VadMetroTile11", 4, nullptr, "", "Start copy", "[Copy disk] "},
      {u"lbtnData", u"VadMetroTile3", 5, Main->OpenDialogISO, image.string(), "Start burning", "[Burn ISO image] "},
      {u"lbtnData", u"VadMetroTile5", 6, nullptr, "", "Erase", "[Erase RW medium] "},
      {u"lbtnTools", u"VadMetroTile16", 7, Main->SaveDialogISO, (Root / "new.iso").string(), "Create ISO",
       "[Create ISO to file] "},
      {u"lbtnTools", u"VadMetroTile21", 9, Main->SaveDialogBIN, (Root / "new.bin").string(), "Create .BIN file",
       "[Create .BIN file] "},
      {u"lbtnTools", u"VadMetroTile20", 10, Main->OpenDialogBIN, image.string(), "Start burning",
       "[Burn BIN raw image] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    if (c.Dialog) AnswerFileDialog(*c.Dialog, c.File);
    Choose(c.Category, c.Tile);
    ASSERT_NE(Job(), nullptr);
    EXPECT_EQ(Main->OperationWhat(), c.Code);
    EXPECT_TRUE(Job()->Visible());
    EXPECT_FALSE(Main->Enabled()) << "the job window keeps the others disabled";
    EXPECT_FALSE(Job()->TabPagerMedium->TabVisible());
    // Erasing, code 6, is the one job here without a burn page and a buffer bar.
    EXPECT_EQ(Job()->TabPagerBurn->TabVisible(), c.Code != 6);
    EXPECT_EQ(Job()->pbBuffer->Visible(), c.Code != 6);
    EXPECT_EQ(Utf8(Job()->btnBurn->Caption()), c.Burn);
    // The log must hold this single entry, the prefix followed by the chosen path: for code 5,
    // "[Burn ISO image] " and the path of disc.iso.
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{c.LogLine + c.File}));
    // This fails only when the code is 4 and the value is not 1. For code 5 a value of 0 compares
    // false with false and a value of 1 true with true, so the other jobs are not held to any
    // value.
    EXPECT_EQ(Main->OperationWhat4CopyBurn() == 1, c.Code == 4 || Main->OperationWhat4CopyBurn() == 1);
    EXPECT_FALSE(Main->pnlMain->Visible());
    EXPECT_FALSE(Main->btnBurn->Enabled());
    EXPECT_TRUE(Main->Burner->Options()->VolumeLabel().empty());
    Job()->Close();
    // The window is gone only after the messages are served. The next case depends on it, as its
    // click on the main window needs that window enabled again.
    Pump();
    EXPECT_EQ(Job(), nullptr);
    EXPECT_TRUE(Main->Enabled());
  }
}

TEST_F(Chooser, BurnWithAnEmptyTreeOnlySaysSo) {
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1");
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  // The whole list is compared, so a second box after this one would fail the test too.
  EXPECT_EQ(Boxes, (std::vector<std::string>{"First add files to project..."}));
  EXPECT_EQ(Job(), nullptr);
}

TEST_F(Chooser, TheDiscInformationTileKeepsTheChooserOpen) {
  StartShown();
  // Each step relies on the one before: the Tools page must be up before its tile is clicked, and
  // the information window must be open before it can be closed.
  LaterSteps({[] { InputClick(*FrmNewProject->lbtnTools, TPoint(20, 20)); },
              [this] { InputClick(ChooserTile(u"VadMetroTileinfo"), TPoint(40, 20)); },
              [] {
                EXPECT_TRUE(FrmDiscInfo->Visible());
                PostMessage(FrmDiscInfo->Handle(), WM_CLOSE, 0, 0);
              },
              [this] {
                EXPECT_FALSE(FrmDiscInfo->Visible());
                EXPECT_TRUE(FrmNewProject->Visible());
                InputClick(ChooserTile(u"VadMetroTile22"), TPoint(40, 20));
              }});
  InputClick(*Main->btnNew, TPoint(20, 20));
  Pump();
  // Code 6 comes from the tile clicked after the information window closed, which shows that the
  // chooser was not just visible but still took a choice.
  EXPECT_EQ(Main->OperationWhat(), 6);
}

}  // namespace
}  // namespace e2e
