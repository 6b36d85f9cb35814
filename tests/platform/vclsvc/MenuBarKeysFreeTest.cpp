// The menu strip's keyboard loop (F10, arrows, Escape) goes on with the menu as the form's
// handlers leave it: a handler of a message the loop sends (a sub-menu opening, a selection)
// may rebuild the menu's items or free the form and its strip. Run under ASan: a read of what
// a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"

namespace menu_bar_keys_free {

using TLog = std::vector<std::string>;

// A form that writes down the sub-menus opened and runs a step on a message the loop sends.
class THandlerForm : public TForm {
 public:
  using TForm::TForm;
  TLog Opened;
  UINT StepMessage = 0;
  String StepCaption;  // the sub-menu opened or the strip item selected that runs the step
  std::function<void(THandlerForm&)> Step;

  void WndProc(TMessage& message) override {
    const TGuard<THandlerForm> self(this);
    TForm::WndProc(message);
    if (self) Notice(message);
  }

 private:
  void Notice(const TMessage& message) {
    const TMenuItem* item = Named(message);
    if (message.Msg == WM_INITMENUPOPUP && item) Opened.push_back(StringToUtf8(StripHotkey(item->Caption())));
    if (message.Msg != StepMessage || !item || item->Caption() != StepCaption || !Step) return;
    auto step = std::move(Step);
    Step = nullptr;
    step(*this);
  }
  // The sub-menu a WM_INITMENUPOPUP opens, or the strip item a WM_MENUSELECT selects.
  static const TMenuItem* Named(const TMessage& message) {
    if (message.Msg == WM_INITMENUPOPUP) return MenuItemOfHandle(reinterpret_cast<HMENU>(message.WParam));
    if (message.Msg != WM_MENUSELECT || !(HIWORD(message.WParam) & MF_POPUP)) return nullptr;
    const TMenuItem* parent = MenuItemOfHandle(reinterpret_cast<HMENU>(message.LParam));
    const int index = LOWORD(message.WParam);
    return parent && index < parent->Count() ? parent->Items(index) : nullptr;
  }
};

TMenuItem* AddItem(TMenuItem* parent, const String& caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

TMenuItem* AddSubMenu(TMenuItem* parent, const String& caption, const String& child) {
  TMenuItem* item = AddItem(parent, caption);
  AddItem(item, child);
  return item;
}

void PressKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys)
    for (bool up : {false, true}) {
      INPUT input;
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(input);
    }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// The strip's items replaced, the one being opened kept: Edit goes, View comes.
void RebuildBesideFile(TMainMenu& menu) {
  TMenuItem* items = menu.Items();
  while (items->Count() > 1) delete items->Items(items->Count() - 1);
  AddSubMenu(items, u"&View", u"&Zoom");
}

struct TCase {
  std::string Name;
  UINT Message;
  String Caption;
  bool FreesForm;
  std::vector<WORD> Keys;
  TLog Opened;  // the sub-menus opened while the form lives
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"opening File rebuilds the strip, Right then opens View",
       WM_INITMENUPOPUP,
       u"&File",
       false,
       {VK_F10, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
       {"File", "View"}},
      {"opening File rebuilds the strip, Escape and Right select View, Down opens it",
       WM_INITMENUPOPUP,
       u"&File",
       false,
       {VK_F10, VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {"File", "View"}},
      {"selecting Edit on the strip frees the form",
       WM_MENUSELECT,
       u"&Edit",
       true,
       {VK_F10, VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
       {}},
  };
  return cases;
}

class MenuBarKeysFree : public testing::TestWithParam<size_t> {};

TEST_P(MenuBarKeysFree, TheKeyboardLoopGoesOnWithWhatTheHandlerLeft) {
  const TCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.Name);
  TMainMenu menu(nullptr);
  AddSubMenu(menu.Items(), u"&File", u"&Open");
  AddSubMenu(menu.Items(), u"&Edit", u"&Copy");
  auto* form = new THandlerForm(nullptr);
  const TGuard<THandlerForm> left(form);
  form->SetMenu(&menu);
  form->SetBounds(60, 60, 300, 200);
  form->Show();
  SetFocus(form->Handle());
  TLog opened;
  form->StepMessage = c.Message;
  form->StepCaption = c.Caption;
  form->Step = [&menu, &opened, &c](THandlerForm& self) {
    if (!c.FreesForm) return RebuildBesideFile(menu);
    opened = self.Opened;
    delete &self;
  };
  PressKeys(c.Keys);
  Application->ProcessMessages();
  EXPECT_EQ(bool(left), !c.FreesForm);
  if (left) opened = form->Opened;
  EXPECT_EQ(opened, c.Opened);
  EXPECT_EQ(GetCapture(), nullptr) << "the loop left no capture behind";
  delete left.Get();
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBarKeysFree, testing::Range<size_t>(0, Cases().size()));

}  // namespace menu_bar_keys_free
