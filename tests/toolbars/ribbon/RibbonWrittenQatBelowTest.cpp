// A ribbon whose quick access toolbar stands below the pages, in states a person puts it in
// (the toolbar hidden, the ribbon minimized to its tabs, the window made narrow to its
// caption), written to text and read again: once the person brings the toolbar, the pages or
// the width back, the toolbar stands below the pages again and the ribbon has its height.
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace written_qat_below
}  // namespace ribbon_demo
