/*
 * Drives popup menus, a form's menu strip and bare menu items with clicks, keys and window
 * messages, then checks what ran, in which order and what was drawn. Opening a menu blocks its
 * caller until the menu closes, so a test first hands WhileModal a condition and an action and
 * only then opens the menu; the action runs inside the menu's own loop. The two fixtures build a
 * fresh menu for each test and log the caption of each clicked item in Clicks, which the
 * assertions compare once the menu is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

// The item is made without an owner and handed to its parent through Add, so callers keep the
// returned pointer only to refer to it. The handler copies the caption but holds the log by
// pointer, so the vector has to live as long as the item can be clicked. Without a log OnClick
// stays unset.
TMenuItem* AddItem(TMenuItem* parent, const String& caption, std::vector<String>* clicks = nullptr) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  if (clicks) item->OnClick = [clicks, caption](TPersistent*) { clicks->push_back(caption); };
  parent->Add(item);
  return item;
}

// Clicks the centre of an item of the open menu, as a person would.
void ClickItem(const TMenuItem* item) {
  TCustomForm* window = ActiveMenuWindow();
  // The rectangle is in screen coordinates, which is why the centre passes through ScreenToClient.
  // An item spanning 100 to 220 across and 40 to 60 down would be clicked at screen point (160,
  // 50).
  const TRect rect = GetMenuItemRect(item);
  // An empty rectangle means the item is not on show. A failed assertion leaves only this helper,
  // and the calling action carries on with its next step.
  ASSERT_TRUE(window && !rect.IsEmpty());
  InputClick(*window, window->ScreenToClient(Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2)));
}

// Posting only queues the key, so several keys can be posted in one action and the menu loop takes
// them in order after the action returns. The window is looked up at the time of posting, so a
// menu must be open by then.
void PostKey(WORD key) { PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, key, 0); }

// A popup menu with Open, a separator line and Recent, which holds Deep as its only child. Open
// and Deep log their clicks; Recent has no handler, since choosing it just opens its sub-menu.
class PopupMenu : public testing::Test {
 protected:
  PopupMenu() {
    Open = AddItem(Menu.Items(), u"&Open", &Clicks);
    AddItem(Menu.Items(), cLineCaption);
    Recent = AddItem(Menu.Items(), u"&Recent");
    Deep = AddItem(Recent, u"&Deep", &Clicks);
    // Notes whether the log was still empty when the menu closed, which is how a test tells that a
    // click handler ran after closing and not before it.
    Menu.OnClose = [this](TPersistent*) { ClosedBeforeClick = Clicks.empty(); };
  }
  TPopupMenu Menu{nullptr};
  TMenuItem* Open;
  TMenuItem* Recent;
  TMenuItem* Deep;
  std::vector<String> Clicks;
  bool ClosedBeforeClick = false;
};

TEST_F(PopupMenu, MouseChoiceInSubMenuRunsItsClickAfterClosing) {
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [this] {
               // Recent opens its sub-menu instead of ending the menu, so a second WhileModal is
               // nested here. It waits until Deep has a rectangle, because before that there is
               // nothing to click.
               ClickItem(Recent);
               // The menu loop takes the click and opens the sub-menu before the next step.
               WhileModal([this] { return !GetMenuItemRect(Deep).IsEmpty(); }, [this] { ClickItem(Deep); });
             });
  // Returns only once the menu has closed, so the steps above have to be registered before this
  // call.
  Menu.Popup(100, 100);
  EXPECT_EQ(Clicks, std::vector<String>{u"&Deep"});
  EXPECT_TRUE(ClosedBeforeClick);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

TEST_F(PopupMenu, KeysMoveChooseAndCancel) {
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               // With nothing selected yet, Down lands on the first item, Open, and Return chooses
               // it.
               PostKey(VK_DOWN);
               PostKey(VK_RETURN);
             });
  Menu.Popup(50, 50);
  EXPECT_EQ(Clicks, std::vector<String>{u"&Open"});

  Clicks.clear();
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               // R is the access key of "&Recent" and opens its sub-menu; D then chooses "&Deep"
               // there. Both keys are posted to the first menu window, before the sub-menu exists,
               // so the loop must pass the second one on to the menu that is open by then.
               PostKey('R');
               PostKey('D');
             });
  Menu.Popup(50, 50);
  EXPECT_EQ(Clicks, std::vector<String>{u"&Deep"});

  Clicks.clear();
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PostKey(VK_ESCAPE); });
  Menu.Popup(50, 50);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(PopupMenu, DisabledItemIsNotChosen) {
  Open->SetEnabled(false);
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [this] {
               // Clicking a disabled item must leave the menu open. The Escape that follows relies
               // on this twice: PostKey needs an active menu window, and without the key Popup
               // would not return.
               ClickItem(Open);
               PostKey(VK_ESCAPE);
             });
  Menu.Popup(50, 50);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(PopupMenu, OwnerDrawnItemsAreMeasuredAndPaintedByTheirEvents) {
  Menu.SetOwnerDraw(true);
  // One entry for each paint of Open, holding the selected flag its handler was given.
  std::vector<bool> painted;
  Open->OnMeasureItem = [](TPersistent*, TCanvas*, int& width, int& height) {
    width = 300;
    height = 40;
  };
  Open->OnDrawItem = [&painted](TPersistent*, TCanvas* canvas, TRect rect, bool selected) {
    painted.push_back(selected);
    canvas->FillRect(rect);
  };
  TRect measured;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               // Taken while the menu is open and copied out, so that the size can be checked
               // after Popup has returned.
               measured = GetMenuItemRect(Open);
               // Forces a paint before the Escape is queued, so at least one call of the draw
               // handler is certain to be logged.
               ActiveMenuWindow()->Repaint();
               PostKey(VK_ESCAPE);
             });
  Menu.Popup(50, 50);
  EXPECT_EQ(measured.Height(), 40);
  EXPECT_EQ(measured.Width(), 300);
  ASSERT_FALSE(painted.empty());
  // No key or mouse move has chosen Open, so its last paint must be an unselected one.
  EXPECT_FALSE(painted.back());
}

// A hook on the popup list window asks for items by command alone, as the
// toolbar's menus do; item data it did not set is never followed.
TEST_F(PopupMenu, OwnerDrawRequestsByCommandFindTheItem) {
  std::vector<String> events;
  Open->OnMeasureItem = [&events](TPersistent*, TCanvas*, int& width, int& height) {
    events.push_back(u"measure");
    width = 123;
    height = 31;
  };
  Open->OnDrawItem = [&events](TPersistent*, TCanvas*, TRect, bool selected) {
    events.push_back(selected ? u"draw selected" : u"draw");
  };
  struct Case {
    UINT Command;
    uintptr_t Data;
    bool Found;
  };
  // The first two cases name a real command, once with no item data and once with data that is no
  // valid pointer; both must find Open by command. The last two name commands no item has, and
  // must be turned down whatever their data holds.
  for (const Case& c : {Case{Open->Command(), 0, true}, Case{Open->Command(), 0xDEADBEE0, true},
                        Case{0xFFF0, 0xDEADBEE0, false}, Case{0x12345678, 0, false}}) {
    SCOPED_TRACE(c.Command);
    events.clear();
    MEASUREITEMSTRUCT measure;
    measure.itemID = c.Command;
    measure.itemData = c.Data;
    // A starting value that the handler's 123 replaces. When no item is found it must still read
    // 1, which shows that the request was left untouched.
    measure.itemWidth = 1;
    EXPECT_EQ(SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)),
              c.Found ? TRUE : FALSE);
    EXPECT_EQ(measure.itemWidth, c.Found ? 123u : 1u);
    // Lends the draw request a real device context; its 50 by 20 pixels match the rectangle passed
    // in rcItem.
    TBitmap bitmap;
    bitmap.SetSize(50, 20);
    DRAWITEMSTRUCT draw;
    draw.itemID = c.Command;
    draw.itemData = c.Data;
    draw.itemState = ODS_SELECTED;
    draw.hDC = bitmap.Canvas()->Handle();
    draw.rcItem = RECT{0, 0, 50, 20};
    SendMessage(PopupListWindow(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // A found command measures once and draws once, and ODS_SELECTED must reach the handler as
    // selected being true. An unknown command must call neither handler.
    const std::vector<String> expected =
        c.Found ? std::vector<String>{u"measure", u"draw selected"} : std::vector<String>{};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(PopupMenu, RightClickOnAControlOpensItsPopupMenu) {
  TForm form(nullptr);
  auto* panel = new TWinControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 100, 100);
  panel->SetPopupMenu(&Menu);
  form.Show();
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [this] { ClickItem(Open); });
  // The right click opens the menu and does not return before it closes, so the choice of Open was
  // registered beforehand.
  InputClick(*panel, Point(20, 20), mbRight);
  EXPECT_EQ(Clicks, std::vector<String>{u"&Open"});
  EXPECT_EQ(Menu.PopupComponent(), panel);

  Clicks.clear();
  // With AutoPopup off the same click must open nothing. No step is registered to close a menu
  // this time, so one that opened would keep the test waiting.
  Menu.SetAutoPopup(false);
  InputClick(*panel, Point(20, 20), mbRight);
  EXPECT_TRUE(Clicks.empty());
}

// A form with a main menu: File (Save with Ctrl+S, Quit) and About without sub-items.
class MainMenu : public testing::Test {
 protected:
  // The form is shown last, with its menu, content and bounds already in place, so the tests start
  // from a finished layout of 300 by 200.
  MainMenu() {
    File = AddItem(Menu.Items(), u"&File");
    Save = AddItem(File, u"&Save", &Clicks);
    Save->SetShortCut(ShortCut('S', {ssCtrl}));
    Quit = AddItem(File, u"&Quit", &Clicks);
    About = AddItem(Menu.Items(), u"&About", &Clicks);
    Content->SetParent(&Form);
    Content->SetAlign(alClient);
    Form.SetMenu(&Menu);
    Form.SetBounds(50, 50, 300, 200);
    Form.Show();
  }
  // Clicks a top-level item on the form's menu strip.
  void ClickBarItem(const TMenuItem* item) {
    const TRect rect = GetMenuItemRect(item);
    ASSERT_FALSE(rect.IsEmpty());
    const TPoint centre = Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    // Finds the strip by asking which control lies under the item's centre, since the form offers
    // the tests no direct access to it. The check that it is not Content proves that the strip,
    // and not the client area, covers that point.
    TControl* bar = FindControl(WindowFromPoint(POINT{centre.X, centre.Y}));
    ASSERT_TRUE(bar && bar != Content);
    InputClick(*bar, bar->ScreenToClient(centre));
  }
  // Declared before Form, so the form is destroyed first and the menu it refers to is still alive
  // at that time. Content follows Form because its initializer passes the form as owner.
  TMainMenu Menu{nullptr};
  TForm Form{nullptr};
  TWinControl* Content = new TWinControl(&Form);
  TMenuItem* File;
  TMenuItem* Save;
  TMenuItem* Quit;
  TMenuItem* About;
  std::vector<String> Clicks;
};

TEST_F(MainMenu, TheStripTakesTheTopOfTheWindow) {
  // The strip's height is measured, not assumed, and the other expectations follow from it. With a
  // strip of 20 pixels the client area would run from 20 to 200, and a client height of 150 would
  // make the form 170 high.
  const int barHeight = GetMenuItemRect(File).Height();
  ASSERT_GT(barHeight, 0);
  EXPECT_EQ(Form.ClientRect(), Rect(0, barHeight, 300, 200));
  EXPECT_EQ(Content->BoundsRect(), Rect(0, barHeight, 300, 200));
  Form.SetClientHeight(150);
  EXPECT_EQ(Form.Height(), 150 + barHeight);
  Form.SetWidth(400);
  EXPECT_EQ(GetMenuItemRect(File).Top, GetMenuItemRect(About).Top);
  // Probes 10 pixels from the right edge of the form, now 400 wide, and 2 below the top of the
  // strip. Finding the strip there shows that it grew with the form and does not end at its last
  // item.
  TControl* bar = FindControl(WindowFromPoint(POINT{Form.Left() + 390, GetMenuItemRect(File).Top + 2}));
  ASSERT_TRUE(bar && bar != &Form && bar != Content);
  EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 400, barHeight));

  // Taking the menu away must give its height back to the client area, move Content up to 0 and
  // leave File without a rectangle.
  Form.SetMenu(nullptr);
  EXPECT_EQ(Form.ClientHeight(), Form.Height());
  EXPECT_EQ(Content->Top(), 0);
  EXPECT_TRUE(GetMenuItemRect(File).IsEmpty());
}

TEST_F(MainMenu, ItemsOpenByMouseAndAccessKeyAndRunByShortCut) {
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [this] { ClickItem(Save); });
  ClickBarItem(File);
  // About has no sub-items, so the click runs it at once; no menu loop starts and nothing has to
  // be registered for it.
  ClickBarItem(About);
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PostKey('Q'); });
  InputKey('F', {ssAlt});
  // Runs Save without opening any menu, which accounts for the second "&Save" at the end of the
  // log.
  InputKey('S', {ssCtrl});
  EXPECT_EQ(Clicks, (std::vector<String>{u"&Save", u"&About", u"&Quit", u"&Save"}));
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

TEST_F(MainMenu, AFreedMenuLeavesTheForm) {
  auto* menu = new TMainMenu(nullptr);
  // The new menu replaces the fixture's own. Deleting it while it is attached must clear the
  // form's pointer to it and give the strip's height back.
  Form.SetMenu(menu);
  delete menu;
  EXPECT_EQ(Form.Menu(), nullptr);
  EXPECT_EQ(Form.ClientHeight(), Form.Height());
}

TEST_F(MainMenu, OwnerDrawnStripItemsAreMeasuredAndPaintedByTheirEvents) {
  std::vector<std::pair<TRect, bool>> drawn;
  for (TMenuItem* item : {File, About}) {
    item->OnMeasureItem = [](TPersistent*, TCanvas*, int& width, int&) { width = 60; };
    // Both items get the handler but only File records its paints, so drawn.back() is the latest
    // paint of File, whichever item was painted last.
    item->OnAdvancedDrawItem = [&drawn, item, file = File](TPersistent*, TCanvas*, TRect rect, TOwnerDrawState state) {
      if (item == file) drawn.emplace_back(rect, state.Contains(odSelected));
    };
  }
  Menu.SetOwnerDraw(true);
  const TRect file = GetMenuItemRect(File), about = GetMenuItemRect(About);
  // The handler asks for 60 and the strip adds 16, so File is 76 wide and About starts exactly
  // where File ends.
  EXPECT_EQ(file.Width(), 60 + 16) << "the measured width and the strip's padding";
  EXPECT_EQ(about.Left, file.Right);
  // Invalidates the form with its children and then runs the queue, so that the paint has happened
  // before the log is read.
  RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  ASSERT_FALSE(drawn.empty());
  EXPECT_FALSE(drawn.back().second);
  EXPECT_EQ(drawn.back().first.Width(), 76);
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               // Runs while File's sub-menu is open, so the latest paint of File must carry the
               // selected state. Escape then lets the click below return.
               EXPECT_TRUE(drawn.back().second) << "the open item is drawn selected";
               PostKey(VK_ESCAPE);
             });
  ClickBarItem(File);
}

TEST(MenuItems, RadioItemsOfAGroupExcludeEachOther) {
  TMenuItem root(nullptr);
  TMenuItem* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = AddItem(&root, u"Item");
    items[i]->SetRadioItem(true);
    // Items 0 and 1 share group 1 and item 2 is alone in group 2. Checking 2, 0 and 1 in turn must
    // therefore clear only item 0, when item 1 is checked.
    items[i]->SetGroupIndex(i < 2 ? 1 : 2);
  }
  items[2]->SetChecked(true);
  items[0]->SetChecked(true);
  items[1]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());  // another group
}

TEST(MenuItems, CaptionsAndShortCuts) {
  // A doubled ampersand stands for a literal one and never marks an access key, while a single one
  // marks the letter after it. GetHotkey gives that letter in upper case, or 0 when there is none.
  EXPECT_EQ(StripHotkey(u"&Save && close"), u"Save & close");
  EXPECT_EQ(GetHotkey(u"Save && &close"), u'C');
  EXPECT_EQ(GetHotkey(u"No && key"), 0);
  EXPECT_EQ(ShortCutToText(ShortCut('S', {ssCtrl})), u"Ctrl+S");
  // The codes of the function keys are consecutive, so VK_F1 + 4 is F5.
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F1 + 4, {ssShift})), u"Shift+F5");

  TMainMenu menu(nullptr);
  std::vector<String> clicks;
  TMenuItem* file = AddItem(menu.Items(), u"&File");
  TMenuItem* save = AddItem(file, u"&Save", &clicks);
  save->SetShortCut(ShortCut('S', {ssCtrl}));
  EXPECT_FALSE(menu.IsShortCut('S', {}));
  EXPECT_TRUE(menu.IsShortCut('S', {ssCtrl}));
  save->SetEnabled(false);
  EXPECT_FALSE(menu.IsShortCut('S', {ssCtrl}));
  save->SetEnabled(true);
  EXPECT_TRUE(menu.DispatchCommand(save->Command()));
  // IsShortCut runs the item it finds as well as reporting it: one click comes from the enabled
  // Ctrl+S above and one from DispatchCommand. The call without Ctrl and the one on the disabled
  // item add none.
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(menu.FindItem(save->Command()), save);
}

TEST(MenuItems, ItemsComeFromATextForm) {
  // The reader creates objects from the class names in the text, so the menu and form classes must
  // be registered before it runs.
  RegisterMenuClasses();
  RegisterClass<TForm>();
  const String text =
      u"object Holder: TForm\r\n"
      u"  Menu = MainMenu1\r\n"
      u"  object MainMenu1: TMainMenu\r\n"
      u"  end\r\n"
      u"  object PopupMenu1: TPopupMenu\r\n"
      u"    AutoPopup = False\r\n"
      u"    object Item1: TMenuItem\r\n"
      u"      Caption = '&Copy'\r\n"
      u"      ShortCut = 16451\r\n"
      u"      object Item2: TMenuItem\r\n"
      u"        Caption = 'Deeper'\r\n"
      u"        Checked = True\r\n"
      u"      end\r\n"
      u"    end\r\n"
      u"  end\r\n"
      u"end\r\n";
  TMemoryStream stream(ObjectTextToBinary(text));
  std::unique_ptr<TComponent> holder(TReader(stream).ReadRootComponent(nullptr));
  auto* menu = dynamic_cast<TPopupMenu*>(holder->FindComponent(u"PopupMenu1"));
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->AutoPopup());
  ASSERT_EQ(menu->Items()->Count(), 1);
  TMenuItem* copy = menu->Items()->Items(0);
  // 16451 is 16384 for Ctrl plus 67, the code of 'C'.
  EXPECT_EQ(copy->ShortCut(), ShortCut('C', {ssCtrl}));
  ASSERT_EQ(copy->Count(), 1);
  EXPECT_TRUE(copy->Items(0)->Checked());
  // The item sits two levels down, so its menu has to be found by going up through its parent
  // item.
  EXPECT_EQ(copy->Items(0)->GetParentMenu(), menu);
  // The text names MainMenu1 in the form's Menu property before the object itself appears, so the
  // reader has to settle the reference once the menu exists.
  EXPECT_EQ(dynamic_cast<TForm*>(holder.get())->Menu(), holder->FindComponent(u"MainMenu1"));
}

}  // namespace
