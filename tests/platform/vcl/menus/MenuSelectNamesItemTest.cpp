// The menu strip's WM_MENUSELECT names the strip item the person is on by a menu handle and a
// place in it, as a form reads it: hidden items and a child's merged items do not shift it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/FormText.h"

namespace menu_select_names_item {

using menu_test_support::NamedItem;
using menu_test_support::PressKeys;
using TLog = std::vector<std::string>;

// A form that writes down each strip item WM_MENUSELECT names.
class TSelectForm : public TForm {
  KES_CLASS(TSelectForm, TForm)

 public:
  using TForm::TForm;
  TLog Selected;
  // Whether each WM_INITMENU named the form's own menu, as GetMenu gives it.
  std::vector<bool> InitialisedOwnMenu;

  void WndProc(TMessage& message) override {
    const TGuard<TSelectForm> self(this);
    TForm::WndProc(message);
    if (self && message.Msg == WM_INITMENU)
      InitialisedOwnMenu.push_back(reinterpret_cast<HMENU>(message.WParam) == GetMenu(Handle()));
    if (!self || message.Msg != WM_MENUSELECT || HIWORD(message.WParam) == 0xFFFF) return;
    const TMenuItem* item = NamedItem(message);
    Selected.push_back(item ? StringToUtf8(StripHotkey(item->Caption())) : "(none)");
  }
};

KES_PUBLISHED(TSelectForm) {}

// File, Edit and Help on the form's menu; a child's menu with Track, in the group between them.
const char16_t* const kSelectForm =
    uR"(object SelectForm: TSelectForm
  Left = 60
  Top = 60
  ClientWidth = 360
  ClientHeight = 180
  Caption = 'Menus'
  Menu = mmMain
  object mmMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      Visible = FILE_VISIBLE
      object miOpen: TMenuItem
        Caption = '&Open'
      end
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
      GroupIndex = 2
      object miCopy: TMenuItem
        Caption = '&Copy'
      end
    end
    object miHelp: TMenuItem
      Caption = '&Help'
      GroupIndex = 9
      object miAbout: TMenuItem
        Caption = '&About'
      end
    end
  end
  object mmChild: TMainMenu
    object miTrack: TMenuItem
      Caption = '&Track'
      GroupIndex = 5
      object miSplit: TMenuItem
        Caption = '&Split'
      end
    end
  end
end
)";

std::u16string Replaced(std::u16string text, const std::u16string& mark, const std::u16string& value) {
  text.replace(text.find(mark), mark.size(), value);
  return text;
}

struct TCase {
  const char* Name;
  bool FileVisible;
  bool ChildMerged;
  std::vector<WORD> Keys;
  TLog Selected;  // the items the form read from the selections, in order
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

class MenuSelectNamesItem : public testing::TestWithParam<TCase> {
 protected:
  void SetUp() override { RegisterClasses<TMainMenu, TMenuItem, TSelectForm>(); }
};

TEST_P(MenuSelectNamesItem, TheFormReadsTheItemThePersonIsOn) {
  const TCase& c = GetParam();
  auto* form = new TSelectForm(nullptr);
  const TGuard<TSelectForm> left(form);
  test_support::ReadFormText(*form, Replaced(kSelectForm, u"FILE_VISIBLE", c.FileVisible ? u"True" : u"False"));
  if (c.ChildMerged)
    dynamic_cast<TMainMenu*>(form->FindComponent(u"mmMain"))
        ->Merge(dynamic_cast<TMainMenu*>(form->FindComponent(u"mmChild")));
  form->Show();
  SetFocus(form->Handle());
  PressKeys(c.Keys);
  Application->ProcessMessages();
  EXPECT_EQ(form->Selected, c.Selected);
  delete left.Get();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSelectNamesItem,
    testing::Values(TCase{"all shown", true, false, {VK_F10, VK_RIGHT, VK_RIGHT, VK_ESCAPE}, {"File", "Edit", "Help"}},
                    TCase{"File hidden", false, false, {VK_F10, VK_RIGHT, VK_ESCAPE}, {"Edit", "Help"}},
                    TCase{"a child's Track merged",
                          true,
                          true,
                          {VK_F10, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_ESCAPE},
                          {"File", "Edit", "Track", "Help"}},
                    TCase{"File hidden and Track merged",
                          false,
                          true,
                          {VK_F10, VK_RIGHT, VK_RIGHT, VK_ESCAPE},
                          {"Edit", "Track", "Help"}}),
    [](const testing::TestParamInfo<TCase>& info) {
      std::string name;
      for (const char* at = info.param.Name; *at; ++at)
        if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
      return name;
    });

// Edit is clicked on the strip, File hidden, and its sub-menu left by Escape, as a person would:
// the form reads Edit as the item the person is on, as it does when the keys select it.
TEST(MenuSelectNamesItemByMouse, AClickOnAStripItemNamesIt) {
  RegisterClasses<TMainMenu, TMenuItem, TSelectForm>();
  auto* form = new TSelectForm(nullptr);
  const TGuard<TSelectForm> left(form);
  test_support::ReadFormText(*form, Replaced(kSelectForm, u"FILE_VISIBLE", u"False"));
  form->Show();
  SetFocus(form->Handle());
  Application->ProcessMessages();
  TMenuBar* strip = nullptr;
  for (int i = 0; i < form->ControlCount() && !strip; ++i) strip = dynamic_cast<TMenuBar*>(form->Controls(i));
  ASSERT_NE(strip, nullptr);
  const TRect edit = strip->ItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miEdit")));
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_ESCAPE}); });
  InputClick(*strip, TPoint((edit.Left + edit.Right) / 2, (edit.Top + edit.Bottom) / 2));
  Application->ProcessMessages();
  EXPECT_EQ(form->Selected, TLog{"Edit"});
  delete left.Get();
}

// Edit is opened by a click, and by F10 and Down, and left by Escape, as a person would: each
// time the form's WM_INITMENU names its own menu, the one GetMenu gives.
TEST(MenuSelectNamesItemByMouse, WmInitMenuNamesTheFormsMenuWhateverOpensIt) {
  RegisterClasses<TMainMenu, TMenuItem, TSelectForm>();
  auto* form = new TSelectForm(nullptr);
  const TGuard<TSelectForm> left(form);
  test_support::ReadFormText(*form, Replaced(kSelectForm, u"FILE_VISIBLE", u"True"));
  form->Show();
  SetFocus(form->Handle());
  Application->ProcessMessages();
  TMenuBar* strip = nullptr;
  for (int i = 0; i < form->ControlCount() && !strip; ++i) strip = dynamic_cast<TMenuBar*>(form->Controls(i));
  ASSERT_NE(strip, nullptr);
  const TRect edit = strip->ItemRect(dynamic_cast<TMenuItem*>(form->FindComponent(u"miEdit")));
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_ESCAPE}); });
  InputClick(*strip, TPoint((edit.Left + edit.Right) / 2, (edit.Top + edit.Bottom) / 2));
  Application->ProcessMessages();
  PressKeys({VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE});
  Application->ProcessMessages();
  EXPECT_EQ(form->InitialisedOwnMenu, (std::vector<bool>{true, true})) << "by a click, then by F10";
  delete left.Get();
}

}  // namespace menu_select_names_item
