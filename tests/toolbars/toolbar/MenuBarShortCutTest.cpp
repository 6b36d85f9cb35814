// The short cuts a menu bar shows, typed as a person types them: the window's
// own Menu left empty, the toolbar's menu runs its item once from whatever
// control of the window has the focus, and only the active window's bar hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// A window as an author builds it: a menu bar and a toolbar docked along the
// top, two edits and a button; Save is an action the menu and the toolbar share.
std::u16string AuthorWindowText(const std::u16string& formLines) {
  return u"object AuthorWindow: TForm\n"
         u"  Left = 60\n  Top = 60\n  ClientWidth = 400\n  ClientHeight = 200\n  Caption = 'Project'\n" +
         formLines +
         u"  object alMain: TActionList\n"
         u"    object acSave: TAction\n      Caption = '&Save'\n      ShortCut = 16467\n    end\n"
         u"  end\n"
         u"  object mmMain: TVadMainMenu\n"
         u"    object miFile: TMenuItem\n      Caption = '&File'\n"
         u"      object miNew: TMenuItem\n        Caption = '&New project'\n        ShortCut = 16462\n      end\n"
         u"      object miSave: TMenuItem\n        Action = acSave\n      end\n"
         u"      object miClose: TMenuItem\n        Caption = '&Close'\n        Enabled = False\n"
         u"        ShortCut = 16471\n      end\n"
         u"      object miPrint: TMenuItem\n        Caption = '&Print'\n        ShortCut = 16464\n"
         u"        Visible = False\n      end\n"
         u"    end\n"
         u"  end\n"
         u"  object Dock: TVadDockPanel\n"
         u"    object MenuBar: TVadToolBar\n      Left = 3\n      Top = 1\n      Menu = mmMain\n    end\n"
         u"    object Standard: TVadToolBar\n      Left = 3\n      Top = 28\n"
         u"      object btSave: TVadToolBarButton\n        Left = 10\n        Action = acSave\n      end\n"
         u"    end\n"
         u"  end\n"
         u"  object edName: TEdit\n    Left = 10\n    Top = 90\n    Width = 150\n    Height = 23\n  end\n"
         u"  object edNote: TEdit\n    Left = 10\n    Top = 120\n    Width = 150\n    Height = 23\n  end\n"
         u"  object btOk: TButton\n    Left = 10\n    Top = 150\n    Width = 75\n    Height = 25\n"
         u"    Caption = 'OK'\n  end\n"
         u"end\n";
}

// A second window with a menu bar of its own: New and Open under Ctrl+N and Ctrl+O.
const char16_t* const kOtherWindowText =
    u"object OtherWindow: TForm\n"
    u"  Left = 300\n  Top = 300\n  ClientWidth = 300\n  ClientHeight = 120\n  Caption = 'Other'\n"
    u"  object mmOther: TVadMainMenu\n"
    u"    object miOtherFile: TMenuItem\n      Caption = '&File'\n"
    u"      object miOtherNew: TMenuItem\n        Caption = '&New'\n        ShortCut = 16462\n      end\n"
    u"      object miOtherOpen: TMenuItem\n        Caption = '&Open'\n        ShortCut = 16463\n      end\n"
    u"    end\n"
    u"  end\n"
    u"  object OtherBar: TVadToolBar\n    Width = 300\n    Height = 26\n    Menu = mmOther\n  end\n"
    u"  object edOther: TEdit\n    Left = 10\n    Top = 60\n    Width = 150\n    Height = 23\n  end\n"
    u"end\n";

void RegisterWindowClasses() {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterVadMenuClasses();
  RegisterMenuClasses();
  RegisterStdControls();
}

// Reads a window into a form of the given owner and shows it.
TForm* ShowWindow(TComponent* owner, const std::u16string& text) {
  auto* form = new TForm(owner);
  test_support::ReadFormText(*form, text);
  form->Show();
  Application->ProcessMessages();
  return form;
}

template <class T>
T& Part(TComponent& window, const char16_t* name) {
  return *static_cast<T*>(window.FindComponent(name));
}

// Counts the clicks of the named menu items of a window.
std::shared_ptr<std::vector<int>> CountClicks(TComponent& window, const std::vector<const char16_t*>& items) {
  auto clicks = std::make_shared<std::vector<int>>(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    Part<TMenuItem>(window, items[i]).OnClick = [clicks, i](TPersistent*) { ++(*clicks)[i]; };
  return clicks;
}

// The focus is given as a person gives it: a click into the edit, Tab on to the button.
void FocusByHand(TForm& window, const char16_t* name) {
  TEdit& edit = Part<TEdit>(window, u"edName");
  InputClick(edit, Point(5, 5));
  if (std::u16string(name) == u"btOk") {
    InputKey(VK_TAB);  // from edName through edNote
    InputKey(VK_TAB);
  }
  ASSERT_EQ(Screen->ActiveControl(), &Part<TWinControl>(window, name));
}

// Each key of a short cut typed into the window with the focus on an edit or
// the button: the item with that short cut runs once, a disabled or hidden one
// never; with the window's own Menu set as well it still runs once.
TEST(MenuBarShortCut, KeysTheMenuBarShowsRunItsItemOnceFromAnyControl) {
  RegisterWindowClasses();
  const struct {
    const char* What;
    const char16_t* Focus;
    WORD Key;
    std::vector<int> Clicks;  // New, Close, Print
    std::u16string FormLines = u"";
  } cases[] = {
      {"Ctrl+N in an edit", u"edName", 'N', {1, 0, 0}},
      {"Ctrl+N on a button", u"btOk", 'N', {1, 0, 0}},
      {"a disabled item's Ctrl+W", u"edName", 'W', {0, 0, 0}},
      {"a hidden item's Ctrl+P", u"btOk", 'P', {0, 0, 0}},
      {"Ctrl+N with the window's Menu too", u"edName", 'N', {1, 0, 0}, u"  Menu = mmMain\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<TForm> window(ShowWindow(nullptr, AuthorWindowText(c.FormLines)));
    const auto clicks = CountClicks(*window, {u"miNew", u"miClose", u"miPrint"});
    FocusByHand(*window, c.Focus);
    InputKey(c.Key, {ssCtrl});
    Application->ProcessMessages();
    EXPECT_EQ(*clicks, c.Clicks);
    EXPECT_EQ(Part<TEdit>(*window, u"edName").Text(), u"");
  }
}

// The window as its author left it shows one menu, the bar's: no strip of the window's own.
TEST(MenuBarShortCut, TheWindowShowsOneMenu) {
  RegisterWindowClasses();
  std::unique_ptr<TForm> window(ShowWindow(nullptr, AuthorWindowText(u"")));
  EXPECT_EQ(window->Menu(), nullptr);
  EXPECT_EQ(window->ClientRect().Top, 0);
  EXPECT_TRUE(Part<TVadToolBar>(*window, u"MenuBar").Showing());
  toolbar_tests::RenderToPicture(*window, "menubar-shortcut-window-en.png");
}

// Two windows, each with a menu bar: the keys go to the active window's bar
// only, whether the second window stands alone or the first owns it.
TEST(MenuBarShortCut, ASecondWindowsMenuBarLeavesTheActiveWindowsKeys) {
  RegisterWindowClasses();
  for (const bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "owned by the first" : "standing alone");
    std::unique_ptr<TForm> first(ShowWindow(nullptr, AuthorWindowText(u"")));
    TForm* second = ShowWindow(owned ? first.get() : nullptr, kOtherWindowText);
    std::unique_ptr<TForm> alone(owned ? nullptr : second);
    const auto firstClicks = CountClicks(*first, {u"miNew"});
    const auto secondClicks = CountClicks(*second, {u"miOtherNew", u"miOtherOpen"});
    FocusByHand(*first, u"edName");
    InputKey('N', {ssCtrl});
    InputKey('O', {ssCtrl});
    EXPECT_EQ(*firstClicks, std::vector<int>{1});
    EXPECT_EQ(*secondClicks, (std::vector<int>{0, 0}));
    InputClick(Part<TEdit>(*second, u"edOther"), Point(5, 5));
    InputKey('N', {ssCtrl});
    EXPECT_EQ(*firstClicks, std::vector<int>{1});
    EXPECT_EQ(*secondClicks, (std::vector<int>{1, 0}));
  }
}

// The author's window typed into from its first edit to its button: every
// event comes once, in the order of the keys, from the control or item that
// raised it; the short cuts reach the menu and the action, never the edit.
TEST(MenuBarShortCut, TheAuthorsWindowHearsEachKeyOnce) {
  RegisterWindowClasses();
  std::unique_ptr<TForm> window(ShowWindow(nullptr, AuthorWindowText(u"")));
  std::vector<std::string> heard;
  const auto hear = [&heard](const char* event) {
    return [&heard, event](TPersistent* sender) {
      heard.push_back(std::string(event) + " " + StringToUtf8(static_cast<TComponent*>(sender)->Name()));
    };
  };
  for (const char16_t* name : {u"edName", u"edNote"}) {
    TEdit& edit = Part<TEdit>(*window, name);
    edit.OnEnter = hear("Enter");
    edit.OnExit = hear("Exit");
    edit.OnChange = hear("Change");
    // A short cut's own key is what must not reach the edit; the shift keys held with it may.
    edit.OnKeyDown = [&heard](TPersistent* sender, WORD& key, TShiftState) {
      if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
      heard.push_back("KeyDown " + StringToUtf8(static_cast<TComponent*>(sender)->Name()) + " " + std::to_string(key));
    };
  }
  TButton& ok = Part<TButton>(*window, u"btOk");
  ok.OnEnter = hear("Enter");
  ok.OnClick = hear("Click");
  Part<TMenuItem>(*window, u"miNew").OnClick = hear("Click");
  Part<TAction>(*window, u"acSave").OnExecute = hear("Execute");
  FocusByHand(*window, u"edName");
  heard.clear();

  InputKey('A');
  InputKey('N', {ssCtrl});
  InputKey('S', {ssCtrl});
  InputKey(VK_TAB);
  InputKey('B');
  InputKey(VK_TAB);
  InputKey('N', {ssCtrl});
  InputKey(VK_SPACE);
  Application->ProcessMessages();

  const std::vector<std::string> want = {"KeyDown edName 65", "Change edName", "Click miNew",       "Execute acSave",
                                         "Exit edName",       "Enter edNote",  "KeyDown edNote 66", "Change edNote",
                                         "Exit edNote",       "Enter btOk",    "Click miNew",       "Click btOk"};
  EXPECT_EQ(heard, want);
  EXPECT_EQ(Part<TEdit>(*window, u"edName").Text(), u"a");
  EXPECT_EQ(Part<TEdit>(*window, u"edNote").Text(), u"b");
}

// A multi-document frame with a menu bar, New and Open under Ctrl+N and Ctrl+O;
// frameLines may give the frame the same menu as its own Menu.
std::u16string FrameWindowText(const std::u16string& frameLines) {
  return u"object MdiFrame: TForm\n"
         u"  Left = 40\n  Top = 40\n  ClientWidth = 400\n  ClientHeight = 260\n  Caption = 'Frame'\n"
         u"  FormStyle = fsMDIForm\n" +
         frameLines +
         u"  object mmFrame: TVadMainMenu\n"
         u"    object miFrameFile: TMenuItem\n      Caption = '&File'\n"
         u"      object miFrameNew: TMenuItem\n        Caption = '&New'\n        ShortCut = 16462\n      end\n"
         u"      object miFrameOpen: TMenuItem\n        Caption = '&Open'\n        ShortCut = 16463\n      end\n"
         u"    end\n"
         u"  end\n"
         u"  object FrameBar: TVadToolBar\n    Width = 400\n    Height = 26\n    Menu = mmFrame\n  end\n"
         u"end\n";
}

// A child of the frame whose own menu bar has a New of its own under Ctrl+N.
const char16_t* const kChildWindowText =
    u"object ChildWindow: TForm\n"
    u"  Width = 260\n  Height = 160\n  Caption = 'Disc 1'\n  FormStyle = fsMDIChild\n"
    u"  object mmChild: TVadMainMenu\n"
    u"    object miChildDisc: TMenuItem\n      Caption = '&Disc'\n"
    u"      object miChildNew: TMenuItem\n        Caption = '&New track'\n        ShortCut = 16462\n      end\n"
    u"    end\n"
    u"  end\n"
    u"  object ChildBar: TVadToolBar\n    Width = 250\n    Height = 26\n    Menu = mmChild\n  end\n"
    u"  object edChild: TEdit\n    Left = 10\n    Top = 50\n    Width = 150\n    Height = 23\n  end\n"
    u"end\n";

// A child's window lies inside its frame's: a key typed into the child runs the
// child's item when it has one, else the frame's, once, whether the frame shows
// its menu on a bar only or as its own Menu too.
TEST(MenuBarShortCut, AChildsKeysReachItsFramesMenuAfterItsOwn) {
  RegisterWindowClasses();
  for (const char16_t* frameLines : {u"", u"  Menu = mmFrame\n"}) {
    SCOPED_TRACE(*frameLines ? "the frame's own Menu too" : "the frame's bar only");
    TForm* made = nullptr;
    Application->CreateForm(made);
    std::unique_ptr<TForm> frame(made);
    ASSERT_EQ(Application->MainForm(), frame.get());
    test_support::ReadFormText(*frame, FrameWindowText(frameLines));
    frame->Show();
    std::unique_ptr<TForm> child(ShowWindow(nullptr, kChildWindowText));
    const auto frameClicks = CountClicks(*frame, {u"miFrameNew", u"miFrameOpen"});
    const auto childClicks = CountClicks(*child, {u"miChildNew"});
    InputClick(Part<TEdit>(*child, u"edChild"), Point(5, 5));
    ASSERT_EQ(Screen->ActiveControl(), &Part<TEdit>(*child, u"edChild"));
    InputKey('N', {ssCtrl});
    InputKey('O', {ssCtrl});
    Application->ProcessMessages();
    EXPECT_EQ(*childClicks, std::vector<int>{1});
    EXPECT_EQ(*frameClicks, (std::vector<int>{0, 1}));
    EXPECT_EQ(Part<TEdit>(*child, u"edChild").Text(), u"");
  }
}

}  // namespace
