// The crash dialog's layout with a fixed text measurement: 6 pixels a character, 13 pixels a
// line, so that the figures do not depend on fonts.
#include <gtest/gtest.h>

#include "crashreport/dialogs/kovExceptDialogLayout.h"

namespace {

// Checks the rectangles, margins and client sizes that LayoutBox works out from a box record and a
// set of measuring functions. A test builds a TBoxRecord with FullBox or SimpleBox, changes the
// fields it is about, and passes the record to LayoutBox with FixedMeasure's figures. It then
// compares the returned TBoxLayout, with ExpectPlaces for the buttons. The expected pixels follow
// from the caption lengths and the fixed measurement together, so a change to one of these helpers
// shifts figures in several tests.
TBoxMeasure FixedMeasure() {
  TBoxMeasure measure;
  measure.width = [](const String& text) { return int32_t(text.size()) * 6; };
  measure.wrapped = [](const String& text, int32_t wrapWidth) {
    const int32_t width = int32_t(text.size()) * 6;
    // Rounds up: 600 pixels in a width of 543 give (600 + 542) / 543 = 2 lines. The max keeps an
    // empty text one line high; wrapWidth divides, so it must not be zero.
    const int32_t lines = std::max(1, (width + wrapWidth - 1) / wrapWidth);
    return SIZE{std::min(width, wrapWidth), 13 * lines};
  };
  measure.screenWidth = 1024;
  measure.screenHeight = 768;
  measure.captionHeight = 20;
  return measure;
}

String Chars(size_t count) { return String(count, u'x'); }

// Send 63, save 63, print 69, show 63, continue 87, restart 81, close 69 pixels wide.
TBoxRecord FullBox(std::array<bool, kButtonCount> visible) {
  TBoxRecord record;
  record.kind = bkFull;
  // A button's width is its caption plus 39 pixels, so Send is 4 * 6 + 39 = 63. Its rectangle is 4
  // pixels narrower, which leaves the gap to the next button in the row.
  record.captions = {u"Send", u"Save", u"Print", u"Show", u"Continue", u"Restart", u"Close"};
  record.visible = visible;
  record.continueSetting = visible[bContinueApplication];
  record.body = Chars(100);
  return record;
}

// OK takes the continue button's slot and details the show button's. An empty details caption
// hides that button and makes the box bkSimple instead of bkDetail.
TBoxRecord SimpleBox(const String& ok, const String& details) {
  TBoxRecord record;
  record.kind = details.empty() ? bkSimple : bkDetail;
  record.captions[bContinueApplication] = ok;
  record.captions[bShowBugReport] = details;
  record.visible[bContinueApplication] = true;
  record.visible[bShowBugReport] = !details.empty();
  record.body = u"Boom";
  return record;
}

struct RectCase {
  TKEButton button;
  RECT place;
};

// Looks at the listed buttons only, so a hidden button's rectangle goes unchecked. Comparing the
// four edges as one vector prints them together on a failure.
void ExpectPlaces(const TBoxLayout& layout, std::initializer_list<RectCase> places, const char* what) {
  for (const RectCase& c : places) {
    const RECT& got = layout.buttons[c.button];
    EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
              std::vector<LONG>({c.place.left, c.place.top, c.place.right, c.place.bottom}))
        << what << ", button " << int(c.button);
  }
}

TEST(ExceptDialogLayoutTest, FullBoxWithAllButtonsStandsTheColumnBesideTheMessage) {
  const TBoxLayout layout = LayoutBox(FullBox({true, true, true, true, true, true, true}), FixedMeasure());
  EXPECT_TRUE(layout.twoRows);
  EXPECT_EQ(layout.rows, 3);
  // Continue has the widest of the three right-hand captions and sets the column; restart and
  // close are stretched to the same 87 - 4 = 83 pixels.
  EXPECT_EQ(layout.columnWidth, 87);
  EXPECT_EQ(layout.margin, 121);
  EXPECT_EQ(layout.buttonHeight, 22);
  // 600 pixels of text wrap in 664 - 121 and take two lines; the row origin climbs to 7.
  EXPECT_EQ(layout.text.cx, 543);
  EXPECT_EQ(layout.text.cy, 26);
  EXPECT_EQ(layout.clientWidth, 664);
  // Rows are 22 + 4 = 26 pixels apart, at 7, 33 and 59. The last one ends at 81, and 6 pixels
  // below it make 87.
  EXPECT_EQ(layout.clientHeight, 87);
  ExpectPlaces(layout,
               {{bSendBugReport, {6, 59, 65, 81}},
                {bSaveBugReport, {69, 59, 128, 81}},
                {bPrintBugReport, {132, 59, 197, 81}},
                {bShowBugReport, {201, 59, 260, 81}},
                {bContinueApplication, {575, 7, 658, 29}},
                {bRestartApplication, {575, 33, 658, 55}},
                {bCloseApplication, {575, 59, 658, 81}}},
               "all seven");
  EXPECT_EQ(layout.textRect.left, 11);
  EXPECT_EQ(layout.textRect.top, 12);
  EXPECT_EQ(layout.scratchWidth, 83);
}

// Continue alone joins the row after send, restart and close beside send form a column, and three
// right-hand buttons with nothing to their left share a row. With a right-hand button there are
// two rows even if the upper one is empty, so the lower stands at 18 + 26 = 44.
TEST(ExceptDialogLayoutTest, RowsFollowTheRightHandButtons) {
  struct Case {
    const char* what;
    std::array<bool, kButtonCount> visible;
    bool continueSetting;
    bool twoRows;
    int32_t rows, clientWidth, clientHeight;
    std::initializer_list<RectCase> places;
  };
  const Case cases[] = {
      {"continue alone keeps one row below an empty one",
       {true, false, false, false, true, false, false},
       true,
       false,
       2,
       158,
       72,
       {{bSendBugReport, {6, 44, 65, 66}}, {bContinueApplication, {69, 44, 152, 66}}}},
      {"restart and close without continue: restart on top",
       {true, false, false, false, false, true, true},
       false,
       true,
       2,
       175,
       72,
       {{bSendBugReport, {6, 44, 65, 66}},
        {bRestartApplication, {92, 18, 169, 40}},
        {bCloseApplication, {92, 44, 169, 66}}}},
      {"three on the right without left buttons share one row",
       {false, false, false, false, true, true, true},
       true,
       false,
       2,
       245,
       72,
       {{bContinueApplication, {6, 44, 89, 66}},
        {bRestartApplication, {93, 44, 170, 66}},
        {bCloseApplication, {174, 44, 239, 66}}}},
      {"no right-hand button: the others take the first row",
       {true, true, false, false, false, false, false},
       false,
       false,
       1,
       134,
       46,
       {{bSendBugReport, {6, 18, 65, 40}}, {bSaveBugReport, {69, 18, 128, 40}}}},
  };
  for (const Case& c : cases) {
    TBoxRecord record = FullBox(c.visible);
    record.continueSetting = c.continueSetting;
    // Ten characters are 60 pixels, narrower than the buttons, so the last button's right edge
    // plus 6 gives the client width: 152 + 6 = 158 in the first case.
    record.body = Chars(10);
    const TBoxLayout layout = LayoutBox(record, FixedMeasure());
    EXPECT_EQ(layout.twoRows, c.twoRows) << c.what;
    EXPECT_EQ(layout.rows, c.rows) << c.what;
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.what;
    EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.what;
    ExpectPlaces(layout, c.places, c.what);
  }
}

// OK needs 12 + 39 = 51 pixels and is raised to 79, yet Accept keeps its 36 + 39 = 75: the width
// given to short captions is larger than some widths that are left alone. With 15 pixels on both
// sides, the first box is 15 + 75 + 15 = 105 wide.
TEST(ExceptDialogLayoutTest, SimpleBoxCentresItsButtons) {
  struct Case {
    const char* what;
    String ok, details;
    int32_t okWidth, clientWidth;
    std::initializer_list<RectCase> places;
  };
  const Case cases[] = {
      {"a short caption gives 75 pixels", u"OK", u"", 79, 105, {{bContinueApplication, {15, 45, 90, 68}}}},
      {"a width of 75 is kept: 71 pixels", u"Accept", u"", 75, 101, {{bContinueApplication, {15, 45, 86, 68}}}},
      {"OK and details side by side",
       u"OK",
       u"Details",
       79,
       188,
       {{bContinueApplication, {15, 45, 90, 68}}, {bShowBugReport, {96, 45, 173, 68}}}},
  };
  for (const Case& c : cases) {
    const TBoxLayout layout = LayoutBox(SimpleBox(c.ok, c.details), FixedMeasure());
    EXPECT_EQ(layout.buttonHeight, 23) << c.what;
    EXPECT_EQ(layout.widths[bContinueApplication], c.okWidth) << c.what;
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.what;
    EXPECT_EQ(layout.clientHeight, 79) << c.what;
    EXPECT_EQ(layout.defaultButton, bContinueApplication) << c.what;
    ExpectPlaces(layout, c.places, c.what);
  }
}

TEST(ExceptDialogLayoutTest, LargeIconMovesTheMessage) {
  TBoxRecord record = SimpleBox(u"OK", u"");
  record.pictures[kBigPicture] = AnsiString(40 + 32 * 32 * 4, '\0');
  const TBoxLayout layout = LayoutBox(record, FixedMeasure());
  EXPECT_TRUE(layout.icon);
  EXPECT_EQ(layout.margin, 60);
  EXPECT_EQ(layout.iconRect.left, 9);
  EXPECT_EQ(layout.iconRect.top, 10);
  // One line of 13 pixels is centred on the icon's 26; the buttons start at 31.
  EXPECT_EQ(layout.textRect.left, 51);
  EXPECT_EQ(layout.textRect.top, 18);
  // The icon's 26 pixels replace the 13 of the single text line, so the buttons move down by 13,
  // from 45 to 58.
  EXPECT_EQ(layout.buttons[bContinueApplication].top, 58);
  record.pictures[kBigPicture].pop_back();
  EXPECT_FALSE(LayoutBox(record, FixedMeasure()).icon) << "a picture of the wrong size is left out";
}

// The report area is added below the box: 87 + 491 = 578. A height hint of 800 gives 800 * 100 /
// 135 = 592 after the fraction is dropped, and 87 + 592 = 679. The tabs start 2 pixels below
// reportTop and end 4 short of the right and bottom edges.
TEST(ExceptDialogLayoutTest, ReportAreaAndHints) {
  struct Case {
    const char* what;
    int32_t widthHint, heightHint, screenHeight;
    int32_t clientWidth, clientHeight, reportTop;
    RECT tabs;
  };
  // Without the report the box is 87 pixels high (the first test's box).
  const Case cases[] = {
      {"default report area of 491", 0, 0, 768, 664, 578, 87, {5, 89, 660, 574}},
      {"a height hint above 664 gives hint x 100 / 135", 0, 800, 1024, 664, 679, 87, {5, 89, 660, 675}},
      {"the screen limits the height", 0, 0, 500, 664, 400, 87, {5, 89, 660, 396}},
      {"a width hint widens the box", 900, 0, 768, 900, 578, 87, {5, 89, 896, 574}},
  };
  for (const Case& c : cases) {
    TBoxRecord record = FullBox({true, true, true, true, true, true, true});
    record.autoShowBugReport = true;
    // Hiding the show button leaves the right-hand column at three rows, so the box above the
    // report keeps its 87 pixels.
    record.visible[bShowBugReport] = false;
    record.widthHint = c.widthHint;
    record.heightHint = c.heightHint;
    TBoxMeasure measure = FixedMeasure();
    measure.screenHeight = c.screenHeight;
    const TBoxLayout layout = LayoutBox(record, measure);
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.what;
    EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.what;
    EXPECT_EQ(layout.reportTop, c.reportTop) << c.what;
    EXPECT_EQ(std::vector<LONG>({layout.tabs.left, layout.tabs.top, layout.tabs.right, layout.tabs.bottom}),
              std::vector<LONG>({c.tabs.left, c.tabs.top, c.tabs.right, c.tabs.bottom}))
        << c.what;
  }
}

TEST(ExceptDialogLayoutTest, FocusedButtonIsTheDefault) {
  TBoxRecord record = FullBox({true, true, true, true, true, true, true});
  record.focusedButton = bRestartApplication;
  EXPECT_EQ(LayoutBox(record, FixedMeasure()).defaultButton, bRestartApplication);
  // focusedButton still names restart here; the layout answers -1 and does not pick another button
  // instead.
  record.visible[bRestartApplication] = false;
  EXPECT_EQ(LayoutBox(record, FixedMeasure()).defaultButton, -1) << "a hidden button is never the default";
}

}  // namespace
