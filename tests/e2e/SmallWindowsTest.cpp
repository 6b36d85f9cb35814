// The About window with its links and the input box, driven with the mouse and keyboard.
#include "ProgramFixture.h"
#include "app/UnitAbout.h"
#include "app/UnitInputBox.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroButton.h"
#include "controls/VadMetroTile.h"
#include "controls/VadSmoothLabel.h"
#include "localisation/lxComp.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

class SmallWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    FPreviousOpener = SetUrlOpener([this](const String& url) {
      Opened.push_back(Utf8(url));
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener(FPreviousOpener);
    ProgramTest::TearDown();
  }
  std::vector<std::string> Opened;

 private:
  TUrlOpener FPreviousOpener;
};

TEST_F(SmallWindows, TheAboutWindowSpeaksEnglishAndCzech) {
  struct Case {
    const char* Lang;
    std::vector<std::string> Texts;
  } cases[] = {
      {"en", {"About", "version 1.6", "Wep page:", "www.tresilo-kestrune.com", "Support mail:", "Close"}},
      {"cz", {"O programu", "verze 1.6", "Web stránky:", "www.tresilo-kestrune.cz", "Podpora:", "Zavřít"}},
  };
  for (const Case& c : cases) {
    Start(c.Lang);
    const TFrmAbout& about = *FrmAbout;
    EXPECT_EQ((std::vector<std::string>{Utf8(about.Caption()), Utf8(about.txVer->Caption()),
                                        Utf8(about.Label6->Caption()), Utf8(about.txWWW->Caption()),
                                        Utf8(about.Label7->Caption()), Utf8(about.btnClose->Caption())}),
              c.Texts)
        << c.Lang;
    delete Main;
    Main = nullptr;
  }
}

TEST_F(SmallWindows, TheLinksOpenTheWebPageAndTheMailOnly) {
  Start("en");
  Main->Show();
  Later([this] {
    InputClick(*FrmAbout->txWWW, TPoint(5, 5));
    InputClick(*FrmAbout->txMail, TPoint(5, 5));
    InputClick(*FrmAbout->Label6, TPoint(5, 5));
    InputClick(*FrmAbout->btnClose, TPoint(10, 10));
  });
  Main->FrameMainMenu1mnuAboutClick(nullptr);
  EXPECT_FALSE(FrmAbout->Visible());
  Main->FrameMainMenu1->mnuWWW->Click();
  EXPECT_EQ(Opened, (std::vector<std::string>{"https://www.tresilo-kestrune.com?zdroj=kestrune",
                                              "mailto:support@tresilo-kestrune.com",
                                              "https://www.tresilo-kestrune.com?zdroj=kestrune"}));
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  FrmAbout->txWWWClick(nullptr);
  EXPECT_EQ(Opened.back(), "https://www.tresilo-kestrune.cz?zdroj=kestrune");
}

TEST_F(SmallWindows, TheInputBoxGivesTheTypedTextOnlyOnOkOrEnter) {
  Start("en");
  Screen->OnActiveFormChange = nullptr;  // answered here, not by the fixture
  struct Case {
    const char* Name;
    std::function<void()> Answer;
    const char* Result;
    bool Ok;
  } cases[] = {
      {"typed and OK clicked",
       [] {
         FrmInputBox->edVstup->SetText(u"");
         for (WORD key : {'D', 'O', 'C', 'S'}) InputKey(key);
         InputClick(*FrmInputBox->btnOK, TPoint(28, 24));
       },
       "docs", true},
      {"Enter", [] { InputKey(VK_RETURN); }, "folder", true},
      {"Cancel clicked",
       [] {
         FrmInputBox->edVstup->SetText(u"other");
         InputClick(*FrmInputBox->btnCancel, TPoint(28, 24));
       },
       "folder", false},
      {"Escape",
       [] {
         FrmInputBox->edVstup->SetText(u"other");
         InputKey(VK_ESCAPE);
       },
       "folder", false},
      {"emptied and OK clicked",
       [] {
         FrmInputBox->edVstup->SetText(u"");
         InputClick(*FrmInputBox->btnOK, TPoint(28, 24));
       },
       "", true},
  };
  for (const Case& c : cases) {
    Later(c.Answer);
    EXPECT_EQ(Utf8(ShowInputBox(u"Folder name", u"folder")), c.Result) << c.Name;
    EXPECT_EQ(FrmInputBox->GetOKPress(), c.Ok) << c.Name;
    EXPECT_EQ(Utf8(FrmInputBox->txDotaz->Caption()->Text()), "Folder name");
  }
}

}  // namespace
}  // namespace e2e
