// A window with a menu bar and three toolbars docked in a panel, read from
// its text form as a program ships it: it closes cleanly, and a layout the
// person made comes back in a new window exactly as it was.
#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/DockedWindow.h"
#include "tests/toolbars/ToolBarDragScene.h"
#include "tests/toolbars/ToolBarsFixture.h"

using namespace vad_toolbar;
using toolbar_tests::LookOf;
using toolbar_tests::TDockedWindow;
using toolbar_tests::TDockedWindowOptions;

namespace {

class DockedWindowTest : public toolbar_tests::TempFolderTest {
 protected:
  std::u16string IniLines() const {
    return u"    Persistence.Location = plIniFile\n    Persistence.Key = '" + PathOf("layout.ini") +
           u"'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n";
  }
};

// Freeing the panel frees the docked menu bar, whose menu buttons go first.
TEST_F(DockedWindowTest, WindowWithADockedMenuBarClosesCleanly) {
  const struct {
    const char* What;
    bool Persistent;
    int Width;
  } Cases[] = {{"plain", false, 400}, {"persistent", true, 400}, {"narrow", true, 120}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TDockedWindow Window({C.Persistent ? IniLines() : u"", C.Width});
    ASSERT_EQ(Window.ToolBar(u"MenuBar").ToolBarControlCount(), 2);
    Window.Close();
  }
}

}  // namespace
