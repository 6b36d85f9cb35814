// A menu item's WM_COMMAND number stays its own while it lives, however many items a
// program has made and freed before: a choice runs the chosen item, never another one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/FormText.h"

namespace menu_command {

using menu_test_support::PressKeys;
using TLog = std::vector<std::string>;

const char16_t* const kEditorForm =
    uR"(object EditorForm: TForm
  Left = 60
  Top = 60
  ClientWidth = 320
  ClientHeight = 160
  Caption = 'Editor'
  Menu = mmMain
  object mmMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miOpen: TMenuItem
        Caption = '&Open'
      end
      object miSave: TMenuItem
        Caption = '&Save'
      end
    end
  end
end
)";

class MenuCommand : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses<TMainMenu, TMenuItem>();
    test_support::ReadFormText(*Form.Get(), kEditorForm);
    for (const char16_t* name : {u"miOpen", u"miSave"}) Logged(dynamic_cast<TMenuItem*>(Form->FindComponent(name)));
    Form->Show();
  }
  void TearDown() override { delete Form.Get(); }

  void Logged(TMenuItem* item) {
    item->OnClick = [this, item](TPersistent*) { Clicks.push_back(StringToUtf8(StripHotkey(item->Caption()))); };
  }

  // Whether Open or Save has this command number.
  bool FormItemHas(WORD command) const {
    for (const char16_t* name : {u"miOpen", u"miSave"})
      if (dynamic_cast<TMenuItem*>(Form->FindComponent(name))->Command() == command) return true;
    return false;
  }

  TGuard<TForm> Form{new TForm(nullptr)};
  TLog Clicks;
};

// A program that builds a menu item for each row it shows, again and again, frees each one;
// an item it makes afterwards shares no number with the form's items, so choosing it from a
// popup menu runs its own OnClick and not the form's Open or Save.
TEST_F(MenuCommand, AnItemMadeAfterManyWereFreedRunsItsOwnClick) {
  auto* paste = new TMenuItem(nullptr);
  for (int made = 0; made < 0x10000 && !FormItemHas(paste->Command()); ++made) {
    delete paste;
    paste = new TMenuItem(nullptr);
  }
  paste->SetCaption(u"&Paste");
  Logged(paste);
  TPopupMenu popup(nullptr);
  popup.Items()->Add(paste);
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, VK_RETURN}); });
  popup.Popup(100, 100);
  Application->ProcessMessages();
  EXPECT_EQ(Clicks, TLog{"Paste"});
}

}  // namespace menu_command
