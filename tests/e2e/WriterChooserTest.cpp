// "Multiple burning devices" opens the writer chooser: a person checks two of three writers
// and only those two get the disc, read back by 7z, also after a Refresh of the drive list;
// Cancel leaves the writers as they were.
#include <ostream>
#include <string>

#include "JobFixture.h"
#include "WriterChooser.h"
#include "OutsideReaders.h"
#include "app/UnitWriters.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Registry.h"

namespace e2e {
namespace writer_chooser {

// Three writers, each with a blank medium.
constexpr const char* kThreeBlankWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\n"
    "[Drive G]\nVendor=QELVARON\nProduct=Third Writer\nProfile=writer\nMedium=DVD+RW\n";

struct Language {
  std::string Code;
  std::string Caption;   // the chooser's window caption
  std::string NoWriter;  // why OK with nothing checked does nothing
  std::string Column;    // its list's column title
  std::string Cancel;    // its Cancel tile
};

void PrintTo(const Language& lang, std::ostream* out) { *out << lang.Code; }

const Language kLanguages[] = {
    {"en", "Multiple burning devices", "Tick at least one writer: a job needs a writer to write the disc.",
     "Writers that get the disc", "Cancel"},
    {"cz", "Použít více vypalovaček najednou",
     "Zaškrtněte alespoň jednu vypalovačku: úloha potřebuje vypalovačku, na kterou disk zapíše.",
     "Vypalovačky, na které se disk zapíše", "Storno"},
};

using WriterChooserWithAReader = JobTest;

class WriterChooser : public JobTest, public ::testing::WithParamInterface<Language> {
 protected:
  // The main window's drive box's last item, answered in the chooser.
  void ChooseWriters(TWriterChoice& choice) {
    AnswerWriterChooser(choice);
    PickInDroppedList(*Main->cmbDrives, 3);
    Pump();
  }
};

TEST_P(WriterChooser, OnlyTheCheckedWritersGetTheDisc) {
  const Language& lang = GetParam();
  WriteSource("first/one.txt", "to two writers\n");
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code, kThreeBlankWriters);
  Choose(u"lbtnData", u"VadMetroTile1");
  EXPECT_EQ(Main->Burner->BurnDeviceCount(), 1);

  TWriterChoice cancelled{{true, true, true}, false, String(), {}};
  ChooseWriters(cancelled);
  EXPECT_EQ(cancelled.Shown,
            (std::vector<std::string>{"[x] E: QELVARON Virtual Writer 1.00", "[ ] F: QELVARON Second Writer 1.00",
                                      "[ ] G: QELVARON Third Writer 1.00"}))
      << "the writer a job writes to now is checked";
  EXPECT_EQ(Main->Burner->BurnDeviceCount(), 1) << "Cancel keeps the writers";
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), 0) << "and the box shows the writer again";

  TWriterChoice chosen{{true, false, true}, true, PictureFile(Root, "writer-chooser-" + lang.Code + ".png"), {}};
  ChooseWriters(chosen);
  ASSERT_EQ(Main->Burner->BurnDeviceCount(), 2);
  EXPECT_EQ(Main->Burner->BurnDevices(1), 1);
  EXPECT_EQ(Main->Burner->BurnDevices(2), 3);
  EXPECT_EQ(Utf8(Main->cmbDrives->Text()), lang.Caption);

  InputClick(*Main->btnRefresh, TPoint(20, 10));
  Pump();
  ASSERT_EQ(Main->Burner->BurnDeviceCount(), 2) << "Refresh keeps the chosen writers";
  EXPECT_EQ(Main->Burner->BurnDevices(2), 3);
  EXPECT_EQ(Utf8(Main->cmbDrives->Text()), lang.Caption);

  DragToTree("first");
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  CloseJobWindow();
  EXPECT_EQ(UdfFile(Sectors('E'), "first/one.txt"), "to two writers\n");
  EXPECT_EQ(UdfFile(Sectors('G'), "first/one.txt"), "to two writers\n");
  EXPECT_EQ(UdfFile(Sectors('F'), "first/one.txt"), "") << "the unchecked writer's medium stays blank";
  EXPECT_EQ(Main->Burner->BurnDeviceCount(), 2) << "the job's end applies the box again, keeping the writers";

  TWriterChoice again{{true, false, true}, false, String(), {}};
  ChooseWriters(again);
  EXPECT_EQ(again.Shown,
            (std::vector<std::string>{"[x] E: QELVARON Virtual Writer 1.00", "[ ] F: QELVARON Second Writer 1.00",
                                      "[x] G: QELVARON Third Writer 1.00"}))
      << "the chosen writers show checked";
}

// The chooser's own texts in each language; a row is ticked on its check box; with nothing
// checked OK keeps it open.
TEST_P(WriterChooser, SpeaksTheLanguageAndNeedsAWriter) {
  const Language& lang = GetParam();
  StartShown(lang.Code, kThreeBlankWriters);
  std::string caption, column, cancel;
  bool stayedOpen = false;
  // Each step looks once the chooser's loop has taken the clicks of the one before.
  WhileModalSteps([] { return ShownWriterChooser() != nullptr; },
                  {[&] {
                     Pump();
                     TFrmWriters& chooser = *ShownWriterChooser();
                     caption = Utf8(chooser.Caption());
                     column = Utf8(chooser.lstWriters->Column(0)->Caption());
                     cancel = Utf8(chooser.btnCancel->Caption());
                     ClickRow(*chooser.lstWriters, 1, true);
                   },
                   [] {
                     TListView& list = *ShownWriterChooser()->lstWriters;
                     EXPECT_FALSE(list.Items()->Item(1)->Checked()) << "a click on the caption only selects";
                     ClickRow(list, 0);
                   },
                   [] {
                     TFrmWriters& chooser = *ShownWriterChooser();
                     EXPECT_FALSE(chooser.lstWriters->Items()->Item(0)->Checked());
                     InputClick(*chooser.btnOK, TPoint(20, 20));
                   },
                   [&] {
                     stayedOpen = ShownWriterChooser() != nullptr;
                     InputClick(*ShownWriterChooser()->btnCancel, TPoint(20, 20));
                   }});
  PickInDroppedList(*Main->cmbDrives, 3);
  Pump();
  EXPECT_EQ(caption, lang.Caption);
  EXPECT_EQ(column, lang.Column);
  EXPECT_EQ(cancel, lang.Cancel);
  EXPECT_TRUE(stayedOpen) << "a job needs a writer";
  EXPECT_EQ(Boxes, std::vector<std::string>{lang.NoWriter}) << "and the chooser says so";
  EXPECT_EQ(BoxCaptions, std::vector<std::string>{lang.Caption});
  EXPECT_EQ(Main->Burner->BurnDeviceCount(), 1);
}

// The chosen writers are kept with the settings: the next run starts with them in force and
// the box on "Multiple burning devices". Settings of a run that kept no writers (an earlier
// version's) start the box on the one writer in force.
TEST_F(JobTest, ChosenWritersAreInForceAgainAfterARestart) {
  struct Case {
    bool writersKept;
    std::vector<int32_t> writers;
    std::string box;
  };
  const Case cases[] = {
      {true, {1, 3}, "Multiple burning devices"},
      {false, {1}, "E: QELVARON Virtual Writer 1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    StartShown("en", kThreeBlankWriters);
    TWriterChoice chosen{{true, false, true}, true, String(), {}};
    AnswerWriterChooser(chosen);
    PickInDroppedList(*Main->cmbDrives, 3);
    Pump();
    ASSERT_EQ(Main->Burner->BurnDeviceCount(), 2);
    TCloseAction action = caFree;
    Main->FormClose(Main, action);  // closing the main window itself would end the test program
    delete Main;
    Main = nullptr;
    if (!c.writersKept) {
      TRegistry registry;
      registry.SetRootKey(HKEY_CURRENT_USER);
      ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
      registry.DeleteValue(u"writers");
    }

    StartShown("en", kThreeBlankWriters);
    EXPECT_EQ(WritersInForce(*Main->Burner), c.writers);
    EXPECT_TRUE(Utf8(Main->cmbDrives->Text()).starts_with(c.box)) << Utf8(Main->cmbDrives->Text());
    Choose(u"lbtnData", u"VadMetroTile1");
    EXPECT_EQ(WritersInForce(*Main->Burner), c.writers) << "a job keeps the writers the box shows";
    EXPECT_TRUE(Utf8(Main->cmbDrives->Text()).starts_with(c.box));
    delete Main;
    Main = nullptr;
  }
}

// A drive that only reads is no writer: the chooser lists the two writers around it, and the
// second row checked makes the writer after it the second writer.
TEST_F(WriterChooserWithAReader, OnlyWritersAreListed) {
  StartShown("en",
             "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n"
             "[Drive F]\nVendor=QELVARON\nProduct=Plain Reader\nProfile=reader\nMedium=none\n"
             "[Drive G]\nVendor=QELVARON\nProduct=Third Writer\nProfile=writer\nMedium=DVD+RW\n");
  TWriterChoice chosen{{true, true}, true, String(), {}};
  AnswerWriterChooser(chosen);
  PickInDroppedList(*Main->cmbDrives, 3);
  Pump();
  EXPECT_EQ(chosen.Shown,
            (std::vector<std::string>{"[x] E: QELVARON Virtual Writer 1.00", "[ ] G: QELVARON Third Writer 1.00"}));
  EXPECT_EQ(WritersInForce(*Main->Burner), (std::vector<int32_t>{1, 3}));
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, WriterChooser, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param.Code; });

}  // namespace writer_chooser
}  // namespace e2e
