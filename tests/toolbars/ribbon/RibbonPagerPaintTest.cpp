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
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/parts/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// TColor holds its bytes as blue, green, red, so 0xF0D8C0 is a light blue. Every state has a
// colour of its own, so a single pixel tells which state was painted.
constexpr TColor kRowBack = TColor(0xF0D8C0);
constexpr TColor kSelected = TColor(0xFFFFFF);
constexpr TColor kNormal = TColor(0xD0E8D0);
constexpr TColor kDisabled = TColor(0xC0C0C0);
constexpr TColor kHot = TColor(0x80E0FF);
constexpr TColor kGroup = TColor(0x60A0F0);
constexpr TColor kShadow = TColor(0x806040);

// Sets the four fill colours of one state to one colour, so the tab body is flat.
template <class A>
void Flat(A* appearance, void (A::*setColor)(TColor), void (A::*setTo)(TColor), void (A::*setMirror)(TColor),
          void (A::*setMirrorTo)(TColor), TColor color) {
  // With equal colours at both ends of the gradient and of its mirrored half, a probe can compare
  // for equality wherever in the body it lands.
  for (auto setter : {setColor, setTo, setMirror, setMirrorTo}) (appearance->*setter)(color);
}

// A pager drawn with a styler whose colours the test knows. The form owns both, and they stay
// reachable through the references, so a test may change a setting and render again.
class RibbonPagerPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    // Unfocused, so that the selected tab shows its own colours, not the focused look.
    Pager.SetTabStop(false);
    Pager.SetToolBarStyler(&Styler);
    TTabAppearance* a = Styler.TabAppearance();
    a->BackGround()->SetColor(kRowBack);
    // With no second colour the row is painted plain, and kRowBack can be expected exactly at any
    // height.
    a->BackGround()->SetColorTo(clNone);
    using T = TCustomTabAppearance;
    // The type is named outright because the appearance pointer is of a derived class while the
    // setters belong to its base; the compiler could not deduce one type from both.
    Flat<T>(a, &T::SetColorSelected, &T::SetColorSelectedTo, &T::SetColorMirrorSelected, &T::SetColorMirrorSelectedTo,
            kSelected);
    Flat<T>(a, &T::SetColor, &T::SetColorTo, &T::SetColorMirror, &T::SetColorMirrorTo, kNormal);
    Flat<T>(a, &T::SetColorDisabled, &T::SetColorDisabledTo, &T::SetColorMirrorDisabled, &T::SetColorMirrorDisabledTo,
            kDisabled);
    Flat<T>(a, &T::SetColorHot, &T::SetColorHotTo, &T::SetColorMirrorHot, &T::SetColorMirrorHotTo, kHot);
    a->SetTextColor(clBlack);
    a->SetTextColorSelected(clBlack);
    Styler.PageAppearance()->SetShadowColor(kShadow);
    Styler.SetShowShadow(true);
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(0);
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  // A pixel of the tab body left of its caption, inside its border and highlight and above the page.
  TColor TabBody(TBitmap& picture, int pageIndex) const {
    // The probe moves with the tab. For a tab whose corner is at (60, 30) it reads the pixel (62,
    // 36).
    const TRect t = Pager.TabRect(pageIndex);
    return PixelAt(picture, t.Left + 2, t.Top + 6);
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonPagerPaintTest, OnlyTheSelectedTabHasABodyUnlessUnselectedTabsAreShown) {
  auto picture = RenderToPicture(Pager, "ribbon-pager-tabs.png");
  EXPECT_EQ(TabBody(*picture, 0), kSelected);
  // An unselected tab draws no body by default, so its place shows the row behind it.
  for (int i : {1, 2, 3}) EXPECT_EQ(TabBody(*picture, i), kRowBack) << i;
  // The row background under the tabs, left of the first one.
  EXPECT_EQ(PixelAt(*picture, 20, Pager.GetTabsRect().Top + 10), kRowBack);

  // Disabled while bodies are still hidden, so that the next picture shows three states side by
  // side: selected, normal and disabled.
  Pager.VadPages(2)->SetTabEnabled(false);
  Pager.SetShowNonSelectedTabs(true);
  picture = RenderToPicture(Pager, "ribbon-pager-tabs-all.png");
  EXPECT_EQ(TabBody(*picture, 0), kSelected);
  EXPECT_EQ(TabBody(*picture, 1), kNormal);
  EXPECT_EQ(TabBody(*picture, 2), kDisabled);
  Pager.SetShowNonSelectedTabs(false);
  picture = RenderToPicture(Pager, "ribbon-pager-tabs-disabled.png");
  // With the setting off again a disabled tab loses its body like any other unselected one; being
  // disabled does not by itself paint one.
  EXPECT_EQ(TabBody(*picture, 2), kRowBack);
}

TEST_F(RibbonPagerPaintTest, TheFocusedPagerShowsItsSelectedTabInTheHotColours) {
  // SetUp turned the tab stop off to keep the focused look out of the other tests. This one needs
  // it back before it asks for the focus.
  Pager.SetTabStop(true);
  Pager.SetFocus();
  Application->ProcessMessages();
  // Without the focus the selected tab would keep its normal colours, and the failure below would
  // look like a painting error.
  ASSERT_TRUE(Pager.Focused());
  auto picture = RenderToPicture(Pager, "ribbon-pager-focused.png");
  EXPECT_EQ(TabBody(*picture, 0), kHot);
  // The focus changes only the selected tab; its neighbour still shows the row.
  EXPECT_EQ(TabBody(*picture, 1), kRowBack);
}

TEST_F(RibbonPagerPaintTest, NothingIsPaintedInsideAnUpdateBracket) {
  Pager.BeginUpdate();
  auto picture = RenderToPicture(Pager, "ribbon-pager-updating.png");
  // Between BeginUpdate and EndUpdate neither the row nor the selected tab reaches the picture.
  // The same probe after EndUpdate finds the tab, so the point itself is a good one.
  EXPECT_NE(PixelAt(*picture, 20, Pager.GetTabsRect().Top + 10), kRowBack);
  EXPECT_NE(TabBody(*picture, 0), kSelected);
  Pager.EndUpdate();
  picture = RenderToPicture(Pager, "ribbon-pager-updated.png");
  EXPECT_EQ(TabBody(*picture, 0), kSelected);
}

TEST_F(RibbonPagerPaintTest, ATabGroupPaintsItsBandOverTheCaptionBand) {
  TTabGroupItem* group = Pager.TabGroups()->Add();
  group->SetTabIndexStart(1);
  group->SetTabIndexEnd(2);
  group->SetCaption(u"Tools");
  TGroupAppearance* ga = Styler.GroupAppearance();
  for (auto setter : {&TGroupAppearance::SetColor, &TGroupAppearance::SetColorTo, &TGroupAppearance::SetColorMirror,
                      &TGroupAppearance::SetColorMirrorTo})
    (ga->*setter)(kGroup);
  // The group was added to a pager already on screen, so the tab layout is worked out again before
  // the picture is taken.
  Pager.ResetTabFitting();
  auto picture = RenderToPicture(Pager, "ribbon-pager-group.png");
  const TRect g = Pager.GetTabGroupRect(0);
  ASSERT_GT(g.Width(), 0);
  // The group reaches 2 px past its first and last tab. If these run from 110 to 210, the group
  // runs from 108 to 212, and the probe 4 px inside its right end reads x = 208.
  EXPECT_EQ(g.Left, Pager.TabRect(1).Left - 2);
  EXPECT_EQ(g.Right, Pager.TabRect(2).Right + 2);
  // The band runs from 8 px below the top to the tab row, right of the caption text.
  EXPECT_EQ(PixelAt(*picture, g.Right - 4, 12), kGroup);
  // The same column above the band and the same row to the right of it must not have the group's
  // colour, which pins down the top and the right end.
  EXPECT_NE(PixelAt(*picture, g.Right - 4, 6), kGroup);
  EXPECT_NE(PixelAt(*picture, g.Right + 6, 12), kGroup);
}

TEST_F(RibbonPagerPaintTest, TheActivePageCastsAShadowBelowAndRight) {
  auto picture = RenderToPicture(Pager, "ribbon-pager-shadow.png");
  // The rectangle is taken once and used for both pictures, since switching the shadow off is not
  // meant to move the page.
  const TRect p = Pager.ActivePage()->BoundsRect();
  // A rectangle's Bottom is the first row outside it, so this is the row directly below the page.
  // The shadow differs from row to row: -15 here and -20 one row further down.
  EXPECT_EQ(PixelAt(*picture, p.Left + 10, p.Bottom), DarkenColor(kShadow, -15));
  EXPECT_EQ(PixelAt(*picture, p.Left + 10, p.Bottom + 1), DarkenColor(kShadow, -20));
  // The shadow does not begin at the page's left corner: 2 px in there is none, 10 px in there is.
  EXPECT_NE(PixelAt(*picture, p.Left + 2, p.Bottom), DarkenColor(kShadow, -15));

  Styler.SetShowShadow(false);
  picture = RenderToPicture(Pager, "ribbon-pager-no-shadow.png");
  EXPECT_NE(PixelAt(*picture, p.Left + 10, p.Bottom), DarkenColor(kShadow, -15));
}

TEST_F(RibbonPagerPaintTest, TheScrollArrowsAreGreyWhereTheRowCannotMove) {
  Pager.TabScroller()->SetVisible(true);
  auto picture = RenderToPicture(Pager, "ribbon-pager-arrows.png");
  const TRect s = Pager.ScrollerRect();
  // The arrows stand in a box 12 px high, centred in the scroller. With a height of 26 it starts 7
  // px below the scroller's top.
  const int y0 = s.Top + (s.Height() - 12) / 2;
  // Both ways are closed on a row that fits: the long stroke of each arrow is grey.
  for (int y = y0; y < y0 + 8; ++y) {
    // The second arrow's columns are counted from 16 px after the first one, hence 16 + 3. Eight
    // rows are checked, so a stroke that is cut short fails too.
    EXPECT_EQ(PixelAt(*picture, s.Left + 9, y), TColor(0x808080)) << y;
    EXPECT_EQ(PixelAt(*picture, s.Left + 16 + 3, y), TColor(0x808080)) << y;
  }
  // Half way down, the left arrow has narrowed towards its point but still covers column 6. Column
  // 3 lies outside it and shows the row.
  EXPECT_EQ(PixelAt(*picture, s.Left + 6, y0 + 4), TColor(0x808080));
  EXPECT_EQ(PixelAt(*picture, s.Left + 3, y0 + 4), kRowBack);
}

// A pager in the look of its own office styler, unfocused.
class RibbonPagerOfficeLook : public testing::Test {
 protected:
  // Unlike the fixture above, this one neither adds pages nor shows the form. A test builds its
  // pages first and then calls Show.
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
  for (const char16_t* caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(caption);
  Pager.SetActivePageIndex(1);
  Show();
  auto picture = RenderToPicture(Pager, "ribbon-pager-office.png");
  // No styler was assigned, so this is the pager's own. The expected colour is read from it, which
  // keeps the test free of the numbers of the office look.
  const TCustomTabAppearance* a = Pager.CurrentStyler()->TabAppearance();
  const TRect tabs = Pager.GetTabsArea();
  // A styler may hold a system colour, which is a code and not a pixel value. ColorToRGB turns it
  // into something a pixel can be compared with.
  EXPECT_EQ(PixelAt(*picture, 10, tabs.Top + 2), ColorToRGB(a->BackGround()->Color()));
  // Unselected tabs show the row's background; the selected one its own gradient.
  const int y = Pager.TabRect(1).Top + 6;
  // The background is sampled at the same height as the tabs, so that a colour running from top to
  // bottom does not upset the comparison.
  const TColor row = PixelAt(*picture, 10, y);
  EXPECT_NE(PixelAt(*picture, Pager.TabRect(1).Left + 2, y), row);
  for (int i : {0, 2, 3}) EXPECT_EQ(PixelAt(*picture, Pager.TabRect(i).Left + 2, y), row) << i;
}

TEST_F(RibbonPagerOfficeLook, APageShowsItsToolBarsUnderTheSelectedTab) {
  for (const char16_t* caption : {u"Home", u"Insert", u"View"}) Pager.AddVadPage(caption);
  Pager.SetActivePageIndex(0);
  TVadPage& page = *Pager.VadPages(0);
  for (const char16_t* caption : {u"Clipboard", u"Font"}) {
    TVadToolBar* bar = page.CreateVadToolBar();
    bar->SetText(caption);
    for (const char16_t* text : {u"Copy", u"Paste"}) {
      auto* button = new TVadGlowButton(&Form);
      button->SetCaption(text);
      bar->AddToolBarControl(button);
    }
  }
  Show();
  auto picture = RenderToPicture(Pager, "ribbon-pager-page.png");
  const TRect p = Pager.GetPageRect();
  for (int i = 0; i < page.VadToolBarCount(); ++i) {
    const TRect b = page.VadToolBars(i)->BoundsRect();
    // A tool bar's bounds are relative to its page, while the page rectangle is relative to the
    // pager. That is why the next check adds p.Left: a bar ending at 200 on a page starting at 2
    // ends at 202.
    EXPECT_EQ(b.Top, 3);
    EXPECT_LE(p.Left + b.Right, p.Right) << i;
  }
  EXPECT_EQ(page.BoundsRect(), p);
}

TEST(PageScrollButtonPaint, TheArrowIsDrawnHalfwayBetweenBlackAndTheBorder) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  struct Case {
    TScrollArrow Arrow;
    std::vector<TPoint> Pixels;
  };
  // Button 12 x 21: centre (6, 10).
  for (const Case& c : {Case{saLeft, {{5, 10}, {6, 9}, {6, 11}, {7, 8}, {7, 12}}},
                        Case{saRight, {{5, 8}, {5, 12}, {6, 9}, {6, 11}, {7, 10}}}}) {
    // Each arrow gets a button of its own at the same place on the form.
    auto& button = *new TVadPageScrollButton(&form);
    button.SetParent(&form);
    button.SetBounds(10, 10, 12, 21);
    button.SetScrollArrow(c.Arrow);
    button.Appearance()->SetBorderColor(TColor(0x0000FF));
    form.Show();
    Application->ProcessMessages();
    auto picture = RenderToPicture(button, c.Arrow == saLeft ? "scroll-button-left.png" : "scroll-button-right.png");
    const TColor pen = BlendColor(clBlack, TColor(0x0000FF), 50);
    for (TPoint p : c.Pixels) EXPECT_EQ(PixelAt(*picture, p.X, p.Y), pen) << p.X << "," << p.Y;
    // The pixel one row above the arrow's upper end, in the same column. It proves that the stroke
    // stops there and that the button is not simply filled with the pen colour.
    const TPoint off = c.Arrow == saLeft ? TPoint(7, 10 - 3) : TPoint(5, 10 - 3);
    EXPECT_NE(PixelAt(*picture, off.X, off.Y), pen);
    // The first button would otherwise stay where the second one is placed. Deleting it also takes
    // it off the form's list, so the form does not free it again.
    delete &button;
  }
}

}  // namespace
