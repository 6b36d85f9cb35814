// The burn-options dialog driven by the mouse.
#include <gtest/gtest.h>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/DialogFixture.h"

namespace {

TEST_F(BurnDialog, AClickAfterTheComboListWasUsedReachesWhatWasClicked) {
  auto& fileSystem = Part<TComboBox>(u"cbFileSystem");
  auto& verify = Part<TCheckBox>(u"chkVerify");
  // The click lands 8 pixels in from the right edge, where the combo box opens its list.
  InputClick(fileSystem, Point(fileSystem.Width() - 8, fileSystem.Height() / 2));
  Pump();
  EXPECT_TRUE(fileSystem.DroppedDown());
  // Checked while the list is open: if the mouse were still captured, a later click would go to
  // the holder and not to the control under it.
  EXPECT_EQ(GetCapture(), nullptr);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_FALSE(fileSystem.DroppedDown());
  EXPECT_EQ(fileSystem.ItemIndex(), 2);

  InputClick(verify, Point(6, verify.Height() / 2));
  Pump();
  EXPECT_TRUE(verify.Checked());
  EXPECT_EQ(Focused(), &verify);
}

// A tile pressed on a page that its own press hides (as the main menu's
// tiles do) still gets the release.
TEST_F(BurnDialog, AReleaseReachesThePressedControlAfterItsParentWasHidden) {
  // The first round hides the tile's parent, the second the tile itself. The release has to arrive
  // in both.
  for (bool hideParent : {true, false}) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(300, 10, 120, 60);
    auto* tile = new TLabel(Form);
    tile->SetParent(panel);
    tile->SetAutoSize(false);
    tile->SetBounds(10, 10, 80, 30);
    tile->SetCaption(u"Tile");
    std::vector<std::string> log;
    // Hides the control in the middle of its own press, before the button is let go.
    tile->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
      if (hideParent) panel->Hide();
      else tile->Hide();
    };
    tile->OnMouseUp = [&](TPersistent*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    Pump();
    InputMouseMove(*tile, Point(20, 10));
    InputMouseDown(*tile, mbLeft, Point(20, 10));
    Pump();
    InputMouseUp(*tile, mbLeft, Point(20, 10));
    Pump();
    // The whole log is compared, so a release that is lost and one that is told twice both fail.
    EXPECT_EQ(log, std::vector<std::string>{"up"}) << hideParent;
    EXPECT_EQ(GetCapture(), nullptr);
    // The tile goes first because a parent frees its children, so deleting the panel first would
    // leave the tile pointer dangling. Both must go before the next round, as the form lives on.
    delete tile;
    delete panel;
  }
}

}  // namespace
