// Every window of the program in English and Czech, each page and menu shown in turn: every
// visible caption fits its control whole and stands out from what it is painted on, and no two
// shown controls answer the same access key.
#include "AccessKeys.h"
#include "CaptionWalk.h"
#include "JobFixture.h"
#include "app/ImportSession.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitInputBox.h"
#include "app/UnitMainMenu.h"
#include "app/UnitWriters.h"
#include "app/WindowParts.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/win/MessageLoop.h"
#include "tests/support/PinnedDesktop.h"

namespace e2e {
namespace {

using CaptionWalk = JobTest;

struct TFaults {
  void Walk(TCustomForm& window, const std::string& where, bool rowTexts = false) {
    ProcessMessages();
    for (const std::string& fault : CaptionFaults(window, rowTexts)) All.push_back(where + ": " + fault);
    for (const std::string& fault : SharedAccessKeys(window)) All.push_back(where + ": shared key " + fault);
  }
  std::vector<std::string> All;
};

// Shows a window that is otherwise modal for as long as it is walked.
void WalkShown(TFaults& faults, TCustomForm& window, const std::string& where, bool rowTexts = false) {
  window.Show();
  faults.Walk(window, where, rowTexts);
  window.Hide();
}

TEST_F(CaptionWalk, EveryCaptionOfEveryWindowFitsWholeAndReadsInBothLanguages) {
  for (const char* lang : {"en", "cz"}) {
    SCOPED_TRACE(lang);
    TFaults faults;
    StartShown(lang);
    OpenDataDiscJob({WriteSource("notes.txt", "notes")});
    Main->ShowShellFolder(U16(Root / "src"));
    Main->UpdateSizeBar();
    Pump();
    for (TVadSmoothTabPage* page : {Job()->TabPagerMedium, Job()->TabPagerBurn, Job()->TabPagerBurning}) {
      Job()->TabPager->SetActivePage(page);
      for (int type = 0; type < Job()->cbDataType->Items()->Count(); ++type) {
        PickItem(*Job()->cbDataType, type);
        faults.Walk(*Job(), "job window, " + Utf8(page->Caption()) + ", data type " + std::to_string(type));
      }
    }
    CloseJobWindow();

    faults.Walk(*Main, "main window");
    for (TVadMetroTile* menu : {Main->btnFile, Main->btnEdit, Main->btnRecorder, Main->btnAbout}) {
      InputClick(*menu, TPoint(10, 10));
      Pump();
      faults.Walk(*Main, "main window, menu " + Utf8(menu->Caption()));
    }
    Main->FrameMainMenu1->SetVisible(false);

    FrmNewProject->Show();
    for (TVadMetroTile* category : {FrmNewProject->lbtnData, FrmNewProject->lbtnVideo, FrmNewProject->lbtnAudio,
                                    FrmNewProject->lbtnCopy, FrmNewProject->lbtnTools}) {
      InputClick(*category, TPoint(20, 20));
      faults.Walk(*FrmNewProject, "job chooser, " + Utf8(category->Caption()));
    }
    FrmNewProject->Hide();

    WalkShown(faults, *FrmDiscInfo, "disc information");
    WalkShown(faults, *FrmAbout, "About");
    WalkShown(faults, *FrmInputBox, "input box");
    {
      const std::unique_ptr<TFrmImportSession> import(CreateImportSessionForm(Main));
      WalkShown(faults, *import, "session import", true);
    }
    {
      const std::unique_ptr<TFrmWriters> writers(CreateLinkedWindow<TFrmWriters>(Main));
      writers->SetBurner(Main->Burner);
      WalkShown(faults, *writers, "writer chooser");
    }
    EXPECT_EQ(faults.All, std::vector<std::string>{});
    delete Main;
    Main = nullptr;
  }
}

// The program's own message boxes in each language, under a desktop of the same language: the
// discard question a person meets at New with a tree, and an engine error long enough to wrap.
// Each is walked and rendered as it shows, then answered with its last button.
TEST_F(CaptionWalk, TheProgramsMessageBoxesWrapWholeInBothLanguages) {
  struct Case {
    const char* Lang;
    const char* Desktop;
    std::vector<std::string> Buttons;
  };
  const Case cases[] = {{"en", "C.UTF-8", {"&Yes", "&No"}}, {"cz", "cs_CZ.UTF-8", {"&Ano", "&Ne"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lang);
    const kes_test::TPinnedDesktop pinned(c.Desktop);
    TFaults faults;
    std::vector<std::string> buttons;
    int shown = 0;
    StartShown(c.Lang);
    Choose(u"lbtnData", u"VadMetroTile1");
    AddToTree(WriteSource("notes.txt", "notes"));
    Screen->OnActiveFormChange = [&](TPersistent*) {
      TCustomForm* box = Screen->ActiveForm();
      if (!box || box == Main || !box->FindComponent(u"Message") || box->Tag() != 0) return;
      box->SetTag(1);
      const std::string name = std::string("message-box-") + std::to_string(++shown) + "-" + c.Lang + ".png";
      Later([&, box, name] {
        faults.Walk(*box, "message box " + name);
        EXPECT_TRUE(box->RenderToPng(PictureFile(Root, name)));
        TControl* last = nullptr;
        for (const char16_t* button : {u"Yes", u"No", u"OK"})
          if (auto* control = dynamic_cast<TControl*>(box->FindComponent(button))) {
            buttons.push_back(Utf8(control->Caption()));
            last = control;
          }
        InputClick(*last, TPoint(5, 5));
      });
    };
    Choose(u"lbtnData", u"VadMetroTile1");  // the tree is not empty: the discard question
    Application->MessageBox(u"Error 1234 - " + String(8, u'x') +
                                u" The medium in drive E: reported a failure while writing "
                                u"sector 123456 of /home/person/Documents/" +
                                String(90, u'y') +
                                u".iso, so the disc cannot be "
                                u"read back whole.",
                            kProgramTitle, MB_OK | MB_ICONERROR);
    Screen->OnActiveFormChange = nullptr;
    EXPECT_EQ(shown, 2);
    buttons.push_back("OK");
    EXPECT_EQ(buttons, (std::vector<std::string>{c.Buttons[0], c.Buttons[1], "OK", "OK"}));
    EXPECT_EQ(faults.All, std::vector<std::string>{});
    delete Main;
    Main = nullptr;
  }
}

// The program's file dialogs in each language, under a desktop of the same language and of the
// other one (the dialog's own words follow the desktop), each opened as a person opens it, walked
// as it shows and once relabelled, and cancelled.
TEST_F(CaptionWalk, EveryFileDialogOfTheProgramReadsWholeInBothLanguages) {
  const std::pair<const char*, const char*> languages[] = {
      {"en", "C.UTF-8"}, {"cz", "cs_CZ.UTF-8"}, {"cz", "C.UTF-8"}, {"en", "cs_CZ.UTF-8"}};
  for (const auto& [lang, desktop] : languages) {
    SCOPED_TRACE(std::string(lang) + " on " + desktop);
    const kes_test::TPinnedDesktop pinned(desktop);
    TFaults faults;
    StartShown(lang);
    Choose(u"lbtnData", u"VadMetroTile1");
    const std::pair<TOpenDialog*, std::function<void()>> openings[] = {
        {Main->OpenDialog, [this] { InputClick(*Main->btnOpen, TPoint(20, 20)); }},
        {Main->SaveDialog, [this] { InputClick(*Main->btnSave, TPoint(20, 20)); }},
        {Main->OpenDialogISO, [this] { Choose(u"lbtnData", u"VadMetroTile3"); }},
        {Main->SaveDialogISO, [this] { Choose(u"lbtnTools", u"VadMetroTile16"); }},
        {Main->OpenDialogBIN, [this] { Choose(u"lbtnTools", u"VadMetroTile20"); }},
        {Main->SaveDialogBIN, [this] { Choose(u"lbtnTools", u"VadMetroTile21"); }},
    };
    for (const auto& [dialog, open] : openings) {
      const std::string where = Utf8(dialog->Name());
      int shown = 0;
      dialog->OnShow = [&, dialog = dialog](TPersistent*) {
        Later([&, dialog] {
          ++shown;
          auto& form = *dynamic_cast<TCustomForm*>(FindControl(dialog->Handle()));
          faults.Walk(form, where);
          // What the system sends the owner as the dialog comes up starts its relabelling by text.
          SendMessage(Main->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
          for (int round = 0; round < 4; ++round) PumpTimers();
          faults.Walk(form, where + ", relabelled");
          InputKey(VK_ESCAPE);
        });
      };
      open();
      Pump();
      dialog->OnShow = nullptr;
      EXPECT_EQ(shown, 1) << where;
    }
    EXPECT_EQ(faults.All, std::vector<std::string>{});
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
