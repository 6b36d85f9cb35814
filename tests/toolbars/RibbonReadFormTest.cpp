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

}  // namespace
