// A toolbar as its form's menu bar, as a person uses it: Alt or F10 and the
// arrow keys move the highlight, Down or an access key drops a menu, Left and
// Right move between open menus, Escape and Alt leave, the mouse does the
// same; rendered to PNG in English and Czech.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/FrameMessages.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "tests/toolbars/toolbar/MenuBarScript.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::Always;
using toolbar_tests::PressKeys;
using toolbar_tests::RunScript;
using toolbar_tests::TScriptStep;

namespace {

// The tests recognise an open menu by its first item's caption, so "&New project", "Cu&t" and
// "&About" must stay different. The short cut 16462 is 16384 for Ctrl plus 78 for N. The separator
// counts as an item, which gives File four.
const char16_t* const kMenuBarForm =
    uR"(object MenuBarForm: TForm
  Left = 60
  Top = 60
  ClientWidth = 360
  ClientHeight = 160
  Caption = 'Menu bar'
  object mmMain: TVadMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miNew: TMenuItem
        Caption = '&New project'
        ShortCut = 16462
      end
      object miOpen: TMenuItem
        Caption = '&Open project'
      end
      object miLine: TMenuItem
        Caption = '-'
      end
      object miExit: TMenuItem
        Caption = 'E&xit'
      end
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
      object miCut: TMenuItem
        Caption = 'Cu&t'
      end
      object miCopy: TMenuItem
        Caption = '&Copy'
      end
      object miFormat: TMenuItem
        Caption = '&Format'
        object miBold: TMenuItem
          Caption = '&Bold'
        end
      end
    end
    object miHelp: TMenuItem
      Caption = '&Help'
      object miAbout: TMenuItem
        Caption = '&About'
      end
    end
  end
  object MenuBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 360
    Height = 26
    Menu = mmMain
  end
end
)";

// Component names match the English form, so the same lookups work on both. The access key of File
// is S here, from "&Soubor".
const char16_t* const kCzechMenuBarForm =
    uR"(object MenuBarForm: TForm
  Left = 60
  Top = 60
  ClientWidth = 360
  ClientHeight = 160
  Caption = 'Nabídka'
  object mmMain: TVadMainMenu
    object miFile: TMenuItem
      Caption = '&Soubor'
      object miNew: TMenuItem
        Caption = '&Nový projekt'
        ShortCut = 16462
      end
      object miOpen: TMenuItem
        Caption = '&Otevřít projekt'
      end
      object miExit: TMenuItem
        Caption = '&Konec'
      end
    end
    object miEdit: TMenuItem
      Caption = 'Úpr&avy'
      object miCut: TMenuItem
        Caption = '&Vyjmout'
      end
    end
    object miHelp: TMenuItem
      Caption = 'Nápo&věda'
      object miAbout: TMenuItem
        Caption = '&O programu'
      end
    end
  end
  object MenuBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 360
    Height = 26
    Menu = mmMain
  end
end
)";

// Each test calls Show first, then usually hands RunScript a list of steps. A step waits on what
// Hot, Open or InMenuLoop report and then sends keys or mouse input, because the menu loops may
// not return to the test body until the menu closes.
class MenuBarTest : public testing::Test {
 protected:
  // Registration comes before the form is read, since the reader looks classes up by name. Calling
  // this again would replace Form and with it the components Bar and Menu point to.
  void Show(const char16_t* text) {
    RegisterToolBarClasses();
    RegisterVadMenuClasses();
    RegisterClasses<TMenuItem>();
    Form = toolbar_tests::ShowTextForm(text);
    Bar = static_cast<TVadToolBar*>(Form->FindComponent(u"MenuBar"));
    Menu = static_cast<TVadMainMenu*>(Form->FindComponent(u"mmMain"));
    // Synthetic keys go to the focused window, so the form takes the focus before a test sends the
    // first one.
    SetFocus(Form->Handle());
    Application->ProcessMessages();
  }
  TMenuItem* Item(const char16_t* name) const { return static_cast<TMenuItem*>(Form->FindComponent(name)); }
  // Buttons are matched by the menu item they hold, not by caption; null means the bar has no
  // button for that item.
  TVadCustomToolBarButton* ButtonOf(const char16_t* name) const {
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i) {
      auto* b = dynamic_cast<TVadCustomToolBarButton*>(Bar->GetToolBarControls(i));
      if (b && b->MenuItem() == Item(name)) return b;
    }
    return nullptr;
  }
  // The caption keeps its ampersand, so the File button reads as "&File".
  std::string Hot() const { return Bar->HotButton() ? StringToUtf8(Bar->HotButton()->Caption()) : "none"; }
  // The caption of the first item of the open popup, or "closed".
  std::string Open() const {
    // This is the menu dropped from the bar, even while a submenu is open: with Format's submenu
    // showing, the answer is still "Cu&t".
    TVadPopupMenu* m = Bar->ActiveMenu();
    return m && ActiveMenuWindow() && m->Items()->Count() ? StringToUtf8(m->Items()->Items(0)->Caption()) : "closed";
  }
  // RunScript calls this when a step waits too long. The script may be stuck in an open popup or
  // in the bar's own menu mode, so both are ended.
  std::function<void()> Abort() {
    return [this] {
      EndMenu();
      Bar->EndMenuMode();
    };
  }
  // The keys are copied into the step because it runs later, from a timer tick. Without keys the
  // step just waits, which the scripts use at their end to keep RunScript going until the menu has
  // closed.
  TScriptStep Expect(std::function<bool()> ready, std::vector<WORD> keys = {}) {
    return {std::move(ready), [keys] {
              for (WORD k : keys) PressKeys({k});
            }};
  }

  // Owns the components that Bar and Menu point to.
  std::unique_ptr<TForm> Form;
  TVadToolBar* Bar = nullptr;
  TVadMainMenu* Menu = nullptr;
};

TEST_F(MenuBarTest, MenuGivesOneButtonPerTopLevelItem) {
  Show(kMenuBarForm);
  ASSERT_EQ(Bar->ToolBarControlCount(), 3);
  const char16_t* captions[] = {u"&File", u"&Edit", u"&Help"};
  for (int i = 0; i < 3; ++i) {
    auto* b = dynamic_cast<TVadToolBarMenuButton*>(Bar->GetToolBarControls(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), captions[i]);
    EXPECT_TRUE(b->ShowCaption());
  }
  // With a menu set, the bar carries the menu events style and does not accept controls dropped
  // into it.
  EXPECT_TRUE(Bar->ControlStyle().Contains(csMenuEvents));
  EXPECT_FALSE(Bar->ControlStyle().Contains(csAcceptsControls));

  // An item added later has no button: UpdateMenu builds them all again.
  auto* window = new TMenuItem(Form.get());
  window->SetCaption(u"&Window");
  // Index 2 puts Window between Edit and Help, so the button at index 2 must hold it after the
  // rebuild.
  Menu->Items()->Insert(2, window);
  Bar->UpdateMenu();
  ASSERT_EQ(Bar->ToolBarControlCount(), 4);
  EXPECT_EQ(static_cast<TVadCustomToolBarButton*>(Bar->GetToolBarControls(2))->MenuItem(), window);

  Bar->SetMenu(nullptr);
  EXPECT_EQ(Bar->ToolBarControlCount(), 0);
  EXPECT_EQ(Bar->ControlCount(), 0);
}

TEST_F(MenuBarTest, AccessKeysFindVisibleEnabledButtons) {
  Show(kMenuBarForm);
  Item(u"miHelp")->SetEnabled(false);
  // The item is assigned again after being disabled, so the test does not depend on the button
  // noticing the change by itself.
  ButtonOf(u"miHelp")->SetMenuItem(Item(u"miHelp"));
  // Letter case does not matter, as 'e' and 'E' both find Edit. H belongs to the disabled Help,
  // and X is an access key inside the File menu only, so both find nothing.
  const struct {
    WORD Key;
    const char16_t* Item;
  } cases[] = {{'F', u"miFile"}, {'e', u"miEdit"}, {'E', u"miEdit"}, {'H', nullptr}, {'X', nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(Bar->FindAccelButton(c.Key), c.Item ? ButtonOf(c.Item) : nullptr);
  }
}

TEST_F(MenuBarTest, AltSpaceAndHyphenAreLeftToTheSystem) {
  Show(kMenuBarForm);
  // No top-level caption has Q as its access key, so it must be left alone just like the space
  // (32) and the hyphen (45).
  for (LPARAM key : {LPARAM(32), LPARAM(45), LPARAM('q')}) {
    EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, key), 0) << key;
    EXPECT_FALSE(Bar->InMenuLoop());
  }
  // Another command than the keyboard menu is not the toolbar's either.
  EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_CLOSE, 0), 0);
}

TEST_F(MenuBarTest, AltHighlightsAndArrowsMoveAndWrap) {
  Show(kMenuBarForm);
  std::vector<std::string> seen;
  // The state is noted before the keys are sent, so the effect of a step's keys appears in the
  // next step's entry.
  const auto see = [&](std::vector<WORD> keys) {
    return TScriptStep{[this] { return Bar->InMenuLoop(); },
                       [&seen, this, keys] {
                         seen.push_back(Hot() + (Open() == "closed" ? "" : " open"));
                         for (WORD k : keys) PressKeys({k});
                       }};
  };
  RunScript(
      {see({VK_RIGHT}), see({VK_RIGHT}), see({VK_RIGHT}), see({VK_LEFT}), see({VK_ESCAPE}),
       Expect([this] { return !Bar->InMenuLoop(); })},
      [] { PressKeys({VK_MENU}); }, Abort());
  // Alt lights File; Right goes to Edit, then Help, then wraps to File; Left wraps back to Help,
  // where Escape is sent. No entry ends in " open", so the arrows alone drop no menu.
  const std::vector<std::string> want = {"&File", "&Edit", "&Help", "&File", "&Help"};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Hot(), "none");
  // Leaving the menu mode must also give up the mouse capture.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, F10ThenAltLeavesTheMenuMode) {
  Show(kMenuBarForm);
  bool entered = false;
  // F10 enters the menu mode and the first step's Alt must end it, not start it afresh.
  RunScript(
      {{[this] { return Bar->InMenuLoop(); },
        [&entered] {
          entered = true;
          PressKeys({VK_MENU});
        }},
       Expect([this] { return !Bar->InMenuLoop(); })},
      [] { PressKeys({VK_F10}); }, Abort());
  EXPECT_TRUE(entered);
  EXPECT_EQ(Hot(), "none");
}

// Down drops the hot menu with its first item selected; Right on an item
// without sub-items moves to the next menu, on one with sub-items opens
// them; Left at the top level moves back; Escape returns to the bar, a
// second Escape leaves it; the items go back to their menu item.
TEST_F(MenuBarTest, KeysMoveBetweenOpenMenus) {
  Show(kMenuBarForm);
  std::vector<std::string> seen;
  const auto record = [&](std::vector<WORD> keys) {
    return [&seen, this, keys] {
      seen.push_back(Hot() + "|" + Open());
      for (WORD k : keys) PressKeys({k});
    };
  };
  // The pointer is kept until the step runs, so pass string literals, which outlive the script.
  const auto isOpen = [this](const char* first) { return [this, first] { return Open() == first; }; };
  // In the Edit menu Cut starts selected, so two Downs reach Format and Right opens its submenu.
  // The first Left closes that submenu and the second moves back to File.
  RunScript(
      {{[this] { return Bar->InMenuLoop(); }, record({VK_DOWN})},
       {isOpen("&New project"),
        [&, this] {
          toolbar_tests::RenderToPicture(*Form, "menubar-file-open-en.png");
          toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "menubar-file-popup-en.png");
          // An item has a rectangle while it is on screen; a later step uses the same test on Bold
          // to tell that the submenu is open.
          EXPECT_FALSE(GetMenuItemRect(Item(u"miNew")).IsEmpty());
          // The trailing call runs the recorder at once. It comes after the pictures, as Right
          // would replace the File menu they show.
          record({VK_RIGHT})();
        }},
       {isOpen("Cu&t"), record({VK_DOWN, VK_DOWN, VK_RIGHT})},
       {[this] { return !GetMenuItemRect(Item(u"miBold")).IsEmpty(); }, record({VK_LEFT, VK_LEFT})},
       {isOpen("&New project"), record({VK_ESCAPE})},
       {[this] { return Bar->InMenuLoop() && Open() == "closed" && Bar->HotButton(); }, record({VK_ESCAPE})},
       Expect([this] { return !Bar->InMenuLoop(); })},
      [] { PressKeys({VK_MENU}); }, Abort());
  // The bar has no hot button while a menu is open, so the middle entries start with "none"; after
  // the first Escape, File is hot again.
  const std::vector<std::string> want = {"&File|closed", "none|&New project", "none|Cu&t",
                                         "none|Cu&t",    "none|&New project", "&File|closed"};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Item(u"miFile")->Count(), 4);
  EXPECT_EQ(Item(u"miEdit")->Count(), 3);
  // The counts alone would not show whether an item still names File as its parent.
  EXPECT_EQ(Item(u"miNew")->Parent(), Item(u"miFile"));
  EXPECT_EQ(Bar->ActiveMenu(), nullptr);
}

TEST_F(MenuBarTest, AccessKeyDropsItsMenuAndEnterRunsTheItem) {
  Show(kMenuBarForm);
  int opened = 0;
  Item(u"miOpen")->OnClick = [&opened](TPersistent*) { ++opened; };
  RunScript(
      {{[this] { return Open() == "&New project"; },
        [] {
          // New project starts selected, so one Down reaches Open project and Enter runs it.
          PressKeys({VK_DOWN, VK_RETURN});
        }},
       Expect([this] { return !Bar->InMenuLoop() && Open() == "closed"; })},
      [] { InputKey('F', TShiftState{ssAlt}); }, Abort());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Item(u"miFile")->Count(), 4);
  EXPECT_EQ(Hot(), "none");
}

// While a menu of the bar is open its popup takes the keys: a short cut of
// another menu's item typed then runs nothing.
TEST_F(MenuBarTest, AnOpenMenuTakesTheShortCutsKeys) {
  Show(kMenuBarForm);
  int created = 0;
  // Ctrl+N belongs to an item of the File menu, while the script opens Edit.
  Item(u"miNew")->OnClick = [&created](TPersistent*) { ++created; };
  RunScript(
      {{[this] { return Open() == "Cu&t"; },
        [] {
          InputKey('N', {ssCtrl});
          // The first Escape closes the popup and the second leaves the bar's menu mode, which the
          // last step waits for.
          PressKeys({VK_ESCAPE, VK_ESCAPE});
        }},
       Expect([this] { return !Bar->InMenuLoop() && Open() == "closed"; })},
      [] { InputKey('E', TShiftState{ssAlt}); }, Abort());
  EXPECT_EQ(created, 0);
}

TEST_F(MenuBarTest, CzechMenuBarDropsByItsAccessKey) {
  Show(kCzechMenuBarForm);
  bool looked = false;
  RunScript(
      {{[this] { return Open() == "&Nový projekt"; },
        [&looked, this] {
          toolbar_tests::RenderToPicture(*Form, "menubar-file-open-cs.png");
          toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "menubar-file-popup-cs.png");
          // Shows that the step with the pictures really ran.
          looked = true;
          PressKeys({VK_ESCAPE, VK_ESCAPE});
        }},
       Expect([this] { return !Bar->InMenuLoop() && Open() == "closed"; })},
      [] { InputKey('S', TShiftState{ssAlt}); }, Abort());
  EXPECT_TRUE(looked);
}

// A click drops a menu without the keyboard menu; moving the mouse onto
// another button opens that one's menu; clicking an item runs it.
TEST_F(MenuBarTest, MouseOpensMovesAndChooses) {
  Show(kMenuBarForm);
  int copied = 0;
  Item(u"miCopy")->OnClick = [&copied](TPersistent*) { ++copied; };
  TVadCustomToolBarButton* file = ButtonOf(u"miFile");
  TVadCustomToolBarButton* edit = ButtonOf(u"miEdit");
  // The point is relative to the control's own corner, as the input helpers are given the control
  // with it.
  const auto middle = [](TControl* c) { return Point(c->Width() / 2, c->Height() / 2); };
  // The steps capture locals by reference, which holds because RunScript runs them before it
  // returns.
  RunScript(
      {{[this] { return Open() == "&New project"; }, [&] { InputMouseMove(*edit, middle(edit)); }},
       {[this] { return Open() == "Cu&t"; },
        [this] {
          const TRect r = GetMenuItemRect(Item(u"miCopy"));
          TCustomForm& w = *ActiveMenuWindow();
          // The item's rectangle is in screen coordinates, so the point is converted to the popup
          // window's own before the click.
          const TPoint p = w.ScreenToClient(Point(r.Left + 10, (r.Top + r.Bottom) / 2));
          InputClick(w, p);
        }},
       Expect([this] { return Open() == "closed"; })},
      [&] { InputClick(*file, middle(file)); }, Abort());
  EXPECT_EQ(copied, 1);
  // The click on File never started the keyboard menu mode, so none may be left over.
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_EQ(Item(u"miEdit")->Count(), 3);
}

}  // namespace
