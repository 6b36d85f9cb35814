// The program's own windows read from their text forms, written to text and read again: the
// text written a second time is the text written the first time.
#include <memory>

#include "JobFixture.h"
#include "ProgramFixture.h"
#include "app/BurnProgress.h"
#include "app/ImportSession.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitInputBox.h"
#include "app/UnitNewProject.h"
#include "app/UnitWriters.h"
#include "platform/classes/Resources.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/support/FormText.h"

namespace e2e {
namespace window_texts {

// A window made as the program makes it, from its own text form, written to text; then one
// read from that text and written again.
template <class TWindow>
void ExpectSecondWriteIsTheFirst(const char* what) {
  SCOPED_TRACE(what);
  std::u16string first;
  {
    auto window = std::make_unique<TWindow>(nullptr);
    ASSERT_TRUE(InitComponentRes(*window));
    first = test_support::WrittenFormText(*window);
  }
  auto again = std::make_unique<TWindow>(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(*again, first)) << StringToUtf8(first);
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*again)), StringToUtf8(first));
}

class WindowTexts : public ProgramTest {};

TEST_F(WindowTexts, EachWindowWrittenReadAndWrittenAgainGivesTheSameText) {
  for (const char* lang : {"en", "cz"}) {
    SCOPED_TRACE(lang);
    Start(lang);
    ExpectSecondWriteIsTheFirst<TFrmAbout>("about");
    ExpectSecondWriteIsTheFirst<TFrmInputBox>("input box");
    ExpectSecondWriteIsTheFirst<TFrmNewProject>("new project");
    ExpectSecondWriteIsTheFirst<TFrmDiscInfo>("disc info");
    ExpectSecondWriteIsTheFirst<TFrmImportSession>("import session");
    ExpectSecondWriteIsTheFirst<TFrmWriters>("writers");
    ExpectSecondWriteIsTheFirst<TFrmBurnProgress>("burn progress");
    ExpectSecondWriteIsTheFirst<TFrmMain>("main");
    TearDown();
    SetUp();
  }
}

// The main window as a person has it: shown, a data project chosen and a file added, and then
// the job window opened by the burn button. Written, read into a new main window and written
// again, the text is the same; the job window, a window of its own, is no part of it.
class ShownWindowTexts : public JobTest {};

struct TInUseCase {
  const char* What;
  bool JobWindowOpen;
};

TEST_F(ShownWindowTexts, TheMainWindowInUseWrittenReadAndWrittenAgainGivesTheSameText) {
  const TInUseCase cases[] = {{"a file in the tree", false}, {"the job window open", true}};
  for (const char* lang : {"en", "cz"}) {
    for (const TInUseCase& c : cases) {
      SCOPED_TRACE(std::string(lang) + ", " + c.What);
      StartShown(lang);
      Choose(u"lbtnData", u"VadMetroTile1");
      AddToTree(WriteSource("a.txt"));
      if (c.JobWindowOpen) {
        InputClick(*Main->btnBurn, TPoint(20, 20));
        Pump();
        ASSERT_NE(Job(), nullptr);
      }
      const std::u16string first = test_support::WrittenFormText(*Main);
      EXPECT_EQ(StringToUtf8(first).find(": TFrmBurnProgress"), std::string::npos) << StringToUtf8(first);
      {
        auto again = std::make_unique<TFrmMain>(nullptr);
        ASSERT_NO_THROW(test_support::ReadFormText(*again, first)) << StringToUtf8(first);
        EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*again)), StringToUtf8(first));
      }
      TearDown();
      SetUp();
    }
  }
}

}  // namespace window_texts
}  // namespace e2e
