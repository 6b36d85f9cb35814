// A menu bar merging a document's main menu into its buttons: items of a
// group the bar has take that button over, the others get buttons of their
// own, all placed by group; unmerging and freeing the merged menu give the
// bar back; at design time the bar follows its menu's changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "tests/toolbars/toolbar/MenuBarScript.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::RunScript;

namespace {

// The bar's form with two main menus; $1..$9 stand for the captions.
const char16_t* const kMergeForm =
    uR"(object MergeForm: TForm
  Left = 60
  Top = 60
  ClientWidth = 460
  ClientHeight = 120
  Caption = '$1'
  object MenuBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 460
    Height = 26
    Menu = mmMain
  end
  object mmMain: TVadMainMenu
    object miFile: TMenuItem
      Caption = '$2'
    end
    object miEdit: TMenuItem
      Caption = '$3'
      GroupIndex = 1
    end
    object miWindow: TMenuItem
      Caption = '$4'
      GroupIndex = 5
    end
    object miHelp: TMenuItem
      Caption = '$5'
      GroupIndex = 9
    end
  end
  object mmDoc: TVadMainMenu
    object miDocEdit: TMenuItem
      Caption = '$6'
      GroupIndex = 1
    end
    object miTools: TMenuItem
      Caption = '$7'
      GroupIndex = 3
      object miSpell: TMenuItem
        Caption = '$8'
      end
    end
    object miExtra: TMenuItem
      Caption = '$9'
      GroupIndex = 7
    end
  end
end
)";

const std::vector<const char16_t*> kEnglish = {u"Merge",      u"&File",  u"&Edit",     u"&Window", u"&Help",
                                               u"E&dit text", u"&Tools", u"&Spelling", u"E&xtra"};
const std::vector<const char16_t*> kCzech = {u"Slučování",     u"&Soubor",   u"Úpr&avy",   u"&Okno", u"Nápo&věda",
                                             u"Úpravy &textu", u"&Nástroje", u"&Pravopis", u"&Další"};

String MergeForm(const std::vector<const char16_t*>& captions) {
  String text = kMergeForm;
  for (size_t i = 0; i < captions.size(); ++i) {
    const String mark = u"$" + Utf8ToString(std::to_string(i + 1));
    text.replace(text.find(mark), mark.size(), captions[i]);
  }
  return text;
}

class ToolBarMenuMergeTest : public testing::Test {
 protected:
  void Show(const std::vector<const char16_t*>& captions) {
    RegisterToolBarClasses();
    RegisterVadMenuClasses();
    RegisterClasses<TMenuItem>();
    Form = toolbar_tests::ShowTextForm(MergeForm(captions).c_str());
    Bar = static_cast<TVadToolBar*>(Form->FindComponent(u"MenuBar"));
    Main = static_cast<TMainMenu*>(Form->FindComponent(u"mmMain"));
    Doc = static_cast<TMainMenu*>(Form->FindComponent(u"mmDoc"));
    Application->ProcessMessages();
  }
  TMenuItem* Item(const char16_t* name) const { return static_cast<TMenuItem*>(Form->FindComponent(name)); }
  TVadCustomToolBarButton* Button(int i) const {
    return dynamic_cast<TVadCustomToolBarButton*>(Bar->GetToolBarControls(i));
  }
  // The buttons' captions in their order on the bar; each button placed after the one before.
  std::vector<std::string> Captions() const {
    std::vector<std::string> result;
    int right = -1;
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i) {
      TVadCustomToolBarButton* b = Button(i);
      result.push_back(b ? StringToUtf8(b->Caption()) : "?");
      if (b && b->Left() < right) result.back() += " (overlaps)";
      if (b) right = b->Left() + b->Width();
    }
    return result;
  }

  std::unique_ptr<TForm> Form;
  TVadToolBar* Bar = nullptr;
  TMainMenu* Main = nullptr;
  TMainMenu* Doc = nullptr;
};

using TCaptionOrder = std::vector<std::string>;

TEST_F(ToolBarMenuMergeTest, MergedItemsTakeTheirGroupsPlaces) {
  Show(kEnglish);
  TVadCustomToolBarButton* editButton = Button(1);
  ASSERT_EQ(Captions(), (TCaptionOrder{"&File", "&Edit", "&Window", "&Help"}));

  Bar->MergeMenu(Doc);
  EXPECT_EQ(Bar->MergedMenu(), Doc);
  EXPECT_EQ(Captions(), (TCaptionOrder{"&File", "E&dit text", "&Tools", "&Window", "E&xtra", "&Help"}));
  // The bar's own button of group 1 shows the document's item of that group.
  EXPECT_EQ(Button(1), editButton);
  EXPECT_EQ(editButton->MenuItem(), Item(u"miDocEdit"));
  toolbar_tests::RenderToPicture(*Form, "menubar-merged-en.png");

  // The same menu again, the bar's own menu, or unmerging another menu change nothing.
  Bar->MergeMenu(Doc);
  Bar->MergeMenu(Main);
  Bar->UnmergeMenu(Main);
  EXPECT_EQ(Bar->ToolBarControlCount(), 6);
  EXPECT_EQ(Bar->MergedMenu(), Doc);

  Bar->UnmergeMenu(Doc);
  EXPECT_EQ(Bar->MergedMenu(), nullptr);
  EXPECT_EQ(Captions(), (TCaptionOrder{"&File", "&Edit", "&Window", "&Help"}));
  EXPECT_EQ(Button(1)->MenuItem(), Item(u"miEdit"));
  EXPECT_EQ(Bar->ControlCount(), 4);
}

TEST_F(ToolBarMenuMergeTest, CzechMergedBar) {
  Show(kCzech);
  Bar->MergeMenu(Doc);
  EXPECT_EQ(Captions(), (TCaptionOrder{"&Soubor", "Úpravy &textu", "&Nástroje", "&Okno", "&Další", "Nápo&věda"}));
  toolbar_tests::RenderToPicture(*Form, "menubar-merged-cs.png");
}

// Menus built in code: the groups of the bar's menu and of the merged one,
// and the order the bar shows (a group 0 button is a fixed point).
TEST_F(ToolBarMenuMergeTest, ButtonsAreOrderedByGroupBetweenGroupZeroButtons) {
  struct Case {
    std::vector<int> MainGroups, DocGroups;
    TCaptionOrder Expected;
  } const cases[] = {
      {{0, 1, 5, 9}, {1, 3, 7}, {"M0", "D0", "D1", "M2", "D2", "M3"}},
      {{2, 0, 1}, {3}, {"M0", "M1", "M2", "D0"}},
      {{0, 1}, {0}, {"M0", "M1", "D0"}},
      // Two items of one group: the first takes the bar's button, the second gets its own.
      {{0, 1}, {1, 1}, {"M0", "D0", "D1"}},
      {{4, 2}, {3}, {"M1", "D0", "M0"}},
  };
  Show(kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Expected));
    auto* m = new TMainMenu(Form.get());
    auto* d = new TMainMenu(Form.get());
    const auto fill = [this](TMainMenu* menu, const std::vector<int>& groups, const char* prefix) {
      for (size_t i = 0; i < groups.size(); ++i) {
        auto* item = new TMenuItem(Form.get());
        item->SetCaption(Utf8ToString(prefix + std::to_string(i)));
        item->SetGroupIndex(static_cast<uint8_t>(groups[i]));
        menu->Items()->Add(item);
      }
    };
    fill(m, c.MainGroups, "M");
    fill(d, c.DocGroups, "D");
    Bar->SetMenu(m);
    Bar->MergeMenu(d);
    EXPECT_EQ(Captions(), c.Expected);
    delete d;
    EXPECT_EQ(Bar->MergedMenu(), nullptr);
    EXPECT_EQ(Bar->ToolBarControlCount(), static_cast<int>(c.MainGroups.size()));
    Bar->SetMenu(nullptr);
    delete m;
  }
}

// Merging another menu first takes the buttons of the one merged before.
TEST_F(ToolBarMenuMergeTest, AnotherMergedMenuReplacesTheFirst) {
  Show(kEnglish);
  Bar->MergeMenu(Doc);
  auto* other = new TMainMenu(Form.get());
  auto* item = new TMenuItem(Form.get());
  item->SetCaption(u"&View");
  item->SetGroupIndex(6);
  other->Items()->Add(item);
  Bar->MergeMenu(other);
  EXPECT_EQ(Captions(), (TCaptionOrder{"&File", "&Edit", "&Window", "&View", "&Help"}));
  Bar->MergeMenu(nullptr);
  EXPECT_EQ(Captions(), (TCaptionOrder{"&File", "&Edit", "&Window", "&Help"}));
}

// A merged item's button drops the merged item's menu like any menu button.
TEST_F(ToolBarMenuMergeTest, MergedButtonDropsItsMenu) {
  Show(kEnglish);
  Bar->MergeMenu(Doc);
  int spelled = 0;
  Item(u"miSpell")->OnClick = [&spelled](TPersistent*) { ++spelled; };
  TVadCustomToolBarButton* tools = Button(2);
  ASSERT_EQ(tools->MenuItem(), Item(u"miTools"));
  const auto open = [this] {
    TVadPopupMenu* m = Bar->ActiveMenu();
    return m && ActiveMenuWindow() && m->Items()->Count() ? StringToUtf8(m->Items()->Items(0)->Caption()) : "closed";
  };
  RunScript(
      {{[&] { return open() == "&Spelling"; }, [] { toolbar_tests::PressKeys({VK_RETURN}); }},
       {[&] { return !Bar->InMenuLoop() && open() == "closed"; }, [] {}}},
      [&] { InputClick(*tools, Point(tools->Width() / 2, tools->Height() / 2)); },
      [this] {
        EndMenu();
        Bar->EndMenuMode();
      });
  EXPECT_EQ(spelled, 1);
  EXPECT_EQ(Item(u"miTools")->Count(), 1);
}

// At design time a renamed top-level item shows on its button, and a new one
// gives the bar its buttons anew.
TEST_F(ToolBarMenuMergeTest, DesignTimeBarFollowsItsMenu) {
  Show(kEnglish);
  Bar->SetMenu(nullptr);
  Bar->SetDesigning(true);
  Bar->SetMenu(Main);
  TVadCustomToolBarButton* help = Button(3);
  Item(u"miHelp")->SetCaption(u"&About");
  EXPECT_EQ(help->Caption(), u"&About");
  EXPECT_EQ(Button(3), help);

  auto* window2 = new TMenuItem(Form.get());
  window2->SetCaption(u"&Run");
  Main->Items()->Insert(2, window2);
  ASSERT_EQ(Bar->ToolBarControlCount(), 5);
  EXPECT_EQ(Button(2)->MenuItem(), window2);

  // Outside design time the menu's changes are not followed.
  Bar->SetMenu(nullptr);
  Bar->SetDesigning(false);
  Bar->SetMenu(Main);
  Main->Items()->Delete(2);
  EXPECT_EQ(Bar->ToolBarControlCount(), 5);
}

}  // namespace
