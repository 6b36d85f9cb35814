// Keys on the disc list: the short cuts its context menu shows (Del, F2) act on the selected rows.
#include "ProgramFixture.h"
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
}

}  // namespace
}  // namespace e2e
