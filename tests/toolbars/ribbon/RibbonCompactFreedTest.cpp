// A ribbon's compact toolbars, their popups dropped by a click and the next compact button
// opened when a popup closes with the mouse over it: the handlers these fire (the toolbar's
// OnCompactShow, the popup's OnShow, the focus leaving a control or the window) may free the
// toolbar, its page, the pager or the form. Run under ASan: a read of what a handler freed is
// the failure.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace ribbon_compact_freed {

// A window whose text binds its handlers; each runs the step the test sets for it.
class TCompactRibbonForm : public TForm {
  KES_CLASS(TCompactRibbonForm, TForm)

 public:
  using TForm::TForm;
  void BarCompactShow(TPersistent*) { Run(u"OnCompactShow"); }
  void NoteExit(TPersistent*) { Run(u"OnExit"); }
  void FormDeactivate(TPersistent*) { Run(u"OnDeactivate"); }
  void Run(const std::u16string& event) {
    if (auto found = Steps.find(event); found != Steps.end()) found->second();
  }

  // Keyed by the event name given to Run. An event without a step does nothing, so building and
  // showing the form frees nothing until a test sets one.
  std::map<std::u16string, std::function<void()>> Steps;
};

// The names published here are those the form text assigns to its events, such as OnExit =
// NoteExit; a renamed handler must change in both places.
KES_PUBLISHED(TCompactRibbonForm) {
  b.Method(u"BarCompactShow", &TCompactRibbonForm::BarCompactShow);
  b.Method(u"NoteExit", &TCompactRibbonForm::NoteExit);
  b.Method(u"FormDeactivate", &TCompactRibbonForm::FormDeactivate);
}

// Too narrow for either toolbar: both show as compact buttons.
const char16_t* const kRibbonForm =
    uR"(object RibbonForm: TCompactRibbonForm
  Left = 40
  Top = 40
  ClientWidth = 170
  ClientHeight = 240
  OnDeactivate = FormDeactivate
  object Ribbon: TVadToolBarPager
    Height = 149
    object Home: TVadPage
      Caption = 'Home'
      object Clipboard: TVadToolBar
        Left = 3
        Caption = 'Clipboard'
        CompactCaption = 'Clipboard'
        OnCompactShow = BarCompactShow
        object Paste: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Paste'
        end
        object Cut: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Cut'
        end
      end
      object Editing: TVadToolBar
        Left = 300
        Caption = 'Editing'
        CompactCaption = 'Editing'
        OnCompactShow = BarCompactShow
        object Find: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Find'
        end
        object Replace: TVadGlowButton
          Width = 60
          Height = 22
          Caption = 'Replace'
        end
      end
    end
  end
  object edtNote: TEdit
    Left = 8
    Top = 200
    Width = 150
    Height = 21
    OnExit = NoteExit
  end
end
)";

// Twenty rounds with a pause of at least 5 ms each give about a tenth of a second, so work that is
// posted or timed to come later also runs, not just what is already queued.
void Pump() {
  for (int i = 0; i < 20; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Owns the form for one test, unless the test's handler frees it first. The classes are registered
// before the text is read, because the text creates its components by class name.
struct TScene {
  TScene() {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    RegisterClasses<TEdit, TCompactRibbonForm>();
    Form = new TCompactRibbonForm(nullptr);
    Left = TGuard<TCompactRibbonForm>(Form);
    test_support::ReadFormText(*Form, kRibbonForm);
    Form->Show();
    Ribbon()->SetActivePageIndex(0);
    Pump();
    // The focus starts in the edit, so a compact button that takes it later makes the edit's
    // OnExit fire.
    Find<TEdit>(u"edtNote")->SetFocus();
    Pump();
  }
  ~TScene() {
    // The guard empties when the form is destroyed, so a form already freed by a handler is not
    // deleted twice.
    if (Left) delete Form;
  }
  template <class T>
  T* Find(const char16_t* name) const {
    // Gives null both for an unknown name and for a component of another class. Bar dereferences
    // the result at once, so it may be called only while its toolbar exists.
    return dynamic_cast<T*>(Form->FindComponent(name));
  }
  TVadToolBarPager* Ribbon() const { return Find<TVadToolBarPager>(u"Ribbon"); }
  TVadToolBar& Bar(const char16_t* name) const { return *Find<TVadToolBar>(name); }
  TComponent* Part(const char16_t* name) const {
    // The form is not among its own components, so its name is answered here. Comparing with a
    // u16string compares the characters, not the pointers.
    return name == std::u16string(u"RibbonForm") ? Form : Form->FindComponent(name);
  }
  // A click on a toolbar's compact button, which drops its popup.
  void ClickCompact(const char16_t* bar) const {
    TVadGlowButton& button = *Bar(bar).CompactButton();
    InputClick(button, TPoint(button.Width() / 2, 20));
  }
  // The mouse over a toolbar's compact button as the popup open loses the activation (this
  // platform's clicks activate no window themselves).
  void LeavePopupOver(const char16_t* bar) const {
    TVadGlowButton& button = *Bar(bar).CompactButton();
    // The mouse has to be over the button before the activation changes, since the popup closing
    // is what opens the button under the mouse.
    InputMouseMove(button, TPoint(button.Width() / 2, button.Height() - 4));
    SetActiveWindow(Form->Handle());
  }

  TCompactRibbonForm* Form = nullptr;
  TGuard<TCompactRibbonForm> Left;
};

// One way of freeing something from inside a handler. Victim is a component name from the form
// text, resolved by Part before Run is called.
struct TCase {
  const char* Name;
  const char16_t* Victim;  // what the handler frees
  // Sets the handler (calling free) and gives the input.
  std::function<void(TScene&, std::function<void()> free)> Run;
};

// Serves OnCompactShow and OnDeactivate alike: one click drops the popup, which fires the first
// and, by taking the activation from the form, the second. The step must be in place before the
// click.
void ShowEditing(TScene& s, const char16_t* event, const std::function<void()>& free) {
  s.Form->Steps[event] = free;
  s.ClickCompact(u"Editing");
}

void ShowEditingThroughPopupShow(TScene& s, const std::function<void()>& free) {
  // The handler keeps its own copy of free, because the caller's argument is gone once Run returns
  // and the event may come only in the pumping afterwards.
  s.Bar(u"Editing").CompactWindow()->OnShow = [free](TPersistent*) { free(); };
  s.ClickCompact(u"Editing");
}

// Clipboard's popup dropped, then left with the mouse over Editing's compact button.
void MoveToEditing(TScene& s, const std::function<void(TScene&)>& arm) {
  s.ClickCompact(u"Clipboard");
  Pump();
  // A failed assertion leaves only this function, not the test. The step is then never armed, and
  // the test also fails on its count of runs.
  ASSERT_TRUE(s.Bar(u"Clipboard").CompactWindow()->Visible());
  // Arming waits until Clipboard's popup is open, so that focus changes caused by the first drop
  // cannot run the step too early.
  arm(s);
  s.LeavePopupOver(u"Editing");
}

// Built on the first call and shared from then on, so the index a test receives as its parameter
// names the same case that was counted for the range.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"OnCompactShow frees the toolbar", u"Editing",
       [](TScene& s, auto free) { ShowEditing(s, u"OnCompactShow", free); }},
      {"OnCompactShow frees the page", u"Home", [](TScene& s, auto free) { ShowEditing(s, u"OnCompactShow", free); }},
      {"OnCompactShow frees the pager", u"Ribbon",
       [](TScene& s, auto free) { ShowEditing(s, u"OnCompactShow", free); }},
      {"OnCompactShow frees the form", u"RibbonForm",
       [](TScene& s, auto free) { ShowEditing(s, u"OnCompactShow", free); }},
      {"the popup's OnShow frees the toolbar", u"Editing",
       [](TScene& s, auto free) { ShowEditingThroughPopupShow(s, free); }},
      {"the popup's OnShow frees the form", u"RibbonForm",
       [](TScene& s, auto free) { ShowEditingThroughPopupShow(s, free); }},
      {"the popup taking the activation, the form's OnDeactivate frees the toolbar", u"Editing",
       [](TScene& s, auto free) { ShowEditing(s, u"OnDeactivate", free); }},
      {"the popup taking the activation, the form's OnDeactivate frees the form", u"RibbonForm",
       [](TScene& s, auto free) { ShowEditing(s, u"OnDeactivate", free); }},
      {"the next compact button taking the focus, OnExit frees its toolbar", u"Editing",
       [](TScene& s, auto free) { MoveToEditing(s, [free](TScene& t) { t.Form->Steps[u"OnExit"] = free; }); }},
      {"the next compact button taking the focus, OnExit frees the page", u"Home",
       [](TScene& s, auto free) { MoveToEditing(s, [free](TScene& t) { t.Form->Steps[u"OnExit"] = free; }); }},
      {"the next compact button taking the focus, OnExit frees the form", u"RibbonForm",
       [](TScene& s, auto free) { MoveToEditing(s, [free](TScene& t) { t.Form->Steps[u"OnExit"] = free; }); }},
      {"the next compact button taking the focus, its OnEnter frees its toolbar", u"Editing",
       [](TScene& s, auto free) {
         // The form text binds no OnEnter for the button, so the handler is set on the button
         // itself instead of through Steps. It too holds free by value.
         MoveToEditing(
             s, [free](TScene& t) { t.Bar(u"Editing").CompactButton()->OnEnter = [free](TPersistent*) { free(); }; });
       }},
      {"the next compact button taking the focus, its OnEnter frees the pager", u"Ribbon",
       [](TScene& s, auto free) {
         MoveToEditing(
             s, [free](TScene& t) { t.Bar(u"Editing").CompactButton()->OnEnter = [free](TPersistent*) { free(); }; });
       }},
  };
  return cases;
}

class RibbonCompactFreedTest : public testing::TestWithParam<size_t> {};

TEST_P(RibbonCompactFreedTest, AHandlerFreeingTheToolBarOrWhatHoldsItLeavesNothingDangling) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TScene s;
  // Both toolbars must have collapsed, or there would be no compact button to click and the case
  // would prove nothing.
  ASSERT_TRUE(s.Bar(u"Clipboard").IsCompact());
  ASSERT_TRUE(s.Bar(u"Editing").IsCompact());
  // Taken while the victim exists. It empties however the victim goes, whether deleted directly or
  // along with something that owns it.
  TGuard<TComponent> gone(s.Part(c.Victim));
  ASSERT_TRUE(gone);
  int runs = 0;
  c.Run(s, [&runs, &gone] {
    // The count rises before the delete, so an event fired again, even from within the
    // destruction, returns at once. Only the first run frees anything.
    if (runs++ || !gone) return;
    delete gone.Get();
  });
  // Pumping after the free lets late messages arrive, so code that still holds the freed object
  // gets its chance to touch it here.
  Pump();
  // Without this check a case whose event never fired would say nothing about the handler it is
  // named after.
  EXPECT_GT(runs, 0);
  EXPECT_FALSE(gone);
}

// The range leaves out its end, so the thirteen cases give the indexes 0 to 12, and a case added
// to the list gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, RibbonCompactFreedTest, testing::Range<size_t>(0, Cases().size()));

}  // namespace ribbon_compact_freed
