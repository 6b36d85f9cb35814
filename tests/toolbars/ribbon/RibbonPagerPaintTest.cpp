// The ribbon pager painted and rendered to PNG: the tab row background, each
// tab in the colours of its state, a tab group's band, the tab-scroll arrows
// and the page shadow, checked by pixel probes in flat test colours.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kRowBack = TColor(0xF0D8C0);
constexpr TColor kSelected = TColor(0xFFFFFF);
constexpr TColor kNormal = TColor(0xD0E8D0);
constexpr TColor kDisabled = TColor(0xC0C0C0);
constexpr TColor kHot = TColor(0x80E0FF);
constexpr TColor kGroup = TColor(0x60A0F0);
constexpr TColor kShadow = TColor(0x806040);

// Sets the four fill colours of one state to one colour, so the tab body is flat.
template <class A>
void Flat(A* Appearance, void (A::*SetColor)(TColor), void (A::*SetTo)(TColor), void (A::*SetMirror)(TColor),
          void (A::*SetMirrorTo)(TColor), TColor Color) {
  for (auto Setter : {SetColor, SetTo, SetMirror, SetMirrorTo}) (Appearance->*Setter)(Color);
}

class RibbonPagerPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    // Unfocused, so that the selected tab shows its own colours, not the focused look.
    Pager.SetTabStop(false);
    Pager.SetToolBarStyler(&Styler);
    TTabAppearance* A = Styler.TabAppearance();
    A->BackGround()->SetColor(kRowBack);
    A->BackGround()->SetColorTo(clNone);
    using T = TCustomTabAppearance;
    Flat<T>(A, &T::SetColorSelected, &T::SetColorSelectedTo, &T::SetColorMirrorSelected, &T::SetColorMirrorSelectedTo,
            kSelected);
    Flat<T>(A, &T::SetColor, &T::SetColorTo, &T::SetColorMirror, &T::SetColorMirrorTo, kNormal);
    Flat<T>(A, &T::SetColorDisabled, &T::SetColorDisabledTo, &T::SetColorMirrorDisabled,
            &T::SetColorMirrorDisabledTo, kDisabled);
    Flat<T>(A, &T::SetColorHot, &T::SetColorHotTo, &T::SetColorMirrorHot, &T::SetColorMirrorHotTo, kHot);
    A->SetTextColor(clBlack);
    A->SetTextColorSelected(clBlack);
    Styler.PageAppearance()->SetShadowColor(kShadow);
    Styler.SetShowShadow(true);
    for (const char16_t* Caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(Caption);
    Pager.SetActivePageIndex(0);
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  // A pixel of the tab body left of its caption, inside its border and highlight and above the page.
  TColor TabBody(TBitmap& Picture, int PageIndex) const {
    const TRect T = Pager.TabRect(PageIndex);
    return PixelAt(Picture, T.Left + 2, T.Top + 6);
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonPagerPaintTest, OnlyTheSelectedTabHasABodyUnlessUnselectedTabsAreShown) {
  auto Picture = RenderToPicture(Pager, "ribbon-pager-tabs.png");
  EXPECT_EQ(TabBody(*Picture, 0), kSelected);
  for (int I : {1, 2, 3}) EXPECT_EQ(TabBody(*Picture, I), kRowBack) << I;
  // The row background under the tabs, left of the first one.
  EXPECT_EQ(PixelAt(*Picture, 20, Pager.GetTabsRect().Top + 10), kRowBack);

  Pager.VadPages(2)->SetTabEnabled(false);
  Pager.SetShowNonSelectedTabs(true);
  Picture = RenderToPicture(Pager, "ribbon-pager-tabs-all.png");
  EXPECT_EQ(TabBody(*Picture, 0), kSelected);
  EXPECT_EQ(TabBody(*Picture, 1), kNormal);
  EXPECT_EQ(TabBody(*Picture, 2), kDisabled);
  Pager.SetShowNonSelectedTabs(false);
  Picture = RenderToPicture(Pager, "ribbon-pager-tabs-disabled.png");
  EXPECT_EQ(TabBody(*Picture, 2), kRowBack);
}

TEST_F(RibbonPagerPaintTest, TheFocusedPagerShowsItsSelectedTabInTheHotColours) {
  Pager.SetTabStop(true);
  Pager.SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(Pager.Focused());
  auto Picture = RenderToPicture(Pager, "ribbon-pager-focused.png");
  EXPECT_EQ(TabBody(*Picture, 0), kHot);
  EXPECT_EQ(TabBody(*Picture, 1), kRowBack);
}

TEST_F(RibbonPagerPaintTest, NothingIsPaintedInsideAnUpdateBracket) {
  Pager.BeginUpdate();
  auto Picture = RenderToPicture(Pager, "ribbon-pager-updating.png");
  EXPECT_NE(PixelAt(*Picture, 20, Pager.GetTabsRect().Top + 10), kRowBack);
  EXPECT_NE(TabBody(*Picture, 0), kSelected);
  Pager.EndUpdate();
  Picture = RenderToPicture(Pager, "ribbon-pager-updated.png");
  EXPECT_EQ(TabBody(*Picture, 0), kSelected);
}

TEST_F(RibbonPagerPaintTest, ATabGroupPaintsItsBandOverTheCaptionBand) {
  TTabGroupItem* Group = Pager.TabGroups()->Add();
  Group->SetTabIndexStart(1);
  Group->SetTabIndexEnd(2);
  Group->SetCaption(u"Tools");
  TGroupAppearance* GA = Styler.GroupAppearance();
  for (auto Setter : {&TGroupAppearance::SetColor, &TGroupAppearance::SetColorTo, &TGroupAppearance::SetColorMirror,
                      &TGroupAppearance::SetColorMirrorTo})
    (GA->*Setter)(kGroup);
  Pager.ResetTabFitting();
  auto Picture = RenderToPicture(Pager, "ribbon-pager-group.png");
  const TRect G = Pager.GetTabGroupRect(0);
  ASSERT_GT(G.Width(), 0);
  EXPECT_EQ(G.Left, Pager.TabRect(1).Left - 2);
  EXPECT_EQ(G.Right, Pager.TabRect(2).Right + 2);
  // The band runs from 8 px below the top to the tab row, right of the caption text.
  EXPECT_EQ(PixelAt(*Picture, G.Right - 4, 12), kGroup);
  EXPECT_NE(PixelAt(*Picture, G.Right - 4, 6), kGroup);
  EXPECT_NE(PixelAt(*Picture, G.Right + 6, 12), kGroup);
}

TEST_F(RibbonPagerPaintTest, TheActivePageCastsAShadowBelowAndRight) {
  auto Picture = RenderToPicture(Pager, "ribbon-pager-shadow.png");
  const TRect P = Pager.ActivePage()->BoundsRect();
  EXPECT_EQ(PixelAt(*Picture, P.Left + 10, P.Bottom), DarkenColor(kShadow, -15));
  EXPECT_EQ(PixelAt(*Picture, P.Left + 10, P.Bottom + 1), DarkenColor(kShadow, -20));
  EXPECT_NE(PixelAt(*Picture, P.Left + 2, P.Bottom), DarkenColor(kShadow, -15));

  Styler.SetShowShadow(false);
  Picture = RenderToPicture(Pager, "ribbon-pager-no-shadow.png");
  EXPECT_NE(PixelAt(*Picture, P.Left + 10, P.Bottom), DarkenColor(kShadow, -15));
}

TEST_F(RibbonPagerPaintTest, TheScrollArrowsAreGreyWhereTheRowCannotMove) {
  Pager.TabScroller()->SetVisible(true);
  auto Picture = RenderToPicture(Pager, "ribbon-pager-arrows.png");
  const TRect S = Pager.ScrollerRect();
  const int Y0 = S.Top + (S.Height() - 12) / 2;
  // Both ways are closed on a row that fits: the long stroke of each arrow is grey.
  for (int Y = Y0; Y < Y0 + 8; ++Y) {
    EXPECT_EQ(PixelAt(*Picture, S.Left + 9, Y), TColor(0x808080)) << Y;
    EXPECT_EQ(PixelAt(*Picture, S.Left + 16 + 3, Y), TColor(0x808080)) << Y;
  }
  EXPECT_EQ(PixelAt(*Picture, S.Left + 6, Y0 + 4), TColor(0x808080));
  EXPECT_EQ(PixelAt(*Picture, S.Left + 3, Y0 + 4), kRowBack);
}

// A pager in the look of its own office styler, unfocused.
class RibbonPagerOfficeLook : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
  }
  void Show() {
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
};

TEST_F(RibbonPagerOfficeLook, TheOwnOfficeStylerPaintsTheTabRowAndSelectedTab) {
  for (const char16_t* Caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(Caption);
  Pager.SetActivePageIndex(1);
  Show();
  auto Picture = RenderToPicture(Pager, "ribbon-pager-office.png");
  const TCustomTabAppearance* A = Pager.CurrentStyler()->TabAppearance();
  const TRect Tabs = Pager.GetTabsArea();
  EXPECT_EQ(PixelAt(*Picture, 10, Tabs.Top + 2), ColorToRGB(A->BackGround()->Color()));
  // Unselected tabs show the row's background; the selected one its own gradient.
  const int Y = Pager.TabRect(1).Top + 6;
  const TColor Row = PixelAt(*Picture, 10, Y);
  EXPECT_NE(PixelAt(*Picture, Pager.TabRect(1).Left + 2, Y), Row);
  for (int I : {0, 2, 3}) EXPECT_EQ(PixelAt(*Picture, Pager.TabRect(I).Left + 2, Y), Row) << I;
}

TEST_F(RibbonPagerOfficeLook, APageShowsItsToolBarsUnderTheSelectedTab) {
  for (const char16_t* Caption : {u"Home", u"Insert", u"View"}) Pager.AddVadPage(Caption);
  Pager.SetActivePageIndex(0);
  TVadPage& Page = *Pager.VadPages(0);
  for (const char16_t* Caption : {u"Clipboard", u"Font"}) {
    TVadToolBar* Bar = Page.CreateVadToolBar();
    Bar->SetText(Caption);
    for (const char16_t* Text : {u"Copy", u"Paste"}) {
      auto* Button = new TVadGlowButton(&Form);
      Button->SetCaption(Text);
      Bar->AddToolBarControl(Button);
    }
  }
  Show();
  auto Picture = RenderToPicture(Pager, "ribbon-pager-page.png");
  const TRect P = Pager.GetPageRect();
  for (int I = 0; I < Page.VadToolBarCount(); ++I) {
    const TRect B = Page.VadToolBars(I)->BoundsRect();
    EXPECT_EQ(B.Top, 3);
    EXPECT_LE(P.Left + B.Right, P.Right) << I;
  }
  EXPECT_EQ(Page.BoundsRect(), P);
}

TEST(PageScrollButtonPaint, TheArrowIsDrawnHalfwayBetweenBlackAndTheBorder) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 200, 100);
  struct Case {
    TScrollArrow Arrow;
    std::vector<TPoint> Pixels;
  };
  // Button 12 x 21: centre (6, 10).
  for (const Case& C : {Case{saLeft, {{5, 10}, {6, 9}, {6, 11}, {7, 8}, {7, 12}}},
                        Case{saRight, {{5, 8}, {5, 12}, {6, 9}, {6, 11}, {7, 10}}}}) {
    auto& Button = *new TVadPageScrollButton(&Form);
    Button.SetParent(&Form);
    Button.SetBounds(10, 10, 12, 21);
    Button.SetScrollArrow(C.Arrow);
    Button.Appearance()->SetBorderColor(TColor(0x0000FF));
    Form.Show();
    Application->ProcessMessages();
    auto Picture = RenderToPicture(Button, C.Arrow == saLeft ? "scroll-button-left.png" : "scroll-button-right.png");
    const TColor Pen = BlendColor(clBlack, TColor(0x0000FF), 50);
    for (TPoint P : C.Pixels) EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), Pen) << P.X << "," << P.Y;
    const TPoint Off = C.Arrow == saLeft ? TPoint(7, 10 - 3) : TPoint(5, 10 - 3);
    EXPECT_NE(PixelAt(*Picture, Off.X, Off.Y), Pen);
    delete &Button;
  }
}

}  // namespace
