// The job window's changes that restart the engine's project keep the person's tree, also one
// holding a name a project file's line cannot carry.
#include "JobFixture.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace kept_tree {
namespace {

class KeptTree : public JobTest {};

// A choice of the job window that restarts the engine's project: the page it is on, its box and
// an item other than the one the window opens with.
struct TChange {
  const char* What;
  TVadSmoothTabPage* TFrmBurnProgress::*Page;
  TComboBox* TFrmBurnProgress::*Box;
  int Item;
};

TEST_F(KeptTree, ATreeWithANameALineCannotCarryIsKeptThroughADataTypeOrDriverChange) {
  const TChange changes[] = {
      {"data type", &TFrmBurnProgress::TabPagerMedium, &TFrmBurnProgress::cbDataType, 0},
      {"driver", &TFrmBurnProgress::TabPagerBurn, &TFrmBurnProgress::cbBurnerDriver, 1},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.What);
    StartShown();
    OpenDataDiscJob({WriteSource("a|b.txt"), WriteSource("plain.txt")});
    ASSERT_EQ(Captions(), (std::vector<std::string>{"a|b.txt", "plain.txt"}));
    Job()->TabPager->SetActivePage(Job()->*change.Page);
    Pump();
    ASSERT_NE((Job()->*change.Box)->ItemIndex(), change.Item);
    PickItem(*(Job()->*change.Box), change.Item);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a|b.txt", "plain.txt"}));
    Main->Burner->LoadDirectory(u"\\");
    EXPECT_EQ(Main->Burner->DirectoryCount(), 2);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace kept_tree
}  // namespace e2e
