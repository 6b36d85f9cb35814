// Ribbon handlers that free the pager, a page or a toolbar while something of the
// pager is on the way out or on show: a page the program deletes while it is
// active, the minimised ribbon's popup, the tabs' key tips. Input is given as a
// device gives it. Run under ASan.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Window.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace ribbon_freed_showing {

const char16_t* const kRibbonForm =
    uR"(object RibbonForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 640
  ClientHeight = 320
  object Ribbon: TVadToolBarPager
    Height = 149
    object Home: TVadPage
      Caption = 'Home'
      ShortCutHint = 'H'
      object Clipboard: TVadToolBar
        Left = 3
        Width = 150
        Caption = 'Clipboard'
        object Paste: TVadGlowButton
          Left = 2
          Top = 2
          Width = 60
          Height = 22
          Caption = 'Paste'
          ShortCutHint = 'V'
        end
      end
    end
    object Insert: TVadPage
      Caption = 'Insert'
      ShortCutHint = 'N'
    end
    object View: TVadPage
      Caption = 'View'
      ShortCutHint = 'P'
    end
  end
end
)";

void Pump() {
  for (int i = 0; i < 20; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

struct TScene {
  TScene() {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    Form = toolbar_tests::ShowTextForm(kRibbonForm);
    Ribbon = Find<TVadToolBarPager>(u"Ribbon");
    Ribbon->SetActivePageIndex(0);
    Application->ProcessMessages();
  }
  template <class T>
  T* Find(const char16_t* name) const {
    return dynamic_cast<T*>(Form->FindComponent(name));
  }
  TPoint TabPoint(int index) const {
    const TRect t = Ribbon->TabRect(index);
    return TPoint(t.Left + t.Width() / 2, t.Top + t.Height() / 2);
  }
  // The popup under the tabs, as a click on the active tab of the collapsed ribbon shows it.
  void PopUp() {
    Ribbon->Collaps();
    Ribbon->ShowFloatingRibbon();
    Application->ProcessMessages();
  }
  // A click on the main form, which takes the activation from the popup (this
  // platform's clicks activate no window themselves).
  void ClickOutside() {
    InputClick(*Form, TPoint(300, 300));
    SetActiveWindow(Form->Handle());
  }
  // Alt's key tips on the collapsed ribbon, then the keys typed.
  void TypeCollapsed(std::initializer_list<WORD> keys) {
    Ribbon->Collaps();
    Application->ProcessMessages();
    const TGuard<TComponent> ribbon(Ribbon);
    Ribbon->SetFocus();
    Ribbon->ShowShortCutHint();
    for (WORD key : keys) {
      if (!ribbon) return;
      InputKey(key);
      Application->ProcessMessages();
    }
  }
  // The tabs' key tips still on the screen (a hint window shows without becoming Visible).
  int TipsShowing() const {
    int showing = 0;
    for (int i = 0; Ribbon && i < Ribbon->ControlCount(); ++i)
      if (auto* tip = dynamic_cast<TShortCutHintWindow*>(Ribbon->Controls(i));
          tip && tip->HandleAllocated() && IsWindowVisible(tip->Handle()))
        ++showing;
    return showing;
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Ribbon = nullptr;
};

struct TCase {
  const char* Name;
  const char16_t* Victim;  // what the handler frees
  // Sets the handler (calling free) the input fires.
  std::function<void(TScene&, std::function<void()> free)> Wire;
  std::function<void(TScene&)> Input;
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      // The page's own destructor asks the pager to change pages first.
      {"the program deletes the active page, OnChange frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) { delete s.Find<TVadPage>(u"Home"); }},
      {"the program deletes the active page, OnChanging frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnChanging = [free](TPersistent*, int, int, bool&) { free(); }; },
       [](TScene& s) { delete s.Find<TVadPage>(u"Home"); }},
      {"the program deletes the active page, OnTabChanged frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnTabChanged = [free](TPersistent*) { free(); }; },
       [](TScene& s) { delete s.Find<TVadPage>(u"Home"); }},
      {"the program deletes the active page, OnChange frees the form", u"RibbonForm",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) { delete s.Find<TVadPage>(u"Home"); }},
      // The popup hides by its own timer once it has lost the activation.
      {"the popup's hide handler frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnFloatingRibbonHide = [free](TPersistent*, bool&) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         s.ClickOutside();
       }},
      {"the popup's hide handler frees the page it shows", u"Home",
       [](TScene& s, auto free) { s.Ribbon->OnFloatingRibbonHide = [free](TPersistent*, bool&) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         s.ClickOutside();
       }},
      {"a button on the popup frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         InputClick(*s.Find<TVadGlowButton>(u"Paste"), TPoint(10, 10));
       }},
      {"a button on the popup frees the page it shows", u"Home",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         InputClick(*s.Find<TVadGlowButton>(u"Paste"), TPoint(10, 10));
       }},
      {"a button on the popup frees its toolbar", u"Clipboard",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         InputClick(*s.Find<TVadGlowButton>(u"Paste"), TPoint(10, 10));
       }},
      {"another tab clicked while the popup shows, OnChange frees the page shown", u"Home",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         InputClick(*s.Ribbon, s.TabPoint(1));
       }},
      {"another tab clicked while the popup shows, OnChange frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.PopUp();
         InputClick(*s.Ribbon, s.TabPoint(1));
       }},
      {"a tab's key tip on the collapsed ribbon, OnChange frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.TypeCollapsed({'N'}); }},
      {"a button's key tip on the popup frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.TypeCollapsed({'H', 'V'});
       }},
      {"a button's key tip on the popup frees the page it shows", u"Home",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.TypeCollapsed({'H', 'V'});
       }},
      {"a button's key tip on the popup frees its toolbar", u"Clipboard",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.TypeCollapsed({'H', 'V'});
       }},
      {"a double click on a tab of the collapsed ribbon, OnExpand frees the pager", u"Ribbon",
       [](TScene& s, auto free) { s.Ribbon->OnExpand = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.Ribbon->Collaps();
         Application->ProcessMessages();
         InputDoubleClick(*s.Ribbon, s.TabPoint(0));
       }},
  };
  return cases;
}

class RibbonFreedWhileShowingTest : public testing::TestWithParam<size_t> {};

TEST_P(RibbonFreedWhileShowingTest, AHandlerFreeingThePagerAPageOrAToolBarLeavesNothingDangling) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TScene s;
  TComponent* victim = c.Victim == std::u16string_view(u"RibbonForm") ? s.Form.get() : s.Form->FindComponent(c.Victim);
  ASSERT_NE(victim, nullptr);
  TGuard<TComponent> gone(victim);
  bool freed = false;
  c.Wire(s, [&s, &freed, &gone] {
    if (freed || !gone) return;
    freed = true;
    if (gone.Get() == s.Form.get()) s.Form.reset();
    else delete gone.Get();
  });
  c.Input(s);
  Pump();
  EXPECT_TRUE(freed);
  EXPECT_FALSE(gone);
  s.Form.reset();
  Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, RibbonFreedWhileShowingTest, testing::Range<size_t>(0, Cases().size()));

// A tab clicked while every tab's key tip shows, whose handler takes another page
// off the pager (freed, or detached as a program moving it elsewhere does): the
// tip of the page that went goes with it, and Escape leaves no tip on the screen.
TEST(RibbonFreedWhileShowingTest, APageTakenOffWhileTheTabTipsShowTakesItsTipAlong) {
  using TTakeOff = std::function<void()>;
  const std::vector<std::pair<const char*, std::function<void(TScene&, TTakeOff)>>> events{
      {"OnTabClick", [](TScene& s, TTakeOff off) { s.Ribbon->OnTabClick = [off](TPersistent*, int) { off(); }; }},
      {"OnChanging",
       [](TScene& s, TTakeOff off) { s.Ribbon->OnChanging = [off](TPersistent*, int, int, bool&) { off(); }; }},
      {"OnChange", [](TScene& s, TTakeOff off) { s.Ribbon->OnChange = [off](TPersistent*) { off(); }; }},
  };
  for (const auto& [event, wire] : events) {
    for (const bool free : {true, false}) {
      SCOPED_TRACE(std::string(event) + (free ? " frees" : " detaches") + " Insert");
      TScene s;
      auto* insert = s.Find<TVadPage>(u"Insert");
      bool done = false;
      wire(s, [&done, insert, free] {
        if (done) return;
        done = true;
        if (free) delete insert;
        else insert->SetVadToolBarPager(nullptr);
      });
      s.Ribbon->SetFocus();
      s.Ribbon->ShowShortCutHint();
      Application->ProcessMessages();
      ASSERT_EQ(s.TipsShowing(), 3);
      InputClick(*s.Ribbon, s.TabPoint(2));
      Pump();
      EXPECT_TRUE(done);
      EXPECT_EQ(s.Ribbon->ActivePage(), s.Find<TVadPage>(u"View"));
      EXPECT_EQ(s.TipsShowing(), s.Ribbon->TabShortCutHintShowing() ? s.Ribbon->VadPageCount() : 0);
      InputKey(VK_ESCAPE);
      Pump();
      EXPECT_EQ(s.TipsShowing(), 0);
      if (!free) delete insert;
    }
  }
}

// The program takes a page off while every tab's key tip shows (from a timer, say):
// the remaining tabs keep their tips, and Escape leaves key-tip mode with none.
TEST(RibbonFreedWhileShowingTest, APageTakenOffByTheProgramWhileTheTabTipsShowLeavesTheOthersTips) {
  for (const bool free : {true, false}) {
    SCOPED_TRACE(free ? "freed" : "detached");
    TScene s;
    auto* insert = s.Find<TVadPage>(u"Insert");
    s.Ribbon->SetFocus();
    s.Ribbon->ShowShortCutHint();
    Application->ProcessMessages();
    ASSERT_EQ(s.TipsShowing(), 3);
    if (free) delete insert;
    else insert->SetVadToolBarPager(nullptr);
    Pump();
    EXPECT_TRUE(s.Ribbon->TabShortCutHintShowing());
    EXPECT_EQ(s.TipsShowing(), 2);
    InputKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(s.TipsShowing(), 0);
    if (!free) delete insert;
  }
}

}  // namespace ribbon_freed_showing
