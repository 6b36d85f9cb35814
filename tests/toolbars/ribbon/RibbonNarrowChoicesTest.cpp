// The demonstration ribbon window minimized or narrowed to its caption while a program or a
// person changes it: what a text written meanwhile holds, what the saved state keeps for the
// next window, the toolbar's strip below the pages, controls the program adds meanwhile, and
// handlers that free the ribbon as its height changes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"

namespace ribbon_demo {
namespace narrow_choices {

using vad_toolbar::TVadToolBarPager;

const std::string kBelow = "    ShowQATBelow = True\n";

TVadToolBarPager& RibbonOf(TComponent& window) {
  return *static_cast<TVadToolBarPager*>(window.FindComponent(u"Ribbon"));
}

// The heights of the pages and of every toolbar and button on them, by name.
std::map<std::string, int> PageHeights(TComponent& window) {
  std::map<std::string, int> heights;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(window.Components(i));
    for (TControl* c = control; c; c = c->Parent())
      if (dynamic_cast<vad_toolbar::TVadPage*>(c)) heights[StringToUtf8(control->Name())] = control->Height();
  }
  return heights;
}

// Minimized, alone or with the window narrowed, is a state of the window: a text written then
// holds the heights the pages and their toolbars and buttons have expanded and reads back to the
// same text; the window read from it has, once widened and expanded, the heights the window
// itself has.
TEST(RibbonNarrowChoices, AWindowWrittenMinimizedHoldsItsPagesHeights) {
  const struct {
    const char* What;
    bool Narrow;
  } cases[] = {{"minimized", false}, {"minimized and narrowed", true}};
  for (const auto& c : cases) {
    for (const std::string& lines : {std::string(), kBelow}) {
      SCOPED_TRACE(c.What + (" " + lines));
      TRibbonDemo demo(kEnglish, lines);
      demo.Ribbon->SetExpanded(false);
      if (c.Narrow) demo.SetWidth(250);
      toolbar_tests::Pump();
      const std::u16string text = test_support::WrittenFormText(*demo.Form);
      EXPECT_EQ(text.find(u"Height = 0\n"), std::u16string::npos) << StringToUtf8(text);
      const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
      EXPECT_TRUE(test_support::WrittenFormText(*again) == text) << "the same text twice";
      for (TVadToolBarPager* ribbon : {demo.Ribbon, &RibbonOf(*again)}) {
        GetParentForm(ribbon)->SetWidth(1000);
        ribbon->SetExpanded(true);
      }
      toolbar_tests::Pump();
      EXPECT_EQ(PageHeights(*again), PageHeights(*demo.Form));
    }
  }
}

// A program's handler frees the ribbon when its height changes as the window narrows or widens
// (by its width or by SetHideState), with the toolbar above or below: the window goes on
// without it.
TEST(RibbonNarrowChoices, AHandlerFreeingTheRibbonAsItsHeightChangesLeavesTheWindowWhole) {
  const struct {
    const char* What;
    bool NarrowFirst;
    std::function<void(TRibbonDemo&)> Change;
  } changes[] = {
      {"narrowed by its width", false, [](TRibbonDemo& demo) { demo.SetWidth(250); }},
      {"widened by its width", true, [](TRibbonDemo& demo) { demo.SetWidth(1000); }},
      {"narrowed by the program", false, [](TRibbonDemo& demo) { demo.Ribbon->SetHideState(true); }},
      {"widened by the program", true, [](TRibbonDemo& demo) { demo.Ribbon->SetHideState(false); }},
  };
  for (const auto& change : changes) {
    for (const std::string& lines : {std::string(), kBelow}) {
      for (int resize = 1; resize <= 3; ++resize) {
        SCOPED_TRACE(change.What + (" " + lines) + " at resize " + std::to_string(resize));
        TRibbonDemo demo(kEnglish, lines);
        if (change.NarrowFirst) demo.SetWidth(250);
        int resizes = 0;
        demo.Ribbon->OnResize = [&](TPersistent*) {
          if (++resizes == resize) delete demo.Ribbon;
        };
        change.Change(demo);
        toolbar_tests::Pump();
        demo.SetWidth(resizes >= resize ? 600 : 1000);
        toolbar_tests::Pump();
        EXPECT_EQ(demo.Form->FindComponent(u"Ribbon") == nullptr, resizes >= resize);
      }
    }
  }
}

class RibbonNarrowState : public toolbar_tests::TempFolderTest {
 protected:
  std::string PersistenceLines() {
    return "    Persistence.Key = '" + StringToUtf8(PathOf("ribbon.ini")) +
           "'\n    Persistence.Section = 'Ribbon'\n    Persistence.Location = plIniFile\n"
           "    Persistence.Enabled = True\n";
  }
};

// The person moves the toolbar below the pages, and the window is closed as they leave it: the
// next window opens with the toolbar below, however narrow or minimized the last one was.
TEST_F(RibbonNarrowState, TheToolBarMovedBelowStaysBelowInTheNextWindow) {
  const struct {
    const char* What;
    std::function<void(TRibbonDemo&)> Leave;
  } cases[] = {
      {"closed wide", [](TRibbonDemo&) {}},
      {"closed narrowed", [](TRibbonDemo& demo) { demo.SetWidth(250); }},
      {"closed minimized and narrowed",
       [](TRibbonDemo& demo) {
         demo.Ribbon->SetExpanded(false);
         demo.SetWidth(250);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    {
      TRibbonDemo demo(kEnglish, PersistenceLines());
      demo.Ribbon->SetShowQATBelow(true);
      c.Leave(demo);
    }
    TRibbonDemo next(kEnglish, PersistenceLines());
    next.Ribbon->SetExpanded(true);
    EXPECT_TRUE(next.Ribbon->ShowQATBelow());
  }
}

// A program moves the toolbar below the pages or back above while the window is narrowed: once
// widened the ribbon has the height the window opened so has, and so has a window read from a
// text written meanwhile.
TEST(RibbonNarrowChoices, TheToolBarMovedWhileNarrowTakesOrLeavesItsStripOnceWidened) {
  for (const bool below : {true, false}) {
    SCOPED_TRACE(below ? "moved below" : "moved above");
    const int opened = TRibbonDemo(kEnglish, below ? kBelow : "").Ribbon->Height();
    TRibbonDemo demo(kEnglish, below ? "" : kBelow);
    demo.SetWidth(250);
    demo.Ribbon->SetShowQATBelow(below);
    const std::u16string text = test_support::WrittenFormText(*demo.Form);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    again->SetWidth(1000);
    demo.SetWidth(1000);
    toolbar_tests::Pump();
    EXPECT_TRUE(demo.Qat->Visible());
    EXPECT_EQ(demo.Ribbon->Height(), opened) << "the window itself";
    EXPECT_EQ(RibbonOf(*again).Height(), opened) << StringToUtf8(text);
  }
}

// A program frees its toolbar standing below the pages, or takes it out of the ribbon first, in a wide,
// narrowed or minimized window: the strip goes with it. The ribbon has the height of one in the
// same state whose toolbar stands above, and so has, once widened and expanded, a window read from
// a text written meanwhile, which writes the same text again.
TEST(RibbonNarrowChoices, AToolBarFreedBelowThePagesTakesItsStrip) {
  const struct {
    const char* What;
    bool Minimized;
    bool Narrow;
  } states[] = {{"wide", false, false},
                {"narrowed", false, true},
                {"minimized", true, false},
                {"minimized and narrowed", true, true}};
  const struct {
    const char* What;
    std::function<void(TRibbonDemo&)> Remove;
  } removals[] = {
      {"freed", [](TRibbonDemo& demo) { delete demo.Qat; }},
      {"taken out, freed later",
       [](TRibbonDemo& demo) {
         demo.Qat->SetParent(nullptr);
         toolbar_tests::Pump();
         delete demo.Qat;
       }},
  };
  for (const auto& state : states) {
    for (const auto& removal : removals) {
      SCOPED_TRACE(std::string(removal.What) + ", " + state.What);
      TRibbonDemo above(kEnglish);
      TRibbonDemo demo(kEnglish, kBelow);
      for (TRibbonDemo* window : {&above, &demo}) {
        if (state.Minimized) window->Ribbon->SetExpanded(false);
        if (state.Narrow) window->SetWidth(250);
      }
      removal.Remove(demo);
      toolbar_tests::Pump();
      EXPECT_EQ(demo.Ribbon->Height(), above.Ribbon->Height()) << "in the state";
      const std::u16string text = test_support::WrittenFormText(*demo.Form);
      const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
      EXPECT_TRUE(test_support::WrittenFormText(*again) == text) << "the same text twice";
      for (TVadToolBarPager* ribbon : {above.Ribbon, demo.Ribbon, &RibbonOf(*again)}) {
        GetParentForm(ribbon)->SetWidth(1000);
        ribbon->SetExpanded(true);
      }
      toolbar_tests::Pump();
      EXPECT_EQ(demo.Ribbon->Height(), above.Ribbon->Height()) << "widened and expanded";
      EXPECT_EQ(RibbonOf(*again).Height(), above.Ribbon->Height()) << StringToUtf8(text);
    }
  }
}

// The application button a program adds to its ribbon, known to the ribbon by its class name.
class TAddedAppButton : public TPanel {
 public:
  using TPanel::TPanel;
  const TClassInfo* ClassInfo() const override;
};

const TClassInfo& AddedAppButtonClass() {
  static const TClassInfo info = [] {
    TClassInfo named = TPanel::StaticClassInfo();
    named.ClassName = u"DOROREVUZODUDAV";
    named.Type = &typeid(TAddedAppButton);
    named.Parent = &TPanel::StaticClassInfo();
    named.OwnProps.clear();
    named.Methods.clear();
    named.Create = [](TComponent* owner) -> TPersistent* { return new TAddedAppButton(owner); };
    return named;
  }();
  return info;
}

const TClassInfo* TAddedAppButton::ClassInfo() const { return &AddedAppButtonClass(); }

// While the window is narrowed a program puts in a new toolbar or its application button: as
// the ones there before, it waits for the width, and what the program last sets meanwhile holds
// once widened.
TEST(RibbonNarrowChoices, AToolBarOrButtonAddedWhileNarrowWaitsForTheWidth) {
  const struct {
    const char* What;
    std::function<TControl*(TRibbonDemo&)> Add;
  } adds[] = {
      {"a new toolbar",
       [](TRibbonDemo& demo) -> TControl* {
         delete demo.Qat;
         auto* toolBar = new vad_toolbar::TVadQuickAccessToolBar(demo.Form.get());
         toolBar->SetParent(demo.Ribbon);
         return toolBar;
       }},
      {"the application button",
       [](TRibbonDemo& demo) -> TControl* {
         auto* button = new TAddedAppButton(demo.Form.get());
         button->SetBounds(4, 2, 40, 40);
         button->SetParent(demo.Ribbon);
         return button;
       }},
  };
  for (const auto& add : adds) {
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(add.What + std::string(shown ? ", shown last" : ", hidden last"));
      TRibbonDemo demo(kEnglish);
      demo.SetWidth(250);
      TControl* control = add.Add(demo);
      EXPECT_FALSE(control->Visible()) << "the window is too narrow for it";
      control->SetVisible(!shown);
      control->SetVisible(shown);
      EXPECT_FALSE(control->Visible()) << "still too narrow";
      demo.SetWidth(1000);
      toolbar_tests::Pump();
      EXPECT_EQ(control->Visible(), shown);
    }
  }
}

}  // namespace narrow_choices
}  // namespace ribbon_demo
