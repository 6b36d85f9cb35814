// What closing the crash dialog, pressing its buttons, resizing it and its countdown decide,
// and how its message is broken into lines.
#include <gtest/gtest.h>

#include "crashreport/dialogs/kovExceptDialogRules.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Checks the dialog's decisions as plain functions of their arguments, without opening a window.
// CloseRule takes a whole record, built here from the few fields it needs, while ButtonRule,
// StretchRule and WrapMessage take bare values. CountdownBar and CountdownOver work as a pair: the
// first turns elapsed time into a bar position, and the second judges that position.
TBoxRecord Box(TBoxKind kind, int32_t focused, bool canContinue, std::initializer_list<TKEButton> shown) {
  TBoxRecord record;
  record.kind = kind;
  record.focusedButton = focused;
  record.canContinue = canContinue;
  for (TKEButton b : shown) record.visible[b] = true;
  return record;
}

// A focused restart, close or continue wins even when that button is not shown, as in the first
// three cases. After that a full box tries continue, if the program can, then close, then restart,
// and needs the button to be shown. A simple box goes by canContinue alone and may close without
// having a close button.
TEST(ExceptDialogRulesTest, CloseRule) {
  struct Case {
    const char* what;
    TBoxRecord record;
    TBoxAction action;
  };
  const Case cases[] = {
      {"the focused restart runs", Box(bkFull, bRestartApplication, true, {bContinueApplication}), baRestart},
      {"the focused close runs", Box(bkFull, bCloseApplication, true, {bContinueApplication}), baClose},
      {"the focused continue runs", Box(bkFull, bContinueApplication, true, {bCloseApplication}), baContinue},
      {"a focused send does not count", Box(bkFull, bSendBugReport, true, {bContinueApplication}), baContinue},
      {"continue when it can", Box(bkFull, -1, true, {bContinueApplication, bCloseApplication}), baContinue},
      {"close when it cannot continue",
       Box(bkFull, -1, false, {bContinueApplication, bCloseApplication, bRestartApplication}), baClose},
      {"restart without close", Box(bkFull, -1, false, {bContinueApplication, bRestartApplication}), baRestart},
      {"a full box without the three does nothing", Box(bkFull, -1, true, {bSendBugReport}), baNone},
      {"a simple box that cannot continue closes", Box(bkSimple, -1, false, {bContinueApplication}), baClose},
      {"a simple box continues", Box(bkSimple, -1, true, {bContinueApplication}), baContinue},
  };
  for (const Case& c : cases) EXPECT_EQ(CloseRule(c.record), c.action) << c.what;
}

// Continue turns into close when the program cannot continue. Numbers that are not buttons, such
// as a picture's index or -1, give baNone.
TEST(ExceptDialogRulesTest, ButtonRule) {
  struct Case {
    int32_t button;
    bool canContinue;
    TBoxAction action;
  };
  const Case cases[] = {
      {bSendBugReport, true, baSend},           {bSaveBugReport, true, baSave},
      {bPrintBugReport, true, baPrint},         {bShowBugReport, true, baDetails},
      {bContinueApplication, true, baContinue}, {bContinueApplication, false, baClose},
      {bRestartApplication, false, baRestart},  {bCloseApplication, true, baClose},
      {kCantContinuePicture, true, baNone},     {-1, true, baNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonRule(c.button, c.canContinue), c.action) << c.button;
}

// The result is the wanted size less the current one, 800 - 664 = 136 and 700 - 578 = 122. It is
// empty when the flags rule out a resize, when nothing changes, or when either height is below the
// smallest, so growing from 400 to 600 does not count.
TEST(ExceptDialogRulesTest, StretchRule) {
  struct Case {
    const char* what;
    UINT flags;
    SIZE wanted, current;
    bool stretches;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {"wider and higher", 0, {800, 700}, {664, 578}, true, 136, 122},
      {"narrower", SWP_NOMOVE, {700, 578}, {720, 578}, true, -20, 0},
      {"a move only", SWP_NOSIZE, {800, 700}, {664, 578}, false, 0, 0},
      {"showing", SWP_SHOWWINDOW, {800, 700}, {664, 578}, false, 0, 0},
      {"hiding", SWP_HIDEWINDOW, {800, 700}, {664, 578}, false, 0, 0},
      {"below the smallest height", 0, {800, 500}, {664, 578}, false, 0, 0},
      {"from below the smallest height", 0, {800, 600}, {664, 400}, false, 0, 0},
      {"no change", 0, {664, 578}, {664, 578}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto stretch = StretchRule(c.flags, c.wanted, c.current, 578);
    // Stops the test on a mismatch, so that an empty result is never read below.
    ASSERT_EQ(stretch.has_value(), c.stretches) << c.what;
    if (!stretch) continue;
    EXPECT_EQ(stretch->dx, c.dx) << c.what;
    EXPECT_EQ(stretch->dy, c.dy) << c.what;
  }
}

// The bar moves 100 pixels in 10000 ms, one per 100 ms, and rounds to the nearest: 49 ms give 0
// and 50 ms give 1. It has to pass the width to be over, so 100 is not enough and 101 is. With
// noOwnerDraw it starts at 5 and is over at 95.
TEST(ExceptDialogRulesTest, CountdownCrossesTheButtonInTheDelay) {
  struct Case {
    uint32_t elapsedMs;
    bool noOwnerDraw;
    int32_t bar;
    bool over;
  };
  // A button 100 pixels wide, ten seconds.
  const Case cases[] = {
      {0, false, 0, false},     {49, false, 0, false},      {50, false, 1, false},
      {5000, false, 50, false}, {10000, false, 100, false}, {10050, false, 101, true},
      {0, true, 5, false},      {10000, true, 94, false},   {10100, true, 95, true},
  };
  for (const Case& c : cases) {
    const int32_t bar = CountdownBar(c.elapsedMs, 100, 10, c.noOwnerDraw);
    EXPECT_EQ(bar, c.bar) << c.elapsedMs << (c.noOwnerDraw ? " classic" : "");
    // Needs the same noOwnerDraw as the bar was computed with: 95 ends the classic countdown but
    // not the drawn one.
    EXPECT_EQ(CountdownOver(bar, 100, c.noOwnerDraw), c.over) << c.elapsedMs;
  }
}

// A break replaces the space after a full stop at character 20 or later, if at least ten
// characters follow the stop, the space included. In the first case 20 + 10 = 30 characters just
// suffice; with one fewer the text stays whole. Positions count in the original message, so a
// break already made does not shift the next.
TEST(ExceptDialogRulesTest, MessageBreaksAfterFullStops) {
  struct Case {
    const char* what;
    String message, wrapped;
  };
  const String nineteen = u"abcdefghijklmnopqr.";  // the full stop at 19
  const String twenty = u"abcdefghijklmnopqrs.";   // at 20
  const Case cases[] = {
      {"a full stop at 20 with ten characters after", twenty + u" 123456789", twenty + u"\r\n123456789"},
      {"a full stop at 19 stays", nineteen + u" 1234567890", nineteen + u" 1234567890"},
      {"within the last ten characters it stays", twenty + u" 12345678", twenty + u" 12345678"},
      {"shorter than 30 never breaks", u"Short. Text. Here.", u"Short. Text. Here."},
      {"every place counts", twenty + u" abcdefghijklmnopq. 123456789 ok",
       twenty + u"\r\nabcdefghijklmnopq.\r\n123456789 ok"},
      {"a full stop without a space stays", twenty + u"x123456789", twenty + u"x123456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapMessage(c.message), c.wrapped) << c.what;
}

}  // namespace
