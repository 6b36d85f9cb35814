// A ribbon page giving its toolbars the room it has: narrowed, their glow
// buttons step down a size and whole toolbars collapse into compact buttons,
// last toolbar first; widened, they come back first toolbar first; when even
// compacted they do not fit, arrows scroll them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/platform/vcl/support/ClickClosingABox.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/parts/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// A ribbon whose page holds toolbars of nine auto-sized glow buttons each
// (three columns once small), all with the same captions so that their steps
// save the same width.
String RibbonText(int clientWidth, int toolBars) {
  String text = u"object RibbonForm: TForm\n  ClientWidth = " + IntToStr(clientWidth) +
                u"\n  ClientHeight = 190\n  object Ribbon: TVadToolBarPager\n    object Home: TVadPage\n"
                u"      Caption = 'Home'\n";
  for (int t = 0; t < toolBars; ++t) {
    const String bar = u"Bar" + IntToStr(t);
    text += u"      object " + bar + u": TVadToolBar\n        Left = " + IntToStr(500 * t) + u"\n        Caption = '" +
            bar + u"'\n        CompactCaption = '" + bar +
            u"'\n        ShowCaption = True\n        CaptionPosition = cpBottom\n        ShowRightHandle = False\n";
    for (int b = 0; b < 9; ++b)
      text += u"        object " + bar + u"B" + IntToStr(b) + u": TVadGlowButton\n          Caption = '" +
              String(b % 3 == 0   ? u"Paste"
                     : b % 3 == 1 ? u"Cut"
                                  : u"Copy") +
              u"'\n          AutoSize = True\n        end\n";
    text += u"      end\n";
  }
  return text + u"    end\n  end\nend\n";
}

class RibbonPageCompactingTest : public testing::Test {
 protected:
  void Load(int clientWidth, int toolBars = 3) {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    Form = toolbar_tests::ShowTextForm(RibbonText(clientWidth, toolBars).c_str());
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Page = static_cast<TVadPage*>(Form->FindComponent(u"Home"));
    Pager->SetActivePageIndex(0);
    Pager->Update();
    Application->ProcessMessages();
    SizeButtons();
  }
  // The buttons take their sizes as a saved form holds them (auto-sized
  // buttons otherwise size themselves only once painted).
  void SizeButtons() const {
    for (int t = 0; t < Page->VadToolBarCount(); ++t) {
      for (int i = 0; i < Bar(t).ToolBarControlCount(); ++i) {
        auto& glow = *static_cast<TVadGlowButton*>(Bar(t).GetToolBarControls(i));
        int w = 0, h = 0;
        glow.GetSizeForState(glow.ButtonSizeState(), w, h);
        Bar(t).GetLargeButtonHeight(&glow, w, h);
        glow.SetBounds(glow.Left(), glow.Top(), w, h);
      }
      Bar(t).PositionControls(true);
    }
    Page->UpdateToolBarPositions();
  }
  void SetUp() override { Load(1150); }
  TVadToolBar& Bar(int index) const { return *Page->VadToolBars(index); }
  // Per toolbar: C when compact, else its buttons' states as runs, e.g. 6L3B
  // (L large, B label, G image only).
  std::string Signature(int t) const {
    if (Bar(t).IsCompact()) return "C";
    std::string states;
    for (int i = 0; i < Bar(t).ToolBarControlCount(); ++i) {
      auto* glow = dynamic_cast<TVadGlowButton*>(Bar(t).GetToolBarControls(i));
      states += !glow ? '?' : "GBL"[glow->ButtonSizeState()];
    }
    std::string result;
    for (size_t i = 0, next = 0; i < states.size(); i = next) {
      next = states.find_first_not_of(states[i], i);
      if (next == std::string::npos) next = states.size();
      result += std::to_string(next - i) + states[i];
    }
    return result;
  }
  std::string Signature() const {
    std::string result;
    for (int t = 0; t < Page->VadToolBarCount(); ++t) result += (t ? " " : "") + Signature(t);
    return result;
  }
  void Resize(int clientWidth) {
    Form->SetClientWidth(clientWidth);
    Application->ProcessMessages();
  }
  // The signatures met while the form's width runs from From to To, each once.
  std::vector<std::string> Sweep(int from, int to, int step) {
    std::vector<std::string> seen{Signature()};
    for (int w = from; step < 0 ? w >= to : w <= to; w += step) {
      Resize(w);
      if (Signature() != seen.back()) seen.push_back(Signature());
    }
    return seen;
  }
  // Every toolbar fits inside the page, 3 px apart.
  void ExpectPlacedInside() const {
    int x = 3;
    for (int t = 0; t < Page->VadToolBarCount(); ++t) {
      EXPECT_EQ(Bar(t).Left(), x) << t;
      x += Bar(t).Width() + 3;
    }
    EXPECT_LE(x - 3, Page->Width()) << Signature();
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadPage* Page = nullptr;
};

TEST_F(RibbonPageCompactingTest, NarrowingStepsTheLastToolBarsFirstThenCompactsThem) {
  // Large-to-label steps come before any label-to-image step; equal steps are
  // taken from the last toolbar; toolbars without steps left collapse, last first.
  const std::vector<std::string> expected{
      "9L 9L 9L",   "9L 9L 6L3B", "9L 9L 3L6B", "9L 9L 9B",   "9L 6L3B 9B", "9L 3L6B 9B", "9L 9B 9B",   "6L3B 9B 9B",
      "3L6B 9B 9B", "9B 9B 9B",   "9B 9B 6B3G", "9B 9B 3B6G", "9B 9B 9G",   "9B 6B3G 9G", "9B 3B6G 9G", "9B 9G 9G",
      "6B3G 9G 9G", "3B6G 9G 9G", "9G 9G 9G",   "9G 9G C",    "9G C C",     "C C C",
  };

  Application->ProcessMessages();
  toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-wide.png");
  EXPECT_EQ(Sweep(1150, 150, -12), expected);
  toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-narrow.png");
}

TEST_F(RibbonPageCompactingTest, WideningBringsTheFirstToolBarsBackFirst) {
  Sweep(1150, 150, -12);
  ASSERT_EQ(Signature(), "C C C");
  // Image-to-label steps come before label-to-large ones; equal steps are
  // taken from the first toolbar.
  const std::vector<std::string> expected{
      "C C C",      "9G C C",     "9G 9G C",    "9G 9G 9G",   "6G3B 9G 9G", "3G6B 9G 9G", "9B 9G 9G",   "9B 6G3B 9G",
      "9B 3G6B 9G", "9B 9B 9G",   "9B 9B 6G3B", "9B 9B 3G6B", "9B 9B 9B",   "6B3L 9B 9B", "3B6L 9B 9B", "9L 9B 9B",
      "9L 6B3L 9B", "9L 3B6L 9B", "9L 9L 9B",   "9L 9L 6B3L", "9L 9L 3B6L", "9L 9L 9L",
  };

  EXPECT_EQ(Sweep(150, 1150, 12), expected);
  ExpectPlacedInside();
}

TEST_F(RibbonPageCompactingTest, EveryWidthLeavesTheToolBarsInsideThePage) {
  for (int w = 1150; w >= 150; w -= 67) {
    Resize(w);
    SCOPED_TRACE(w);
    ExpectPlacedInside();
    if (w == 681) toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-middle.png");
  }
}

TEST_F(RibbonPageCompactingTest, NothingShrinksWithoutAutoCompactOrForAHiddenToolBar) {
  Pager->SetAutoCompactToolBars(false);
  Resize(300);
  EXPECT_EQ(Signature(), "9L 9L 9L");
  Pager->SetAutoCompactToolBars(true);
  Resize(1150);
  Bar(2).SetVisible(false);
  Resize(300);
  EXPECT_EQ(Signature(2), "9L") << "the hidden toolbar is no candidate";
  EXPECT_NE(Signature(1), "9L");
}

TEST_F(RibbonPageCompactingTest, AToolBarCompactedByHandStaysCompact) {
  Bar(0).SetCompact(true);
  EXPECT_EQ(Signature(), "C 9L 9L");
  Resize(300);
  Resize(1150);
  EXPECT_EQ(Signature(), "C 9L 9L");
  Bar(0).SetCompact(false);
  EXPECT_EQ(Signature(), "9L 9L 9L");
}

TEST_F(RibbonPageCompactingTest, AFittingPassTakesWhatItNeedsInOneGo) {
  // Narrowed while compacting was off, the toolbars overflow; one pass fits them.
  Pager->SetAutoCompactToolBars(false);
  Resize(170);
  Pager->SetAutoCompactToolBars(true);
  Page->UpdateAllToolBars();
  ExpectPlacedInside();
  EXPECT_EQ(Signature(2), "C") << "the last toolbar collapses first: " << Signature();
  // Widened while compacting was off: the pass brings them back.
  Pager->SetAutoCompactToolBars(false);
  Resize(1150);
  Pager->SetAutoCompactToolBars(true);
  Page->UpdateAllToolBars();
  EXPECT_EQ(Signature(), "9L 9L 9L");
}

TEST_F(RibbonPageCompactingTest, AFreeWidthOfExactlyNothingStillTakesOneShrinkStep) {
  Pager->SetAutoCompactToolBars(false);
  const int frame = 1150 - Page->Width();
  Resize(Bar(2).Left() + Bar(2).Width() + 2 + frame);
  ASSERT_EQ(Page->Width() - (Bar(2).Left() + Bar(2).Width()) - 2, 0);
  Pager->SetAutoCompactToolBars(true);
  Page->UpdateAllToolBars();
  // The step's own width is no room to grow back into.
  EXPECT_EQ(Signature(), "9L 9L 6L3B");
}

TEST_F(RibbonPageCompactingTest, APageWithoutToolBarsFitsAndScrollsNothing) {
  TVadPage& empty = *new TVadPage(Form.get());
  Pager->AddVadPage(&empty);
  Pager->SetActivePageIndex(1);
  Resize(300);
  empty.UpdateAllToolBars();
  EXPECT_EQ(empty.ScrollToolBars(1), 0);
  EXPECT_EQ(empty.CountFittingToolBars(0, true), 0);
  EXPECT_EQ(empty.LeftScrollButton(), nullptr);
  EXPECT_EQ(empty.RightScrollButton(), nullptr);
}

TEST_F(RibbonPageCompactingTest, AHiddenTabClosesTheCompactPopupsOfItsToolBars) {
  Resize(170);
  ASSERT_EQ(Signature(2), "C");
  TVadGlowButton& button = *Bar(2).CompactButton();
  EXPECT_EQ(Page->FindCompactButton(button.Handle()), &button);
  EXPECT_EQ(Page->FindCompactButton(Bar(0).Handle()), nullptr);
  InputClick(button, TPoint{button.Width() / 2, 20});
  Application->ProcessMessages();
  ASSERT_TRUE(Bar(2).CompactWindow()->Visible());
  Page->SetTabVisible(false);
  EXPECT_FALSE(Bar(2).CompactWindow()->Visible());
}

// A compact popup closing with the mouse over another compact button of the
// page opens that one, so a person moves from group to group; the button just
// dropped and a spot off the buttons open nothing.
TEST_F(RibbonPageCompactingTest, ClosingACompactPopupOpensTheCompactButtonUnderTheMouse) {
  Resize(170);
  ASSERT_EQ(Signature(1), "C");
  ASSERT_EQ(Signature(2), "C");
  struct Case {
    const char* Name;
    TControl* Under;
    bool Opens;
  };
  for (const Case& c : {Case{"another compact button", Bar(2).CompactButton(), true},
                        Case{"the same button", Bar(1).CompactButton(), false}, Case{"the page", Page, false}}) {
    SCOPED_TRACE(c.Name);
    TVadGlowButton& button = *Bar(1).CompactButton();
    InputClick(button, TPoint{button.Width() / 2, 20});
    Application->ProcessMessages();
    ASSERT_TRUE(Bar(1).CompactWindow()->Visible());
    const TPoint over = c.Under->ClientToScreen(TPoint{c.Under->Width() / 2, c.Under->Height() - 4});
    SetCursorPos(over.X, over.Y);
    TCompactWindow& window = *Bar(1).CompactWindow();
    window.HideTimer()->OnTimer(window.HideTimer());
    Application->ProcessMessages();
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(Bar(2).CompactWindow() && Bar(2).CompactWindow()->Visible(), c.Opens);
    if (Bar(2).CompactWindow()) Bar(2).CompactWindow()->HideTimer()->OnTimer(Bar(2).CompactWindow()->HideTimer());
    Application->ProcessMessages();
  }
}

TEST_F(RibbonPageCompactingTest, OnAPagesCloneACompactButtonStandsAsHighAsItsToolBar) {
  Resize(170);
  ASSERT_EQ(Signature(2), "C");
  TForm popup{nullptr};
  popup.SetBounds(0, 0, 400, 160);
  TVadPage* clone = Page->CreateClone(&popup);
  ASSERT_NE(clone, nullptr);
  clone->SetHeight(80);
  EXPECT_EQ(Bar(2).Height(), 74);
  EXPECT_EQ(Bar(2).CompactButton()->Height(), Bar(2).Height());
  EXPECT_EQ(Bar(2).SelfClone()->Height(), Bar(2).Height());
  Page->FreeClone();
  EXPECT_EQ(Bar(2).Parent(), Page);
}

// ---- scrolling ----

class RibbonPageScrollingTest : public RibbonPageCompactingTest {
 protected:
  void SetUp() override { Load(900, 6); }
  int LeftOf(int index) const { return Bar(index).Left(); }
  bool Shown(const TVadPageScrollButton* arrow) const { return arrow && arrow->Visible(); }
};

TEST_F(RibbonPageScrollingTest, ArrowsAppearOnlyOnceEveryToolBarIsCompact) {
  Resize(500);
  EXPECT_NE(Signature().find_first_of("GBL"), std::string::npos);
  EXPECT_FALSE(Shown(Page->RightScrollButton()));
  Resize(150);
  ASSERT_EQ(Signature(), "C C C C C C");
  const int fit = Page->CountFittingToolBars(0, true);
  ASSERT_GT(fit, 0);
  ASSERT_LT(fit, 6);
  EXPECT_EQ(Page->ToolBarScroller()->Max(), (6 + fit - 1) / fit - 1);
  EXPECT_TRUE(Shown(Page->RightScrollButton()));
  EXPECT_FALSE(Shown(Page->LeftScrollButton()));
  toolbar_tests::RenderToPicture(*Form, "ribbon-page-scroll-start.png");
}

// The release of a click whose press closed a box lying over an arrow scrolls nothing.
TEST_F(RibbonPageScrollingTest, AnArrowIgnoresTheReleaseOfAClickThatClosedABoxOverIt) {
  Resize(150);
  TVadPageScrollButton* right = Page->RightScrollButton();
  ASSERT_TRUE(Shown(right));
  ClickClosingABoxOver(right->ClientToScreen(TPoint{right->Width() / 2, right->Height() / 2}));
  EXPECT_EQ(Page->LeftVTBIndex(), 0);
}

TEST_F(RibbonPageScrollingTest, TheArrowsStepThroughScreensOfToolBars) {
  Resize(150);
  const int fit = Page->CountFittingToolBars(0, true);
  const int screens = Page->ToolBarScroller()->Max() + 1;
  TVadPageScrollButton* right = Page->RightScrollButton();
  ASSERT_TRUE(Shown(right));
  InputClick(*right, TPoint{right->Width() / 2, right->Height() / 2});
  Application->ProcessMessages();
  EXPECT_EQ(Page->LeftVTBIndex(), fit);
  EXPECT_EQ(LeftOf(fit), 3) << "the first toolbar of the second screen at the left edge";
  EXPECT_LT(LeftOf(0), 0);
  EXPECT_TRUE(Shown(Page->LeftScrollButton()));
  toolbar_tests::RenderToPicture(*Form, "ribbon-page-scrolled.png");
  // On to the last screen and back to the first.
  for (int s = 2; s < screens; ++s) Page->ScrollToolBars(1);
  EXPECT_FALSE(Shown(Page->RightScrollButton()));
  EXPECT_EQ(Page->ScrollToolBars(1), 0) << "nothing beyond the last screen";
  TVadPageScrollButton* left = Page->LeftScrollButton();
  for (int s = 1; s < screens; ++s) {
    InputClick(*left, TPoint{left->Width() / 2, left->Height() / 2});
    Application->ProcessMessages();
  }
  EXPECT_EQ(Page->LeftVTBIndex(), 0);
  EXPECT_EQ(LeftOf(0), 3);
  EXPECT_FALSE(Shown(Page->LeftScrollButton()));
  // Each arrow was made once and only hidden and shown since.
  EXPECT_EQ(Page->LeftScrollButton(), left);
  EXPECT_EQ(Page->RightScrollButton(), right);
}

TEST_F(RibbonPageScrollingTest, ResizingStartsFromTheFirstToolBarAgain) {
  Resize(150);
  Page->ScrollToolBars(1);
  ASSERT_GT(Page->LeftVTBIndex(), 0);
  Resize(160);
  EXPECT_EQ(Page->LeftVTBIndex(), 0);
  EXPECT_EQ(Page->ToolBarScroller()->Position(), 0);
  EXPECT_EQ(LeftOf(0), 3);
}

}  // namespace
