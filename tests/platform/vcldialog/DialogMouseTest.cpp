// The burn-options dialog driven by the mouse.
#include <gtest/gtest.h>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcldialog/DialogFixture.h"

namespace {

// Picks an item from a combo box's list by mouse and keys, then clicks a check box to show that
// the closed list no longer holds the mouse or the focus.
TEST_F(BurnDialog, AClickAfterTheComboListWasUsedReachesWhatWasClicked) {
  auto& fileSystem = Part<TComboBox>(u"cbFileSystem");
  auto& verify = Part<TCheckBox>(u"chkVerify");
  InputClick(fileSystem, Point(fileSystem.Width() - 8, fileSystem.Height() / 2));
  Pump();
  EXPECT_TRUE(fileSystem.DroppedDown());
  // Even with the list open, no window may hold the capture.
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

}  // namespace
