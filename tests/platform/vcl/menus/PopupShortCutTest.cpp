// Short cuts of popup menus, on a form read from text: the focused control's popup menu
// answers a key first, then its parents' menus, then the form's main menu.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

// Del (46), F2 (113) and F5 (116) on the list's menu, the panel's and the main menu.
const String kForm =
    u"object Holder: TForm\r\n"
    u"  Left = 40\r\n"
    u"  Top = 40\r\n"
    u"  Width = 300\r\n"
    u"  Height = 200\r\n"
    u"  Menu = MainMenu\r\n"
    u"  object Panel: TPanel\r\n"
    u"    Left = 0\r\n"
    u"    Top = 0\r\n"
    u"    Width = 200\r\n"
    u"    Height = 100\r\n"
    u"    PopupMenu = PanelMenu\r\n"
    u"    object List: TListBox\r\n"
    u"      Left = 8\r\n"
    u"      Top = 8\r\n"
    u"      Width = 120\r\n"
    u"      Height = 80\r\n"
    u"      PopupMenu = ListMenu\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"  object Outside: TListBox\r\n"
    u"    Left = 8\r\n"
    u"    Top = 110\r\n"
    u"    Width = 120\r\n"
    u"    Height = 40\r\n"
    u"  end\r\n"
    u"  object MainMenu: TMainMenu\r\n"
    u"    object MainFile: TMenuItem\r\n"
    u"      Caption = '&File'\r\n"
    u"      object MainRename: TMenuItem\r\n"
    u"        Caption = 'Rename'\r\n"
    u"        ShortCut = 113\r\n"
    u"      end\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"  object ListMenu: TPopupMenu\r\n"
    u"    object ListDelete: TMenuItem\r\n"
    u"      Caption = 'Delete Selected'\r\n"
    u"      ShortCut = 46\r\n"
    u"    end\r\n"
    u"    object ListRename: TMenuItem\r\n"
    u"      Caption = 'Rename Selected'\r\n"
    u"      ShortCut = 113\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"  object PanelMenu: TPopupMenu\r\n"
    u"    object PanelRefresh: TMenuItem\r\n"
    u"      Caption = 'Refresh'\r\n"
    u"      ShortCut = 116\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"end\r\n";

// Registers the classes the text names, turns the text into the binary form the reader takes, and
// hands the finished form to the caller. The unchecked cast requires the root object of the text
// to be a TForm.
std::unique_ptr<TForm> ReadForm(const String& text) {
  RegisterMenuClasses();
  RegisterStdControls();
  RegisterClasses<TForm, TPanel>();
  TMemoryStream stream(ObjectTextToBinary(text));
  return std::unique_ptr<TForm>(static_cast<TForm*>(TReader(stream).ReadRootComponent(nullptr)));
}

// Reads the form anew for each test and logs the component name of each item that runs, not its
// caption, so that ListRename and MainRename, which share F2, can be told apart.
class PopupShortCuts : public testing::Test {
 protected:
  PopupShortCuts() : Form(ReadForm(kForm)) {
    // The names are string literals, so the handlers can keep the bare pointers after the loop
    // ends. A name the form lacks is passed over and would show up later as a missing click.
    for (const char16_t* name : {u"MainRename", u"ListDelete", u"ListRename", u"PanelRefresh"}) {
      auto* item = dynamic_cast<TMenuItem*>(Form->FindComponent(name));
      if (item) item->OnClick = [this, name](TPersistent*) { Clicks.push_back(name); };
    }
    Form->Show();
  }
  // Handles the pending messages after moving the focus, so the change has taken effect before a
  // test sends its key.
  void Focus(const char16_t* name) {
    auto* control = dynamic_cast<TWinControl*>(Form->FindComponent(name));
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    ProcessMessages();
  }
  std::unique_ptr<TForm> Form;
  std::vector<String> Clicks;
};

// F2 is bound in both the list's menu and the main menu, so List with F2 must give ListRename
// alone. F5 is not in the list's menu and goes up to the panel's. Outside has no popup menu and
// sits directly on the form, so only F2 finds an answer there, and Delete and F5 run nothing.
TEST_F(PopupShortCuts, TheFocusedControlsMenuThenItsParentsAnswerBeforeTheMainMenu) {
  const struct {
    const char16_t* focused;
    WORD key;
    const char16_t* answer;
  } cases[] = {
      {u"List", VK_DELETE, u"ListDelete"}, {u"List", VK_F2, u"ListRename"},  {u"List", VK_F5, u"PanelRefresh"},
      {u"Outside", VK_F2, u"MainRename"},  {u"Outside", VK_DELETE, nullptr}, {u"Outside", VK_F5, nullptr},
  };
  for (const auto& c : cases) {
    Focus(c.focused);
    // Emptied after the focus change and before the key, so each case sees just the clicks of its
    // own key.
    Clicks.clear();
    InputKey(c.key);
    EXPECT_EQ(Clicks, c.answer ? std::vector<String>{c.answer} : std::vector<String>{})
        << StringToUtf8(c.focused) << " key " << c.key;
  }
}

TEST_F(PopupShortCuts, ADisabledPopupItemLeavesTheKeyToTheMainMenu) {
  // A disabled item must not use up its key. The search goes past the list's menu, finds no F2 in
  // the panel's and ends at MainRename in the main menu.
  dynamic_cast<TMenuItem*>(Form->FindComponent(u"ListRename"))->SetEnabled(false);
  Focus(u"List");
  InputKey(VK_F2);
  EXPECT_EQ(Clicks, std::vector<String>{u"MainRename"});
}

}  // namespace
