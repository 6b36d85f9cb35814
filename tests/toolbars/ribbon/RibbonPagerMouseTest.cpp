// The ribbon under the mouse, driven by synthetic input on a shown form: hot
// and pressed tabs, tab and tab-group clicks, clicks on the active tab that
// collapse the ribbon, the caption band moving its form and opening its window
// menu, tab hints, the thin edges handed to the form, and the caption buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/HintWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

using namespace vad_toolbar;

namespace {

using TLog = std::vector<std::string>;

// Each test drives the same small world: a shown form holding a pager with four pages, the first
// one active. A test sends input in the pager's client coordinates, pumps the message queue, and
// then reads the pager's state or the shared Log.
class RibbonPagerMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The width of 640 is read again by the tests that restore a maximised form or squeeze the
    // tabs, so changing it here changes their expected numbers too.
    Form.SetBounds(100, 100, 640, 240);
    Pager.SetParent(&Form);
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(caption);
    // Adding pages activates none of them, so page 0 has to be selected by hand. Many tests start
    // from "tab 0 is the active one".
    Pager.SetActivePageIndex(0);
    Pager.Caption()->SetCaption(u"Kestrune");
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
    // The double click's window is left open; the tests let it lapse by its tick.
    Pager.DblClickTimer()->SetInterval(60000);
  }
  void TearDown() override {
    // The scenic flag and the glow speed are set through free functions, not on the pager, so they
    // outlive this fixture's form. Without the reset a later test would start with whatever the
    // last one left.
    SetScenicRibbonFlag(false);
    SetGlowSpeed(20);  // a test slows the glow down to fire it by hand
  }
  // The middle of a tab in the pager's client coordinates. It is worked out anew at each call, so
  // it follows the tabs when a test changes the width, a caption or the visible state. A tab from
  // 60 to 100 gives X = 60 + 40 / 2 = 80.
  TPoint TabPoint(int pageIndex) const {
    const TRect t = Pager.TabRect(pageIndex);
    return TPoint(t.Left + t.Width() / 2, t.Top + t.Height() / 2);
  }
  void Click(TPoint p) {
    InputClick(Pager, p);
    Application->ProcessMessages();
  }
  // Call this before the input whose events are to be logged. It replaces the pager's handlers,
  // and the changing handler leaves its bool& untouched, so logging never refuses a change of
  // page.
  void LogEvents() {
    Pager.OnTabClick = [this](TPersistent*, int page) { Log.push_back("click " + std::to_string(page)); };
    Pager.OnChanging = [this](TPersistent*, int from, int to, bool&) {
      Log.push_back("changing " + std::to_string(from) + " " + std::to_string(to));
    };
    Pager.OnChange = [this](TPersistent*) { Log.push_back("change"); };
    Pager.OnTabChanged = [this](TPersistent*) { Log.push_back("tab changed"); };
  }
  // Press, move and release queued as a device gives them, for loops that read the queue.
  void QueueDrag(TPoint from, TPoint to) {
    // Both points are turned into screen coordinates before any input is sent. The drag may move
    // the form, and a point converted afterwards would be off by that movement.
    const TPoint a = Pager.ClientToScreen(from), b = Pager.ClientToScreen(to);
    // The cursor is first put on the start point, since the press happens wherever it stands. The
    // stop half way gives the loop more than one move to follow: from (200, 8) to (240, 28) it
    // passes (220, 18).
    std::vector<INPUT> inputs{MouseInputAt(a, MOUSEEVENTF_MOVE), MouseInputAt(a, MOUSEEVENTF_LEFTDOWN),
                              MouseInputAt(TPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2), MOUSEEVENTF_MOVE),
                              MouseInputAt(b, MOUSEEVENTF_MOVE), MouseInputAt(b, MOUSEEVENTF_LEFTUP)};
    // All five inputs go in with one call. A loop that starts inside the handling of the press
    // does not return to the test before the release, so the moves and the release must already be
    // waiting for it.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Application->ProcessMessages();
  }

  TForm Form{nullptr};
  // The form owns the pager and frees it, so no test has to. The member must stay declared after
  // Form, whose address it takes when it is made.
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TLog Log;
};

TEST_F(RibbonPagerMouseTest, ClickingATabSelectsItWithTheEventsInOrder) {
  LogEvents();
  // The click is reported first, then the change is announced, made and confirmed. The log would
  // also show an event that fired twice or not at all.
  Click(TabPoint(2));
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  EXPECT_EQ(Log, (TLog{"click 2", "changing 0 2", "change", "tab changed"}));
  // The click that selects a tab leaves the count at -1, one below the 0 found after a collapse.
  // This agrees with the collapse table, where a newly selected tab needs three further clicks and
  // an already active one only two.
  EXPECT_EQ(Pager.ClickCount(), -1);
}

TEST_F(RibbonPagerMouseTest, PressingADisabledTabOnlyMarksItPressed) {
  Pager.VadPages(1)->SetTabEnabled(false);
  LogEvents();
  InputMouseDown(Pager, mbLeft, TabPoint(1));
  Application->ProcessMessages();
  // This has to be read while the button is still held, because the release sets the index back to
  // -1.
  EXPECT_EQ(Pager.DownPageIndex(), 1);
  InputMouseUp(Pager, mbLeft, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(Pager.DownPageIndex(), -1);
  EXPECT_EQ(Pager.ActivePageIndex(), 0);
  // OnTabClick reports a disabled tab as well, so a handler can't take the event as a sign that
  // the page has changed. No changing event follows it.
  EXPECT_EQ(Log, (TLog{"click 1"}));
}

TEST_F(RibbonPagerMouseTest, ClicksOnTheActiveTabCollapseTheRibbon) {
  // All clicks of a case go to the one tab, and Collapsed is the number of OnCollaps calls they
  // should cause. For tab 2 the first click selects, the second starts the count, and the fourth
  // is the one that collapses.
  struct Case {
    const char* Name;
    int Tab;
    int Clicks;
    bool HideOnDblClick;
    int Collapsed;
  };
  // A click that selects a tab does not count; the next one only starts the count.
  const std::vector<Case> cases{{"active tab, two clicks", 0, 2, true, 1},
                                {"active tab, one click", 0, 1, true, 0},
                                {"newly selected, three clicks", 2, 3, true, 0},
                                {"newly selected, four clicks", 2, 4, true, 1},
                                {"switched off", 0, 2, false, 0}};
  int collapsed = 0;
  Pager.OnCollaps = [&collapsed](TPersistent*) { ++collapsed; };
  for (const Case& c : cases) {
    // A case may leave the ribbon collapsed, another page active or a count half done, so each one
    // starts by undoing all three.
    Pager.Expand();
    Pager.SetActivePageIndex(0);
    // The timer's interval was set to a minute in SetUp, so the count won't lapse by itself
    // between two cases; the direct tick ends it.
    Pager.DblClickTimerTick();
    // Zeroed after the state is put back, so that only the clicks of this case are counted.
    collapsed = 0;
    Pager.SetHidePagesOnDblClick(c.HideOnDblClick);
    for (int i = 0; i < c.Clicks; ++i) Click(TabPoint(c.Tab));
    EXPECT_EQ(collapsed, c.Collapsed) << c.Name;
    EXPECT_EQ(Pager.Expanded(), c.Collapsed == 0) << c.Name;
  }
}

TEST_F(RibbonPagerMouseTest, TheDoubleClickTimersTickStartsTheCountOver) {
  int collapsed = 0;
  Pager.OnCollaps = [&collapsed](TPersistent*) { ++collapsed; };
  // One click on the active tab is the first half of a double click. It starts the timer but
  // collapses nothing yet.
  Click(TabPoint(0));
  EXPECT_TRUE(Pager.DblClickTimer()->Enabled());
  // The timer's own tick, as it comes 600 ms after the click.
  ASSERT_TRUE(Pager.DblClickTimer()->OnTimer);
  // The handler is called directly with the timer as its sender, which spares the test the real
  // wait. The tick also switches the timer off, as the next line checks.
  Pager.DblClickTimer()->OnTimer(Pager.DblClickTimer());
  EXPECT_FALSE(Pager.DblClickTimer()->Enabled());
  // Without the tick this would have been the second click and would have collapsed the ribbon.
  // Now it is a first click again, and only the one after it collapses.
  Click(TabPoint(0));
  EXPECT_EQ(collapsed, 0);
  Click(TabPoint(0));
  EXPECT_EQ(collapsed, 1);
  EXPECT_FALSE(Pager.Expanded());
  EXPECT_EQ(Pager.ClickCount(), 0);
}

// A tab's glow, its timer fired once by hand: "none" without a glow, else its
// kind and whether it rises or fades ("hover up", "hover fades", "push up").
std::string GlowOf(TVadPage& page) {
  // Reading a glow also advances it, since a running timer is fired once per call. Two calls in a
  // row are therefore two steps, not two looks at the same state.
  if (!page.GlowTimer()) return page.GlowState() == gsNone ? "none" : "stopped";
  // The kind is settled before the tick, because the tick may change the state, and both readings
  // must come from the same counter.
  const bool push = page.GlowState() == gsPush;
  const int before = push ? page.StepPush() : page.StepHover();
  page.GlowTimer()->OnTimer(page.GlowTimer());
  const int after = push ? page.StepPush() : page.StepHover();
  // The timer is asked for again because the tick may have ended it. A glow that has lost its
  // timer, or whose step did not grow, counts as fading.
  const bool rises = page.GlowTimer() && after > before;
  return std::string(push ? "push" : "hover") + (rises ? " up" : " fades");
}

TEST_F(RibbonPagerMouseTest, LeavingTheActiveTabHotEndsItsHoverWithoutAFade) {
  SetGlowSpeed(60000);  // no tick of its own while the test runs
  InputMouseMove(Pager, TabPoint(0));
  // A point 30 px below the top of the page area is on the page and no longer on the tab row, so
  // this move takes the mouse off the tabs.
  InputMouseMove(Pager, TPoint(20, Pager.GetPageRect().Top + 30));
  Application->ProcessMessages();
  EXPECT_EQ(Pager.HotPageIndex(), -1);
  // The hot index is already gone, yet the active tab's glow still takes a step up when its timer
  // is fired. The unselected tabs of the next test fade after the same move.
  EXPECT_EQ(GlowOf(*Pager.VadPages(0)), "hover up");
}

TEST_F(RibbonPagerMouseTest, TheHotTabGlowsInAndFadesWhenTheMouseMovesOn) {
  SetGlowSpeed(60000);
  // Every call fires the glow timer of each page that has one, so the whole row is read in one go
  // and compared once.
  const auto glows = [this] {
    TLog seen;
    for (int i = 0; i < Pager.VadPageCount(); ++i) seen.push_back(GlowOf(*Pager.VadPages(i)));
    return seen;
  };
  InputMouseMove(Pager, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(Pager.HotPageIndex(), 1);
  EXPECT_EQ(Pager.HintPageIndex(), 1);
  toolbar_tests::RenderToPicture(Pager, "ribbon-pager-hot-tab.png");
  // This reading also takes tab 1 one step up, so it has something to fade from when the mouse has
  // moved on.
  EXPECT_EQ(GlowOf(*Pager.VadPages(1)), "hover up");
  InputMouseMove(Pager, TabPoint(2));
  InputMouseMove(Pager, TPoint(20, Pager.GetPageRect().Top + 30));
  Application->ProcessMessages();
  // Leaving the tab row for the page leaves the ribbon's own window.
  EXPECT_EQ(Pager.HotPageIndex(), -1);
  EXPECT_EQ(Pager.HintPageIndex(), -1);
  // The press comes without a move to the tab first, and the glow that answers is the push kind,
  // not the hover kind.
  InputMouseDown(Pager, mbLeft, TabPoint(3));
  Application->ProcessMessages();
  // In page order: tab 0 was never touched, tabs 1 and 2 were hot and left again, and tab 3 is
  // still held down.
  EXPECT_EQ(glows(), (TLog{"none", "hover fades", "hover fades", "push up"}));
  InputMouseUp(Pager, mbLeft, TabPoint(3));
}

TEST_F(RibbonPagerMouseTest, AClickOnATabGroupSelectsItsFirstEnabledPage) {
  TTabGroupItem* item = Pager.TabGroups()->Add();
  item->SetTabIndexStart(1);
  item->SetTabIndexEnd(3);
  item->SetCaption(u"Tools");
  // The group covers pages 1 to 3. With page 1 disabled, page 2 is the first that can be selected.
  Pager.VadPages(1)->SetTabEnabled(false);
  Pager.Update();
  int clicked = -1;
  Pager.OnTabGroupClick = [&](TPersistent*, int group) { clicked = group; };
  const TRect g = Pager.GetTabGroupRect(0);
  // An empty rectangle would put the click in the corner of the pager, and the checks below would
  // then say nothing about groups.
  ASSERT_GT(g.Right, 0);
  Click(TPoint(g.Left + g.Width() / 2, g.Top + 12));
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  // The event carries the index of the group, not of the page that was selected: group 0, page 2.
  EXPECT_EQ(clicked, 0);
}

TEST_F(RibbonPagerMouseTest, ThinEdgesLetTheFormBelowTakeTheMouse) {
  const int w = Pager.Width();
  // The cases stand on both sides of the borders. On the right the last five columns are let
  // through: with a width of 600, x = 595 is transparent and x = 594 belongs to the pager. At the
  // top y = 2 is let through and y = 3 is not.
  const std::vector<std::pair<TPoint, LRESULT>> cases{{TPoint(1, 60), HTTRANSPARENT},
                                                      {TPoint(60, 2), HTTRANSPARENT},
                                                      {TPoint(w - 5, 60), HTTRANSPARENT},
                                                      {TPoint(w - 6, 60), HTCLIENT},
                                                      {TPoint(3, 3), HTCLIENT}};
  for (const auto& [p, hit] : cases) {
    // WM_NCHITTEST carries screen coordinates. On HTTRANSPARENT Windows goes on to ask the windows
    // of the same thread below, which is how the form gets the mouse at its edges.
    const TPoint s = Pager.ClientToScreen(p);
    EXPECT_EQ(SendMessage(Pager.Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y)), hit) << p.X << "," << p.Y;
  }
}

TEST_F(RibbonPagerMouseTest, APressOnTheCaptionBandMovesTheForm) {
  const int left = Form.Left(), top = Form.Top();
  QueueDrag(TPoint(200, 8), TPoint(240, 28));
  // The form follows by exactly the distance of the drag, (40, 20), with no jump at the press.
  EXPECT_EQ(Form.Left(), left + 40);
  EXPECT_EQ(Form.Top(), top + 20);
  Pager.SetCanMove(false);
  // The same client points are converted anew, so the press lands on the caption band at the
  // form's new place. Only CanMove differs from the first drag.
  QueueDrag(TPoint(200, 8), TPoint(240, 28));
  EXPECT_EQ(Form.Left(), left + 40);
}

TEST_F(RibbonPagerMouseTest, ARightClickOnTheCaptionOpensTheFormsWindowMenu) {
  TTabGroupItem* item = Pager.TabGroups()->Add();
  item->SetTabIndexStart(1);
  item->SetTabIndexEnd(2);
  Pager.Update();
  const TRect g = Pager.GetTabGroupRect(0);
  ASSERT_GT(g.Right, 0);
  struct Case {
    bool Scenic;
    TPoint At;
    bool Opens;
  };
  // With the scenic flag the band reaches down over the tab row, but not over groups and tabs.
  const std::vector<Case> cases{{false, TPoint(g.Left + 4, 6), true},
                                {true, TPoint(g.Left + 4, 6), false},
                                {true, TPoint(g.Right + 40, 6), true},
                                {false, TabPoint(3), false}};
  for (const Case& c : cases) {
    SetScenicRibbonFlag(c.Scenic);
    // An earlier case may have maximised the form. The last check of the loop reads the window
    // state as proof of the menu choice, so each case must start from normal.
    Form.SetWindowState(wsNormal);
    bool opened = false;
    // The menu runs its own message loop inside the click below, and the test gets no turn until
    // it closes. The key press that answers it has to be arranged beforehand.
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&] {
                 opened = true;
                 toolbar_tests::PressKeys({'X'});
               });
    InputClick(Pager, c.At, mbRight);
    Application->ProcessMessages();
    // A case that opens no menu never uses up this watch. Its timer is stopped so that it cannot
    // answer a menu of a later case.
    KillTimer(nullptr, while_modal::Timer);
    EXPECT_EQ(opened, c.Opens) << c.At.X << "," << c.At.Y;
    // Maximize was chosen from the menu.
    EXPECT_EQ(Form.WindowState() == wsMaximized, c.Opens);
  }
}

TEST_F(RibbonPagerMouseTest, DraggingTheCaptionOfAMaximisedFormRestoresItUnderTheCursor) {
  // The office tones are what lets the drag restore the form here; the second half repeats the
  // drag without them.
  Pager.SetOfficeTones(TOfficeTones{}, gsOffice2016);
  Form.SetWindowState(wsMaximized);
  Application->ProcessMessages();
  ASSERT_EQ(Form.WindowState(), wsMaximized);
  const TPoint press(200, 8);
  // Taken while the form is still maximised. Restoring moves the pager, so the release point is
  // kept in screen coordinates and converted back only for the check afterwards.
  const TPoint released = Pager.ClientToScreen(TPoint(210, 12));
  QueueDrag(press, TPoint(210, 12));
  EXPECT_EQ(Form.WindowState(), wsNormal);
  EXPECT_EQ(Form.Width(), 640);
  // The restored form is placed under the cursor and moved on with it.
  EXPECT_TRUE(TRect(0, 0, Pager.Width(), Pager.Height()).Contains(Pager.ScreenToClient(released)));

  // Without office tones a press on the caption of a maximised form neither moves nor restores it.
  Pager.ClearOfficeTones();
  Form.SetWindowState(wsMaximized);
  Application->ProcessMessages();
  QueueDrag(press, TPoint(210, 12));
  EXPECT_EQ(Form.WindowState(), wsMaximized);
}

TEST_F(RibbonPagerMouseTest, TabHintsShowTheTabsOwnHintOrAClippedCaption) {
  // The pager's own hint is the fallback: a tab without a hint of its own, whose caption fits,
  // shows this one.
  Pager.SetHint(u"Ribbon");
  Pager.VadPages(3)->SetCaption(u"A rather long caption");
  Pager.VadPages(1)->SetTabHint(u"Insert things");
  struct Case {
    const char* Name;
    bool ShowTabHint;
    int Tab;
    int Width;
    String Hint;
  };
  // The first case shows that switching tab hints off gives an empty hint, not the pager's, even
  // on a tab that has its own. The last two differ only in the form's width, which decides whether
  // the caption is cut.
  const std::vector<Case> cases{{"off", false, 1, 640, u""},
                                {"own hint", true, 1, 640, u"Insert things"},
                                {"caption fits", true, 3, 640, u"Ribbon"},
                                {"caption squeezed", true, 3, 200, u"A rather long caption"}};
  for (const Case& c : cases) {
    Pager.SetShowTabHint(c.ShowTabHint);
    // The width is set before the mouse moves, because it shifts the tabs and TabPoint must find
    // them where they now are.
    Form.SetWidth(c.Width);
    Application->ProcessMessages();
    InputMouseMove(Pager, TabPoint(c.Tab));
    Application->ProcessMessages();
    ASSERT_EQ(Pager.HintPageIndex(), c.Tab) << c.Name;
    THintInfo info;
    info.HintControl = &Pager;
    // The record starts out with the pager's own hint, and the message may replace it. "Ribbon" in
    // the table therefore means that the text was left alone or set to the same value.
    info.HintStr = Pager.Hint();
    Pager.Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, c.Hint) << c.Name;
  }
}

TEST_F(RibbonPagerMouseTest, ASqueezedTabShowsItsWholeCaptionInTheHintWindow) {
  Pager.SetHint(u"Ribbon");
  Pager.SetShowHint(true);
  Pager.SetShowTabHint(true);
  // Narrow enough to squeeze the long caption, wide enough to keep all four tabs left of the help button.
  Form.SetWidth(240);
  Application->ProcessMessages();
  // The window is tested for null first, so that the check can also be asked while no hint window
  // exists.
  auto showing = [] { return Application->HintWindow() && Application->HintWindow()->IsHintShowing(); };
  for (const auto& [caption, file] :
       std::vector<std::pair<String, const char*>>{{u"A rather long caption", "ribbon-tab-hint.png"},
                                                   {u"Nastavení vypalování disku", "ribbon-tab-hint-cs.png"}}) {
    Pager.VadPages(3)->SetCaption(caption);
    Application->ProcessMessages();
    // The tab must really be narrower than its caption needs, or the hint would be the pager's
    // own. The next check makes sure the help button doesn't cover the point being hovered.
    ASSERT_LT(Pager.VadPages(3)->TabClientWidth(), Pager.VadPages(3)->TabRealClientWidth()) << file;
    ASSERT_LT(Pager.TabRect(3).Right, Pager.GetHelpButtonRect().Left) << file;
    // The mouse goes to the page first, so that each caption is met by a fresh entry into the tab
    // and not by a move within it.
    InputMouseMove(Pager, TPoint(20, Pager.GetPageRect().Top + 20));
    // The first move over the tab asks for a fresh hint, the second one starts it.
    InputMouseMove(Pager, TabPoint(3));
    InputMouseMove(Pager, TPoint(TabPoint(3).X + 1, TabPoint(3).Y));
    // The hint pause is over: the application shows the hint at the cursor.
    POINT cursor{0, 0};
    GetCursorPos(cursor);
    Application->ActivateHint(TPoint(cursor.x, cursor.y));
    ASSERT_TRUE(showing()) << file;
    EXPECT_EQ(Application->HintWindow()->Caption(), caption);
    toolbar_tests::RenderToPicture(*Application->HintWindow(), file);
    // The hint is taken down before the next caption, which would otherwise find the old window
    // still showing.
    Application->CancelHint();
  }
}

class RibbonCaptionButtonsTest : public RibbonPagerMouseTest {
 protected:
  void TearDown() override {
    // The DPI factor is shared by everything that asks ToolBarDPI, so the value saved when the
    // fixture was made is put back even if a test changed it and then failed.
    ToolBarDPI().Factor = FSavedFactor;
    RibbonPagerMouseTest::TearDown();
  }
  // Three flags compared as one value, in the order close, minimise, maximise. The tables below
  // are written in that order.
  struct Shown {
    bool Close, Min, Max;
    bool operator==(const Shown&) const = default;
  };
  // The buttons exist only while the set is not empty. After SetCaptionButtons({}) the accessors
  // give null, and neither this nor Enabled may be called.
  Shown Visible() const {
    return {Pager.CaptionCloseButton()->Visible(), Pager.CaptionMinButton()->Visible(),
            Pager.CaptionMaxButton()->Visible()};
  }
  Shown Enabled() const {
    return {Pager.CaptionCloseButton()->Enabled(), Pager.CaptionMinButton()->Enabled(),
            Pager.CaptionMaxButton()->Enabled()};
  }
  void ClickButton(TVadGlowButton* button) {
    InputClick(*button, TPoint(button->Width() / 2, button->Height() / 2));
    Application->ProcessMessages();
  }

 private:
  float FSavedFactor = ToolBarDPI().Factor;
};

TEST_F(RibbonCaptionButtonsTest, TheButtonsShownFollowTheSetAndALoneMinimizeKeepsADisabledMaximize) {
  struct Case {
    TCaptionButtons Buttons;
    Shown Visible, Enabled;
  };
  // The third case is the odd one: minimise alone also shows maximise, but disabled. It does not
  // work the other way round, as maximise alone leaves minimise hidden.
  const std::vector<Case> cases{{{cbClose, cbMinimize, cbMaximize}, {true, true, true}, {true, true, true}},
                                {{cbClose}, {true, false, false}, {true, false, false}},
                                {{cbMinimize}, {false, true, true}, {false, true, false}},
                                {{cbMaximize}, {false, false, true}, {false, false, true}}};
  for (const Case& c : cases) {
    Pager.SetCaptionButtons(c.Buttons);
    ASSERT_NE(Pager.CaptionCloseButton(), nullptr);
    EXPECT_EQ(Visible(), c.Visible);
    EXPECT_EQ(Enabled(), c.Enabled);
  }
  toolbar_tests::RenderToPicture(Pager, "ribbon-caption-buttons-maximize-only.png");
}

TEST_F(RibbonCaptionButtonsTest, TheyStandAtTheRightOfTheBandAndClearingThemRestoresTheRightIndent) {
  // The set is emptied first so that the indent of 7 is given while no buttons stand there. That
  // is the value the pager has to bring back later.
  Pager.SetCaptionButtons({});
  ASSERT_EQ(Pager.CaptionCloseButton(), nullptr);
  Pager.Caption()->SetRightIndent(7);
  Pager.SetCaptionButtons({cbClose, cbMinimize, cbMaximize});
  TVadGlowButton* close = Pager.CaptionCloseButton();
  // Laid out from the right with gaps of 2. For a pager 600 wide, an inset of 3 and buttons of 18,
  // close stands at 600 - 3 - 18 - 2 = 577 and maximise at 577 - 18 - 2 = 557.
  EXPECT_EQ(close->Left(), Pager.Width() - Pager.PageInset() - close->Width() - 2);
  EXPECT_EQ(Pager.CaptionMaxButton()->Left(), close->Left() - close->Width() - 2);
  // While the buttons are shown, the indent reaches from the right edge to the left side of the
  // minimise button, which keeps the caption clear of them.
  EXPECT_EQ(Pager.Caption()->RightIndent(), Pager.Width() - Pager.CaptionMinButton()->Left());
  EXPECT_EQ(close->Hint(), Pager.Hints()->MDICloseBtnHint());
  auto picture = toolbar_tests::RenderToPicture(Pager, "ribbon-caption-buttons.png");
  // The buttons go away with the set, so the pointer held in close must not be used after this
  // line.
  Pager.SetCaptionButtons({});
  EXPECT_EQ(Pager.CaptionCloseButton(), nullptr);
  EXPECT_EQ(Pager.Caption()->RightIndent(), 7);
}

TEST_F(RibbonCaptionButtonsTest, ATabGroupReachingUnderTheButtonsEndsBeforeThem) {
  TTabGroupItem* item = Pager.TabGroups()->Add();
  item->SetTabIndexStart(2);
  item->SetTabIndexEnd(3);
  Pager.Update();
  // Just wide enough for the tabs, so the caption buttons at the right come to stand above the
  // last tab of the group.
  Form.SetWidth(Pager.TabRect(3).Right + 50);
  Application->ProcessMessages();
  const int buttons = Pager.CaptionMinButton()->Left();
  // Makes sure there is an overlap to cut; otherwise the group's natural right edge could satisfy
  // the next check by chance.
  ASSERT_GT(Pager.TabRect(3).Right, buttons + 2);
  // Both flags start as true, so only the call can clear them. The right one is cleared because
  // the group was cut short there and no longer ends at its own edge.
  bool leftOwn = true, rightOwn = true;
  const TRect g = Pager.GetTabGroupRect(0, leftOwn, rightOwn);
  EXPECT_EQ(g.Right, buttons - 1);
  EXPECT_TRUE(leftOwn);
  EXPECT_FALSE(rightOwn);
  toolbar_tests::RenderToPicture(Pager, "ribbon-caption-buttons-over-group.png");
}

TEST_F(RibbonCaptionButtonsTest, TheirSizeFollowsTheDPIFactor) {
  // The size does not grow in step with the factor: 1.25 still gives 18, and 2.0 gives 24, not 36.
  const std::vector<std::pair<float, int>> cases{{1.0f, 18}, {1.25f, 18}, {1.5f, 20}, {2.0f, 24}};
  for (const auto& [factor, size] : cases) {
    ToolBarDPI().Factor = factor;
    // Emptying the set removes the buttons, so the next call has to make a new one, which takes
    // its size from the factor now in force.
    Pager.SetCaptionButtons({});
    Pager.SetCaptionButtons({cbClose});
    EXPECT_EQ(Pager.CaptionCloseButton()->Width(), size) << factor;
    EXPECT_EQ(Pager.CaptionCloseButton()->Height(), size) << factor;
  }
}

TEST_F(RibbonCaptionButtonsTest, OnGlassTheButtonsExistButStayHidden) {
  Pager.TabSettings()->SetGlass(true);
  Pager.SetAeroGlass(true);
  Pager.UpdateCaptionButtons(true);
  ASSERT_NE(Pager.CaptionCloseButton(), nullptr);
  EXPECT_EQ(Visible(), (Shown{false, false, false}));
  // Both glass settings are switched off again, so that the form and pager are torn down in their
  // usual state.
  Pager.SetAeroGlass(false);
  Pager.TabSettings()->SetGlass(false);
}

TEST_F(RibbonCaptionButtonsTest, TheButtonsActOnTheForm) {
  // With this off, the minimise button acts on the form itself, and its window state can be
  // checked below.
  Pager.SetMinimizeApp(false);
  ClickButton(Pager.CaptionMaxButton());
  EXPECT_EQ(Form.WindowState(), wsMaximized);
  toolbar_tests::RenderToPicture(Pager, "ribbon-caption-buttons-maximised.png");
  // The same button undoes its own work: on a maximised form it restores.
  ClickButton(Pager.CaptionMaxButton());
  EXPECT_EQ(Form.WindowState(), wsNormal);
  ClickButton(Pager.CaptionMinButton());
  EXPECT_EQ(Form.WindowState(), wsMinimized);
  Form.SetWindowState(wsNormal);
  Application->ProcessMessages();

  int closing = 0;
  Form.OnCloseQuery = [&](TPersistent*, bool& canClose) {
    ++closing;
    // Refusing the query keeps the form open. The test goes on using it and only needs to know
    // that closing was asked for.
    canClose = false;
  };
  ClickButton(Pager.CaptionCloseButton());
  EXPECT_EQ(closing, 1);
  TPersistent* sender = nullptr;
  Pager.OnCloseButtonClick = [&](TPersistent* s) { sender = s; };
  // A click elsewhere first, so that the next one is not taken as a double click.
  Click(TPoint(20, Pager.GetPageRect().Top + 20));
  ClickButton(Pager.CaptionCloseButton());
  // With a handler for the close button in place the form is no longer asked, so the count stays
  // at 1 and the handler alone decides what happens.
  EXPECT_EQ(closing, 1);
  EXPECT_EQ(sender, Pager.CaptionCloseButton());
}

}  // namespace
