// Keys on the disc list: the short cuts its context menu shows (Del, F2) act on the selected rows,
// a renamed row among them.
#include "ProgramFixture.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"

namespace e2e {
namespace {

class DiscListKeys : public ProgramTest {
 protected:
  void Add(const fs::path& source) {
    ASSERT_TRUE(Main->Burner->AddFile(U16(source), u"\\", U16(source.filename()), false, spDontSavePath))
        << Main->Burner->LastError();
  }
};

TEST_F(DiscListKeys, DelAndF2OnASelectedRowRunTheContextMenusEntries) {
  StartDataDisc();
  Main->Show();
  for (const char* name : {"gone.txt", "keep.txt", "old.txt"}) Add(WriteSource(name));
  Main->UpdateFileList();
  Main->FileList->SetFocus();
  Pump();
  SelectRows({"gone.txt"});
  InputKey(VK_DELETE);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"keep.txt", "old.txt"}));
  SelectRows({"old.txt"});
  InputAnswers.push_back("new.txt");
  InputKey(VK_F2);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"keep.txt", "new.txt"}));
  EXPECT_EQ(Boxes, std::vector<std::string>{"Rename item"});
  // The renamed row stays selected: Del next removes it.
  InputKey(VK_DELETE);
  EXPECT_EQ(Captions(), std::vector<std::string>{"keep.txt"});
}

// A right click offers Delete and Rename only over a selected row, not on empty space with
// nothing selected; Del still deletes a row selected after such a menu.
TEST_F(DiscListKeys, TheContextMenuOffersDeleteAndRenameOnlyForASelectedRow) {
  StartDataDisc();
  Main->Show();
  Add(WriteSource("a.txt"));
  Main->UpdateFileList();
  Pump();
  struct Case {
    bool OnRow;
    bool Offered;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OnRow);
    SelectRows(c.OnRow ? std::vector<std::string>{"a.txt"} : std::vector<std::string>{});
    std::vector<bool> enabled;
    Later([this, &enabled] {
      for (const char16_t* name : {u"Deleteselected1", u"RenameSelected1"})
        enabled.push_back(dynamic_cast<TMenuItem&>(*Main->FindComponent(name)).Enabled());
      InputKey(VK_ESCAPE);
    });
    const TPoint at = c.OnRow ? RowPoint(*Main->FileList, "a.txt") : TPoint(60, Main->FileList->Height() - 30);
    InputClick(*Main->FileList, at, mbRight);
    Pump();
    EXPECT_EQ(enabled, (std::vector<bool>{c.Offered, c.Offered}));
  }
  SelectRows({});
  Later([] { InputKey(VK_ESCAPE); });
  InputClick(*Main->FileList, TPoint(60, Main->FileList->Height() - 30), mbRight);
  Pump();
  SelectRows({"a.txt"});
  Main->FileList->SetFocus();
  InputKey(VK_DELETE);
  EXPECT_EQ(Captions(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
