// A popup's hide handler that frees the popup, the toolbar it belongs to or the form, while
// the popup's own hide timer ticks (the popup hides one tick after losing the activation):
// the menu-panel window, its sub-menu closing the chain, and a compact toolbar's popup.
// Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/compact/CompactHosts.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace popup_hide_tick_freed {

// Frees a popup, its toolbar or its form from inside the popup's own hide handler and checks that
// the timer tick which called the handler copes with it. A scene builds the form and opens the
// popup, a hook puts the freeing function on one of the hide events, and ClickOutside takes the
// activation away so that the next tick hides the popup. The test then pumps on, giving a late
// tick the chance to touch what is gone. Guards, which turn empty when their object dies, tell
// what is still alive.
const char16_t* const kCompactForm =
    uR"(object HomeForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 240
  object Page: TTestRibbonPage
    Width = 420
    Height = 100
    object Editing: TVadToolBar
      Left = 6
      Top = 4
      Width = 200
      Height = 92
      ShowCaption = True
      Caption = 'Editing'
      object Find: TVadGlowButton
        Left = 2
        Top = 2
        Width = 70
        Height = 22
        Caption = 'Find'
      end
      object Replace: TVadGlowButton
        Left = 72
        Top = 2
        Width = 70
        Height = 22
        Caption = 'Replace'
      end
    end
  end
end
)";

// What a case's handler frees.
enum TVictim { vPopup, vToolBar, vForm };

// Once the handler has run, the raw pointers to the toolbar and the popup may dangle, so the
// destructor looks at the guarded form alone.
struct TScene {
  virtual ~TScene() {
    // In the cases that free the form the guard is already empty here, and a second delete is
    // avoided.
    if (Form) delete Form.Get();
  }
  // A click on the form, which takes the activation from the popup (this platform's
  // clicks activate no window themselves).
  void ClickOutside() {
    InputClick(*Form.Get(), TPoint(300, 200));
    SetActiveWindow(Form->Handle());
  }
  // Has to be called before the handler runs, while the stored pointers are still valid.
  TComponent* Victim(TVictim victim) const {
    if (victim == vPopup) return Popup;
    if (victim == vToolBar) return ToolBar;
    return Form.Get();
  }

  TGuard<TForm> Form;
  TVadCustomToolBar* ToolBar = nullptr;
  TCustomForm* Popup = nullptr;  // the window whose hide handler frees
};

// The toolbar's menu-panel window with one row, or two with a sub-menu opened on the second.
struct TMenuScene : TScene {
  explicit TMenuScene(bool withSubMenu) {
    // The form moves from the unique_ptr into a guard, because a handler may delete it and a
    // unique_ptr would then delete it again.
    Form = TGuard<TForm>(popup_tests::ShowStandardToolBarForm().release());
    ToolBar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"ToolBar"));
    // The toolbar owns the window, so freeing the toolbar also frees the popup in the middle of
    // its tick, and freeing the form takes both.
    Window = new TVTBPopupWindow(ToolBar);
    Window->SetUpAsPopup();
    Window->SetVadToolBar(ToolBar);
    Window->CreateItems();
    Window->RootItems()->Add()->SetCaption(u"Recent");
    TVTBMenuItem& more = *Window->RootItems()->Add();
    more.SetCaption(u"More");
    more.Add()->SetCaption(u"Older");
    TVTBPopupPanel& panel = *Window->PopupPanel();
    panel.ArrangeItems();
    Window->SetWindowSize();
    Window->SetBounds(200, 150, Window->Width(), Window->Height());
    Window->Show();
    popup_tests::PumpPopups();
    Popup = Window;
    if (!withSubMenu) return;
    // Hovering opens the sub-menu, which takes the activation. The tick that later closes the
    // chain is then the sub-menu's, while the handler stays on the window below it.
    InputMouseMove(panel, popup_tests::MiddleOf(more.BoundRect()));
    popup_tests::PumpPopups();
    SubMenu = panel.ItemPopup();
  }
  TVTBPopupWindow* Window = nullptr;
  TVTBPopupWindow* SubMenu = nullptr;
};

// A compact toolbar with its popup dropped.
struct TCompactScene : TScene {
  TCompactScene() {
    // The classes must be registered before the form text is read, since the reader creates
    // components by class name.
    toolbar_tests::RegisterCompactTestClasses();
    Form = TGuard<TForm>(toolbar_tests::ShowTextForm(kCompactForm).release());
    static_cast<toolbar_tests::TTestRibbonPage*>(Form->FindComponent(u"Page"))->Pager = &Pager;
    ToolBar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"Editing"));
    ToolBar->SetCompact(true);
    TVadGlowButton& button = *ToolBar->CompactButton();
    InputClick(button, TPoint(button.Width() / 2, 20));
    popup_tests::PumpPopups();
    Popup = ToolBar->CompactWindow();
  }
  toolbar_tests::TTestPager Pager;
};

struct TCase {
  const char* Name;
  // A function instead of a ready scene, so that a form is built only when its case runs.
  std::function<std::unique_ptr<TScene>()> Make;
  // Hooks free() on the hide handler under test.
  std::function<void(TScene&, std::function<void()> free)> Hook;
  TVictim Victim;
};

void OnHide(TScene& s, std::function<void()> free) {
  // The popup itself stores this handler, so nothing may follow the call: the closure can be gone
  // when free() returns.
  s.Popup->OnHide = [free](TPersistent*) { free(); };
}
void OnDeActivateHide(TScene& s, std::function<void()> free) {
  // The cast holds for menu scenes only; the table pairs this hook with Menu and MenuWithSubMenu
  // and with no other.
  static_cast<TMenuScene&>(s).Window->OnDeActivateHide = [free](TPersistent*) { free(); };
}
std::unique_ptr<TScene> Menu() { return std::make_unique<TMenuScene>(false); }
std::unique_ptr<TScene> MenuWithSubMenu() { return std::make_unique<TMenuScene>(true); }
std::unique_ptr<TScene> Compact() { return std::make_unique<TCompactScene>(); }

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"the menu window's OnHide frees it", Menu, OnHide, vPopup},
      {"the menu window's OnHide frees its toolbar", Menu, OnHide, vToolBar},
      {"the menu window's OnHide frees the form", Menu, OnHide, vForm},
      {"the menu window's OnDeActivateHide frees it", Menu, OnDeActivateHide, vPopup},
      {"the sub-menu's tick closes the chain, the menu window's OnHide frees it", MenuWithSubMenu, OnHide, vPopup},
      {"the sub-menu's tick closes the chain, OnDeActivateHide frees the toolbar", MenuWithSubMenu, OnDeActivateHide,
       vToolBar},
      {"the compact popup's OnHide frees it", Compact, OnHide, vPopup},
      {"the compact popup's OnHide frees its toolbar", Compact, OnHide, vToolBar},
      {"the compact popup's OnHide frees the form", Compact, OnHide, vForm},
  };
  return cases;
}

class PopupHideTickFreedTest : public testing::TestWithParam<size_t> {};

TEST_P(PopupHideTickFreedTest, TheTickLeavesWhatTheHandlerFreedAlone) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  std::unique_ptr<TScene> s = c.Make();
  ASSERT_TRUE(s->Popup->Visible());
  // Taken before the hook is set, so that the handler and the last check both see whether the
  // object is still alive.
  TGuard<TComponent> victim(s->Victim(c.Victim));
  int fired = 0;
  c.Hook(*s, [&victim, &fired] {
    // Counts further calls but frees on the first one only; a second call would show up as fired
    // being 2.
    if (fired++ || !victim) return;
    delete victim.Get();
  });
  s->ClickOutside();
  popup_tests::PumpPopupsUntil([&] { return fired > 0; });
  // Goes on pumping after the handler has run, so that a tick left over from the freed window
  // would have time to arrive.
  popup_tests::PumpPopupsAWhile();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(victim);
}

// The parameter is an index into Cases(), and Range leaves out its end, so the nine rows give 0 to
// 8. A new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, PopupHideTickFreedTest, testing::Range<size_t>(0, Cases().size()));

}  // namespace popup_hide_tick_freed
