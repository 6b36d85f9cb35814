#pragma once
// What the tests of menus share: menus built item by item, the item a message of the menu
// loop names, and keys given through the thread's queue as a keyboard gives them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/FrameMessages.h"

namespace menu_test_support {

inline TMenuItem* AddItem(TMenuItem* parent, const String& caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// An item with one child, so that it opens a sub-menu.
inline TMenuItem* AddSubMenu(TMenuItem* parent, const String& caption, const String& child) {
  TMenuItem* item = AddItem(parent, caption);
  AddItem(item, child);
  return item;
}

// The sub-menu a WM_INITMENUPOPUP opens, or the strip item a WM_MENUSELECT selects.
inline const TMenuItem* NamedItem(const TMessage& message) {
  if (message.Msg == WM_INITMENUPOPUP) return MenuItemOfHandle(reinterpret_cast<HMENU>(message.WParam));
  if (message.Msg != WM_MENUSELECT || !(HIWORD(message.WParam) & MF_POPUP)) return nullptr;
  const TMenuItem* parent = MenuItemOfHandle(reinterpret_cast<HMENU>(message.LParam));
  const int index = LOWORD(message.WParam);
  return parent && index < parent->Count() ? parent->Items(index) : nullptr;
}

// A form that hears each message once it has served it, unless serving it freed the form.
class TNoticingForm : public TForm {
 public:
  using TForm::TForm;

  void WndProc(TMessage& message) override {
    const TGuard<TNoticingForm> self(this);
    TForm::WndProc(message);
    if (self) Notice(message);
  }

 protected:
  virtual void Notice(const TMessage& message) = 0;
};

// Each key pressed and released in turn.
inline std::vector<INPUT> KeyPresses(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys)
    for (bool up : {false, true}) {
      INPUT input;
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(input);
    }
  return inputs;
}

inline void QueueInput(std::vector<INPUT> inputs) {
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

inline void PressKeys(const std::vector<WORD>& keys) { QueueInput(KeyPresses(keys)); }

}  // namespace menu_test_support
