// Every window of the program in English and Czech, each page and menu shown in turn: every
// visible caption fits its control whole and stands out from what it is painted on.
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
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace {

using CaptionWalk = JobTest;

struct TFaults {
  void Walk(TCustomForm& window, const std::string& where) {
    ProcessMessages();
    for (const std::string& fault : CaptionFaults(window)) All.push_back(where + ": " + fault);
  }
  std::vector<std::string> All;
};

// Shows a window that is otherwise modal for as long as it is walked.
void WalkShown(TFaults& faults, TCustomForm& window, const std::string& where) {
  window.Show();
  faults.Walk(window, where);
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
      WalkShown(faults, *import, "session import");
    }
    {
      const std::unique_ptr<TFrmWriters> writers(CreateLinkedWindow<TFrmWriters>(Main));
      writers->Burner = Main->Burner;
      WalkShown(faults, *writers, "writer chooser");
    }
    EXPECT_EQ(faults.All, std::vector<std::string>{});
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
