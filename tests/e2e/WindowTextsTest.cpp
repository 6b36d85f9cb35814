// The program's own windows read from their text forms, written to text and read again: the
// text written a second time is the text written the first time.
#include <memory>

#include "ProgramFixture.h"
#include "app/BurnProgress.h"
#include "app/ImportSession.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitInputBox.h"
#include "app/UnitNewProject.h"
#include "app/UnitWriters.h"
#include "platform/classes/Resources.h"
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

}  // namespace window_texts
}  // namespace e2e
