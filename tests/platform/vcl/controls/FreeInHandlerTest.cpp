// A handler may free what its event is about (its sender, its target or their owner):
// the code that fired the event leaves them alone afterwards. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/FormText.h"

namespace {

class FreeInHandler : public testing::Test {
 protected:
  void SetUp() override { Build(); }
  void Build() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 200, 120);
    Button = new TButton(Form.get());
    Button->SetParent(Panel);
    Button->SetBounds(10, 10, 80, 30);
    Form->Show();
  }

  std::unique_ptr<TForm> Form;
  TPanel* Panel = nullptr;
  TButton* Button = nullptr;
};

TEST_F(FreeInHandler, AButtonWhoseClickFreesItsPanelIsGoneAfterTheClick) {
  struct TCase {
    const char* Name;
    std::function<void(TPanel*)> Free;
  };
  const TCase cases[] = {
      {"delete", [](TPanel* panel) { delete panel; }},
      {"Release", [](TPanel* panel) { panel->Release(); }},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TPanel> panel(Panel);
    TGuard<TButton> button(Button);
    int clicks = 0;
    Button->OnClick = [&](TPersistent*) {
      ++clicks;
      c.Free(Panel);
    };
    InputClick(*Button, Point(5, 5));
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 1) << c.Name;
    EXPECT_FALSE(panel) << c.Name;
    EXPECT_FALSE(button) << c.Name;
  }
}

TEST_F(FreeInHandler, AReleasedControlLivesUntilItsMessageIsDone) {
  TGuard<TPanel> panel(Panel);
  bool aliveAfterRelease = false;
  Button->OnClick = [&](TPersistent*) {
    Panel->Release();
    aliveAfterRelease = static_cast<bool>(panel);
  };
  Button->OnMouseUp = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
    aliveAfterRelease = aliveAfterRelease && panel;
  };
  InputClick(*Button, Point(5, 5));
  EXPECT_TRUE(aliveAfterRelease);
  EXPECT_FALSE(panel);
}

TEST_F(FreeInHandler, AControlReleasedOutsideAMessageGoesOnTheLoopsNextPass) {
  TGuard<TPanel> panel(Panel);
  Panel->Release();
  EXPECT_TRUE(panel);
  Application->ProcessMessages();
  EXPECT_FALSE(panel);
}

TEST_F(FreeInHandler, ADoubleClickThatFreesTheControlsParentEndsQuietly) {
  auto* image = new TImage(Form.get());
  image->SetParent(Panel);
  image->SetBounds(100, 10, 40, 40);
  TGuard<TPanel> panel(Panel);
  int downs = 0;
  image->OnDblClick = [&](TPersistent*) { delete Panel; };
  image->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) { ++downs; };
  InputDoubleClick(*image, Point(5, 5));
  EXPECT_FALSE(panel);
  EXPECT_EQ(downs, 1) << "the first press only";
}

// A key handler of the focused button, or of its form seeing keys first, that frees the panel
// holding the button: the key's message ends with the button gone.
TEST_F(FreeInHandler, AKeyHandlerMayFreeTheFocusedControlsPanel) {
  struct TCase {
    const char* Name;
    bool Preview;
    std::function<void(TWinControl*, std::function<void()>)> Bind;
  };
  const TCase cases[] = {
      {"OnKeyDown", false,
       [](TWinControl* c, std::function<void()> f) { c->OnKeyDown = [f](TPersistent*, WORD&, TShiftState) { f(); }; }},
      {"OnKeyPress", false,
       [](TWinControl* c, std::function<void()> f) { c->OnKeyPress = [f](TPersistent*, char16_t&) { f(); }; }},
      {"OnKeyUp", false,
       [](TWinControl* c, std::function<void()> f) { c->OnKeyUp = [f](TPersistent*, WORD&, TShiftState) { f(); }; }},
      {"the form's OnKeyPress", true,
       [](TWinControl* c, std::function<void()> f) { c->OnKeyPress = [f](TPersistent*, char16_t&) { f(); }; }},
  };
  for (const TCase& c : cases) {
    Build();
    Form->SetKeyPreview(c.Preview);
    TGuard<TButton> button(Button);
    int calls = 0;
    c.Bind(c.Preview ? static_cast<TWinControl*>(Form.get()) : Button, [&] {
      if (++calls == 1) delete Panel;
    });
    Button->SetFocus();
    InputKey(u'A');
    Application->ProcessMessages();
    EXPECT_EQ(calls, 1) << c.Name;
    EXPECT_FALSE(button) << c.Name;
  }
}

// OnChanging that frees the page being left: the page chosen shows, not the one now in its place.
TEST_F(FreeInHandler, APageControlShowsThePageChosenWhenOnChangingFreesTheOneLeft) {
  auto* pages = new TPageControl(Form.get());
  pages->SetParent(Form.get());
  pages->SetBounds(10, 140, 280, 50);
  for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
    auto* sheet = new TTabSheet(Form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  pages->SetActivePageIndex(0);
  TTabSheet* leaving = pages->Pages(0);
  pages->OnChanging = [&](TPersistent*, bool&) { delete std::exchange(leaving, nullptr); };
  pages->SetFocus();
  InputKey(VK_TAB, TShiftState{ssCtrl});
  ASSERT_NE(pages->ActivePage(), nullptr);
  EXPECT_EQ(pages->ActivePage()->Caption(), u"Second");
  EXPECT_EQ(pages->PageCount(), 2);
}

// A press of each button whose OnMouseDown frees the panel pressed or the form holding it: what
// the window system sends after the press (the right button's context menu) finds nothing that
// went, and the press leaves no capture.
TEST_F(FreeInHandler, APressMayFreeThePressedPanelOrItsForm) {
  struct TCase {
    const char* Name;
    TMouseButton Button;
    bool FreeForm;
  };
  const TCase cases[] = {
      {"left frees the panel", mbLeft, false},     {"right frees the panel", mbRight, false},
      {"middle frees the panel", mbMiddle, false}, {"left frees the form", mbLeft, true},
      {"right frees the form", mbRight, true},     {"middle frees the form", mbMiddle, true},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TPanel> panel(Panel);
    TGuard<TForm> formLeft(Form.get());
    int downs = 0;
    Panel->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
      if (++downs > 1) return;
      if (c.FreeForm) delete Form.release();
      else delete Panel;
    };
    InputClick(*Panel, Point(150, 80), c.Button);
    Application->ProcessMessages();
    EXPECT_EQ(downs, 1) << c.Name;
    EXPECT_FALSE(panel) << c.Name;
    EXPECT_EQ(static_cast<bool>(formLeft), !c.FreeForm) << c.Name;
    EXPECT_EQ(GetCapture(), nullptr) << c.Name;
  }
}

// A popup menu's item whose OnClick frees the control that popped the menu up.
TEST_F(FreeInHandler, APopupItemMayFreeTheControlThatPoppedItUp) {
  auto* menu = new TPopupMenu(Form.get());
  auto* item = new TMenuItem(menu);
  item->SetCaption(u"&Close");
  menu->Items()->Add(item);
  Panel->SetPopupMenu(menu);
  TGuard<TPanel> panel(Panel);
  int clicks = 0;
  item->OnClick = [&](TPersistent*) {
    ++clicks;
    delete Panel;
  };
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] { PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, u'C', 0); });
  // The release reaches the form: the menu's item may have freed the panel by then.
  InputMouseMove(*Panel, Point(150, 80));
  InputMouseDown(*Panel, mbRight, Point(150, 80));
  InputMouseUp(*Form, mbRight, Point(160, 90));
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(panel);
}

}  // namespace

namespace free_in_handler {

enum TLeft { lfButton, lfForm };
enum TLeaveFrees { lvButton, lvPanel, lvForm };

// The mouse leaves a control whose OnMouseLeave frees it, the panel holding it or the form: the
// button asked to hear the mouse leave it for another control; the form hears the mouse leave
// the window.
TEST_F(FreeInHandler, ALeaveMayFreeTheControlLeftOrItsOwners) {
  struct TCase {
    const char* Name;
    TLeft Left;
    TLeaveFrees Freed;
  };
  const TCase cases[] = {
      {"the button frees itself", lfButton, lvButton},
      {"the button frees its panel", lfButton, lvPanel},
      {"the button frees the form", lfButton, lvForm},
      {"the form frees itself", lfForm, lvForm},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TButton> button(Button);
    TGuard<TPanel> panel(Panel);
    TGuard<TForm> formLeft(Form.get());
    int leaves = 0;
    const TNotifyEvent freeOnce = [&](TPersistent*) {
      if (leaves++ > 0) return;
      if (c.Freed == lvButton) delete Button;
      else if (c.Freed == lvPanel) delete Panel;
      else delete Form.release();
    };
    if (c.Left == lfButton) {
      Button->OnMouseEnter = [&](TPersistent*) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = Button->Handle();
        TrackMouseEvent(&track);
      };
      Button->OnMouseLeave = freeOnce;
      InputMouseMove(*Button, Point(5, 5));
      InputMouseMove(*Panel, Point(150, 80));
    } else {
      Form->OnMouseLeave = freeOnce;
      InputMouseMove(*Form, Point(280, 180));
      InputMouseLeave(*Form);
    }
    Application->ProcessMessages();
    EXPECT_EQ(leaves, 1) << c.Name;
    EXPECT_EQ(static_cast<bool>(button), false) << c.Name;
    EXPECT_EQ(static_cast<bool>(panel), c.Freed == lvButton) << c.Name;
    EXPECT_EQ(static_cast<bool>(formLeft), c.Freed != lvForm) << c.Name;
  }
}

}  // namespace free_in_handler

namespace free_in_handler {

enum TCrossing { crLeaveButton, crEnterPanel };

// The mouse moves from a button onto the panel holding it: the button's OnMouseLeave or the
// panel's OnMouseEnter frees the button, the panel or the form, and the move that fired it
// goes no further.
TEST_F(FreeInHandler, AMoveOntoAnotherControlMayFreeWhatItLeftOrEnters) {
  struct TCase {
    const char* Name;
    TCrossing Crossing;
    TLeaveFrees Freed;
  };
  const TCase cases[] = {
      {"leaving frees the button", crLeaveButton, lvButton}, {"leaving frees the panel", crLeaveButton, lvPanel},
      {"leaving frees the form", crLeaveButton, lvForm},     {"entering frees the panel", crEnterPanel, lvPanel},
      {"entering frees the form", crEnterPanel, lvForm},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TButton> button(Button);
    TGuard<TPanel> panel(Panel);
    TGuard<TForm> formLeft(Form.get());
    int runs = 0;
    const TNotifyEvent freeOnce = [&](TPersistent*) {
      if (runs++ > 0) return;
      if (c.Freed == lvButton) delete Button;
      else if (c.Freed == lvPanel) delete Panel;
      else delete Form.release();
    };
    InputMouseMove(*Button, Point(5, 5));
    if (c.Crossing == crLeaveButton) Button->OnMouseLeave = freeOnce;
    else Panel->OnMouseEnter = freeOnce;
    InputMouseMove(*Panel, Point(150, 80));
    Application->ProcessMessages();
    EXPECT_EQ(runs, 1) << c.Name;
    EXPECT_FALSE(button) << c.Name;
    EXPECT_EQ(static_cast<bool>(panel), c.Freed == lvButton) << c.Name;
    EXPECT_EQ(static_cast<bool>(formLeft), c.Freed != lvForm) << c.Name;
  }
}

}  // namespace free_in_handler

namespace free_in_handler {

// A program shows each control's hint where it likes (OnHint) and rebuilds what shows it: the
// mouse moving onto a panel with a hint frees the panel or the form holding it.
TEST_F(FreeInHandler, AnApplicationsOnHintMayFreeTheControlUnderTheMouse) {
  struct TCase {
    const char* Name;
    bool FreeForm;
  };
  const TCase cases[] = {{"frees the panel", false}, {"frees the form", true}};
  for (const TCase& c : cases) {
    Build();
    Panel->SetHint(u"Drop files here|Files dropped here are added to the project");
    Panel->SetShowHint(true);
    TGuard<TPanel> panel(Panel);
    TGuard<TForm> formLeft(Form.get());
    InputMouseMove(*Form, Point(280, 180));
    int hints = 0;
    Application->OnHint = [&](TPersistent*) {
      if (hints++ > 0 || !panel) return;
      if (c.FreeForm) delete Form.release();
      else delete Panel;
    };
    InputMouseMove(*Panel, Point(150, 80));
    Application->ProcessMessages();
    Application->OnHint = nullptr;
    EXPECT_EQ(hints, 1) << c.Name;
    EXPECT_FALSE(panel) << c.Name;
    EXPECT_EQ(static_cast<bool>(formLeft), !c.FreeForm) << c.Name;
  }
}

}  // namespace free_in_handler

namespace free_in_handler {

// A panel that hears the mouse enter and leave the controls on it, as a bar tracking the control
// under the mouse does; its form's step runs on each.
class TWatchPanel : public TPanel {
  KES_CLASS(TWatchPanel, TPanel)

 public:
  using TPanel::TPanel;
  std::function<void()> Step;

  void WndProc(TMessage& message) override {
    const bool aboutChild = (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) && message.LParam != 0;
    const TGuard<TWatchPanel> self(this);
    TPanel::WndProc(message);
    if (self && aboutChild && Step) Step();
  }
};

KES_PUBLISHED(TWatchPanel) {}

class TWatchForm : public TForm {
  KES_CLASS(TWatchForm, TForm)

 public:
  using TForm::TForm;
  int ButtonEvents = 0;
  void ButtonCrossed(TPersistent*) { ++ButtonEvents; }
};

KES_PUBLISHED(TWatchForm) { b.Method(u"ButtonCrossed", &TWatchForm::ButtonCrossed); }

const char16_t* const kWatchForm =
    uR"(object WatchForm: TWatchForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 200
  object pnlTools: TWatchPanel
    Left = 10
    Top = 10
    Width = 200
    Height = 120
    object btnBurn: TButton
      Left = 10
      Top = 10
      Width = 80
      Height = 30
      Caption = 'Burn'
      OnMouseEnter = ButtonCrossed
      OnMouseLeave = ButtonCrossed
    end
  end
end
)";

enum TCrossed { csEnter, csLeave };

// The mouse moves onto a button, or off it onto the panel holding it: the panel hears of it first
// and frees the button, itself or the form; the button's own handler does not run after that.
TEST(FreeInParentHandler, AParentHearingTheMouseCrossAChildMayFreeIt) {
  RegisterClasses<TButton, TWatchPanel, TWatchForm>();
  struct TCase {
    const char* Name;
    TCrossed Crossed;
    const char16_t* Freed;
  };
  const TCase cases[] = {
      {"entering frees the button", csEnter, u"btnBurn"}, {"entering frees the panel", csEnter, u"pnlTools"},
      {"entering frees the form", csEnter, u"WatchForm"}, {"leaving frees the button", csLeave, u"btnBurn"},
      {"leaving frees the panel", csLeave, u"pnlTools"},  {"leaving frees the form", csLeave, u"WatchForm"},
  };
  for (const TCase& c : cases) {
    auto* form = new TWatchForm(nullptr);
    test_support::ReadFormText(*form, kWatchForm);
    form->Show();
    Application->ProcessMessages();
    auto* panel = dynamic_cast<TWatchPanel*>(form->FindComponent(u"pnlTools"));
    auto* button = dynamic_cast<TButton*>(form->FindComponent(u"btnBurn"));
    ASSERT_TRUE(panel && button);
    const TGuard<TWatchForm> formLeft(form);
    const TGuard<TComponent> freed(std::u16string(c.Freed) == u"WatchForm" ? form : form->FindComponent(c.Freed));
    if (c.Crossed == csLeave) InputMouseMove(*button, Point(5, 5));
    const int before = form->ButtonEvents;
    int runs = 0;
    panel->Step = [&] {
      if (runs++ == 0) delete freed.Get();
    };
    if (c.Crossed == csEnter) InputMouseMove(*button, Point(5, 5));
    else InputMouseMove(*panel, Point(150, 80));
    Application->ProcessMessages();
    EXPECT_EQ(runs, 1) << c.Name;
    EXPECT_FALSE(freed) << c.Name;
    if (!formLeft) continue;
    EXPECT_EQ(form->ButtonEvents, before) << c.Name << ": the freed button heard nothing";
    delete form;
  }
}

}  // namespace free_in_handler
