// The disc-tree editor on the main window: listing, navigation, adding from the PC side,
// new folder, delete, rename, select all, clearing, and the capacity bar that follows.
#include <chrono>
#include <thread>

#include "ProgramFixture.h"
#include "app/SizeTexts.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace e2e {
namespace {

// Add works on the burner behind the window's back, so a test calls Refresh before it reads rows
// or the size bar. Open and Drop go through the window's own handlers and act on the disc folder
// shown at that moment.
class DiscTree : public ProgramTest {
 protected:
  void Add(const fs::path& source, const String& discFolder = u"\\") {
    // A folder is added with its content under its own name, a file under its bare file name, so
    // neither brings its source path onto the disc.
    const bool added =
        fs::is_directory(source)
            ? Main->Burner->AddDir(U16(source), discFolder, u"*", TFileAttributes{ftAll}, true, spParentDirOnly)
            : Main->Burner->AddFile(U16(source), discFolder, U16(source.filename()), false, spDontSavePath);
    ASSERT_TRUE(added) << source << " " << Main->Burner->LastError();
  }
  void Refresh() {
    Main->UpdateFileList();
    Main->UpdateSizeBar();
  }
  // The handler acts on the selected row, so the caption must be one listed in the current folder.
  void Open(const std::string& caption) {
    SelectRows({caption});
    Main->FileListDblClick(Main->FileList);
  }
  // Selects the PC-side items with these names and drops them on the disc tree.
  void Drop(const std::vector<std::string>& names) {
    // Each item's selection is set or cleared, so nothing stays selected from an earlier drop. A
    // name that is not listed is passed over.
    for (int i = 0; i < Main->lbFiles->Items()->Count(); ++i) {
      TListItem* item = Main->lbFiles->Items()->Item(i);
      item->SetSelected(std::find(names.begin(), names.end(), Utf8(item->Caption())) != names.end());
    }
    Main->FileListDragDrop(Main->FileList, Main->lbFiles, 10, 10);
  }
};

TEST_F(DiscTree, FoldersComeFirstAndOnlyBelowTheRootIsThereAParentRow) {
  StartDataDisc();
  Add(WriteSource("b.txt", std::string(1536, 'b')));
  Add(WriteSource("docs/inner.txt", std::string(512, 'i')).parent_path());
  Add(WriteSource("a.bin", std::string(1234567, 'a')));
  Refresh();
  // Files keep the order they were added in, b.txt before a.bin. Sizes are cut to whole units:
  // 1536 bytes are 1.5 kB and show as 1 kB, and 1234567 bytes show as 1 MB.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"docs|<DIR>", "b.txt|1 kB", "a.bin|1 MB"}));
  Open("docs");
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\docs\\");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..|<DIR>", "inner.txt|512"}));
  Open("inner.txt");
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\docs\\") << "a file row opens nothing";
  SelectRows({".."});
  // The handler takes the key by reference, so it needs a variable. Enter on the parent row goes
  // up as a double click would.
  WideChar enter = u'\r';
  Main->FileListKeyPress(Main->FileList, enter);
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\");
  EXPECT_EQ(Captions().front(), "docs");
}

TEST_F(DiscTree, DroppingAddsFoldersWithTheirNameAndFilesByTheirOwnPath) {
  StartDataDisc();
  WriteSource("pc/album/track.txt", "t");
  WriteSource("pc/readme.txt", "r");
  Main->ShowShellFolder(U16(Root / "src" / "pc"));
  // No answer is queued yet, so the input box counts as cancelled. It is still recorded, which is
  // why two boxes are expected at the end.
  Main->CreateFolder1Click(nullptr);  // cancelled: nothing
  InputAnswers.push_back("inbox");
  Main->CreateFolder1Click(nullptr);
  Open("inbox");
  Drop({"album", "readme.txt"});
  EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "album", "readme.txt"}));
  Open("album");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "track.txt"}));
  EXPECT_EQ(Boxes.size(), 2u) << "the two input boxes only";
}

TEST_F(DiscTree, EveryFailedAddIsReported) {
  StartDataDisc();
  for (const char* name : {"gone1.txt", "gone2.txt", "kept.txt"}) WriteSource(std::string("pc/") + name);
  Main->ShowShellFolder(U16(Root / "src" / "pc"));
  // Removed only after the PC side has listed them: the rows are still there to be dropped, but
  // their sources are gone.
  fs::remove(Root / "src" / "pc" / "gone1.txt");
  fs::remove(Root / "src" / "pc" / "gone2.txt");
  Drop({"gone1.txt", "kept.txt", "gone2.txt"});
  EXPECT_EQ(Captions(), (std::vector<std::string>{"kept.txt"}));
  ASSERT_EQ(Boxes.size(), 1u);
  // Two failures share one box, with their count first and then a line for each. The file that
  // still exists is added all the same.
  EXPECT_TRUE(Boxes[0].starts_with("Items that could not be added: 2\r\ngone1.txt: ")) << Boxes[0];
  EXPECT_NE(Boxes[0].find("\r\ngone2.txt: "), std::string::npos) << Boxes[0];

  // Emptied so that the comparison below sees only the box of the second drop.
  Boxes.clear();
  Drop({"gone1.txt"});
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Invalid source path, file not added.\r\n" +
                                             (Root / "src" / "pc" / "gone1.txt").string()}))
      << "one failed add names its file and folder";
}

TEST_F(DiscTree, DeletingSkipsTheParentRowAndRemovesFilesAndFolders) {
  StartDataDisc();
  Add(WriteSource("docs/one.txt").parent_path());
  Add(WriteSource("two.txt"));
  // Goes into the docs folder, which the first Add has already put on the disc.
  Add(WriteSource("sub/three.txt").parent_path(), u"\\docs");
  Refresh();
  Open("docs");
  SelectRows({"..", "one.txt", "sub"});
  Main->Deleteselected1Click(nullptr);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
  EXPECT_EQ(Captions(), (std::vector<std::string>{".."}));
  Open("..");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"docs", "two.txt"}));
  Main->SelectAll2Click(nullptr);
  Main->Deleteselected1Click(nullptr);
  EXPECT_TRUE(Captions().empty());
  // The size shows that the content has left the project itself, not just the list.
  EXPECT_EQ(Main->Burner->DataProjectSize(), 0);
}

TEST_F(DiscTree, RenamingChangesOnlyWhenANewNameIsGiven) {
  StartDataDisc();
  Add(WriteSource("old.txt"));
  Add(WriteSource("folder/x.txt").parent_path());
  Refresh();
  struct Case {
    const char* Row;
    // No value means the input box is cancelled. The cases build on each other: the last one still
    // finds the new.txt that the third one made.
    std::optional<std::string> Answer;
    std::vector<std::string> After;
  } cases[] = {{"old.txt", std::nullopt, {"folder", "old.txt"}},
               {"old.txt", "old.txt", {"folder", "old.txt"}},
               {"old.txt", "new.txt", {"folder", "new.txt"}},
               {"folder", "renamed", {"renamed", "new.txt"}}};
  for (const Case& c : cases) {
    SelectRows({c.Row});
    InputAnswers.push_back(c.Answer);
    Main->RenameSelected1Click(nullptr);
    EXPECT_EQ(Captions(), c.After) << c.Row;
  }
  // The input box is the only one allowed, so an error about an unchanged name would fail here.
  EXPECT_TRUE(std::all_of(Boxes.begin(), Boxes.end(), [](const std::string& box) { return box == "Rename item"; }));
}

TEST_F(DiscTree, ClearingReturnsToAnEmptyRoot) {
  StartDataDisc();
  Add(WriteSource("docs/a.txt").parent_path());
  Refresh();
  // Clears from inside a folder that is about to vanish, so the current folder has to go back to
  // the root as well.
  Open("docs");
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\");
  EXPECT_TRUE(Captions().empty());
}

TEST_F(DiscTree, TheOverlayMeasuresTheProjectAgainstTheMediumAndTurnsRedWhenFull) {
  // A 4 MB medium.
  Start("en", "[Drive E]\nProfile=writer\nMedium=CD-RW\nCapacity=2048\n");
  // Answers the job choice in advance, so btnNewClick starts the project without a window. It must
  // be set before that call.
  Main->SetChooseJob([] { return 1; });
  Main->btnNewClick(nullptr);
  // The scale leaves 20 pixels free on each side. Its first pixel is thus at 20 and its last at
  // width - 21, where the two marks are looked for below.
  const int bar = Main->imgSizeBar->Width() - 40;
  Add(WriteSource("two.bin", std::string(2 * 1048576, 'x')));
  Refresh();
  // The size is the space on the disc: the file with the UDF volume and both trees.
  EXPECT_EQ(Main->panSize->Width(), bar * 3 / 4);
  EXPECT_EQ(Main->panSize->Brush()->Color(), clWhite);
  Add(WriteSource("three.bin", std::string(3 * 1048576, 'y')));
  Refresh();
  // The bar counts whole megabytes: the 5.57 MB of the status text count as 6 of 4. The panel is
  // not held to the scale and grows to one and a half times its length.
  EXPECT_EQ(Main->panSize->Width(), bar * 6 / 4);
  // A TColor keeps red in its lowest byte, so 255 is pure red.
  EXPECT_EQ(Main->panSize->Brush()->Color(), TColor(255));
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Total size on the disk: 5.57 MB");
  TCanvas& scale = *Main->imgSizeBar->Picture()->Bitmap()->Canvas();
  const int width = Main->imgSizeBar->Width();
  EXPECT_EQ(scale.Pixels(width - 21, 10), TColor(332250)) << "the capacity mark";
  EXPECT_EQ(scale.Pixels(20, 10), clWhite) << "the zero mark";
  EXPECT_EQ(scale.Pixels(30, 30), TColor(10114858)) << "the background";
}

TEST_F(DiscTree, TheShownSizeReachesTheMeasuredSizeOfALargeProjectWithoutAnotherChange) {
  StartDataDisc();
  // More files than the engine measures at once: it answers an interim figure until its
  // own thread has laid the image out.
  for (int i = 0; i < 2500; ++i) WriteSource("pc/many/f" + std::to_string(i) + ".txt", "x");
  ChooserShown = true;  // not again at the first paint
  Main->Show();
  Main->ShowShellFolder(U16(Root / "src" / "pc"));
  Pump();
  DragToTree("many");
  ASSERT_EQ(Captions(), (std::vector<std::string>{"many"}));
  auto shown = [this] { return Utf8(Main->StatusBar->Panels()->Items(0)->Text()); };
  const std::string interim = shown();
  // The deadline makes a figure that never changes fail the comparison below instead of hanging
  // the test. Pumping in the loop is what lets the window take up the new size.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (shown() == interim && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Pump();
  }
  // Read before Prepare, so that the layout forced there cannot be what corrected the shown text.
  const std::string followed = shown();
  // Laid out as a burn lays it out.
  ASSERT_TRUE(Main->Burner->Prepare()) << Main->Burner->LastError();
  // Formats the size with the program's own function and text, so the two strings can differ only
  // through the size.
  const std::string measured =
      Utf8(ProjectSizeText(Main->Text(u"IDS_28"), static_cast<int64_t>(Main->Burner->ImageSize()), false));
  // Were the first figure already the measured one, the test would not show that the window
  // follows a change.
  EXPECT_NE(interim, measured) << "the drop showed the interim figure first";
  EXPECT_EQ(followed, measured);
}

}  // namespace
}  // namespace e2e
