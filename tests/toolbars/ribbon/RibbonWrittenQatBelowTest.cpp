// A ribbon whose quick access toolbar stands below the pages, in states a person puts it in
// (the toolbar hidden, the ribbon minimized to its tabs, the window made narrow to its
// caption), written to text and read again: once the person brings the toolbar, the pages or
// the width back, the toolbar stands below the pages again and the ribbon has its height.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"

namespace ribbon_demo {
namespace written_qat_below {

struct TStateCase {
  const char* What;
  std::function<void(TRibbonDemo&)> Enter;
  std::function<void(vad_toolbar::TVadToolBarForm&)> Leave;
};

vad_toolbar::TVadToolBarPager& RibbonOf(TComponent& window) {
  return *static_cast<vad_toolbar::TVadToolBarPager*>(window.FindComponent(u"Ribbon"));
}

vad_toolbar::TVadQuickAccessToolBar& QatOf(TComponent& window) {
  return *static_cast<vad_toolbar::TVadQuickAccessToolBar*>(window.FindComponent(u"Qat"));
}

TEST(RibbonWrittenQatBelow, TheToolBarStaysBelowThroughAWriteInEveryStateAPersonLeavesItIn) {
  const TStateCase cases[] = {
      {"toolbar hidden", [](TRibbonDemo& demo) { demo.Qat->SetVisible(false); },
       [](vad_toolbar::TVadToolBarForm& window) { QatOf(window).SetVisible(true); }},
      {"ribbon minimized to its tabs", [](TRibbonDemo& demo) { demo.Ribbon->SetExpanded(false); },
       [](vad_toolbar::TVadToolBarForm& window) { RibbonOf(window).SetExpanded(true); }},
      {"window narrowed to its caption", [](TRibbonDemo& demo) { demo.Form->SetWidth(250); },
       [](vad_toolbar::TVadToolBarForm& window) { window.SetWidth(800); }},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(c.What);
    TRibbonDemo demo(kEnglish, "    ShowQATBelow = True\n");
    const int below = demo.Ribbon->Height();
    ASSERT_TRUE(demo.Ribbon->ShowQATBelow());
    c.Enter(demo);
    toolbar_tests::Pump();
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    c.Leave(*again);
    toolbar_tests::Pump();
    EXPECT_TRUE(QatOf(*again).FullSize()) << StringToUtf8(text);
    EXPECT_TRUE(RibbonOf(*again).ShowQATBelow());
    EXPECT_EQ(RibbonOf(*again).Height(), below) << StringToUtf8(text);
  }
}

// Two of those states at once, entered in either order, as a program (restoring a saved
// minimized ribbon, hiding its toolbar) or a person puts them: once both are left, the read
// window has the toolbar below and the height the window had before, as the window itself has.
TEST(RibbonWrittenQatBelow, TheToolBarAndHeightComeBackThroughAWriteInTwoStatesAtOnce) {
  const auto hide = [](TRibbonDemo& demo) { demo.Qat->SetVisible(false); };
  const auto minimize = [](TRibbonDemo& demo) { demo.Ribbon->SetExpanded(false); };
  const auto narrow = [](TRibbonDemo& demo) { demo.Form->SetWidth(250); };
  const auto leaveAll = [](vad_toolbar::TVadToolBarForm& window) {
    window.SetWidth(800);
    toolbar_tests::Pump();
    RibbonOf(window).SetExpanded(true);
    QatOf(window).SetVisible(true);
  };
  const struct {
    const char* What;
    std::function<void(TRibbonDemo&)> First, Second;
  } cases[] = {
      {"toolbar hidden, then minimized", hide, minimize}, {"minimized, then toolbar hidden", minimize, hide},
      {"minimized, then narrowed", minimize, narrow},     {"narrowed, then minimized", narrow, minimize},
      {"toolbar hidden, then narrowed", hide, narrow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRibbonDemo demo(kEnglish, "    ShowQATBelow = True\n");
    const int below = demo.Ribbon->Height();
    c.First(demo);
    toolbar_tests::Pump();
    c.Second(demo);
    toolbar_tests::Pump();
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    leaveAll(*again);
    toolbar_tests::Pump();
    EXPECT_TRUE(RibbonOf(*again).ShowQATBelow()) << StringToUtf8(text);
    EXPECT_EQ(RibbonOf(*again).Height(), below) << StringToUtf8(text);
    leaveAll(*demo.Form);
    toolbar_tests::Pump();
    EXPECT_EQ(demo.Ribbon->Height(), below) << "the window itself";
  }
}

// A window written while narrowed to its caption is read as narrow: its ribbon shows the caption
// only, as the window written did, and not the pages in a window too narrow for them.
TEST(RibbonWrittenQatBelow, AWindowWrittenNarrowOpensWithItsRibbonNarrowed) {
  for (const char* lines : {"", "    ShowQATBelow = True\n"}) {
    SCOPED_TRACE(lines);
    TRibbonDemo demo(kEnglish, lines);
    demo.SetWidth(250);
    ASSERT_TRUE(demo.Ribbon->HideState());
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    toolbar_tests::Pump();
    EXPECT_EQ(again->Width(), 250);
    EXPECT_TRUE(RibbonOf(*again).HideState()) << StringToUtf8(text);
    EXPECT_EQ(RibbonOf(*again).Height(), demo.Ribbon->Height());
    EXPECT_FALSE(QatOf(*again).Visible()) << "the toolbar waits for the width as the window's did";
  }
}

// A program hides the quick access toolbar while the window is narrowed to its caption: the
// toolbar stays hidden when the window is widened again, and a text written meanwhile says so.
TEST(RibbonWrittenQatBelow, AToolBarHiddenWhileTheWindowIsNarrowStaysHidden) {
  for (const char* lines : {"", "    ShowQATBelow = True\n"}) {
    SCOPED_TRACE(lines);
    TRibbonDemo demo(kEnglish, lines);
    const int shown = demo.Ribbon->Height();
    demo.SetWidth(250);
    demo.Qat->SetVisible(false);
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    again->SetWidth(800);
    demo.SetWidth(800);
    toolbar_tests::Pump();
    EXPECT_FALSE(demo.Qat->Visible()) << "the window itself";
    EXPECT_FALSE(QatOf(*again).Visible()) << StringToUtf8(text);
    const int strip = *lines ? demo.Ribbon->GetQATBelowHeight() : 0;
    EXPECT_EQ(demo.Ribbon->Height(), shown - strip) << "the window itself";
    EXPECT_EQ(RibbonOf(*again).Height(), shown - strip);
  }
}

// A program shows the quick access toolbar while the window is narrowed to its caption (hidden
// before or meanwhile): once the window is widened the toolbar shows, as the program last set it,
// in the window itself and in a text written while narrow and read again.
TEST(RibbonWrittenQatBelow, AToolBarShownWhileTheWindowIsNarrowShowsOnceWidened) {
  const struct {
    const char* What;
    bool HiddenBefore;
  } cases[] = {{"hidden before the window narrowed", true}, {"hidden while the window was narrow", false}};
  for (const auto& c : cases) {
    for (const char* lines : {"", "    ShowQATBelow = True\n"}) {
      SCOPED_TRACE(std::string(c.What) + " " + lines);
      TRibbonDemo demo(kEnglish, lines);
      const int shown = demo.Ribbon->Height();
      if (c.HiddenBefore) demo.Qat->SetVisible(false);
      demo.SetWidth(250);
      if (!c.HiddenBefore) demo.Qat->SetVisible(false);
      demo.Qat->SetVisible(true);
      const std::u16string text = test_support::WrittenFormText(*demo.Form);
      const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
      again->SetWidth(800);
      demo.SetWidth(800);
      toolbar_tests::Pump();
      EXPECT_TRUE(demo.Qat->Visible()) << "the window itself";
      EXPECT_TRUE(QatOf(*again).Visible()) << StringToUtf8(text);
      EXPECT_EQ(demo.Ribbon->Height(), shown) << "the window itself";
      EXPECT_EQ(RibbonOf(*again).Height(), shown);
    }
  }
}

// A ribbon minimized and then narrowed, expanded while the window is still narrow (a program
// restoring its saved state, or the person's key): widened again it has its pages and the toolbar
// below them, at the height it had before, and a text written then holds that height.
TEST(RibbonWrittenQatBelow, ARibbonExpandedWhileNarrowHasItsHeightOnceWidened) {
  TRibbonDemo demo(kEnglish, "    ShowQATBelow = True\n");
  const int below = demo.Ribbon->Height();
  demo.Ribbon->SetExpanded(false);
  demo.SetWidth(250);
  demo.Ribbon->SetExpanded(true);
  toolbar_tests::Pump();
  demo.SetWidth(800);
  EXPECT_TRUE(demo.Ribbon->Expanded());
  EXPECT_EQ(demo.Ribbon->Height(), below);
  const std::u16string text = test_support::WrittenFormText(*demo.Form);
  const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
  EXPECT_EQ(RibbonOf(*again).Height(), below) << StringToUtf8(text);
}

// A window narrowed below 300 px and widened to 300 exactly keeps its ribbon narrowed (exactly
// 300 px leaves the state as it is). Narrowed, like minimized, is a state of the window that no
// text holds: written then, it is read as the window never narrowed is at 300 px, full, and
// narrows as it does once narrower.
TEST(RibbonWrittenQatBelow, AWindowWrittenNarrowedAtThreeHundredPixelsOpensAsTheTextGivesIt) {
  for (const char* lines : {"", "    ShowQATBelow = True\n"}) {
    SCOPED_TRACE(lines);
    TRibbonDemo full(kEnglish, lines);
    full.SetWidth(300);
    ASSERT_FALSE(full.Ribbon->HideState());
    TRibbonDemo demo(kEnglish, lines);
    demo.SetWidth(250);
    const int narrowed = demo.Ribbon->Height();
    demo.SetWidth(300);
    ASSERT_TRUE(demo.Ribbon->HideState());
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    toolbar_tests::Pump();
    EXPECT_EQ(again->Width(), 300);
    EXPECT_FALSE(RibbonOf(*again).HideState()) << StringToUtf8(text);
    EXPECT_EQ(RibbonOf(*again).Height(), full.Ribbon->Height());
    again->SetWidth(250);
    toolbar_tests::Pump();
    EXPECT_TRUE(RibbonOf(*again).HideState());
    EXPECT_EQ(RibbonOf(*again).Height(), narrowed);
  }
}

// A ribbon minimized while the window is narrowed to its caption has, once widened, the height a
// ribbon minimized in the wide window has: the tab row alone, with the toolbar below it or not.
TEST(RibbonWrittenQatBelow, ARibbonMinimizedWhileNarrowHasTheMinimizedHeightOnceWidened) {
  for (const char* lines : {"", "    ShowQATBelow = True\n"}) {
    SCOPED_TRACE(lines);
    TRibbonDemo wide(kEnglish, lines);
    wide.Ribbon->SetExpanded(false);
    toolbar_tests::Pump();
    const int minimized = wide.Ribbon->Height();
    TRibbonDemo demo(kEnglish, lines);
    demo.SetWidth(250);
    demo.Ribbon->SetExpanded(false);
    toolbar_tests::Pump();
    demo.SetWidth(1000);
    EXPECT_FALSE(demo.Ribbon->Expanded());
    EXPECT_EQ(demo.Ribbon->Height(), minimized);
  }
}

}  // namespace written_qat_below
}  // namespace ribbon_demo
