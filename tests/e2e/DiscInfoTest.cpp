// The disc-information and session-import windows: their texts in English and Czech, and
// what they read from discs written through the stand-in engine in each test's setup.
#include "ProgramFixture.h"
#include "app/ImportSession.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace {

constexpr int64_t kMB = 1048576;

// The steps go in a fixed order: StartWith opens the program on the described drives, Burn writes
// a disc in the selected one, and ShowDiscInfo then reads that disc. The form is hidden when it
// closes, not freed, so Label and the tests read its labels and tree afterwards.
class DiscInfo : public ProgramTest {
 protected:
  void StartWith(const std::string& drives, const std::string& lang = "en") {
    Start(lang, drives);
    // Takes the first drive in the list. The change handler is called by hand, because setting the
    // index from code does not raise it.
    Main->cmbDrives->SetItemIndex(0);
    Main->cmbDrivesChange(nullptr);
  }
  // Adds the sources to a project of the type and burns it, as the job window would.
  void Burn(TProjectType type, const std::vector<fs::path>& sources) {
    TDiscBurnerSDK& burner = *Main->Burner;
    burner.SetProjectType(type);
    for (const fs::path& source : sources)
      ASSERT_TRUE(burner.AddFile(U16(source), u"\\", String(), false, spDontSavePath)) << burner.LastError();
    bool ended = false;
    // The burner has one done handler, so the main window's own is kept and called from the
    // wrapper. The flag only tells the loop below when to stop.
    const TJobDoneEvent jobDone = burner.OnJobDone;
    burner.OnJobDone = [&](TComponent* sender) {
      ended = true;
      jobDone(sender);
    };
    // Burn is not reached when Prepare fails, so the error text belongs to the step that failed.
    ASSERT_TRUE(burner.Prepare() && burner.Burn()) << Utf8(burner.LastErrorText());
    Main->SetBurning(true);
    RunNestedLoop([&] { return ended; });
    // The wrapper refers to locals of this call, and a second Burn in the same test would
    // otherwise wrap the wrapper.
    burner.OnJobDone = jobDone;
    // The last box must be the program's own text for IDS_1. Looking it up, not spelling it out,
    // lets the check hold in the Czech run too.
    ASSERT_EQ(Boxes.back(), Utf8(Main->Text(u"IDS_1")));
  }
  // Opens the window from the menu; work runs while it is open, then a click on its Close tile.
  void ShowDiscInfo(const std::function<void()>& work = {}) {
    // Queued before the menu click, because the click does not return until the window is closed.
    // Without the queued click on the tile the test would wait there.
    Later([work] {
      if (work) work();
      InputClick(*FrmDiscInfo->btnClose, TPoint(20, 20));
    });
    Main->FrameMainMenu1->mnuDiskInformation->Click();
    EXPECT_FALSE(FrmDiscInfo->Visible());
  }
  std::string Label(const char16_t* name) const {
    // The name must be that of a label on the form, as the cast result is used directly.
    return Utf8(dynamic_cast<TLabel*>(FrmDiscInfo->FindComponent(name))->Caption());
  }
};

TEST_F(DiscInfo, TheWindowsSpeakEnglishAndCzech) {
  struct Case {
    const char* Lang;
    std::vector<std::string> DiscInfoTexts, ImportTexts;
  } cases[] = {
      {"en",
       {"Disc Information", "Disc Type:", "Buffer Underrun Protection:", "Disc content:", "Close"},
       {"Update disc - import session", "Import selected", "Cancel", "Start Sector", "Size"}},
      {"cz",
       {"Informace o disku", "Typ disku:", "Ochrana podtečení zásobníku:", "Obsah disku:", "Zavřít"},
       {"Aktualizace disku - import session", "Importovat", "Storno", "Startovní sektor", "Velikost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lang);
    Start(c.Lang);
    // The form exists as soon as the program has started, so its texts can be read without showing
    // it.
    TFrmDiscInfo& info = *FrmDiscInfo;
    EXPECT_EQ((std::vector<std::string>{Utf8(info.Caption()), Label(u"Label1"), Label(u"Label4"), Label(u"Label15"),
                                        Utf8(info.btnClose->Caption())}),
              c.DiscInfoTexts);
    {
      // The import form is made here and held by the pointer. The inner block frees it before the
      // main window, which it was created with, is deleted.
      const std::unique_ptr<TFrmImportSession> import(CreateImportSessionForm(Main));
      EXPECT_EQ((std::vector<std::string>{Utf8(import->Caption()), Utf8(import->btnBurn->Caption()),
                                          Utf8(import->VadMetroTile1->Caption()),
                                          Utf8(import->lstSession->Columns()->Items(1)->Caption()),
                                          Utf8(import->lstSession->Columns()->Items(2)->Caption())}),
                c.ImportTexts);
    }
    delete Main;
    // The next round starts a new main window, so the pointer must not keep the deleted one.
    Main = nullptr;
    EXPECT_EQ(FrmDiscInfo, nullptr) << "the window goes with the main window";
  }
}

// Sizes are counted in sectors of 2048 bytes, for audio as well: 650 * 512 sectors give 650.00 MB
// and 10000 give 19.53 MB. The file systems stand between two spaces, so a track that names none
// shows both spaces in a row. Joliet is named only beside ISO9660: alone, as in the last case, it
// leaves the place empty.
TEST_F(DiscInfo, NodeTextsNameSizesFileSystemsAndFormats) {
  Start();
  const TFrmDiscInfo& info = *FrmDiscInfo;
  struct Case {
    TTrackInfo Track;
    const char* Text;
  } cases[] = {
      {{1, 1, 0, 650 * 512, tftDataMode1, rtfMode1, {fstISO9660, fstJoliet}},
       "Track #1 @0 (650.00 MB) ISO9660/Joliet Mode 1"},
      {{1, 1, 0, 10000, tftAudio, rtfAudio, {}}, "Track #1 @0 (19.53 MB)  Audio"},
      {{2, 1, 150, 512, tftDataMode1, rtfMode1, {fstUDF, fstBootable}}, "Track #2 @150 (1.00 MB) UDF/Bootable Mode 1"},
      {{1, 1, 0, 512, tftDataMode2, rtfMode2Form1, {fstISO9660, fstUDF}}, "Track #1 @0 (1.00 MB) ISO9660/UDF Mode 2"},
      {{1, 1, 0, 512, tftDataMode1, rtfMode1, {fstJoliet}}, "Track #1 @0 (1.00 MB)  Mode 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(info.TrackNodeText(c.Track.TrackNumber, c.Track)), c.Text);
  TSessionInfo dvd;
  // 2295104 * 2048 is 4,700,372,992 bytes, past the 32-bit range. Divided by 1048576 that is
  // 4482.625, shown rounded up and with a thousands separator.
  dvd.SessionSize = 2295104;  // a 4.7 GB DVD: the size needs 64 bits
  EXPECT_EQ(Utf8(info.SessionNodeText(1, dvd)), "Session #1 @0 (4,482.63 MB)");
  // The form made under English is kept, so the texts that follow must come from the language set
  // now, not from the one at creation.
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  EXPECT_EQ(Utf8(info.TrackNodeText(1, cases[0].Track)), "Stopa #1 @0 (650.00 MB) ISO9660/Joliet Mode 1");
  EXPECT_EQ(Utf8(info.SessionNodeText(1, dvd)), "Session #1 @0 (4,482.63 MB)") << "no Czech text: the English one";
}

TEST_F(DiscInfo, ADataDiscShowsItsTrackAndSizes) {
  const fs::path file = WriteSource("movie.bin", std::string(3 * kMB, 'm'));
  StartWith("[Drive F]\nProfile=writer\nMedium=DVD+RW\n");
  // The file holds exactly 3 MB. The 3.05 MB expected below include what the file systems add
  // around it.
  Burn(ptData, {file});
  ShowDiscInfo([&] { EXPECT_TRUE(FrmDiscInfo->RenderToPng(PictureFile(Root, "disc-info-data-en.png"))); });
  // A DVD+RW is written at any address: its first data session lies past the 32 sectors of its head.
  EXPECT_EQ(TreeLines(*FrmDiscInfo->treTracks),
            (std::vector<std::string>{"DVD", "  Session #1 @32 (3.05 MB)",
                                      "    Track #1 @32 (3.05 MB) ISO9660/Joliet Mode 1"}));
  EXPECT_EQ(Label(u"lblMedium"), "DVD+RW");
  EXPECT_EQ(Label(u"lblStatus"), "Incomplete disk") << "not finalised";
  EXPECT_EQ(Label(u"lblLastSession"), "Complete session");
  EXPECT_EQ(Label(u"lblSessionCount"), "1");
  EXPECT_EQ(Label(u"lblUnderrun"), "Supported");
  // Only the shape of the text is checked, not the speed itself.
  EXPECT_NE(Label(u"lblMaxBurnSpeed").find(" kB/s ("), std::string::npos) << Label(u"lblMaxBurnSpeed");
  EXPECT_FALSE(Main->IsAudioCD());
}

TEST_F(DiscInfo, AnAudioCdShowsItsTracksWithoutFileSystems) {
  // Two and three seconds of sound, at 75 sectors a second, make 150 and 225 sectors, or 0.29 and
  // 0.44 MB. The second track starts at 300, since 150 sectors of gap follow the first. The
  // session runs to sector 525 and so shows 1.03 MB, more than its two tracks together.
  const fs::path one = WriteSource("one.wav", CdWav(44100 * 2)), two = WriteSource("two.wav", CdWav(44100 * 3));
  StartWith("[Drive E]\nProfile=writer\nMedium=CD-R\n", "cz");
  Burn(ptAudio, {one, two});
  ShowDiscInfo([&] { EXPECT_TRUE(FrmDiscInfo->RenderToPng(PictureFile(Root, "disc-info-audio-cz.png"))); });
  EXPECT_EQ(TreeLines(*FrmDiscInfo->treTracks),
            (std::vector<std::string>{"Audio CD", "  Session #1 @0 (1.03 MB)", "    Stopa #1 @0 (0.29 MB)  Audio",
                                      "    Stopa #2 @300 (0.44 MB)  Audio"}));
  EXPECT_EQ(Label(u"lblTrackCount"), "2");
  EXPECT_TRUE(Main->IsAudioCD());
}

TEST_F(DiscInfo, TwoSessionsAreListedAndOneOfThemImported) {
  const fs::path first = WriteSource("first.txt", "first"), second = WriteSource("second.txt", "second");
  StartWith("[Drive E]\nProfile=writer\nMedium=CD-R\n");
  Burn(ptData, {first});
  // 0 stands for the last available session, the value the Last row sets below. It has to be set
  // before the second burn, which then adds a session to the disc.
  Main->Burner->SetSessionToContinue(0);
  Burn(ptData, {second});
  ShowDiscInfo();
  EXPECT_EQ(TreeLines(*FrmDiscInfo->treTracks),
            (std::vector<std::string>{"Multisession CD", "  Session #1 @0 (0.07 MB)",
                                      "    Track #1 @0 (0.07 MB) ISO9660/Joliet Mode 1", "  Session #2 @64 (0.05 MB)",
                                      "    Track #2 @64 (0.05 MB) ISO9660/Joliet Mode 1"}));
  EXPECT_EQ(Label(u"lblSessionCount"), "2");

  struct Case {
    const char* Row;  // clicked before the tile; none: no row
    bool Import;      // "Import selected", else "Cancel"
    // The value expected after the window closes: -1 for no session, 0 for the last one, otherwise
    // the session's number. The cases share one burner, so their order matters: the cancelled case
    // expects the 1 left by the case before it, and the case without a row must put it back to -1.
    int32_t SessionToContinue;
  } cases[] = {{"Last", true, 0}, {"None", true, -1}, {"1", true, 1}, {"Last", false, 1}, {nullptr, true, -1}};
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    // Runs while the click on btnSession below is still waiting for the import window, which is
    // then the active form. The rows are copied as text so that they can be compared after the
    // window has closed.
    Later([&] {
      auto* import = dynamic_cast<TFrmImportSession*>(Screen->ActiveForm());
      ASSERT_NE(import, nullptr);
      TListView& list = *import->lstSession;
      for (int i = 0; i < list.Items()->Count(); ++i) {
        const TListItem* row = list.Items()->Item(i);
        rows.push_back(Utf8(row->Caption() + u"|" + row->SubItems()->Strings(0) + u"|" + row->SubItems()->Strings(1)));
      }
      // Looks for the row from the top, one pixel at a time, and clicks 3 pixels below its first
      // hit to land inside it. A null Row skips the search, so nothing is selected.
      for (int y = 0; c.Row && y < list.ClientHeight(); ++y)
        if (const TListItem* row = list.GetItemAt(20, y); row && Utf8(row->Caption()) == c.Row) {
          InputClick(list, TPoint(20, y + 3));
          break;
        }
      InputClick(c.Import ? *import->btnBurn : *import->VadMetroTile1, TPoint(10, 10));
    });
    Main->btnSession->Click();
    // The numbered rows repeat the start sectors and sizes the disc tree showed. The Last and None
    // rows have a text in place of the sector and no size.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|0|0.07 MB", "2|64|0.05 MB", "Last|Import last available session|",
                                              "None|Import no session|"}));
    EXPECT_EQ(Main->Burner->SessionToContinue(), c.SessionToContinue) << (c.Row ? c.Row : "no row");
  }
}

TEST_F(DiscInfo, WithFilesInTheTreeTheResetQuestionComesFirst) {
  StartDataDisc();
  // The file goes straight to the burner, so the list has to be updated before the window shows
  // it.
  ASSERT_TRUE(Main->Burner->AddFile(U16(WriteSource("a.txt")), u"\\", String(), false, spDontSavePath));
  Main->UpdateFileList();
  Main->btnSession->Click();  // the question is answered No
  EXPECT_EQ(Boxes, std::vector<std::string>{"Reset this project and import session?"});
  EXPECT_EQ(Captions(), std::vector<std::string>{"a.txt"});
  // Answering No leaves both the files and the session choice as they were.
  EXPECT_EQ(Main->Burner->SessionToContinue(), -1);
}

TEST_F(DiscInfo, AnUnsetDriveSelectionReadsTheBurnDevice) {
  StartWith(kTwoWriters);
  // Only the list loses its selection; cmbDrivesChange is not called this time. The window
  // therefore has to find its disc through the device the burner holds, which is still 1 at the
  // end.
  Main->cmbDrives->SetItemIndex(-1);
  ShowDiscInfo();
  EXPECT_EQ(Label(u"lblUnderrun"), "Supported");
  EXPECT_EQ(Label(u"lblMedium"), "BD-RE");
  EXPECT_EQ(Main->Burner->BurnDevice(), 1);
}

}  // namespace
}  // namespace e2e
