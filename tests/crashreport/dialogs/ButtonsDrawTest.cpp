// The crash dialog's buttons as they come out on the screen: pictures blended on, the countdown
// bar with its fading edges, the classic buttons.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/GdiConsts.h"
#include "tests/crashreport/dialogs/ExceptDialogTestKit.h"

namespace {

// A picture resource of one opaque colour (0xRRGGBB), stored bottom-up.
AnsiString Picture(int32_t n, uint32_t colour) {
  AnsiString data(40 + 4 * size_t(n) * size_t(n), '\0');
  const int32_t header[] = {40, n, n};
  std::memcpy(data.data(), header, sizeof header);
  const uint32_t pixel = 0xFF000000 | colour;
  for (size_t i = 0; i < size_t(n) * size_t(n); ++i) std::memcpy(data.data() + 40 + 4 * i, &pixel, 4);
  return data;
}

QColor Grey(int level) { return QColor(level, level, level); }

class ButtonsDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    TExceptEvent event;
    Exc = std::make_shared<TIKEException>(nullptr, event, nullptr);
    Exc->SetCreateBugReport(false);
    Exc->SetExceptMessage(u"The disc tray jammed.");
  }

  void Pump(int milliseconds) { PumpBox(*Box, milliseconds, false); }
  QImage Shot(const char* name) { return ShotOf(Box->Handle(), name); }

  IKEException Exc;
  std::unique_ptr<TExceptionBox> Box;
};

TEST_F(ButtonsDrawTest, PicturesAreBlendedOntoButtonsAndIcon) {
  TBoxRecord record = BoxRecordOf(Exc, bkFull, false);
  record.pictures[bSaveBugReport] = Picture(16, 0xFF0000);
  record.pictures[kBigPicture] = Picture(32, 0x0000FF);
  record.pictures[bCloseApplication] = Picture(15, 0x00FF00);  // the wrong size: left out
  record.visible[bSaveBugReport] = true;
  record.captions[bSaveBugReport] = u"save bug report";
  Box = std::make_unique<TExceptionBox>(Exc, record);
  Pump(50);
  const QImage shot = Shot("crash-dialog-pictures.png");
  const RECT save = Box->Layout().buttons[bSaveBugReport];
  const RECT close = Box->Layout().buttons[bCloseApplication];
  EXPECT_EQ(shot.pixelColor(int(save.left) + 3, int(save.top) + 3), QColor(255, 0, 0)) << "the picture's corner";
  EXPECT_EQ(shot.pixelColor(int(save.left) + 18, int(save.top) + 18), QColor(255, 0, 0)) << "its far corner";
  EXPECT_NE(shot.pixelColor(int(save.left) + 19, int(save.top) + 19), QColor(255, 0, 0)) << "16 pixels only";
  EXPECT_EQ(shot.pixelColor(int(close.left) + 5, int(close.top) + 5), QColor(255, 255, 255)) << "no picture";
  EXPECT_EQ(shot.pixelColor(25, 25), QColor(0, 0, 255)) << "the large icon";
  EXPECT_EQ(Box->Layout().textRect.left, 51);
}

TEST_F(ButtonsDrawTest, CountdownBarFadesAtItsEdges) {
  Exc->SetAutoClose(1);
  Exc->SetAutoDelay(4);
  Box = std::make_unique<TExceptionBox>(Exc, BoxRecordOf(Exc, bkFull, false));
  Pump(1000);
  ASSERT_TRUE(Box->CountdownRunning());
  const QImage shot = Shot("crash-dialog-countdown.png");
  const RECT close = Box->Layout().buttons[bCloseApplication];
  const int y = int(close.top) + 1;
  int middle = -1;
  for (int x = int(close.left); x < int(close.right); ++x)
    if (shot.pixelColor(x, y) == Grey(240)) middle = x;
  ASSERT_GT(middle, int(close.left) + 3) << "the bar has started";
  EXPECT_LT(middle, int(close.right) - 3) << "and is not through";
  // The bar in the face colour over the focused button's dark shadow (105), weights 4, 3, 2, 1.
  const int levels[] = {240, 206, 172, 138, 105};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(shot.pixelColor(middle - i, y), Grey(levels[i])) << i;
    EXPECT_EQ(shot.pixelColor(middle + i, y), Grey(levels[i])) << i;
  }
}

// The dark pixels inside the button: the columns of its first and last, and how many.
struct TInk {
  int first = -1, last = -1, count = 0;
};

TInk InkOf(const QImage& shot, const RECT& button) {
  TInk ink;
  for (int x = int(button.left) + 3; x < int(button.right) - 3; ++x)
    for (int y = int(button.top) + 3; y < int(button.bottom) - 3; ++y) {
      if (shot.pixelColor(x, y).lightness() >= 96) continue;
      if (ink.first < 0) ink.first = x;
      ink.last = x;
      ++ink.count;
    }
  return ink;
}

// An author's caption with an access key: the "&" is not drawn and takes no room, the letter
// after it is underlined; box, button and caption keep the places they have without the "&".
TEST_F(ButtonsDrawTest, AnAccessKeyIsUnderlinedNotDrawnAsAnAmpersand) {
  TInk inks[2];
  RECT buttons[2]{};
  const String captions[2] = {u"save bug report", u"&save bug report"};
  for (int i = 0; i < 2; ++i) {
    TBoxRecord record = BoxRecordOf(Exc, bkFull, false);
    record.visible[bSaveBugReport] = true;
    record.captions[bSaveBugReport] = captions[i];
    Box = std::make_unique<TExceptionBox>(Exc, record);
    Pump(50);
    buttons[i] = Box->Layout().buttons[bSaveBugReport];
    inks[i] = InkOf(Shot(i ? "crash-dialog-access-key.png" : "crash-dialog-no-access-key.png"), buttons[i]);
    Box.reset();
  }
  ASSERT_GT(inks[0].count, 0);
  EXPECT_EQ(buttons[1].left, buttons[0].left);
  EXPECT_EQ(buttons[1].right, buttons[0].right);
  // The underline spans the letter's advance, a pixel wider than its ink.
  EXPECT_NEAR(inks[1].first, inks[0].first, 1) << "no ampersand before the caption";
  EXPECT_EQ(inks[1].last, inks[0].last);
  EXPECT_GT(inks[1].count, inks[0].count) << "the underline";
}

TEST_F(ButtonsDrawTest, ClassicButtonsAreHigherAndFramed) {
  Exc->SetNoOwnerDrawButtons(true);
  Box = std::make_unique<TExceptionBox>(Exc, BoxRecordOf(Exc, bkFull, false));
  Pump(50);
  EXPECT_EQ(Box->Layout().buttonHeight, 26);
  const QImage shot = Shot("crash-dialog-classic.png");
  const RECT restart = Box->Layout().buttons[bRestartApplication];
  EXPECT_NE(shot.pixelColor(int(restart.right) - 1, int(restart.bottom) - 1), Grey(240)) << "the frame's shadow";
  EXPECT_EQ(shot.pixelColor(int(restart.left) + 5, int(restart.bottom) - 5), Grey(240)) << "the face";
}

}  // namespace
