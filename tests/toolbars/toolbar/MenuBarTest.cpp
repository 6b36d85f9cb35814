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

const char16_t* const kMenuBarForm = uR"(object MenuBarForm: TForm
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

const char16_t* const kCzechMenuBarForm = uR"(object MenuBarForm: TForm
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

class MenuBarTest : public testing::Test {
 protected:
  void Show(const char16_t* Text) {
    RegisterToolBarClasses();
    RegisterVadMenuClasses();
    RegisterClasses<TMenuItem>();
    Form = toolbar_tests::ShowTextForm(Text);
    Bar = static_cast<TVadToolBar*>(Form->FindComponent(u"MenuBar"));
    Menu = static_cast<TVadMainMenu*>(Form->FindComponent(u"mmMain"));
    SetFocus(Form->Handle());
    Application->ProcessMessages();
  }
  TMenuItem* Item(const char16_t* Name) const { return static_cast<TMenuItem*>(Form->FindComponent(Name)); }
  TVadCustomToolBarButton* ButtonOf(const char16_t* Name) const {
    for (int I = 0; I < Bar->ToolBarControlCount(); ++I) {
      auto* B = dynamic_cast<TVadCustomToolBarButton*>(Bar->GetToolBarControls(I));
      if (B && B->MenuItem() == Item(Name)) return B;
    }
    return nullptr;
  }
  std::string Hot() const { return Bar->HotButton() ? StringToUtf8(Bar->HotButton()->Caption()) : "none"; }
  // The caption of the first item of the open popup, or "closed".
  std::string Open() const {
    TVadPopupMenu* M = Bar->ActiveMenu();
    return M && ActiveMenuWindow() && M->Items()->Count() ? StringToUtf8(M->Items()->Items(0)->Caption()) : "closed";
  }
  std::function<void()> Abort() {
    return [this] {
      EndMenu();
      Bar->EndMenuMode();
    };
  }
  TScriptStep Expect(std::function<bool()> Ready, std::vector<WORD> Keys = {}) {
    return {std::move(Ready), [Keys] {
              for (WORD K : Keys) PressKeys({K});
            }};
  }

  std::unique_ptr<TForm> Form;
  TVadToolBar* Bar = nullptr;
  TVadMainMenu* Menu = nullptr;
};

TEST_F(MenuBarTest, MenuGivesOneButtonPerTopLevelItem) {
  Show(kMenuBarForm);
  ASSERT_EQ(Bar->ToolBarControlCount(), 3);
  const char16_t* Captions[] = {u"&File", u"&Edit", u"&Help"};
  for (int I = 0; I < 3; ++I) {
    auto* B = dynamic_cast<TVadToolBarMenuButton*>(Bar->GetToolBarControls(I));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Caption(), Captions[I]);
    EXPECT_TRUE(B->ShowCaption());
  }
  EXPECT_TRUE(Bar->ControlStyle().Contains(csMenuEvents));
  EXPECT_FALSE(Bar->ControlStyle().Contains(csAcceptsControls));

  // An item added later has no button: UpdateMenu builds them all again.
  auto* Window = new TMenuItem(Form.get());
  Window->SetCaption(u"&Window");
  Menu->Items()->Insert(2, Window);
  Bar->UpdateMenu();
  ASSERT_EQ(Bar->ToolBarControlCount(), 4);
  EXPECT_EQ(static_cast<TVadCustomToolBarButton*>(Bar->GetToolBarControls(2))->MenuItem(), Window);

  Bar->SetMenu(nullptr);
  EXPECT_EQ(Bar->ToolBarControlCount(), 0);
  EXPECT_EQ(Bar->ControlCount(), 0);
}

TEST_F(MenuBarTest, AccessKeysFindVisibleEnabledButtons) {
  Show(kMenuBarForm);
  Item(u"miHelp")->SetEnabled(false);
  ButtonOf(u"miHelp")->SetMenuItem(Item(u"miHelp"));
  const struct {
    WORD Key;
    const char16_t* Item;
  } Cases[] = {{'F', u"miFile"}, {'e', u"miEdit"}, {'E', u"miEdit"}, {'H', nullptr}, {'X', nullptr}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Key);
    EXPECT_EQ(Bar->FindAccelButton(C.Key), C.Item ? ButtonOf(C.Item) : nullptr);
  }
}

TEST_F(MenuBarTest, AltSpaceAndHyphenAreLeftToTheSystem) {
  Show(kMenuBarForm);
  for (LPARAM Key : {LPARAM(32), LPARAM(45), LPARAM('q')}) {
    EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, Key), 0) << Key;
    EXPECT_FALSE(Bar->InMenuLoop());
  }
  // Another command than the keyboard menu is not the toolbar's either.
  EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_CLOSE, 0), 0);
}

TEST_F(MenuBarTest, AltHighlightsAndArrowsMoveAndWrap) {
  Show(kMenuBarForm);
  std::vector<std::string> Seen;
  const auto See = [&](std::vector<WORD> Keys) {
    return TScriptStep{[this] { return Bar->InMenuLoop(); },
                       [&Seen, this, Keys] {
                         Seen.push_back(Hot() + (Open() == "closed" ? "" : " open"));
                         for (WORD K : Keys) PressKeys({K});
                       }};
  };
  RunScript({See({VK_RIGHT}), See({VK_RIGHT}), See({VK_RIGHT}), See({VK_LEFT}), See({VK_ESCAPE}),
             Expect([this] { return !Bar->InMenuLoop(); })},
            [] { PressKeys({VK_MENU}); }, Abort());
  const std::vector<std::string> Want = {"&File", "&Edit", "&Help", "&File", "&Help"};
  EXPECT_EQ(Seen, Want);
  EXPECT_EQ(Hot(), "none");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, F10ThenAltLeavesTheMenuMode) {
  Show(kMenuBarForm);
  bool Entered = false;
  RunScript({{[this] { return Bar->InMenuLoop(); }, [&Entered] {
                Entered = true;
                PressKeys({VK_MENU});
              }},
             Expect([this] { return !Bar->InMenuLoop(); })},
            [] { PressKeys({VK_F10}); }, Abort());
  EXPECT_TRUE(Entered);
  EXPECT_EQ(Hot(), "none");
}

// Down drops the hot menu with its first item selected; Right on an item
// without sub-items moves to the next menu, on one with sub-items opens
// them; Left at the top level moves back; Escape returns to the bar, a
// second Escape leaves it; the items go back to their menu item.
TEST_F(MenuBarTest, KeysMoveBetweenOpenMenus) {
  Show(kMenuBarForm);
  std::vector<std::string> Seen;
  const auto Record = [&](std::vector<WORD> Keys) {
    return [&Seen, this, Keys] {
      Seen.push_back(Hot() + "|" + Open());
      for (WORD K : Keys) PressKeys({K});
    };
  };
  const auto IsOpen = [this](const char* First) { return [this, First] { return Open() == First; }; };
  RunScript(
      {{[this] { return Bar->InMenuLoop(); }, Record({VK_DOWN})},
       {IsOpen("&New project"),
        [&, this] {
          toolbar_tests::RenderToPicture(*Form, "menubar-file-open-en.png");
          toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "menubar-file-popup-en.png");
          EXPECT_FALSE(GetMenuItemRect(Item(u"miNew")).IsEmpty());
          Record({VK_RIGHT})();
        }},
       {IsOpen("Cu&t"), Record({VK_DOWN, VK_DOWN, VK_RIGHT})},
       {[this] { return !GetMenuItemRect(Item(u"miBold")).IsEmpty(); }, Record({VK_LEFT, VK_LEFT})},
       {IsOpen("&New project"), Record({VK_ESCAPE})},
       {[this] { return Bar->InMenuLoop() && Open() == "closed" && Bar->HotButton(); }, Record({VK_ESCAPE})},
       Expect([this] { return !Bar->InMenuLoop(); })},
      [] { PressKeys({VK_MENU}); }, Abort());
  const std::vector<std::string> Want = {"&File|closed", "none|&New project", "none|Cu&t", "none|Cu&t",
                                         "none|&New project", "&File|closed"};
  EXPECT_EQ(Seen, Want);
  EXPECT_EQ(Item(u"miFile")->Count(), 4);
  EXPECT_EQ(Item(u"miEdit")->Count(), 3);
  EXPECT_EQ(Item(u"miNew")->Parent(), Item(u"miFile"));
  EXPECT_EQ(Bar->ActiveMenu(), nullptr);
}

TEST_F(MenuBarTest, AccessKeyDropsItsMenuAndEnterRunsTheItem) {
  Show(kMenuBarForm);
  int Opened = 0;
  Item(u"miOpen")->OnClick = [&Opened](TPersistent*) { ++Opened; };
  RunScript({{[this] { return Open() == "&New project"; }, [] { PressKeys({VK_DOWN, VK_RETURN}); }},
             Expect([this] { return !Bar->InMenuLoop() && Open() == "closed"; })},
            [] { InputKey('F', TShiftState{ssAlt}); }, Abort());
  EXPECT_EQ(Opened, 1);
  EXPECT_EQ(Item(u"miFile")->Count(), 4);
  EXPECT_EQ(Hot(), "none");
}

TEST_F(MenuBarTest, CzechMenuBarDropsByItsAccessKey) {
  Show(kCzechMenuBarForm);
  bool Looked = false;
  RunScript({{[this] { return Open() == "&Nový projekt"; },
              [&Looked, this] {
                toolbar_tests::RenderToPicture(*Form, "menubar-file-open-cs.png");
                toolbar_tests::RenderToPicture(*ActiveMenuWindow(), "menubar-file-popup-cs.png");
                Looked = true;
                PressKeys({VK_ESCAPE, VK_ESCAPE});
              }},
             Expect([this] { return !Bar->InMenuLoop() && Open() == "closed"; })},
            [] { InputKey('S', TShiftState{ssAlt}); }, Abort());
  EXPECT_TRUE(Looked);
}

// A click drops a menu without the keyboard menu; moving the mouse onto
// another button opens that one's menu; clicking an item runs it.
TEST_F(MenuBarTest, MouseOpensMovesAndChooses) {
  Show(kMenuBarForm);
  int Copied = 0;
  Item(u"miCopy")->OnClick = [&Copied](TPersistent*) { ++Copied; };
  TVadCustomToolBarButton* File = ButtonOf(u"miFile");
  TVadCustomToolBarButton* Edit = ButtonOf(u"miEdit");
  const auto Middle = [](TControl* C) { return Point(C->Width() / 2, C->Height() / 2); };
  RunScript({{[this] { return Open() == "&New project"; }, [&] { InputMouseMove(*Edit, Middle(Edit)); }},
             {[this] { return Open() == "Cu&t"; },
              [this] {
                const TRect R = GetMenuItemRect(Item(u"miCopy"));
                TCustomForm& W = *ActiveMenuWindow();
                const TPoint P = W.ScreenToClient(Point(R.Left + 10, (R.Top + R.Bottom) / 2));
                InputClick(W, P);
              }},
             Expect([this] { return Open() == "closed"; })},
            [&] { InputClick(*File, Middle(File)); }, Abort());
  EXPECT_EQ(Copied, 1);
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_EQ(Item(u"miEdit")->Count(), 3);
}

}  // namespace
