// A data disc one of whose sources lies on a share that stops answering: whatever refreshes the
// disc tree's list afterwards (a file dragged in from the PC, a new folder, a rename, a delete,
// going into a folder and back) leaves the main window answering and lists the change. A row's
// icon tells whether its source exists; the list learns that without waiting on any source.
#include <chrono>
#include <thread>

#include "StuckShare.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"

namespace e2e {
namespace stuck_share_list {
namespace {

constexpr int kFolderImage = 0;
constexpr int kFileImage = 1;

class StuckShareList : public StuckShareTest {
 public:
  // What the table's steps do, as a person does it.
  using ProgramTest::Boxes;
  using ProgramTest::DragToTree;
  using ProgramTest::InputAnswers;
  using ProgramTest::Main;
  using ProgramTest::SelectRows;

 protected:
  // A data disc holding a folder, the share's file and these, with the PC side showing a local
  // folder of its own (nothing of the share); then the share stops.
  bool StartWithStoppedShare(const std::vector<fs::path>& alsoAdded = {}) {
    if (!MountShare()) return false;
    StartShown("en");
    Choose(u"lbtnData", u"VadMetroTile1");
    WriteSource("pc/notes.txt", "notes");
    Main->ShowShellFolder(U16(Root / "src" / "pc"));
    EXPECT_TRUE(Main->Burner->CreateDir(u"docs", u"\\"));
    for (const fs::path& source : alsoAdded) AddToTree(source);
    AddToTree(Share() / "slow.bin");
    EndShareAfter(std::chrono::seconds(10));
    StopShare();
    return true;
  }
  TListItem* Row(const std::string& caption) const {
    for (int i = 0; i < Main->FileList->Items()->Count(); ++i)
      if (TListItem* row = Main->FileList->Items()->Item(i); Utf8(row->Caption()) == caption) return row;
    return nullptr;
  }
  // Lets the window's loop run until `settled` holds, for 10 s at most.
  void PumpUntil(const std::function<bool()>& settled) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!settled() && std::chrono::steady_clock::now() < deadline) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

struct TRefresh {
  const char* Name;
  std::function<void(StuckShareList&)> Act;
  std::vector<std::string> Listed;
};
void PrintTo(const TRefresh& refresh, std::ostream* out) { *out << refresh.Name; }

class StuckShareRefresh : public StuckShareList, public ::testing::WithParamInterface<TRefresh> {};

TEST_P(StuckShareRefresh, LeavesTheWindowAnsweringAndListsTheChange) {
  if (!StartWithStoppedShare()) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  GetParam().Act(*this);
  const bool rescued = Rescued();
  EXPECT_FALSE(rescued) << "the main window waited on the share";
  EXPECT_EQ(Captions(), GetParam().Listed);
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

const TRefresh kRefreshes[] = {
    {"DraggingInAFile", [](StuckShareList& test) { test.DragToTree("notes.txt"); }, {"docs", "slow.bin", "notes.txt"}},
    {"MakingAFolder",
     [](StuckShareList& test) {
       test.InputAnswers.push_back("inbox");
       test.Main->CreateFolder1Click(nullptr);
       test.Boxes.clear();  // the input box
     },
     {"docs", "inbox", "slow.bin"}},
    {"RenamingTheSharesFile",
     [](StuckShareList& test) {
       test.SelectRows({"slow.bin"});
       test.InputAnswers.push_back("renamed.bin");
       test.Main->RenameSelected1Click(nullptr);
       test.Boxes.clear();  // the input box
     },
     {"docs", "renamed.bin"}},
    {"DeletingAFolder",
     [](StuckShareList& test) {
       test.SelectRows({"docs"});
       test.Main->Deleteselected1Click(nullptr);
     },
     {"slow.bin"}},
    {"GoingIntoAFolderAndBack",
     [](StuckShareList& test) {
       test.SelectRows({"docs"});
       test.Main->FileListDblClick(test.Main->FileList);
       test.SelectRows({".."});
       test.Main->FileListDblClick(test.Main->FileList);
     },
     {"docs", "slow.bin"}},
};

INSTANTIATE_TEST_SUITE_P(Refreshes, StuckShareRefresh, ::testing::ValuesIn(kRefreshes),
                         [](const ::testing::TestParamInfo<TRefresh>& info) { return std::string(info.param.Name); });

// Each file row shows the shell's icon of its source when it exists and the plain file image
// once it is gone; the share's file stays a file row while nothing is known of it.
TEST_F(StuckShareList, RowIconsTellWhichSourcesExistWithoutWaitingOnTheShare) {
  const fs::path gone = WriteSource("pc/gone.txt", "gone");
  if (!StartWithStoppedShare({gone})) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  fs::remove(gone);
  DragToTree("notes.txt");
  PumpUntil([this] { return Row("gone.txt") && Row("gone.txt")->ImageIndex() == kFileImage; });
  PumpUntil([this] { return Row("notes.txt") && Row("notes.txt")->ImageIndex() > kFileImage; });
  EXPECT_FALSE(Rescued()) << "the main window waited on the share";
  ASSERT_EQ(Captions(), (std::vector<std::string>{"docs", "gone.txt", "slow.bin", "notes.txt"}));
  EXPECT_EQ(Row("docs")->ImageIndex(), kFolderImage);
  EXPECT_EQ(Row("gone.txt")->ImageIndex(), kFileImage) << "a source removed since";
  EXPECT_GT(Row("notes.txt")->ImageIndex(), kFileImage) << "the shell's icon of a text file";
  EXPECT_NE(Row("slow.bin")->ImageIndex(), kFolderImage) << "a file row, whatever is known of its source";
}

}  // namespace
}  // namespace stuck_share_list
}  // namespace e2e
