// The About window with its links and the input box, driven with the mouse and keyboard, and
// every window of this kind as drawn.
#include <map>

#include "ProgramFixture.h"
#include "app/ImportSession.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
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
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

// Swaps the program's URL opener for one that records each address in Opened, so a clicked link
// launches no browser or mail program and the tests can compare what would have been opened.
class SmallWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The lambda captures this fixture, so it must not stay installed after the test; the opener
    // it replaces is kept for TearDown.
    FPreviousOpener = SetUrlOpener([this](const String& url) {
      Opened.push_back(Utf8(url));
      return true;
    });
  }
  void TearDown() override {
    // Put back before the base class tears down, so that nothing later calls into a fixture that
    // is gone.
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
    // Each language gets a newly started program; clearing the pointer keeps it from dangling
    // until the next Start.
    delete Main;
    Main = nullptr;
  }
}

// Every tile of the main menu speaks the program's language: in Czech none keeps its English
// caption, the program's name aside.
TEST_F(SmallWindows, TheMainMenuTilesSpeakCzech) {
  // English captions by tile name. "en" has to run first, because the Czech pass compares against
  // what it stored.
  std::map<std::string, std::string> english;
  for (const char* lang : {"en", "cz"}) {
    Start(lang);
    const TFrameMainMenu& menu = *Main->FrameMainMenu1;
    for (int i = 0; i < menu.ComponentCount(); ++i) {
      const auto* tile = dynamic_cast<const TVadMetroTile*>(menu.Components(i));
      if (!tile || tile == menu.mnuAbout) continue;
      const std::string name = Utf8(tile->Name()), caption = Utf8(tile->Caption());
      if (std::string(lang) == "en") english[name] = caption;
      else EXPECT_NE(caption, english[name]) << name;
    }
    delete Main;
    Main = nullptr;
  }
  // Without a minimum count the test would also pass if the menu held no tiles and the loop
  // compared nothing.
  EXPECT_GE(english.size(), 12u);
}

TEST_F(SmallWindows, TheLinksOpenTheWebPageAndTheMailOnly) {
  Start("en");
  Main->Show();
  // Queued before the menu click below, which opens the window; the steps run while it is open and
  // the last one closes it. Label6 is only the text beside the link, so its click must add nothing
  // to Opened.
  Later([this] {
    InputClick(*FrmAbout->txWWW, TPoint(5, 5));
    InputClick(*FrmAbout->txMail, TPoint(5, 5));
    InputClick(*FrmAbout->Label6, TPoint(5, 5));
    InputClick(*FrmAbout->btnClose, TPoint(10, 10));
  });
  Main->FrameMainMenu1->mnuAbout->Click();
  EXPECT_FALSE(FrmAbout->Visible());
  Main->FrameMainMenu1->mnuWWW->Click();
  EXPECT_EQ(Opened, (std::vector<std::string>{"https://www.tresilo-kestrune.com?zdroj=kestrune",
                                              "mailto:support@tresilo-kestrune.com",
                                              "https://www.tresilo-kestrune.com?zdroj=kestrune"}));
  // The address is chosen when the link is clicked, not when the window is built: after a language
  // switch in the running program the same handler opens the Czech page. The window is closed by
  // now, so the handler is called directly.
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  FrmAbout->txWWWClick(nullptr);
  EXPECT_EQ(Opened.back(), "https://www.tresilo-kestrune.cz?zdroj=kestrune");
}

// A refused box returns the text it was given, not what was typed: Cancel over "other" still
// yields "folder". An empty text accepted with OK is a valid result, so callers need GetOKPress to
// tell acceptance from refusal.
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
         // The box opens with the default text in its field, so that is cleared before typing. The
         // keys are virtual key codes pressed without Shift, hence "docs" in lower case.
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
    // The answer is queued first because ShowInputBox returns only once the box has been answered.
    // All cases share one FrmInputBox, so their order also checks that each call starts afresh:
    // Enter gives "folder" although the case before left "docs" in the field.
    Later(c.Answer);
    EXPECT_EQ(Utf8(ShowInputBox(u"Folder name", u"folder")), c.Result) << c.Name;
    EXPECT_EQ(FrmInputBox->GetOKPress(), c.Ok) << c.Name;
    EXPECT_EQ(Utf8(FrmInputBox->txDotaz->Caption()->Text()), "Folder name");
  }
}

TEST_F(SmallWindows, EachWindowIsDrawnInEnglishAndCzech) {
  for (const char* lang : {"en", "cz"}) {
    SCOPED_TRACE(lang);
    Start(lang);
    // Held by a smart pointer because this form is created here for each language. It is released
    // explicitly before Main is deleted; left to the end of the scope, it would outlive the main
    // window it was created with.
    std::unique_ptr<TFrmImportSession> import(CreateImportSessionForm(Main));
    // ShowInputBox normally fills in the prompt and the text. The box is only drawn here, so both
    // are set by hand, the prompt from the current language's texts.
    FrmInputBox->txDotaz->Caption()->SetText(Main->Text(u"IDS_57"));
    FrmInputBox->edVstup->SetText(u"docs");
    // One pixel of each window, at Probe, must have exactly Colour; moving or recolouring what
    // lies there means choosing a new probe.
    struct Shot {
      TForm* Window;
      const char* Name;
      TPoint Probe;
      TColor Colour;
    } shots[] = {{FrmAbout, "about", {200, 240}, TColor(10114858)},
                 {FrmInputBox, "input-box", {1, 75}, TColor(33023)},
                 {FrmDiscInfo, "disc-info", {300, 250}, TColor(10114858)},
                 {import.get(), "import-session", {20, 280}, TColor(10114858)}};
    for (const Shot& shot : shots) {
      const String file = PictureFile(Root, std::string(shot.Name) + "-" + lang + ".png");
      // Fatal, since probing a picture that was not written would tell nothing.
      ASSERT_TRUE(shot.Window->RenderToPng(file)) << shot.Name;
      EXPECT_EQ(PixelOfPicture(file, shot.Probe.X, shot.Probe.Y), shot.Colour) << shot.Name;
    }
    // Reads the input box's picture saved in the loop above, so the file name must be built the
    // same way.
    EXPECT_EQ(PixelOfPicture(PictureFile(Root, std::string("input-box-") + lang + ".png"), 400, 12), TColor(33023))
        << "the title strip";
    import.reset();
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
