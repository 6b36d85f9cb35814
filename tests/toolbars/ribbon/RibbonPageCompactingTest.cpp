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
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// A ribbon whose page holds toolbars of nine auto-sized glow buttons each
// (three columns once small), all with the same captions so that their steps
// save the same width.
String RibbonText(int ClientWidth, int ToolBars) {
  String Text = u"object RibbonForm: TForm\n  ClientWidth = " + IntToStr(ClientWidth) +
                u"\n  ClientHeight = 190\n  object Ribbon: TVadToolBarPager\n    object Home: TVadPage\n"
                u"      Caption = 'Home'\n";
  for (int T = 0; T < ToolBars; ++T) {
    const String Bar = u"Bar" + IntToStr(T);
    Text += u"      object " + Bar + u": TVadToolBar\n        Left = " + IntToStr(500 * T) + u"\n        Caption = '" +
            Bar + u"'\n        CompactCaption = '" + Bar +
            u"'\n        ShowCaption = True\n        CaptionPosition = cpBottom\n        ShowRightHandle = False\n";
    for (int B = 0; B < 9; ++B)
      Text += u"        object " + Bar + u"B" + IntToStr(B) + u": TVadGlowButton\n          Caption = '" +
              String(B % 3 == 0 ? u"Paste" : B % 3 == 1 ? u"Cut" : u"Copy") + u"'\n          AutoSize = True\n        end\n";
    Text += u"      end\n";
  }
  return Text + u"    end\n  end\nend\n";
}

class RibbonPageCompactingTest : public testing::Test {
 protected:
  void Load(int ClientWidth, int ToolBars = 3) {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    Form = toolbar_tests::ShowTextForm(RibbonText(ClientWidth, ToolBars).c_str());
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
    for (int T = 0; T < Page->VadToolBarCount(); ++T) {
      for (int I = 0; I < Bar(T).ToolBarControlCount(); ++I) {
        auto& Glow = *static_cast<TVadGlowButton*>(Bar(T).GetToolBarControls(I));
        int W = 0, H = 0;
        Glow.GetSizeForState(Glow.ButtonSizeState(), W, H);
        Bar(T).GetLargeButtonHeight(&Glow, W, H);
        Glow.SetBounds(Glow.Left(), Glow.Top(), W, H);
      }
      Bar(T).PositionControls(true);
    }
    Page->UpdateToolBarPositions();
  }
  void SetUp() override { Load(1150); }
  TVadToolBar& Bar(int Index) const { return *Page->VadToolBars(Index); }
  // Per toolbar: C when compact, else its buttons' states as runs, e.g. 6L3B
  // (L large, B label, G image only).
  std::string Signature(int T) const {
    if (Bar(T).IsCompact()) return "C";
    std::string States;
    for (int I = 0; I < Bar(T).ToolBarControlCount(); ++I) {
      auto* Glow = dynamic_cast<TVadGlowButton*>(Bar(T).GetToolBarControls(I));
      States += !Glow ? '?' : "GBL"[Glow->ButtonSizeState()];
    }
    std::string Result;
    for (size_t I = 0, Next = 0; I < States.size(); I = Next) {
      Next = States.find_first_not_of(States[I], I);
      if (Next == std::string::npos) Next = States.size();
      Result += std::to_string(Next - I) + States[I];
    }
    return Result;
  }
  std::string Signature() const {
    std::string Result;
    for (int T = 0; T < Page->VadToolBarCount(); ++T) Result += (T ? " " : "") + Signature(T);
    return Result;
  }
  void Resize(int ClientWidth) {
    Form->SetClientWidth(ClientWidth);
    Application->ProcessMessages();
  }
  // The signatures met while the form's width runs from From to To, each once.
  std::vector<std::string> Sweep(int From, int To, int Step) {
    std::vector<std::string> Seen{Signature()};
    for (int W = From; Step < 0 ? W >= To : W <= To; W += Step) {
      Resize(W);
      if (Signature() != Seen.back()) Seen.push_back(Signature());
    }
    return Seen;
  }
  // Every toolbar fits inside the page, 3 px apart.
  void ExpectPlacedInside() const {
    int X = 3;
    for (int T = 0; T < Page->VadToolBarCount(); ++T) {
      EXPECT_EQ(Bar(T).Left(), X) << T;
      X += Bar(T).Width() + 3;
    }
    EXPECT_LE(X - 3, Page->Width()) << Signature();
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadPage* Page = nullptr;
};

TEST_F(RibbonPageCompactingTest, NarrowingStepsTheLastToolBarsFirstThenCompactsThem) {
  // Large-to-label steps come before any label-to-image step; equal steps are
  // taken from the last toolbar; toolbars without steps left collapse, last first.
  const std::vector<std::string> Expected{
      "9L 9L 9L",     "9L 9L 6L3B",   "9L 9L 3L6B",   "9L 9L 9B",     "9L 6L3B 9B",   "9L 3L6B 9B",
      "9L 9B 9B",     "6L3B 9B 9B",   "3L6B 9B 9B",   "9B 9B 9B",     "9B 9B 6B3G",   "9B 9B 3B6G",
      "9B 9B 9G",     "9B 6B3G 9G",   "9B 3B6G 9G",   "9B 9G 9G",     "6B3G 9G 9G",   "3B6G 9G 9G",
      "9G 9G 9G",     "9G 9G C",      "9G C C",       "C C C",
  };

  Application->ProcessMessages();
  toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-wide.png");
  EXPECT_EQ(Sweep(1150, 150, -12), Expected);
  toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-narrow.png");
}

TEST_F(RibbonPageCompactingTest, WideningBringsTheFirstToolBarsBackFirst) {
  Sweep(1150, 150, -12);
  ASSERT_EQ(Signature(), "C C C");
  // Image-to-label steps come before label-to-large ones; equal steps are
  // taken from the first toolbar.
  const std::vector<std::string> Expected{
      "C C C",        "9G C C",       "9G 9G C",      "9G 9G 9G",     "6G3B 9G 9G",   "3G6B 9G 9G",
      "9B 9G 9G",     "9B 6G3B 9G",   "9B 3G6B 9G",   "9B 9B 9G",     "9B 9B 6G3B",   "9B 9B 3G6B",
      "9B 9B 9B",     "6B3L 9B 9B",   "3B6L 9B 9B",   "9L 9B 9B",     "9L 6B3L 9B",   "9L 3B6L 9B",
      "9L 9L 9B",     "9L 9L 6B3L",   "9L 9L 3B6L",   "9L 9L 9L",
  };


  EXPECT_EQ(Sweep(150, 1150, 12), Expected);
  ExpectPlacedInside();
}

TEST_F(RibbonPageCompactingTest, EveryWidthLeavesTheToolBarsInsideThePage) {
  for (int W = 1150; W >= 150; W -= 67) {
    Resize(W);
    SCOPED_TRACE(W);
    ExpectPlacedInside();
    if (W == 681) toolbar_tests::RenderToPicture(*Form, "ribbon-compacting-middle.png");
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
  const int Frame = 1150 - Page->Width();
  Resize(Bar(2).Left() + Bar(2).Width() + 2 + Frame);
  ASSERT_EQ(Page->Width() - (Bar(2).Left() + Bar(2).Width()) - 2, 0);
  Pager->SetAutoCompactToolBars(true);
  Page->UpdateAllToolBars();
  // The step's own width is no room to grow back into.
  EXPECT_EQ(Signature(), "9L 9L 6L3B");
}

TEST_F(RibbonPageCompactingTest, APageWithoutToolBarsFitsAndScrollsNothing) {
  TVadPage& Empty = *new TVadPage(Form.get());
  Pager->AddVadPage(&Empty);
  Pager->SetActivePageIndex(1);
  Resize(300);
  Empty.UpdateAllToolBars();
  EXPECT_EQ(Empty.ScrollToolBars(1), 0);
  EXPECT_EQ(Empty.CountFittingToolBars(0, true), 0);
  EXPECT_EQ(Empty.LeftScrollButton(), nullptr);
  EXPECT_EQ(Empty.RightScrollButton(), nullptr);
}

TEST_F(RibbonPageCompactingTest, AHiddenTabClosesTheCompactPopupsOfItsToolBars) {
  Resize(170);
  ASSERT_EQ(Signature(2), "C");
  TVadGlowButton& Button = *Bar(2).CompactButton();
  EXPECT_EQ(Page->FindCompactButton(Button.Handle()), &Button);
  EXPECT_EQ(Page->FindCompactButton(Bar(0).Handle()), nullptr);
  InputClick(Button, TPoint{Button.Width() / 2, 20});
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
  for (const Case& C : {Case{"another compact button", Bar(2).CompactButton(), true},
                        Case{"the same button", Bar(1).CompactButton(), false}, Case{"the page", Page, false}}) {
    SCOPED_TRACE(C.Name);
    TVadGlowButton& Button = *Bar(1).CompactButton();
    InputClick(Button, TPoint{Button.Width() / 2, 20});
    Application->ProcessMessages();
    ASSERT_TRUE(Bar(1).CompactWindow()->Visible());
    const TPoint Over = C.Under->ClientToScreen(TPoint{C.Under->Width() / 2, C.Under->Height() - 4});
    SetCursorPos(Over.X, Over.Y);
    TCompactWindow& Window = *Bar(1).CompactWindow();
    Window.HideTimer()->OnTimer(Window.HideTimer());
    Application->ProcessMessages();
    EXPECT_FALSE(Window.Visible());
    EXPECT_EQ(Bar(2).CompactWindow() && Bar(2).CompactWindow()->Visible(), C.Opens);
    if (Bar(2).CompactWindow()) Bar(2).CompactWindow()->HideTimer()->OnTimer(Bar(2).CompactWindow()->HideTimer());
    Application->ProcessMessages();
  }
}

TEST_F(RibbonPageCompactingTest, OnAPagesCloneACompactButtonStandsAsHighAsItsToolBar) {
  Resize(170);
  ASSERT_EQ(Signature(2), "C");
  TForm Popup{nullptr};
  Popup.SetBounds(0, 0, 400, 160);
  TVadPage* Clone = Page->CreateClone(&Popup);
  ASSERT_NE(Clone, nullptr);
  Clone->SetHeight(80);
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
  int LeftOf(int Index) const { return Bar(Index).Left(); }
  bool Shown(const TVadPageScrollButton* Arrow) const { return Arrow && Arrow->Visible(); }
};

TEST_F(RibbonPageScrollingTest, ArrowsAppearOnlyOnceEveryToolBarIsCompact) {
  Resize(500);
  EXPECT_NE(Signature().find_first_of("GBL"), std::string::npos);
  EXPECT_FALSE(Shown(Page->RightScrollButton()));
  Resize(150);
  ASSERT_EQ(Signature(), "C C C C C C");
  const int Fit = Page->CountFittingToolBars(0, true);
  ASSERT_GT(Fit, 0);
  ASSERT_LT(Fit, 6);
  EXPECT_EQ(Page->ToolBarScroller()->Max(), (6 + Fit - 1) / Fit - 1);
  EXPECT_TRUE(Shown(Page->RightScrollButton()));
  EXPECT_FALSE(Shown(Page->LeftScrollButton()));
  toolbar_tests::RenderToPicture(*Form, "ribbon-page-scroll-start.png");
}

TEST_F(RibbonPageScrollingTest, TheArrowsStepThroughScreensOfToolBars) {
  Resize(150);
  const int Fit = Page->CountFittingToolBars(0, true);
  const int Screens = Page->ToolBarScroller()->Max() + 1;
  TVadPageScrollButton* Right = Page->RightScrollButton();
  ASSERT_TRUE(Shown(Right));
  InputClick(*Right, TPoint{Right->Width() / 2, Right->Height() / 2});
  Application->ProcessMessages();
  EXPECT_EQ(Page->LeftVTBIndex(), Fit);
  EXPECT_EQ(LeftOf(Fit), 3) << "the first toolbar of the second screen at the left edge";
  EXPECT_LT(LeftOf(0), 0);
  EXPECT_TRUE(Shown(Page->LeftScrollButton()));
  toolbar_tests::RenderToPicture(*Form, "ribbon-page-scrolled.png");
  // On to the last screen and back to the first.
  for (int S = 2; S < Screens; ++S) Page->ScrollToolBars(1);
  EXPECT_FALSE(Shown(Page->RightScrollButton()));
  EXPECT_EQ(Page->ScrollToolBars(1), 0) << "nothing beyond the last screen";
  TVadPageScrollButton* Left = Page->LeftScrollButton();
  for (int S = 1; S < Screens; ++S) {
    InputClick(*Left, TPoint{Left->Width() / 2, Left->Height() / 2});
    Application->ProcessMessages();
  }
  EXPECT_EQ(Page->LeftVTBIndex(), 0);
  EXPECT_EQ(LeftOf(0), 3);
  EXPECT_FALSE(Shown(Page->LeftScrollButton()));
  // Each arrow was made once and only hidden and shown since.
  EXPECT_EQ(Page->LeftScrollButton(), Left);
  EXPECT_EQ(Page->RightScrollButton(), Right);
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
