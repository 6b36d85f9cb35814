// What the toolbar family asks of menus beyond showing them: merging a
// child's menu into the strip, hearing of changes, access keys given out,
// columns, images and bitmaps, the popup list, and the flat menu functions
// over the components' menus, the window menu included.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

// Makes an item without an owner and hands it to the parent; the tests never delete what they get
// back. Caption and group are set while the item is still detached, so a menu hears of the
// finished item and not of each step.
TMenuItem* Add(TMenuItem* parent, const String& caption, uint8_t group = 0) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  item->SetGroupIndex(group);
  parent->Add(item);
  return item;
}

// Ampersands are kept, so comparing captions also compares the access keys.
std::vector<String> Captions(const std::vector<TMenuItem*>& items) {
  std::vector<String> captions;
  for (const TMenuItem* item : items) captions.push_back(item->Caption());
  return captions;
}

class MergedMenus : public testing::Test {
 protected:
  // The groups decide the merge: the child's 1 meets the main menu's &Edit, while its 5 has no
  // counterpart and falls between 1 and 9. The child is only filled here; each test does its own
  // merging.
  MergedMenus() {
    Add(Main.Items(), u"&File", 0);
    Add(Main.Items(), u"&Edit", 1);
    Add(Main.Items(), u"&Window", 9);
    Add(Main.Items(), u"&Help", 10);
    ChildEdit = Add(Child.Items(), u"&Edit text", 1);
    Add(Child.Items(), u"&Tools", 5);
    Form.SetMenu(&Main);
    Form.SetBounds(40, 40, 400, 200);
    Form.Show();
  }
  // Members are destroyed in reverse order, so the form goes before the menu it shows.
  TMainMenu Main{nullptr};
  TMainMenu Child{nullptr};
  TForm Form{nullptr};
  TMenuItem* ChildEdit;
};

TEST_F(MergedMenus, AChildsGroupsReplaceAndJoinTheStrip) {
  Main.Merge(&Child);
  // Group 1 of the child takes the place of &Edit, and group 5 is slotted in by number. The main
  // menu's own items are not altered, which is why Items(1) is still &Edit below, only without a
  // place on the strip.
  EXPECT_EQ(Captions(Main.StripItems()),
            (std::vector<String>{u"&File", u"&Edit text", u"&Tools", u"&Window", u"&Help"}));
  EXPECT_TRUE(GetMenuItemRect(Main.Items()->Items(1)).IsEmpty());
  EXPECT_FALSE(GetMenuItemRect(ChildEdit).IsEmpty());
  // The merged items answer short cuts and commands through the form's menu.
  auto* copy = Add(ChildEdit, u"&Copy");
  int copies = 0;
  copy->OnClick = [&copies](TPersistent*) { ++copies; };
  copy->SetShortCut(ShortCut('C', {ssCtrl}));
  SetFocus(Form.Handle());
  // The key reaches the form, whose menu must find the short cut in the merged child: the first
  // click. Dispatching the command by its id makes the second.
  InputKey('C', {ssCtrl});
  EXPECT_TRUE(Main.DispatchCommand(copy->Command()));
  EXPECT_EQ(copies, 2);

  Main.Unmerge(&Child);
  EXPECT_EQ(Captions(Main.StripItems()), (std::vector<String>{u"&File", u"&Edit", u"&Window", u"&Help"}));
  // Once the child is unmerged, its short cuts must no longer be found through the main menu, even
  // though the item still exists.
  EXPECT_FALSE(Main.IsShortCut('C', {ssCtrl}));
}

TEST_F(MergedMenus, AFreedChildMenuLeavesTheStrip) {
  auto* child = new TMainMenu(nullptr);
  Add(child->Items(), u"&Tools", 5);
  Main.Merge(child);
  // Four items of the main menu plus &Tools. Group 5 matches none of them, so nothing is replaced.
  EXPECT_EQ(Main.StripItems().size(), 5u);
  // Freed while still merged: the child has to take itself out, or the main menu would keep a
  // dangling pointer.
  delete child;
  EXPECT_EQ(Main.Merged(), nullptr);
  EXPECT_EQ(Main.StripItems().size(), 4u);
}

TEST(MenuChanges, ReachOnChangeWithWhetherItemsCameOrWent) {
  TPopupMenu menu(nullptr);
  std::vector<std::pair<String, bool>> changes;
  menu.OnChange = [&changes](TPersistent*, TMenuItem* source, bool rebuild) {
    // The source is null when the change concerns the menu as a whole, so it must be tested before
    // its caption is read.
    changes.emplace_back(source ? source->Caption() : u"-none-", rebuild);
  };
  TMenuItem* open = Add(menu.Items(), u"&Open");
  // Adding the item was a change too; it is dropped so that the list starts with the caption.
  changes.clear();
  open->SetCaption(u"&Open file");
  open->SetEnabled(false);
  open->SetVisible(false);
  Add(open, u"&Deep");
  menu.UpdateItems();
  // The flag is false for changes that leave the same items showing, such as caption and enabled
  // state, and true when items come or go. Hiding an item counts as going. Adding &Deep is
  // reported with its parent as the source, and UpdateItems with no source.
  EXPECT_EQ(changes, (std::vector<std::pair<String, bool>>{{u"&Open file", false},
                                                           {u"&Open file", false},
                                                           {u"&Open file", true},
                                                           {u"&Open file", true},
                                                           {u"-none-", true}}));
  EXPECT_EQ(menu.Handle(), MenuHandleOf(menu.Items()));
}

TEST(MenuHotkeys, FreeAccessKeysAreGivenOutWhereAsked) {
  struct TCase {
    std::vector<String> captions;
    TMenuAutoFlag flag;
    std::vector<String> expected;
  };
  // Keys already present are reserved before any are given out: Edit cannot take E, although
  // &Extra comes after it, and gets D. Fine finds F taken and gets I. Of two equal keys the first
  // stays, so &Send becomes S&end. A separator gets none, and && is a literal ampersand, not a
  // key, so 1 && 2 still needs one.
  const TCase cases[] = {
      {{u"&File", u"Fine", u"Edit", u"&Extra", u"Open"},
       maAutomatic,
       {u"&File", u"F&ine", u"E&dit", u"&Extra", u"&Open"}},
      {{u"&Save", u"&Send", u"-", u"1 && 2"}, maAutomatic, {u"&Save", u"S&end", u"-", u"&1 && 2"}},
      {{u"Fine", u"Edit"}, maManual, {u"Fine", u"Edit"}},
  };
  for (const TCase& c : cases) {
    TPopupMenu menu(nullptr);
    // Held at manual while the items are added, so that the flag set afterwards works on the whole
    // set at once and not on each item as it arrives.
    menu.SetAutoHotkeys(maManual);
    for (const String& caption : c.captions) Add(menu.Items(), caption);
    menu.SetAutoHotkeys(c.flag);
    std::vector<String> captions;
    for (int i = 0; i < menu.Items()->Count(); ++i) captions.push_back(menu.Items()->Items(i)->Caption());
    EXPECT_EQ(captions, c.expected);
  }
}

TEST(MenuItems, BreaksStartColumnsAndImagesComeFromTheNearestList) {
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu.Items(), u"&One");
  Add(menu.Items(), u"&Two");
  TMenuItem* third = Add(menu.Items(), u"T&hree");
  third->SetBreak(mbBarBreak);
  TImageList images(nullptr), subImages(nullptr);
  menu.SetImages(&images);
  TMenuItem* deep = Add(first, u"&Deep");
  // An item without a list of its own to use looks upwards until it finds one, here the menu's.
  EXPECT_EQ(deep->GetImageList(), &images);
  first->SetSubMenuImages(&subImages);
  EXPECT_EQ(deep->GetImageList(), &subImages);
  // The sub-menu list serves the items below first, not first itself, which goes on using the
  // menu's list.
  EXPECT_EQ(first->GetImageList(), &images);
  EXPECT_FALSE(first->HasBitmap());
  // Bitmap() hands out a bitmap to fill in, so the check that the item has none must come before
  // it.
  first->Bitmap()->SetSize(16, 16);
  EXPECT_TRUE(first->HasBitmap());

  TRect firstRect, thirdRect;
  // Arranged before Popup, which returns only when the menu has closed. The rectangles are read
  // while the window exists, and EndMenu then lets Popup return.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               firstRect = GetMenuItemRect(first);
               thirdRect = GetMenuItemRect(third);
               EndMenu();
             });
  menu.Popup(100, 100);
  // The same top, and a left edge beyond the first item's right one, mean that the break began a
  // second column.
  EXPECT_EQ(thirdRect.Top, firstRect.Top);
  EXPECT_GT(thirdRect.Left, firstRect.Right);
}

TEST(MenuItems, AdvancedDrawingGetsTheItemsState) {
  TPopupMenu menu(nullptr);
  // The drawing handlers below are called only for a menu that is owner-drawn.
  menu.SetOwnerDraw(true);
  TMenuItem* plain = Add(menu.Items(), u"&Plain");
  TMenuItem* off = Add(menu.Items(), u"&Off");
  off->SetEnabled(false);
  off->SetChecked(true);
  std::vector<std::pair<String, TOwnerDrawState>> drawn;
  for (TMenuItem* item : {plain, off})
    item->OnAdvancedDrawItem = [&drawn](TPersistent* sender, TCanvas*, TRect, TOwnerDrawState state) {
      drawn.emplace_back(static_cast<TMenuItem*>(sender)->Caption(), state);
    };
  // Painted as it opens, then again once Down has selected the first item.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               ActiveMenuWindow()->Repaint();
               // The key is posted, not sent, so the menu's own loop handles it after this
               // function returns. The inner wait, whose condition is true at once, therefore runs
               // with the first item already selected. Escape closes the menu, without which Popup
               // would not return.
               PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, VK_DOWN, 0);
               WhileModal([] { return true; },
                          [] {
                            ActiveMenuWindow()->Repaint();
                            PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
                          });
             });
  menu.Popup(100, 100);
  // An item is painted several times, so a state counts if any of its paints had it. A false
  // result means that none did.
  auto stateOf = [&drawn](const String& caption, TOwnerDrawStateItem flag) {
    for (const auto& [name, state] : drawn)
      if (name == caption && state.Contains(flag)) return true;
    return false;
  };
  EXPECT_TRUE(stateOf(u"&Plain", odSelected));
  EXPECT_TRUE(stateOf(u"&Off", odGrayed));
  EXPECT_TRUE(stateOf(u"&Off", odChecked));
  EXPECT_FALSE(stateOf(u"&Off", odSelected));
}

// A popup list of the program's own sees the popup menus' commands.
class TRecordingPopupList : public TPopupList {
 public:
  std::vector<UINT> Commands;

 protected:
  void WndProc(TMessage& message) override {
    // The low word of WParam is the command id. It is noted before the base class acts on it, and
    // the message is then passed on so that the click still happens.
    if (message.Msg == WM_COMMAND) Commands.push_back(LOWORD(message.WParam));
    TPopupList::WndProc(message);
  }
};

TEST(PopupLists, HoldThePopupMenusAndCanBeReplaced) {
  auto menu = std::make_unique<TPopupMenu>(nullptr);
  // Other popup menus may be registered already, so the test compares with this count and expects
  // its own menu to be last.
  const int count = PopupList().Count();
  EXPECT_EQ(PopupList().Items(count - 1), menu.get());
  auto own = std::make_unique<TRecordingPopupList>();
  // Ownership moves into SetPopupList, so a plain pointer is kept for looking at the list
  // afterwards.
  TRecordingPopupList* list = own.get();
  SetPopupList(std::move(own));
  EXPECT_EQ(&PopupList(), list);
  EXPECT_EQ(PopupListWindow(), list->Window());
  // The menus registered with the old list must be carried over to the new one.
  EXPECT_EQ(list->Count(), count);
  TMenuItem* item = Add(menu->Items(), u"&Go");
  int clicks = 0;
  item->OnClick = [&clicks](TPersistent*) { ++clicks; };
  // G is the access key of &Go. The choice must travel through the new list's window and click the
  // item exactly once.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] { PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, 'G', 0); });
  menu->Popup(100, 100);
  EXPECT_EQ(list->Commands, std::vector<UINT>{item->Command()});
  EXPECT_EQ(clicks, 1);
  // A menu takes itself off whichever list is current, not the one it was first registered with.
  menu.reset();
  EXPECT_EQ(list->Count(), count - 1);
}

// Records what a menu's owner hears while the menu is open.
class TOwnerForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> Log;
  std::vector<WPARAM> SysCommands;

  void WndProc(TMessage& message) override {
    if (message.Msg == WM_MEASUREITEM) {
      // The sender owns the structure that LParam points to and reads the height back from it, so
      // it is changed in place. TRUE and an early return mark the message as handled.
      auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
      Log.push_back("measure " + std::to_string(measure.itemID) + " " + std::to_string(measure.itemData));
      measure.itemHeight = 30;
      message.Result = TRUE;
      return;
    }
    if (message.Msg == WM_DRAWITEM) {
      auto& draw = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      Log.push_back("draw " + std::to_string(draw.itemID) + " " + std::to_string(draw.itemData));
      message.Result = TRUE;
      return;
    }
    // The low four bits of a system command are used by the system itself and must be masked off
    // before comparing with the SC_ values. The message goes on to the form, which carries it out.
    if (message.Msg == WM_SYSCOMMAND) SysCommands.push_back(message.WParam & 0xFFF0);
    TForm::WndProc(message);
  }
};

TEST(FlatMenus, SubMenusItemInfoAndOwnerDrawnItems) {
  HMENU root = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(sub, MF_STRING, 11, u"&Inner"));
  ASSERT_TRUE(AppendMenu(root, MF_STRING, 10, u"&Outer"));
  // Inserted at position 0, so the root now reads &Sub, &Outer.
  ASSERT_TRUE(InsertMenu(root, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Sub"));
  // 12345 is not a menu handle. The call is refused and adds nothing, as the count of 2 shows.
  EXPECT_FALSE(InsertMenu(root, 0, MF_BYPOSITION | MF_POPUP, 12345, u"&Bad"));
  EXPECT_EQ(GetMenuItemCount(root), 2);
  EXPECT_EQ(GetSubMenu(root, 0), sub);
  EXPECT_EQ(GetSubMenu(root, 1), nullptr);
  // An item that opens a sub-menu has no command id; all bits set stands for that.
  EXPECT_EQ(GetMenuItemID(root, 0), ~UINT{0});
  EXPECT_EQ(GetMenuItemCount(sub), 1);

  // By command the sub-menus are searched too; the text is cut to the buffer.
  char16_t buffer[4] = {};
  MENUITEMINFO info;
  info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
  info.dwTypeData = buffer;
  // The buffer size includes the closing zero, so three characters fit: &In. On return the field
  // holds the full length instead, 6 for &Inner, which tells the caller how large a buffer is
  // needed.
  info.cch = 4;
  ASSERT_TRUE(GetMenuItemInfo(root, 11, FALSE, &info));
  EXPECT_EQ(String(buffer), u"&In");
  EXPECT_EQ(info.cch, 6u);
  EXPECT_EQ(info.wID, 11u);
  EXPECT_EQ(info.fState, MFS_ENABLED);
  EXPECT_EQ(info.fType, MFT_STRING);
  // Started afresh, so that the text buffer and mask of the last query do not carry over. TRUE in
  // the next call makes the number a position instead of a command.
  info = MENUITEMINFO();
  info.fMask = MIIM_SUBMENU;
  ASSERT_TRUE(GetMenuItemInfo(root, 0, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, sub);
  EXPECT_FALSE(GetMenuItemInfo(root, 99, FALSE, &info));

  MENUITEMINFO change;
  change.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
  change.fType = MFT_OWNERDRAW | MFT_RADIOCHECK;
  change.fState = MFS_CHECKED;
  change.dwItemData = 77;
  // Written by command id 10 and read back by position 1: both must reach the same item.
  ASSERT_TRUE(SetMenuItemInfo(root, 10, FALSE, &change));
  MENUITEMINFO read;
  read.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfo(root, 1, TRUE, &read));
  EXPECT_EQ(read.fType, MFT_OWNERDRAW | MFT_RADIOCHECK);
  EXPECT_EQ(read.fState, MFS_CHECKED);
  EXPECT_EQ(read.dwItemData, 77u);

  // The owner of the loop measures and draws the owner-drawn item, by its id and data.
  TOwnerForm owner(nullptr);
  owner.SetBounds(30, 30, 200, 100);
  owner.Show();
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               UpdateWindow(ActiveMenuWindow()->Handle());  // its first paint, before the loop ends
               EndMenu();
             });
  // With TPM_RETURNCMD the result is the chosen command, and EndMenu closes the menu without a
  // choice, hence 0.
  EXPECT_EQ(TrackPopupMenu(root, TPM_RETURNCMD, 100, 100, 0, owner.Handle(), nullptr), 0);
  ASSERT_FALSE(owner.Log.empty());
  // Measuring comes first, since the window's size depends on it. The first item, &Sub, is not
  // owner-drawn and sends nothing, so the log opens with id 10 and its data 77.
  EXPECT_EQ(owner.Log.front(), "measure 10 77");
  EXPECT_NE(std::find(owner.Log.begin(), owner.Log.end(), "draw 10 77"), owner.Log.end());
  // Destroying a menu takes its attached sub-menus with it, so sub must not be destroyed
  // separately.
  EXPECT_TRUE(DestroyMenu(root));
  EXPECT_FALSE(IsMenu(sub));
}

TEST(FlatMenus, AFormsMenuByHandle) {
  TMainMenu menu(nullptr);
  TMenuItem* file = Add(menu.Items(), u"&File");
  TMenuItem* save = Add(file, u"&Save");
  TForm form(nullptr);
  // A form without a menu answers with null, and there is no bar to draw.
  EXPECT_EQ(GetMenu(form.Handle()), nullptr);
  EXPECT_FALSE(DrawMenuBar(form.Handle()));
  form.SetMenu(&menu);
  EXPECT_EQ(GetMenu(form.Handle()), menu.Handle());
  EXPECT_EQ(menu.WindowHandle(), form.Handle());
  EXPECT_TRUE(DrawMenuBar(form.Handle()));
  EXPECT_EQ(GetSubMenu(GetMenu(form.Handle()), 0), MenuHandleOf(file));
  EXPECT_EQ(GetMenuItemID(MenuHandleOf(file), 0), save->Command());
  MENUITEMINFO info;
  info.fMask = MIIM_STATE;
  info.fState = MFS_GRAYED | MFS_CHECKED;
  // The command is looked up from the form's menu down into &File. The flat call must change the
  // component itself: grayed turns Enabled off, and checked turns Checked on.
  ASSERT_TRUE(SetMenuItemInfo(GetMenu(form.Handle()), save->Command(), FALSE, &info));
  EXPECT_FALSE(save->Enabled());
  EXPECT_TRUE(save->Checked());
  // An append through the handle creates a real item in the component tree, after &Save at index
  // 1.
  ASSERT_TRUE(AppendMenu(MenuHandleOf(file), MF_SEPARATOR, 0, String()));
  EXPECT_TRUE(file->Items(1)->IsLine());
  form.SetMenu(nullptr);
}

// Items go by command id (found in sub-menus too) or by position; RemoveMenu keeps a sub-menu
// alive under its handle, DeleteMenu frees it.
TEST(FlatMenus, DeleteAndRemoveTakeItemsOut) {
  auto ids = [](HMENU menu) {
    std::vector<UINT> found;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) found.push_back(GetMenuItemID(menu, i));
    return found;
  };
  HMENU root = CreatePopupMenu();
  HMENU kept = CreatePopupMenu(), freed = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(kept, MF_STRING, 31, u"&Inner"));
  ASSERT_TRUE(AppendMenu(kept, MF_STRING, 32, u"I&nner two"));
  ASSERT_TRUE(AppendMenu(freed, MF_STRING, 41, u"&Gone"));
  ASSERT_TRUE(AppendMenu(root, MF_STRING, 10, u"&One"));
  ASSERT_TRUE(AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), u"&Kept"));
  ASSERT_TRUE(AppendMenu(root, MF_SEPARATOR, 0, String()));
  ASSERT_TRUE(AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(freed), u"&Freed"));
  ASSERT_TRUE(AppendMenu(root, MF_STRING, 20, u"&Two"));

  EXPECT_TRUE(DeleteMenu(root, 31, MF_BYCOMMAND)) << "an item of a sub-menu";
  EXPECT_EQ(ids(kept), std::vector<UINT>{32});
  // The root reads &One, &Kept, separator, &Freed, &Two. Each removal moves the later items up, so
  // the positions here depend on the order of the calls.
  EXPECT_TRUE(DeleteMenu(root, 2, MF_BYPOSITION)) << "the separator";
  EXPECT_TRUE(RemoveMenu(root, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(kept));
  EXPECT_EQ(ids(kept), std::vector<UINT>{32});
  EXPECT_EQ(GetMenuItemText(kept, 0), u"I&nner two");
  // Position 1 again: with the separator and &Kept gone, it is now &Freed.
  EXPECT_TRUE(DeleteMenu(root, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(freed));
  EXPECT_EQ(ids(root), (std::vector<UINT>{10, 20}));
  // No item has command 99, and position 5 lies past the two items left. Both calls must fail and
  // leave the menu as it was.
  for (const auto& [position, flags] : {std::pair<UINT, UINT>{99, MF_BYCOMMAND}, {5, MF_BYPOSITION}}) {
    EXPECT_FALSE(DeleteMenu(root, position, flags)) << position;
    EXPECT_FALSE(RemoveMenu(root, position, flags)) << position;
  }
  EXPECT_FALSE(DeleteMenu(nullptr, 10, MF_BYCOMMAND));
  EXPECT_EQ(ids(root), (std::vector<UINT>{10, 20}));
  // The removed sub-menu goes into another menu again.
  ASSERT_TRUE(AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), u"&Back"));
  // A removed sub-menu keeps its handle and is attached again behind &One and &Two. From here on,
  // destroying the root covers it as well.
  EXPECT_EQ(GetSubMenu(root, 2), kept);
  EXPECT_TRUE(DestroyMenu(root));
}

TEST(SystemMenu, ItsItemsFollowTheWindowStateAndActOnTheForm) {
  TOwnerForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  form.Show();
  HMENU menu = GetSystemMenu(form.Handle(), FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(form.Handle(), FALSE), menu);
  // The menu is fetched anew on each call, because a changed border remakes the window and an
  // earlier handle would then be out of date.
  auto enabled = [&form](UINT command) {
    MENUITEMINFO info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfo(GetSystemMenu(form.Handle(), FALSE), command, FALSE, &info);
    return !(info.fState & MFS_GRAYED);
  };
  struct TCase {
    TWindowState state;
    TFormBorderStyle border;
    std::vector<bool> expected;  // Restore, Move, Size, Minimize, Maximize, Close
  };
  // Restore is off only in the normal state. Size needs a sizeable border and a normal window, and
  // Maximize is off for the single border. Neither Minimize nor Maximize is offered for the state
  // the window is already in, and Close is always on.
  const TCase cases[] = {
      {wsNormal, bsSingle, {false, true, false, true, false, true}},
      {wsNormal, bsSizeable, {false, true, true, true, true, true}},
      {wsMaximized, bsSizeable, {true, false, false, true, false, true}},
      {wsMinimized, bsSizeable, {true, true, false, false, true, true}},
  };
  for (const TCase& c : cases) {
    // The border is set before the state, so the state is applied to the window that the new
    // border produces.
    form.SetBorderStyle(c.border);
    form.SetWindowState(c.state);
    std::vector<bool> states;
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
      states.push_back(enabled(command));
    EXPECT_EQ(states, c.expected) << int(c.state) << " " << int(c.border);
  }
  form.SetWindowState(wsNormal);
  // A window made again (a new border) has a window menu of its own.
  menu = GetSystemMenu(form.Handle(), FALSE);
  // The six commands above and one separator make Close the item at position 6.
  EXPECT_EQ(GetMenuItemText(menu, 6), u"&Close");

  // Alt+Space opens it; Mi&nimize's key chooses a window command.
  SetFocus(form.Handle());
  // Set up before Alt+Space is pressed, as the menu runs its own loop until a key chooses
  // something. X leads to SC_MAXIMIZE.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] { PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, 'X', 0); });
  InputKey(VK_SPACE, {ssAlt});
  // Lets messages still in the queue arrive before the form's log is read.
  ProcessMessages();
  EXPECT_EQ(form.SysCommands.back(), SC_MAXIMIZE);
  EXPECT_EQ(form.WindowState(), wsMaximized);
  // TRUE asks for a reset: the call returns null and the window's current menu is destroyed, so a
  // handle obtained earlier is no longer a menu.
  EXPECT_EQ(GetSystemMenu(form.Handle(), TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  form.SetWindowState(wsNormal);
}

}  // namespace
