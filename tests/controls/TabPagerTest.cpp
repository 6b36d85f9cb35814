// The gradient tab pager of the job window: pages read from a text form,
// laid out on their strip, switched by mouse, keyboard and code, reordered by
// dragging, and drawn with their tabs and badges.
#include <gtest/gtest.h>

#include <utility>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Drives a TVadSmoothTabPager on a form built from text and judges it by what a program can
// observe: tab and page rectangles, the log of events, the visible page and the pixels of rendered
// pictures. The fixture reads the form, then hooks the events while no page is active yet. Pages
// are fetched by their current index, so after a move or removal the same number names another
// page. Streaming is tested on a form of its own, without the fixture.
const char16_t* const kJobForm =
    uR"(object JobWindow: TForm
  Left = 0
  Top = 0
  ClientWidth = 720
  ClientHeight = 460
  object Pager: TVadSmoothTabPager
    Left = 4
    Top = 4
    Width = 705
    Height = 441
    TabPosition = tpTopLeft
    TabSettings.Height = 50
    TabSettings.Width = 100
    object PageOptions: TVadSmoothTabPage
      Caption = '&Options'
      TabHint = 'Burn options'
    end
    object PageSpeed: TVadSmoothTabPage
      Caption = '&Speed'
    end
    object PageLog: TVadSmoothTabPage
      Caption = '&Log'
    end
  end
  object Next: TVadSmoothTabPager
    Left = 0
    Top = 450
    Width = 10
    Height = 10
  end
end
)";

// Form owns the pager and its pages. Pager is a plain pointer that is good only while Form lives
// and no handler has deleted the pager.
class TabPagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reader finds classes by the names in the text, so they must be registered before the
    // form is read.
    RegisterSmoothTabPagerClasses();
    Form = ShowTextForm(kJobForm);
    Pager = static_cast<TVadSmoothTabPager*>(Form->FindComponent(u"Pager"));
    // Logs the old and new index, with -1 standing for no page, and answers with Allow, so a test
    // vetoes changes by setting Allow to false.
    Pager->OnChanging = [this](TPersistent*, int from, int to, bool& allow) {
      Events.push_back(u"changing " + IntToStr(from) + u">" + IntToStr(to));
      allow = Allow;
    };
    Pager->OnChange = [this](TPersistent*) { Events.push_back(u"change"); };
    for (int i = 0; i < 3; ++i) {
      TVadSmoothTabPage* page = Page(i);
      // The handlers hold the page itself and not its index, because indexes shift when pages are
      // moved or removed. The caption is logged with its ampersand.
      page->OnShow = [this, page](TPersistent*) { Events.push_back(u"show " + page->Caption()); };
      page->OnHide = [this, page](TPersistent*) { Events.push_back(u"hide " + page->Caption()); };
    }
  }
  TVadSmoothTabPage* Page(int i) { return Pager->VadSmoothTabPages(i); }
  // Worked out anew on each call, so it follows changes of position, size or order. The first tab
  // at {5, 4, 105, 54} gives the point (55, 29).
  TPoint TabCentre(int i) {
    const TRect r = Pager->GetTabRect(i);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  std::unique_ptr<TForm> Form;
  TVadSmoothTabPager* Pager = nullptr;
  std::vector<String> Events;
  bool Allow = true;
};

TEST_F(TabPagerTest, PagesFillThePageAreaAndNoneIsActiveAtFirst) {
  ASSERT_EQ(Pager->VadSmoothTabPageCount(), 3);
  EXPECT_EQ(Pager->ActivePageIndex(), -1);
  for (int i = 0; i < 3; ++i) {
    // The pager is 705 by 441. The strip takes the top 50 pixels, and the page keeps 1 pixel free
    // at the left and right and 2 at the bottom: 705 - 1 = 704, 441 - 2 = 439.
    EXPECT_EQ(Page(i)->BoundsRect(), (TRect{1, 50, 704, 439}));
    EXPECT_FALSE(Page(i)->Visible());
  }
  EXPECT_EQ(Pager->GetTabRect(0), (TRect{5, 4, 105, 54}));
  EXPECT_EQ(Pager->GetTabRect(1), (TRect{109, 4, 209, 54}));
  // Right edges are exclusive: the first tab covers x from 5 to 104, the gap of 4 covers 105 to
  // 108, and 109 is the first pixel of the second tab.
  EXPECT_EQ(Pager->IndexOfTabAt(105, 10), -1);
  EXPECT_EQ(Pager->IndexOfTabAt(109, 10), 1);
  EXPECT_THROW(Pager->VadSmoothTabPages(3), Exception);
}

TEST_F(TabPagerTest, TwelvePositionsPlaceTheStripOnTheirSide) {
  // Three tabs of 100, each with a gap of 4, take 312. Along the width the right position starts
  // at 705 - 312 = 393 and the centred one at 393 / 2 = 196; along the height the same sums give
  // 441 - 312 = 129 and 129 / 2 = 64. At the bottom and right the tab reaches 4 pixels beyond the
  // 50 of the strip: 441 - 54 = 387, 705 - 54 = 651.
  struct Case {
    TVadSmoothTabPosition position;
    TRect firstTab;
  } cases[] = {
      {tpTopLeft, {5, 4, 105, 54}},       {tpTopRight, {393, 4, 493, 54}},      {tpTopCenter, {196, 4, 296, 54}},
      {tpBottomLeft, {5, 387, 105, 437}}, {tpLeftTop, {4, 5, 54, 105}},         {tpRightTop, {651, 5, 701, 105}},
      {tpLeftBottom, {4, 129, 54, 229}},  {tpRightCenter, {651, 64, 701, 164}},
  };
  for (const Case& c : cases) {
    Pager->SetTabPosition(c.position);
    EXPECT_EQ(Pager->GetTabRect(0), c.firstTab) << int(c.position);
  }
  // A height of zero takes the strip away: the page gets the whole client area and no point hits a
  // tab.
  Pager->TabSettings()->SetHeight(0);
  EXPECT_EQ(Page(0)->BoundsRect(), Pager->ClientRect());
  EXPECT_EQ(Pager->IndexOfTabAt(10, 10), -1);
}

TEST_F(TabPagerTest, ActivationFiresItsEventsAndAVetoKeepsEverything) {
  Pager->SetActivePageIndex(0);
  // No hide entry comes first, since no page was shown before.
  EXPECT_EQ(Events, (std::vector<String>{u"changing -1>0", u"show &Options", u"change"}));
  Events.clear();
  Allow = false;
  InputClick(*Pager, TabCentre(1));
  // A veto ends the change right after the question: nothing is hidden or shown, and OnChange
  // stays silent.
  EXPECT_EQ(Events, (std::vector<String>{u"changing 0>1"}));
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  EXPECT_TRUE(Page(0)->Visible());
  Events.clear();
  Allow = true;
  // The press alone switches the page. The release merely clears DownPageIndex, so press and
  // release are sent apart to see the state between them.
  InputMouseDown(*Pager, mbLeft, TabCentre(2));
  EXPECT_EQ(Events, (std::vector<String>{u"changing 0>2", u"hide &Options", u"show &Log", u"change"}));
  EXPECT_EQ(Pager->DownPageIndex(), 2);
  InputMouseUp(*Pager, mbLeft, TabCentre(2));
  EXPECT_EQ(Pager->DownPageIndex(), -1);
  EXPECT_TRUE(Page(2)->Visible());
  EXPECT_FALSE(Page(0)->Visible());
}

TEST_F(TabPagerTest, RemovingAndMovingPagesKeepTheIndexOnTheShownPage) {
  Pager->SetActivePageIndex(1);
  Events.clear();
  Allow = false;  // neither a removal nor a move may be vetoed
  // The order becomes Speed, Options, Log. The active page moves from index 1 to 0 and stays the
  // same page, so no event is due.
  Pager->MoveVadSmoothTabPage(1, 0);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  EXPECT_EQ(Pager->ActivePage()->Caption(), u"&Speed");
  Pager->RemoveVadSmoothTabPage(Page(1));  // "&Options", before nothing active
  EXPECT_EQ(Pager->ActivePage()->Caption(), u"&Speed");
  Pager->RemoveVadSmoothTabPage(Page(0));  // the active page: the next one takes over
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  EXPECT_EQ(Pager->ActivePage()->Caption(), u"&Log");
  EXPECT_TRUE(Pager->ActivePage()->Visible());
  // The log holds just the handover from the removed page to the next one. A changing entry here
  // would mean that a removal or move had asked for permission.
  EXPECT_EQ(Events, (std::vector<String>{u"hide &Speed", u"show &Log"}));
}

TEST_F(TabPagerTest, KeysSkipHiddenAndDisabledTabs) {
  Pager->SetActivePageIndex(0);
  // With the middle tab disabled, Right goes from 0 to 2, then wraps to 0, and Left wraps back to
  // 2.
  Page(1)->SetTabEnabled(false);
  Pager->SetFocus();
  InputKey(VK_RIGHT);
  EXPECT_EQ(Pager->ActivePageIndex(), 2);
  InputKey(VK_RIGHT);
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
  InputKey(VK_LEFT);
  EXPECT_EQ(Pager->ActivePageIndex(), 2);
  // The first tab is now hidden and the second disabled, so Down finds no other tab to go to and
  // the active page stays.
  Page(0)->SetTabVisible(false);
  InputKey(VK_DOWN);
  EXPECT_EQ(Pager->ActivePageIndex(), 2);
  // Tab is not one of the pager's own keys: it moves the focus on to the next control of the form.
  InputKey(VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), Form->FindComponent(u"Next"));
}

TEST_F(TabPagerTest, BadgePressAndReleaseFireOneStatusClick) {
  Pager->SetActivePageIndex(0);
  Page(1)->TabAppearance()->Status()->SetVisible(true);
  Page(1)->TabAppearance()->Status()->SetCaption(u"3");
  std::vector<int> clicks;
  Pager->OnStatusClick = [&](TPersistent*, int i) { clicks.push_back(i); };
  TBitmap measure;
  measure.SetSize(1, 1);
  // The badge is measured with a canvas. Nothing is being painted here, so a bitmap of one pixel
  // lends its own.
  const TRect badge = Page(1)->IndicatorRect(*measure.Canvas());
  const TPoint onBadge{(badge.Left + badge.Right) / 2, (badge.Top + badge.Bottom) / 2};
  ASSERT_TRUE(Page(1)->XYToIndicator(onBadge.X, onBadge.Y));
  // A press on the badge released over another tab is no click.
  InputMouseDown(*Pager, mbLeft, onBadge);
  InputMouseUp(*Pager, mbLeft, TabCentre(2));
  EXPECT_TRUE(clicks.empty());
  InputClick(*Pager, onBadge);
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  // A click on the badge of tab 1 reports that tab but does not activate it.
  EXPECT_EQ(Pager->ActivePageIndex(), 0);
}

TEST_F(TabPagerTest, AcceleratorsAndDragReorder) {
  Pager->SetActivePageIndex(0);
  Pager->SetFocus();
  // The lower case letter finds the page captioned "&Log", so accelerators ignore case.
  Pager->Perform(CM_DIALOGCHAR, u'l', 0);
  EXPECT_EQ(Pager->ActivePageIndex(), 2);
  std::vector<String> moves;
  Pager->OnTabMoved = [&](TPersistent*, int from, int to) { moves.push_back(IntToStr(from) + u">" + IntToStr(to)); };
  Pager->SetTabReorder(true);
  // The accelerator left Log active, so this press first makes Options the active page; it is then
  // dragged as such and stays active in its new place.
  InputMouseDown(*Pager, mbLeft, TabCentre(0));
  InputMouseMove(*Pager, TPoint{TabCentre(0).X + 20, TabCentre(0).Y}, TShiftState{ssLeft});
  InputMouseMove(*Pager, TabCentre(2), TShiftState{ssLeft});
  InputMouseUp(*Pager, mbLeft, TabCentre(2));
  // The whole drag is reported as one move from start to end, with no entry for the tab passed on
  // the way.
  EXPECT_EQ(moves, (std::vector<String>{u"0>2"}));
  EXPECT_EQ(Page(2)->Caption(), u"&Options");
  EXPECT_EQ(Pager->ActivePage()->Caption(), u"&Options");
}

TEST_F(TabPagerTest, StreamsPagesFirstAndRendersTheActiveTab) {
  Pager->SetComponentStyle(tsWindows10);
  Pager->SetActivePageIndex(1);
  auto picture = RenderAndRead(*Pager, "tabpager.png");
  // The samples are taken 15 pixels above the centre to meet the plain face and not the caption.
  // TColor keeps blue in the high byte, so 0xF7F6F5 has a red of 0xF5.
  const TPoint active = TabCentre(1), other = TabCentre(2);
  EXPECT_EQ(picture->Canvas()->Pixels(active.X, active.Y - 15), TColor(0xF7F6F5));  // selected face
  EXPECT_EQ(picture->Canvas()->Pixels(other.X, other.Y - 15), TColor(0xFFFFFF));    // normal face
  std::vector<String> order;
  Pager->GetChildren([&](TComponent* c) { order.push_back(c->Name()); }, Form.get());
  EXPECT_EQ(order, (std::vector<String>{u"PageOptions", u"PageSpeed", u"PageLog"}));
}

TEST_F(TabPagerTest, RemovingTheLastUsablePageLeavesNoneActive) {
  Pager->SetActivePageIndex(2);
  Page(0)->SetTabEnabled(false);
  Page(1)->SetTabVisible(false);
  // One remaining page is disabled and the other hidden, so neither can take over and the pager
  // ends with index -1 and a null active page.
  Pager->RemoveVadSmoothTabPage(Page(2));
  EXPECT_EQ(Pager->ActivePageIndex(), -1);
  EXPECT_EQ(Pager->ActivePage(), nullptr);
  EXPECT_FALSE(Page(0)->Visible());
  EXPECT_FALSE(Page(1)->Visible());
}

TEST_F(TabPagerTest, PagesJoinAndLeaveThroughTheirParent) {
  // The form owns the new page, while its place in a pager comes from SetParent alone.
  auto* added = new TVadSmoothTabPage(Form.get());
  added->SetParent(Pager);
  EXPECT_EQ(added->PageIndex(), 3);
  EXPECT_EQ(added->BoundsRect(), (TRect{1, 50, 704, 439}));
  EXPECT_FALSE(added->Visible());
  // A page never becomes the child of another page: the pager stays the parent, and the target's
  // index, 0 here, becomes the index of the page.
  added->SetParent(Page(0));  // dropped on a page: takes its place
  EXPECT_EQ(added->PageIndex(), 0);
  EXPECT_EQ(added->Parent(), Pager);
  auto* other = static_cast<TVadSmoothTabPager*>(Form->FindComponent(u"Next"));
  // A pager refuses another pager as a direct child and throws.
  EXPECT_THROW(other->SetParent(Pager), Exception);
  // Joining the other pager also leaves the first one, whose count falls from 4 to 3.
  added->SetVadSmoothTabPager(other);
  EXPECT_EQ(Pager->VadSmoothTabPageCount(), 3);
  EXPECT_EQ(other->VadSmoothTabPages(0), added);
  // A deleted page takes itself off its pager's list, so no dangling entry is left.
  delete added;
  EXPECT_EQ(other->VadSmoothTabPageCount(), 0);
}

TEST_F(TabPagerTest, StylesSetTheTabsFinalColours) {
  Pager->SetComponentStyle(tsOffice2003Silver);
  // One reference serves the whole test, because a style change writes into the same appearance
  // object and does not replace it.
  TVadSmoothTabAppearance& tab = *Page(0)->TabAppearance();
  EXPECT_EQ(tab.Color(), TColor(0xECE2E1));
  EXPECT_EQ(tab.ColorSelected(), TColor(0xAAD9FF));
  EXPECT_EQ(tab.BevelColor(), TColor(0x947C7C));
  EXPECT_EQ(tab.BevelColorHot(), TColor(0x927476));
  EXPECT_EQ(Pager->Fill()->ColorTo(), TColor(0xB39698));
  Pager->SetComponentStyle(tsOffice2010Blue);
  EXPECT_EQ(tab.BevelColorDown(), TColor(0xC7B29F));
  EXPECT_EQ(tab.BevelColorHot(), TColor(0xBAB5B1));
  EXPECT_EQ(tab.BevelColorDisabled(), TColor(0xFDFAF8));
  // The selected bevel is taken from the page border as it stood before the call. The first call
  // therefore still yields the former style's 0xC7B29F and the second yields 0x444444, so the two
  // calls must not be folded into one.
  Pager->SetComponentStyle(tsOffice2016Gray);
  EXPECT_EQ(tab.BevelColorSelected(), TColor(0xC7B29F));  // the page border before
  Pager->SetComponentStyle(tsOffice2016Gray);
  EXPECT_EQ(tab.BevelColorSelected(), TColor(0x444444));
  Page(0)->SetComponentStyle(tsOffice2016White);
  EXPECT_EQ(tab.ColorTextSelected(), clNone);
  // Given along with the style, the application colour becomes the colour of hot tab text.
  Page(0)->SetComponentStyleAndAppColor(tsOffice2016White, 0x123456);
  EXPECT_EQ(tab.ColorTextHot(), TColor(0x123456));
}

TEST_F(TabPagerTest, TabHintReplacesThePagersHint) {
  Pager->SetHint(u"Pager");
  THintInfo info{};
  info.CursorPos = TabCentre(0);
  // A result of 0 lets the hint appear and any other value suppresses it.
  EXPECT_EQ(Pager->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, u"Burn options");
  info.CursorPos = TabCentre(1);
  // A tab without a hint of its own shows none, although the pager has one; the pager's hint
  // serves points off the tabs, such as (300, 300) on the page area.
  EXPECT_NE(Pager->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);  // no tab hint
  info.CursorPos = TPoint{300, 300};
  EXPECT_EQ(Pager->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, u"Pager");
}

// ActivePage names PageB before that object has been read, so the name can be resolved only later.
// The panel stands ahead of the pages, which makes it visible when writing puts the pages first.
const char16_t* const kStreamedForm =
    uR"(object Chooser: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Pager: TVadSmoothTabPager
    Width = 300
    Height = 200
    ActivePage = PageB
    TabSettings.Height = 0
    object Extra: TPanel
      Width = 10
      Height = 10
    end
    object PageA: TVadSmoothTabPage
    end
    object PageB: TVadSmoothTabPage
    end
  end
end
)";

TEST(TabPagerStreamingTest, ActivePageResolvesAfterThePagesAndPagesAreWrittenFirst) {
  RegisterSmoothTabPagerClasses();
  // The form also holds a panel, which the pager's own registration is not relied on to provide.
  RegisterClasses<TPanel>();
  std::unique_ptr<TForm> form = ShowTextForm(kStreamedForm);
  auto* pager = static_cast<TVadSmoothTabPager*>(form->FindComponent(u"Pager"));
  ASSERT_EQ(pager->VadSmoothTabPageCount(), 2);
  EXPECT_EQ(pager->ActivePageIndex(), 1);
  EXPECT_TRUE(pager->VadSmoothTabPages(1)->Showing());
  EXPECT_EQ(pager->VadSmoothTabPages(1)->BoundsRect(), (TRect{0, 0, 300, 200}));  // no strip: the whole client
  EXPECT_EQ(pager->IndexOfTabAt(5, 5), -1);
  // The form is written in binary and turned into text, where the position of each object line
  // shows the order of writing: PageA, PageB, then Extra.
  TMemoryStream written;
  TWriter(written).WriteRootComponent(*form);
  const String text = ObjectBinaryToText(written.Bytes());
  const size_t pageA = text.find(u"object PageA"), extra = text.find(u"object Extra");
  ASSERT_NE(pageA, String::npos);
  EXPECT_LT(pageA, text.find(u"object PageB"));
  EXPECT_LT(text.find(u"object PageB"), extra);
  // Reading the written text again proves that the new order still loads and that ActivePage
  // survives the round trip.
  std::unique_ptr<TForm> again = ShowTextForm(text);
  auto* reread = static_cast<TVadSmoothTabPager*>(again->FindComponent(u"Pager"));
  ASSERT_EQ(reread->VadSmoothTabPageCount(), 2);
  EXPECT_EQ(reread->ActivePage()->Name(), u"PageB");
}

// Bounds of the dark (text) pixels inside r.
TRect InkBounds(TCanvas& canvas, const TRect& r) {
  // Starts inside out, so the first dark pixel sets all four sides. If none is found the result
  // stays that way, with a negative width and height.
  TRect ink{r.Right, r.Bottom, r.Left, r.Top};
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = r.Top; y < r.Bottom; ++y) {
      const TColor c = canvas.Pixels(x, y);
      // Dark means that red, green and blue add up to 300 or less. Pure red, with a sum of 255,
      // would count as ink too.
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 100) continue;
      // Right and bottom are exclusive, hence the added 1: a single dark pixel at (12, 7) gives
      // {12, 7, 13, 8}.
      ink = TRect{std::min<LONG>(ink.Left, x), std::min<LONG>(ink.Top, y), std::max<LONG>(ink.Right, x + 1),
                  std::max<LONG>(ink.Bottom, y + 1)};
    }
  return ink;
}

TEST_F(TabPagerTest, RendersRotatedCaptionsBadgesAndDisabledTabs) {
  Pager->SetComponentStyle(tsWindows10);
  Pager->SetTabPosition(tpLeftTop);
  // A width of zero lets each tab take its length from its caption.
  Pager->TabSettings()->SetWidth(0);
  Pager->SetActivePageIndex(0);
  Page(2)->SetTabEnabled(false);
  TVadSmoothTabStatus& badge = *Page(1)->TabAppearance()->Status();
  // Both ends of the gradient are set to red, so the badge has one colour that can be counted.
  badge.Appearance()->Fill()->SetColor(clRed);
  badge.Appearance()->Fill()->SetColorTo(clRed);
  badge.SetCaption(u"7");
  badge.SetVisible(true);
  auto picture = RenderAndRead(*Pager, "tabpager-left.png");
  TCanvas& canvas = *picture->Canvas();
  const TRect active = Pager->GetTabRect(0), disabled = Pager->GetTabRect(2);
  // On a side strip TabSettings.Height is the thickness across, so the strip is 50 wide.
  EXPECT_EQ(Pager->GetTabStripRect().Right - Pager->GetTabStripRect().Left, 50);
  EXPECT_EQ(canvas.Pixels(active.Left + 3, active.Bottom - 4), TColor(0xF7F6F5));      // selected face
  EXPECT_EQ(canvas.Pixels(disabled.Left + 3, disabled.Bottom - 4), TColor(0xF2F2F2));  // disabled face
  const TRect ink = InkBounds(canvas, TRect{active.Left + 3, active.Top + 3, active.Right - 3, active.Bottom - 3});
  // Upright text would be wider than it is high, so a height of more than twice the width proves
  // the rotation.
  EXPECT_GT(ink.Height(), 2 * ink.Width());  // inside the focus outline the caption runs along the strip
  TBitmap measure;
  measure.SetSize(1, 1);
  const TRect dot = Page(1)->IndicatorRect(*measure.Canvas());
  int red = 0;
  for (int x = dot.Left; x < dot.Right; ++x)
    for (int y = dot.Top; y < dot.Bottom; ++y) {
      const TColor c = canvas.Pixels(x, y);
      // Each match adds 1. Shades near red are accepted and more than 10 pixels suffice, so the
      // result does not hang on where the digit is drawn.
      red += GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
    }
  EXPECT_GT(red, 10);
}

TEST_F(TabPagerTest, MeasuredTabsFollowTheirCaptionsOutsidePainting) {
  Pager->TabSettings()->SetWidth(0);
  TBitmap measure;
  // The tab's own font must be on the measuring canvas, or the width would not match the one the
  // pager works out.
  measure.Canvas()->SetFont(Page(1)->TabAppearance()->Appearance()->Font());
  const int caption = measure.Canvas()->TextWidth(u"Speed");  // the accelerator's '&' takes no room
  // The caption has 4 pixels on either side and 10 more for the tab: a caption 30 wide would give
  // a tab of 48.
  EXPECT_EQ(Pager->GetTabRect(1).Width(), 4 + caption + 4 + 10);
  InputMouseMove(*Pager, TabCentre(1));
  EXPECT_EQ(Pager->HotPageIndex(), 1);
}

TEST_F(TabPagerTest, TransparentPagerShowsItsParent) {
  Form->SetColor(clLime);
  Pager->SetTransparent(true);
  Pager->SetActivePageIndex(0);
  auto picture = RenderAndRead(*Pager, "tabpager-transparent.png");
  // The three tabs end at 5 + 3 * 100 + 2 * 4 = 313, so x = 600 lies on bare strip, and y = 20 is
  // within its 50 pixels.
  EXPECT_EQ(picture->Canvas()->Pixels(600, 20), TColor(clLime));   // strip beyond the tabs
  EXPECT_NE(picture->Canvas()->Pixels(300, 200), TColor(clLime));  // the page keeps its own fill
}

TEST_F(TabPagerTest, BadgeSpacingGrowsTheFaceAndOffsetCountsTwice) {
  TVadSmoothTabAppearance& look = *Page(0)->TabAppearance();
  TBitmap measure;
  measure.SetSize(1, 1);
  look.Status()->SetVisible(true);
  const TRect before = Page(0)->IndicatorRect(*measure.Canvas());
  look.Status()->SetOffsetLeft(3);
  const TRect after = Page(0)->IndicatorRect(*measure.Canvas());
  // The offset of 3 moves the left edge by 6, as it is applied twice.
  EXPECT_EQ(after.Left - before.Left, 6);
  EXPECT_EQ(before.Right, Pager->GetTabRect(0).Right);
  EXPECT_TRUE(Page(0)->XYToIndicator(after.Left + 1, after.Top + 1));
  // The same point was a hit a line earlier: a hidden badge takes no clicks.
  look.Status()->SetVisible(false);
  EXPECT_FALSE(Page(0)->XYToIndicator(after.Left + 1, after.Top + 1));
}

TEST_F(TabPagerTest, ATabPictureTakesTheGapOnlyOnAHorizontalStrip) {
  TMemoryStream bytes;
  const TBytes png = SquarePng(16, clBlack);
  bytes.WriteBuffer(png.data(), int32_t(png.size()));
  // Writing left the position at the end; without the rewind the picture would find nothing to
  // read.
  bytes.SetPosition(0);
  TVadSmoothTabAppearance& look = *Page(0)->TabAppearance();
  look.Picture()->LoadFromStream(bytes);
  const int sp = look.Appearance()->Spacing();
  // Horizontal: picture, tab length, strip spacing and face spacing lie inside the tab; no gap follows.
  EXPECT_EQ(Pager->GetTabRect(0), (TRect{5, 4, 5 + 16 + 100 + 4 + sp, 54}));
  // With a picture the strip spacing of 4 already lies inside the tab, so the next tab starts
  // where this one ends.
  EXPECT_EQ(Pager->GetTabRect(1).Left, Pager->GetTabRect(0).Right);
  Pager->SetTabPosition(tpLeftTop);
  const TRect first = Pager->GetTabRect(0);
  // On a side strip the 4 is not part of the tab: picture, length and face spacing make up its
  // height.
  EXPECT_EQ(first.Height(), 16 + 100 + sp);
  EXPECT_EQ(Pager->GetTabRect(1).Top, first.Bottom + 4);  // the gap follows the tab
}

TEST_F(TabPagerTest, TheSeamJoinsTheActiveTabToItsPageUnlessTheFillRunsAcross) {
  Pager->SetComponentStyle(tsWindows10);
  Pager->SetActivePageIndex(1);
  // TabCentre counts from the pager's edge but the picture from the page's, so the margin beside
  // the page is taken off.
  const int x = TabCentre(1).X - Pager->PageMargin();
  auto seam = RenderAndRead(*Page(1), "tabpage-seam.png");
  EXPECT_EQ(seam->Canvas()->Pixels(x, 0), TColor(0xF7F6F5));  // the page's own colour, no border
  Page(1)->PageAppearance()->SetColorTo(0x808080);
  // With a gradient across the page its colour differs along the top edge, so the page does not
  // open a seam there.
  Page(1)->PageAppearance()->SetGradientType(gtHorizontal);
  auto across = RenderAndRead(*Page(1), "tabpage-noseam.png");
  // Both pixels share a column, where a horizontal gradient has one colour, so a difference
  // between rows 0 and 3 comes from the border.
  EXPECT_NE(across->Canvas()->Pixels(x, 0), across->Canvas()->Pixels(x, 3));  // the border stays
}

}  // namespace

// A handler of OnChanging may free pages (a page that goes when it is left): the page clicked
// is the one shown, whatever places the pages hold afterwards, and a freed one is shown never.
TEST_F(TabPagerTest, OnChangingThatFreesPagesShowsTheClickedPageOrKeepsTheActiveOne) {
  struct TCase {
    const char* Name;
    int Freed;  // the page OnChanging frees
    const char16_t* Shown;
  };
  // Page numbers are those before the click. With page 1 freed, Log drops from index 2 to 1, so
  // going by the old index would miss it; with page 2 freed there is nothing to change to and
  // Options stays.
  const TCase cases[] = {
      {"the page being left", 0, u"&Log"},
      {"a page before the clicked one", 1, u"&Log"},
      {"the clicked page", 2, u"&Options"},
  };
  for (const TCase& c : cases) {
    // Each case needs all three pages again. Calling SetUp replaces the form, which frees the one
    // before, and hooks the handlers anew.
    SetUp();
    Pager->SetActivePageIndex(0);
    TVadSmoothTabPage* freed = Page(c.Freed);
    // The exchange empties the pointer before the delete, so a further OnChanging deletes null,
    // which does nothing.
    Pager->OnChanging = [&](TPersistent*, int, int, bool&) { delete std::exchange(freed, nullptr); };
    InputClick(*Pager, TabCentre(2));
    ASSERT_NE(Pager->ActivePage(), nullptr) << c.Name;
    EXPECT_EQ(Pager->ActivePage()->Caption(), c.Shown) << c.Name;
    EXPECT_TRUE(Pager->ActivePage()->Visible()) << c.Name;
    // Exactly the active page may be visible, which also catches a page left showing after the
    // change.
    for (int i = 0; i < Pager->VadSmoothTabPageCount(); ++i)
      EXPECT_EQ(Page(i)->Visible(), Page(i) == Pager->ActivePage()) << c.Name << " " << i;
  }
}

namespace {

// The job window's pager changed by the keyboard (Right arrow) whose handlers free the pager.
TEST_F(TabPagerTest, ARightArrowWhoseOnChangeDeletesThePagerEndsQuietly) {
  Pager->SetActivePageIndex(0);
  // The guard turns false once the pager is destroyed. The fixture's own pointer cannot tell and
  // must not be used after the key.
  TGuard<TVadSmoothTabPager> gp(Pager);
  // The delete runs while the pager is still handling the key, after the page has changed, so the
  // code returning from the handler may not touch the pager again.
  Pager->OnChange = [&](TPersistent*) { delete Pager; };
  Pager->SetTabStop(true);
  Pager->SetFocus();
  Pump();
  InputKey(VK_RIGHT);
  Pump();
  EXPECT_FALSE(gp);
}

TEST_F(TabPagerTest, ARightArrowWhoseOnChangingDeletesThePagerEndsQuietly) {
  Pager->SetActivePageIndex(0);
  TGuard<TVadSmoothTabPager> gp(Pager);
  // Here the pager goes at the question, before a page is hidden or shown, so the rest of the
  // change has to be dropped, not just its ending.
  Pager->OnChanging = [&](TPersistent*, int, int, bool&) { delete Pager; };
  Pager->SetTabStop(true);
  Pager->SetFocus();
  Pump();
  InputKey(VK_RIGHT);
  Pump();
  EXPECT_FALSE(gp);
}

}  // namespace
