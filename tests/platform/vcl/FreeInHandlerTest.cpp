// A handler may free what its event is about (its sender, its target or their owner):
// the code that fired the event leaves them alone afterwards. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/rtl/Guard.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vclsvc/WhileModal.h"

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
