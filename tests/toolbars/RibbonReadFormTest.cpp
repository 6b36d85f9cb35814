// The demonstration ribbon read from its text form as a program ships it:
// what a person sees of its pages, tabs and quick access toolbar right after
// it comes up and as its pages change.
#include <gtest/gtest.h>

#include <string>

#include "tests/toolbars/RibbonDemoForm.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

TEST(RibbonReadForm, PageToolBarsPaintWithTheRibbonsStyler) {
  TRibbonDemo Demo(ribbon_demo::kEnglish);
  for (int P = 1; P <= 3; ++P) {
    SCOPED_TRACE(P);
    auto* Bar = Demo.Find<TVadToolBar>("Page" + std::to_string(P) + "Bar");
    EXPECT_TRUE(Bar->ParentStyler());
    EXPECT_EQ(Bar->CurrentToolBarStyler(), Demo.Ribbon->CurrentStyler());
  }
}

// Removing a page closes the tab row up and leaves no scroll arrow with nothing to
// scroll: the row is laid out as a resize to the same width lays it out.
TEST(RibbonReadForm, RemovingAPageClosesTheTabRowUp) {
  for (int Width : {620, 200, 150}) {
    SCOPED_TRACE(Width);
    TRibbonDemo Demo(ribbon_demo::kCzech);
    Demo.SetWidth(Width);
    delete Demo.Find<TVadPage>("Page2");
    Application->ProcessMessages();
    TVadToolBarPager& Ribbon = *Demo.Ribbon;
    ASSERT_EQ(Ribbon.VadPageCount(), 2);
    const TRect First = Ribbon.TabRect(0), Second = Ribbon.TabRect(1);
    EXPECT_EQ(Second.Left, First.Right + Ribbon.CurrentTabSpacing());
    const bool Arrow = Ribbon.RightScrollButton() && Ribbon.RightScrollButton()->Visible();
    EXPECT_FALSE(Arrow);
    Demo.SetWidth(Width + 40);
    Demo.SetWidth(Width);
    EXPECT_EQ(Ribbon.TabRect(0), First);
    EXPECT_EQ(Ribbon.TabRect(1), Second);
  }
}

}  // namespace
