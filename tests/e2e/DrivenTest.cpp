// The main window driven as a person drives it: the mouse drags from the PC side, clicks the
// menu's tabs and tiles and the rows, the keyboard types names; the tree, the capacity bar
// and the picture on the screen show what was done.
#include <chrono>
#include <thread>

#include "ProgramFixture.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace e2e {
namespace {

// Sends synthetic mouse and key input to a running main window and compares captions, bounds,
// colours and pixels with expected values. The helpers send the input and then pump, so that its
// effect is in place when they return. Answers to file dialogs, name prompts and boxes have to be
// set up before the press that opens them, because the checks right after that press already
// expect the dialog to be over. The first test is one long chain: its steps build on the project
// that the earlier ones left.
class Driven : public ProgramTest {
 protected:
  void Press(TControl& control, TPoint point = TPoint(10, 10)) {
    InputMouseMove(control, point);
    InputMouseDown(control, mbLeft, point);
    // The pause gives a short timer time to fall due before the pump below; without it the button
    // would go up before a timer could see it down.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Pump();  // the menu's timer runs while the button is held
    InputMouseUp(control, mbLeft, point);
    Pump();
  }
  // Opens the menu with a tab and picks a tile in it. A failed ASSERT_TRUE leaves only this
  // helper, so the calling test still runs on.
  void Menu(TVadMetroTile* tab, TVadMetroTile* tile) {
    Press(*tab);
    ASSERT_TRUE(Main->FrameMainMenu1->Visible());
    Press(*tile);
    EXPECT_FALSE(Main->FrameMainMenu1->Visible()) << "the menu closes after its tile";
  }
  void ClickRow(const std::string& caption) {
    InputClick(*Main->FileList, RowPoint(*Main->FileList, caption));
    Pump();
  }
  void DoubleClickRow(const std::string& caption) {
    InputDoubleClick(*Main->FileList, RowPoint(*Main->FileList, caption));
    Pump();
  }
  // The next file dialog gets this name typed and confirmed.
  void AnswerFileDialog(TOpenDialog& dialog, const fs::path& file) {
    // The handler outlives this call, so it keeps its own copy of the path, while the dialog is
    // held by reference and has to outlive the handler. The typing goes through Later instead of
    // running inside OnShow itself. The handler stays on the dialog until another one replaces it.
    dialog.OnShow = [this, &dialog, file](TPersistent*) {
      Later([&dialog, file] {
        SetDlgItemText(dialog.Handle(), edt1, U16(file));
        InputKey(VK_RETURN);
      });
    };
  }
};

TEST_F(Driven, APersonBuildsSavesAndReopensAProject) {
  // Two files of 1048576 bytes, 512 sectors of 2048 bytes apiece, so either one takes a quarter of
  // the 2048-sector disc set below.
  WriteSource("pc/album/song.bin", std::string(1048576, 's'));
  WriteSource("pc/notes.bin", std::string(1048576, 'n'));
  WriteRegistryString(u"path", U16(Root / "src" / "pc"));
  Start("cz", "[Drive E]\nProfile=writer\nMedium=CD-RW\nCapacity=2048\n");  // 4 MB
  Main->SetChooseJob([] { return 1; });
  Main->Show();
  Main->Repaint();
  Pump(10);
  ASSERT_TRUE(Main->pnlMain->Visible()) << "the first paint chose the data disc";
  TFrameMainMenu& menu = *Main->FrameMainMenu1;

  DragToTree("album");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"album"}));
  // The size is the space on the disc: the 1 MB file with the UDF volume and both trees.
  EXPECT_EQ(Main->panSize->Width(), (Main->imgSizeBar->Width() - 40) * 2 / 4);

  // The name has to be queued first, since the prompt opens while Menu is still pressing the tile.
  InputAnswers.push_back("docs");
  Menu(Main->btnEdit, menu.mnuCreateFolder);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"album", "docs"}));

  ClickRow("docs");
  InputAnswers.push_back("papers");
  Menu(Main->btnEdit, menu.mnuRenameSelected);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"album", "papers"}));

  DoubleClickRow("album");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "song.bin"}));
  // The list still shows the inside of album here, so the file lands in that folder and not in the
  // root. The reopened project is later checked for it there.
  DragToTree("notes.bin");
  DoubleClickRow("..");
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\");

  ClickRow("papers");
  Menu(Main->btnEdit, menu.mnuDeleteSelected);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"album"}));
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Celková velikost na disku: 2.57 MB");

  // Switching the language while a project is open has to translate the captions already on show
  // and the status line, and keep the total of 2.57 MB.
  Main->lxLangDispatcher1->SetLanguage(u"English");
  EXPECT_EQ(Utf8(Main->btnFile->Caption()), "File");
  EXPECT_EQ(Utf8(menu.mnuSaveAs->Caption()), "Save as...");
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Total size on the disk: 2.57 MB");
  EXPECT_EQ(Utf8(Main->cmbDrives->Items()->Strings(1)), "Multiple burning devices");
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  EXPECT_EQ(Utf8(Main->btnFile->Caption()), "Soubor");
  EXPECT_EQ(Utf8(menu.mnuSaveAs->Caption()), "Uložit jako...");

  const fs::path project = Root / "album.kpj";
  AnswerFileDialog(*Main->SaveDialog, project);
  Press(*Main->btnSave);
  ASSERT_TRUE(fs::exists(project));
  // The project is emptied before it is opened again, so the rows seen afterwards can only come
  // from the saved file.
  Menu(Main->btnFile, menu.mnuClearProject);
  EXPECT_TRUE(Captions().empty());
  AnswerFileDialog(*Main->OpenDialog, project);
  Menu(Main->btnFile, menu.mnuOpen);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"album"}));
  DoubleClickRow("album");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "notes.bin", "song.bin"}));
  // Integer arithmetic in whole megabytes: the 2.57 MB total counts as 3 of the disc's 4, where
  // the single file at the start gave 2 of 4.
  EXPECT_EQ(Main->panSize->Width(), (Main->imgSizeBar->Width() - 40) * 3 / 4);

  const String picture = U16(Root / "driven.png");
  ASSERT_TRUE(Main->RenderToPng(picture));
  TPicture shot;
  shot.LoadFromFile(picture);
  TBitmap pixels;
  // The loaded picture is drawn onto a bitmap of the same size because single pixels are read
  // through a bitmap's canvas.
  pixels.SetSize(shot.Width(), shot.Height());
  pixels.Canvas()->Draw(0, 0, shot.Graphic());
  // A point just inside the panel, turned into the main window's coordinates, since the picture
  // shows the whole window.
  const TPoint overlay = Main->panSize->ClientToParent(TPoint(2, 4), Main);
  EXPECT_EQ(pixels.Canvas()->Pixels(overlay.X, overlay.Y), clWhite) << "the overlay shows the project";
  // The two name prompts record their titles in Boxes as well. Nothing else may be there, so
  // deleting, saving, clearing and opening have to pass without a question or an error.
  EXPECT_TRUE(std::all_of(Boxes.begin(), Boxes.end(), [](const std::string& box) {
    return box == "Nová složka" || box == "Přejmenovat položku";
  })) << Boxes.back();
}

TEST_F(Driven, TheProjectFileDialogsSpeakTheWindowsLanguage) {
  StartDataDisc("cz");
  Main->Show();
  Pump();
  struct Case {
    const char16_t* Language;
    TVadMetroTile* Tile;
    TOpenDialog* Dialog;
    std::string Folder, Name, Button;
  };
  // An ampersand marks a label's access key and is part of the text compared. Both dialogs come up
  // in both languages, so a caption left over from the previous language would show.
  const Case cases[] = {
      {u"Czech", Main->btnOpen, Main->OpenDialog, "Hl&edat v:", "&Název souboru:", "&Otevřít"},
      {u"Czech", Main->btnSave, Main->SaveDialog, "Uložit &do:", "&Název souboru:", "&Uložit"},
      {u"English", Main->btnOpen, Main->OpenDialog, "Look &in:", "File &name:", "&Open"},
      {u"English", Main->btnSave, Main->SaveDialog, "Save &in:", "File &name:", "&Save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Language) + " " + Utf8(c.Tile->Name()));
    Main->lxLangDispatcher1->SetLanguage(c.Language);
    // Fresh strings for each case: if the dialog never came up they stay empty and the comparisons
    // fail, instead of passing on the previous case's labels.
    std::string folder, name, button;
    c.Dialog->OnShow = [&](TPersistent*) {
      Later([&] {
        folder = Utf8(GetDlgItemText(c.Dialog->Handle(), stc4));
        name = Utf8(GetDlgItemText(c.Dialog->Handle(), stc3));
        button = Utf8(GetDlgItemText(c.Dialog->Handle(), IDOK));
        InputKey(VK_ESCAPE);
      });
    };
    Press(*c.Tile);
    EXPECT_EQ(folder, c.Folder);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(button, c.Button);
  }
}

TEST_F(Driven, TheMenuFollowsTheMouseFromTabToTabAndClosesOnAPressElsewhere) {
  StartDataDisc();
  Main->Show();
  Pump();
  TFrameMainMenu& menu = *Main->FrameMainMenu1;
  Press(*Main->btnFile);
  ASSERT_TRUE(menu.Visible());
  // The menu is 200 wide and starts at 30, right below the tabs; its height follows the panel
  // shown, 208 for File and 104 for Edit.
  EXPECT_EQ(menu.BoundsRect(), TRect(0, 30, 200, 238));
  EXPECT_EQ(menu.pnlFile->Left(), 0);
  EXPECT_EQ(Main->btnFile->Appearance()->Color(), TColor(202));
  // A move without a press is enough to change tabs while the menu is open.
  InputMouseMove(*Main->btnEdit, TPoint(10, 10));
  Pump();
  EXPECT_EQ(menu.BoundsRect(), TRect(73, 30, 273, 134)) << "the Edit panel below its tab";
  EXPECT_EQ(menu.pnlEdit->Left(), 0);
  // The panels lie side by side and slide: showing Edit at 0 puts File one panel width, 200, to
  // the left and out of view.
  EXPECT_EQ(menu.pnlFile->Left(), -200);
  EXPECT_EQ(Main->btnFile->Appearance()->Color(), TColor(11955518));
  // Press holds the button through a pump, so this covers a slow press; the instant click has its
  // own test.
  Press(*Main->FileList, TPoint(300, 300));
  EXPECT_FALSE(menu.Visible());
  EXPECT_EQ(Main->btnEdit->Appearance()->Color(), TColor(11955518));
}

// A click or a touchpad's tap is over before any timer looks at the button: the press itself
// closes the menu, in the window or on a box shown over it.
TEST_F(Driven, TheMenuClosesOnAnInstantClickElsewhere) {
  StartDataDisc();
  Main->Show();
  Pump();
  TFrameMainMenu& menu = *Main->FrameMainMenu1;
  Press(*Main->btnFile);
  ASSERT_TRUE(menu.Visible());
  // InputClick is used here in place of Press, so no pause or pump comes between button down and
  // button up.
  InputClick(*Main->FileList, TPoint(300, 300));
  Pump();
  EXPECT_FALSE(menu.Visible()) << "a click in the window";
  Press(*Main->btnFile);
  ASSERT_TRUE(menu.Visible());
  // The box's answer is queued before MessageBox is called, which returns only after the box has
  // closed.
  BoxButtons.push_back("OK");
  Application->MessageBox(u"Box", u"Tresilo Kestrune", MB_OK);
  Pump();
  EXPECT_EQ(Boxes, std::vector<std::string>{"Box"});
  EXPECT_FALSE(menu.Visible()) << "a click on the box";
}

}  // namespace
}  // namespace e2e
