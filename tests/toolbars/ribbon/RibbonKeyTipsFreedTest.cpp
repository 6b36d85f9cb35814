// A typed key tip whose handler frees what it acts on: the tab's page, the
// application button, a quick access button, a toolbar button on the page or
// the item of a glow button's drop-down menu, with its toolbar, its page, the
// quick access toolbar, the pager or the form. The keys go on with what is
// left. Run under ASan.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

using namespace vad_toolbar;

namespace keytips_freed {

// Tabs Home (H, with the toolbar Clipboard: Paste V and the drop-down Styles D),
// Insert (N) and View (P); the quick access buttons Save (1) and Open (2).
const char16_t* const kRibbonForm =
    uR"(object Form1: TForm
  Width = 560
  Height = 260
  object Ribbon: TVadToolBarPager
    object Qat: TVadQuickAccessToolBar
      Left = 54
      Top = 2
      Width = 60
      Height = 26
      object Save: TVadGlowButton
        Left = 0
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = '1'
      end
      object Open: TVadGlowButton
        Left = 24
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = '2'
      end
    end
    object Home: TVadPage
      Caption = 'Home'
      ShortCutHint = 'H'
      object Clipboard: TVadToolBar
        object Paste: TVadGlowButton
          Caption = 'Paste'
          ShortCutHint = 'V'
        end
        object Styles: TVadGlowButton
          Caption = 'Styles'
          ShortCutHint = 'D'
          DropDownButton = True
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

// The form itself among what a handler frees.
const char16_t* const kForm = u"Form1";

// The application button a form adds to its ribbon (found by its class name); it shows and
// hides its own key tip as the ribbon tells it to.
class TAppButton : public TVadGlowButton {
 public:
  using TVadGlowButton::TVadGlowButton;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg != kKeyTipMessage || message.WParam != 1) return TVadGlowButton::Dispatch(message);
    if (message.LParam) ShowShortCutHint();
    else HideShortCutHint();
  }

 private:
  static constexpr UINT kKeyTipMessage = 0xB030;
};

struct TScene {
  TScene() {
    RegisterRibbonClasses();
    RegisterQuickAccessClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    SetKeyTipBeep([] {});
    Form = toolbar_tests::ShowTextForm(kRibbonForm);
    Ribbon = Find<TVadToolBarPager>(u"Ribbon");
    App = new TAppButton(Form.get());
    App->SetName(u"App");
    App->SetShortCutHint(u"F");
    App->SetBounds(2, 2, 40, 24);
    App->SetParent(Ribbon);
    Menu = new TPopupMenu(Form.get());
    auto* bold = new TMenuItem(Menu);
    bold->SetCaption(u"Bold");
    Menu->Items()->Add(bold);
    Find<TVadGlowButton>(u"Styles")->SetDropDownMenu(Menu);
    Ribbon->SetActivePageIndex(0);
    Application->ProcessMessages();
    Ribbon->SetFocus();
    Application->ProcessMessages();
  }
  ~TScene() {
    SetKeyTipBeep(nullptr);
    while_modal::Step = nullptr;
    if (while_modal::Timer) KillTimer(nullptr, while_modal::Timer);
  }
  template <class T>
  T* Find(const char16_t* name) const {
    return dynamic_cast<T*>(Form->FindComponent(name));
  }
  // The form by its own name, else a component on it.
  TComponent* Named(const char16_t* name) const {
    return Form->Name() == name ? Form.get() : Form->FindComponent(name);
  }
  void Key(WORD key) {
    InputKey(key);
    Application->ProcessMessages();
  }
  // The tab tips shown, then the keys typed one by one.
  void Type(std::initializer_list<WORD> keys) {
    const TGuard<TComponent> ribbon(Ribbon);
    Ribbon->ShowShortCutHint();
    for (WORD key : keys)
      if (ribbon) Key(key);
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Ribbon = nullptr;
  TAppButton* App = nullptr;
  TPopupMenu* Menu = nullptr;
};

// One Alt tap: the key tips show once the key tips' timer runs.
void AltTap(TScene& s) {
  const TGuard<TComponent> ribbon(s.Ribbon);
  s.Key(VK_MENU);
  for (int i = 0; i < 100 && ribbon && !s.Ribbon->TabShortCutHintShowing(); ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct TRoute {
  const char* Name;
  // Sets the handler (calling free) that the route's last key fires.
  std::function<void(TScene&, std::function<void()> free)> Wire;
  std::function<void(TScene&)> Keys;
  std::vector<const char16_t*> Victims;  // names of what the handler may free
};

const std::vector<TRoute>& Routes() {
  static const std::vector<TRoute> routes{
      {"a tab's tip, the page changed to",
       [](TScene& s, auto free) { s.Ribbon->OnChange = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.Type({'N'}); },
       {u"Insert", u"Home", u"Ribbon"}},
      {"a tab's tip, the tab changed",
       [](TScene& s, auto free) { s.Ribbon->OnTabChanged = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.Type({'N'}); },
       {u"Insert", u"Ribbon"}},
      {"the application button's tip",
       [](TScene& s, auto free) { s.App->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.Type({'F'}); },
       {u"App", u"Ribbon"}},
      {"a quick access button's tip",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Save")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.Type({'1'}); },
       {u"Save", u"Qat", u"Ribbon"}},
      {"a toolbar button's tip on the page",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnClick = [free](TPersistent*) { free(); }; },
       [](TScene& s) {
         s.Type({'H', 'V'});
       },
       {u"Paste", u"Clipboard", u"Home", u"Ribbon"}},
      {"a drop-down button's tip, its menu's item chosen",
       [](TScene& s, auto free) {
         s.Menu->Items()->Items(0)->OnClick = [free](TPersistent*) { free(); };
         WhileModal([] { return ActiveMenuWindow() != nullptr; },
                    [] {
                      toolbar_tests::PressKeys({VK_DOWN, VK_RETURN});
                    });
       },
       [](TScene& s) {
         s.Type({'H', 'D'});
       },
       {u"Styles", u"Clipboard", u"Home", u"Ribbon"}},
      {"a glow button's tip placed by its handler",
       [](TScene& s, auto free) {
         s.Find<TVadGlowButton>(u"Paste")->OnGetShortCutHintPos = [free](TPersistent*, TButtonSizeState,
                                                                         TShortCutHintPos&) { free(); };
       },
       [](TScene& s) { s.Type({'H'}); },
       {u"Paste", u"Clipboard", u"Home", u"Ribbon"}},
      {"a quick access button's tip placed by its handler",
       [](TScene& s, auto free) {
         s.Find<TVadGlowButton>(u"Save")->OnGetShortCutHintPos = [free](TPersistent*, TButtonSizeState,
                                                                        TShortCutHintPos&) { free(); };
       },
       [](TScene& s) { s.Type({'P'}); },
       {u"Save", u"Qat", u"Ribbon", kForm}},
      // Escape on a page's toolbar shows the tab tips again, the quick access buttons' with them.
      {"Escape from the page's key tips, a quick access button's tip placed by its handler",
       [](TScene& s, auto free) {
         s.Find<TVadGlowButton>(u"Save")->OnGetShortCutHintPos =
             [free, calls = std::make_shared<int>(0)](TPersistent*, TButtonSizeState, TShortCutHintPos&) {
               if (++*calls == 2) free();  // the tab tips' placing, then Escape's
             };
       },
       // The second Escape leaves the tab tips.
       [](TScene& s) {
         s.Type({'H', VK_ESCAPE, VK_ESCAPE});
       },
       {u"Clipboard", u"Home", u"Ribbon", kForm}},
      // The same Escape on the minimised ribbon's popup, whose page's toolbar keeps the focus.
      {"Escape from the popup page's key tips, a quick access button's tip placed by its handler",
       [](TScene& s, auto free) {
         s.Ribbon->Collaps();
         Application->ProcessMessages();
         s.Find<TVadGlowButton>(u"Save")->OnGetShortCutHintPos =
             [free, calls = std::make_shared<int>(0)](TPersistent*, TButtonSizeState, TShortCutHintPos&) {
               if (++*calls == 2) free();  // the tab tips' placing, then Escape's
             };
       },
       [](TScene& s) {
         s.Type({'H', VK_ESCAPE, VK_ESCAPE});
       },
       {u"Clipboard", u"Home", u"Ribbon", kForm}},
      // One Alt tap: the key tips' timer takes the focus from the edit, whose OnExit runs inside.
      {"one Alt tap, the focused edit's exit",
       [](TScene& s, auto free) {
         auto* edit = new TEdit(s.Form.get());
         edit->SetBounds(10, 200, 80, 21);
         edit->SetParent(s.Form.get());
         edit->SetFocus();
         edit->OnExit = [free](TPersistent*) { free(); };
       },
       AltTap,
       {u"Ribbon"}},
      // One Alt tap on the focused ribbon: the application button's tip is placed last; Escape
      // leaves the tips.
      {"one Alt tap, the application button's tip placed by its handler",
       [](TScene& s, auto free) {
         s.App->OnGetShortCutHintPos = [free](TPersistent*, TButtonSizeState, TShortCutHintPos&) { free(); };
       },
       [](TScene& s) {
         const TGuard<TComponent> ribbon(s.Ribbon);
         AltTap(s);
         if (ribbon) s.Key(VK_ESCAPE);
       },
       {u"App", u"Ribbon", kForm}},
      // Down from the tab tips focuses the page's first toolbar, which hands the focus on to its
      // first button.
      {"Down from the tab tips, the first button's entry",
       [](TScene& s, auto free) { s.Find<TVadGlowButton>(u"Paste")->OnEnter = [free](TPersistent*) { free(); }; },
       [](TScene& s) { s.Type({VK_DOWN}); },
       {u"Paste", u"Clipboard", u"Home", u"Ribbon", kForm}},
  };
  return routes;
}

TEST(RibbonKeyTipsFreedTest, AHandlerFreeingWhatATypedKeyTipActsOnLeavesTheRibbonWhole) {
  for (const TRoute& route : Routes()) {
    for (const char16_t* victim : route.Victims) {
      SCOPED_TRACE(std::string(route.Name) + ", frees " + StringToUtf8(victim));
      TScene s;
      TComponent* target = s.Named(victim);
      ASSERT_NE(target, nullptr);
      TGuard<TComponent> gone(target);
      bool freed = false;
      route.Wire(s, [&s, &freed, &gone] {
        if (freed || !gone) return;
        freed = true;
        if (gone.Get() == s.Form.get()) s.Form.reset();
        else delete gone.Get();
      });
      const TGuard<TComponent> ribbon(s.Ribbon);
      route.Keys(s);
      for (int i = 0; i < 3; ++i) Application->ProcessMessages();
      EXPECT_TRUE(freed);
      EXPECT_FALSE(gone);
      // What is left goes on answering the keys.
      if (!ribbon) continue;
      EXPECT_FALSE(s.Ribbon->TabShortCutHintShowing());
      s.Ribbon->OnChange = nullptr;
      s.Ribbon->OnTabChanged = nullptr;
      s.Ribbon->SetFocus();
      s.Type({'P'});
      EXPECT_EQ(s.Ribbon->ActivePage(), s.Find<TVadPage>(u"View"));
    }
  }
}

}  // namespace keytips_freed
