// The menu loop tells its owner what happens, in the platform's order, and
// runs its own loop in which a message-filter hook sees every message. Keys
// go through the thread's queue as a keyboard gives them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "tests/platform/vcl/menus/MenuTestSupport.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace menu_loop {

using menu_test_support::KeyPresses;
using menu_test_support::PressKeys;
using menu_test_support::QueueInput;

namespace fs = std::filesystem;
using TLog = std::vector<std::string>;

// A null item gives "?", so a failed lookup shows up as a readable difference in the expected log.
// A caption such as "&File" is logged as "File".
std::string CaptionOf(const TMenuItem* item) { return item ? StringToUtf8(StripHotkey(item->Caption())) : "?"; }

// What WM_MENUSELECT names: an item by command, or a sub-menu by position in its menu.
std::string Selected(TMenu* menu, WPARAM wParam, LPARAM lParam) {
  // This test has to come first: a high word of 0xFFFF also contains the MF_POPUP bit, so the next
  // branch would otherwise look up a null menu handle.
  if (HIWORD(wParam) == 0xFFFF && lParam == 0) return "select none";
  // With MF_POPUP set the low word is a position, not a command. For Edit on the strip, lParam is
  // the strip's handle and the low word is 1, so Items(1) of the strip's root item gives the
  // caption.
  if (HIWORD(wParam) & MF_POPUP) {
    TMenuItem* parent = MenuItemOfHandle(reinterpret_cast<HMENU>(lParam));
    return "select " + (parent ? CaptionOf(parent->Items(LOWORD(wParam))) : std::string("?"));
  }
  // Menus built from bare handles have no items to look up. Their commands stay numbers, as in
  // "select 101".
  TMenuItem* item = menu ? menu->FindItem(LOWORD(wParam)) : nullptr;
  return "select " + (item ? CaptionOf(item) : std::to_string(LOWORD(wParam)));
}

// Writes down the menu loop's messages to one window.
std::string Describe(TMenu* menu, const TMessage& message) {
  // An empty result means the message is not part of the log, and both recorders drop it. A new
  // case here therefore adds lines to the expected logs of every test that sees that message.
  switch (message.Msg) {
    case WM_ENTERMENULOOP: return "enter " + std::to_string(message.WParam);
    case WM_INITMENU: return "init";
    case WM_INITMENUPOPUP: return "popup " + CaptionOf(MenuItemOfHandle(reinterpret_cast<HMENU>(message.WParam)));
    case WM_MENUSELECT: return Selected(menu, message.WParam, message.LParam);
    case WM_MENUCHAR: return "menuchar " + StringToUtf8(String(1, static_cast<char16_t>(LOWORD(message.WParam))));
    case WM_EXITMENULOOP: return "exit " + std::to_string(message.WParam);
    case WM_COMMAND:
      // A WM_COMMAND with a nonzero LParam comes from a control, not from a menu.
      if (message.LParam != 0) return {};
      if (menu && menu->FindItem(LOWORD(message.WParam)))
        return "command " + CaptionOf(menu->FindItem(LOWORD(message.WParam)));
      return "command " + std::to_string(LOWORD(message.WParam));
    case WM_SYSCOMMAND:
      // The low four bits of a WM_SYSCOMMAND code belong to the system and are masked off before
      // comparing. LParam holds the character typed with Alt, or 0 when Alt or F10 was pressed
      // alone.
      if ((message.WParam & 0xFFF0) == SC_KEYMENU) return "keymenu " + std::to_string(message.LParam);
      return {};
    default: return {};
  }
}

// Logs each menu message before the form acts on it. Items made with this form's Log write their
// clicks to the same list, so one comparison checks the order of messages and clicks together.
class TRecordingForm : public TForm {
 public:
  using TForm::TForm;
  TLog Log;
  // The menu whose items give command numbers their captions. Tests that track a bare handle set
  // it to null to get the numbers instead.
  TMenu* Named = nullptr;
  // The reply to WM_MENUCHAR: the action (MNC_...) in the high word, an item position in the low
  // word. Zero ignores the character.
  LRESULT MenuCharAnswer = 0;

  void WndProc(TMessage& message) override {
    if (std::string line = Describe(Named, message); !line.empty()) Log.push_back(line);
    // Returns without calling TForm::WndProc, so the inherited handling cannot replace the answer
    // the test chose.
    if (message.Msg == WM_MENUCHAR) {
      message.Result = MenuCharAnswer;
      return;
    }
    TForm::WndProc(message);
  }
};

// Menu-filter hooks see the keys of the loop.
TLog gFiltered;
// Notes the virtual key codes, in decimal, of key presses that the menu loop itself fetched.
// Returning 0 lets the loop go on to handle the message; a nonzero result would swallow the key.
LRESULT RecordMenuKeys(int code, WPARAM, LPARAM lParam) {
  const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_MENU && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN))
    gFiltered.push_back(std::to_string(msg.wParam));
  return 0;
}

// The caption is read when the click happens, not when the item is made. The log is held by
// pointer and has to outlive any click on the item.
TMenuItem* AddLoggedItem(TMenuItem* parent, const String& caption, TLog* clicks = nullptr) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  if (clicks) item->OnClick = [clicks, item](TPersistent*) { clicks->push_back("click " + CaptionOf(item)); };
  parent->Add(item);
  return item;
}

// Shows a form with File (Open, Save) and Edit (Copy, Paste), all four logging to Form.Log, and
// gives it the focus so that queued keys reach it. The hook writes to a global list, which is why
// each test starts by clearing it and ends by removing the hook.
class MenuLoop : public testing::Test {
 protected:
  MenuLoop() {
    File = AddLoggedItem(Menu.Items(), u"&File");
    AddLoggedItem(File, u"&Open", &Form.Log);
    AddLoggedItem(File, u"&Save", &Form.Log);
    Edit = AddLoggedItem(Menu.Items(), u"&Edit");
    AddLoggedItem(Edit, u"&Copy", &Form.Log);
    AddLoggedItem(Edit, u"&Paste", &Form.Log);
    Form.Named = &Menu;
    Form.SetMenu(&Menu);
    Form.SetBounds(60, 60, 300, 200);
    Form.Show();
    SetFocus(Form.Handle());
    gFiltered.clear();
    Hook = SetWindowsHookEx(WH_MSGFILTER, RecordMenuKeys, nullptr, 0);
  }
  ~MenuLoop() override { UnhookWindowsHookEx(Hook); }

  // Declared before Form, so it is destroyed after it: the form never outlives the menu it shows.
  TMainMenu Menu{nullptr};
  TRecordingForm Form{nullptr};
  TMenuItem* File;
  TMenuItem* Edit;
  HHOOK Hook;
};

// Alt selects File, Right moves to Edit, the first Down opens Edit on Copy, the second reaches
// Paste and Enter takes it. "exit 0" comes before "command Paste" because the choice is served
// only once the loop has ended.
TEST_F(MenuLoop, AltAloneThenArrowsAndEnterChooseFromTheStrip) {
  PressKeys({VK_MENU, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
  Application->ProcessMessages();
  EXPECT_EQ(Form.Log, (TLog{"keymenu 0", "enter 0", "init", "select File", "select Edit", "popup Edit", "select Copy",
                            "select Paste", "select none", "exit 0", "command Paste", "click Paste"}));
  EXPECT_EQ(gFiltered, (TLog{"39", "40", "40", "13"})) << "the hook sees each key of the loop";
}

// Two Escapes are needed, one for the open File menu and one for the strip. No command line may
// follow "exit 0", since nothing was chosen.
TEST_F(MenuLoop, F10OpensTheStripAndEscapeLeavesItLevelByLevel) {
  PressKeys({VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE});
  Application->ProcessMessages();
  EXPECT_EQ(Form.Log, (TLog{"keymenu 0", "enter 0", "init", "select File", "popup File", "select Open", "select none",
                            "exit 0"}));
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
}

TEST_F(MenuLoop, AltWithALetterOpensItsItemAndUnknownLettersAskTheOwner) {
  // Position 1 counts from zero, so in the open Edit menu it means Paste. Z matches neither Copy
  // nor Paste, the form is asked, and this answer runs Paste as if it had been chosen.
  Form.MenuCharAnswer = (MNC_EXECUTE << 16) | 1;
  INPUT alt;
  alt.type = INPUT_KEYBOARD;
  alt.ki.wVk = VK_MENU;
  // The sequence is built by hand because Alt has to stay down while E is pressed. Z follows the
  // release of Alt, so it arrives as a plain letter inside the open menu.
  std::vector<INPUT> inputs{alt};
  for (const INPUT& key : KeyPresses({'E'})) inputs.push_back(key);
  alt.ki.dwFlags = KEYEVENTF_KEYUP;
  inputs.push_back(alt);
  for (const INPUT& key : KeyPresses({'Z'})) inputs.push_back(key);
  QueueInput(inputs);
  Application->ProcessMessages();
  EXPECT_EQ(Form.Log, (TLog{"keymenu " + std::to_string(u'e'), "enter 0", "init", "popup Edit", "select Copy",
                            "menuchar z", "select Paste", "select none", "exit 0", "command Paste", "click Paste"}));
}

// A control with csMenuEvents (a toolbar standing in for the menu) takes the keyboard menu.
TEST_F(MenuLoop, AChildWithMenuEventsTakesTheKeyboardMenu) {
  auto* bar = new TCustomControl(&Form);
  bar->SetParent(&Form);
  bar->SetControlStyle(bar->ControlStyle() + TControlStyle{csMenuEvents});
  TLog taken;
  // The bar notes the request and then passes it to its own class's handling. The form's log holds
  // only the two "keymenu" lines: the form saw each request first, and its own menu loop never
  // started.
  bar->SetWindowProc([&taken, bar](TMessage& message) {
    if (message.Msg == WM_SYSCOMMAND) taken.push_back(std::to_string(message.LParam));
    bar->TCustomControl::WndProc(message);
  });
  PressKeys({VK_MENU});
  InputKey('E', {ssAlt});
  Application->ProcessMessages();
  EXPECT_EQ(taken, (TLog{"0", std::to_string(u'e')}));
  EXPECT_EQ(Form.Log, (TLog{"keymenu 0", "keymenu " + std::to_string(u'e')}));
}

TEST_F(MenuLoop, TrackPopupMenuTellsItsOwnerAndReturnsTheCommand) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, u"&One");
  AppendMenu(popup, MF_STRING, 102, u"&Two");
  Form.Named = nullptr;
  // The step is set up beforehand because TrackPopupMenu returns only when its loop ends. Down
  // selects One, then T picks Two by its access key. With TPM_RETURNCMD the choice is the return
  // value, so no "command" line is logged.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_DOWN, 'T'}); });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 50, 0, Form.Handle(), nullptr), 102);
  EXPECT_EQ(Form.Log, (TLog{"enter 1", "init", "popup ", "select 101", "select 102", "select none", "exit 1"}));
  DestroyMenu(popup);
}

TLog gPopupList;
WNDPROC gPopupListProc = nullptr;
TMenu* gPopupMenu = nullptr;
// Stands in for the popup list window's procedure and passes every message on, without which the
// chosen item would not be clicked. gPopupMenu and gPopupListProc have to be set while it is
// installed.
LRESULT RecordPopupList(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  if (std::string line = Describe(gPopupMenu, message); !line.empty()) gPopupList.push_back(line);
  return CallWindowProc(gPopupListProc, window, msg, wParam, lParam);
}

TEST_F(MenuLoop, APopupMenuTellsThePopupListWindow) {
  TPopupMenu popup(nullptr);
  AddLoggedItem(popup.Items(), u"&Red", &gPopupList);
  AddLoggedItem(popup.Items(), u"&Green", &gPopupList);
  gPopupMenu = &popup;
  gPopupList.clear();
  gPopupListProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(PopupListWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPopupList)));
  // Up from a menu with nothing selected goes to the last item, Green.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_UP, VK_RETURN}); });
  popup.Popup(40, 40);
  // Put back while popup still lives, as the recorder reads it through gPopupMenu. The command and
  // the click are already logged by now, so Popup delivers them before it returns.
  SetWindowLongPtr(PopupListWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPopupListProc));
  EXPECT_EQ(gPopupList, (TLog{"enter 1", "init", "popup ", "select Green", "select none", "exit 1", "command Green",
                              "click Green"}));
}

TEST_F(MenuLoop, EndMenuAndCancelModeCloseARunningLoop) {
  TPopupMenu popup(nullptr);
  AddLoggedItem(popup.Items(), u"&Red", &Form.Log);
  // Two ways out are tried from inside a running loop: EndMenu here, then WM_CANCELMODE sent to
  // the menu's window. Between them EndMenu has to return false, since no loop is left to end.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { EXPECT_TRUE(EndMenu()); });
  popup.Popup(40, 40);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_FALSE(EndMenu());
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] { SendMessage(ActiveMenuWindow()->Handle(), WM_CANCELMODE, 0, 0); });
  popup.Popup(40, 40);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_EQ(Form.Log, TLog{});
}

// Without the forms unit's popup windows no menu opens: a popup menu answers as cancelled (its
// OnClose runs, no item is clicked) and there is no loop to end.
TEST_F(MenuLoop, WithoutPopupWindowsAMenuAnswersAsCancelled) {
  TPopupMenu popup(nullptr);
  AddLoggedItem(popup.Items(), u"&Red", &Form.Log);
  bool closed = false;
  popup.OnClose = [&closed](TPersistent*) { closed = true; };
  SetMenuWindowSupport({});
  // Should a menu open after all, Enter chooses its item rather than leaving the test waiting.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { PressKeys({VK_RETURN}); });
  popup.Popup(40, 40);
  // No menu opened, so the step above is still waiting on its timer. Left alone, it would press
  // Enter in the next menu to open.
  KillTimer(nullptr, while_modal::Timer);
  // The answer is taken while the support is still absent and checked only after
  // InstallMenuWindows, so later tests have their menu windows back whatever the result.
  const BOOL ended = EndMenu();
  InstallMenuWindows();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ended);
  EXPECT_EQ(Form.Log, TLog{});
}

// The owner of a running TrackPopupMenu told to cancel its modes ends the loop,
// whether or not the loop tells it anything.
bool gLeftOpen = false;
// A rescue timer's callback: it ends a loop that should already be over, so a failure is reported
// instead of hanging the run. Once it has ended one, the flag stays set and later ticks do
// nothing.
void EndALoopLeftOpen(HWND, UINT, UINT_PTR, DWORD) { gLeftOpen = gLeftOpen || EndMenu(); }

TEST_F(MenuLoop, CancelModeToTheOwnerEndsTrackPopupMenu) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, u"&One");
  // TPM_NONOTIFY keeps the loop from sending its messages to the owner, so the second round shows
  // that cancelling does not depend on them.
  for (UINT flags : {UINT{TPM_RETURNCMD}, UINT{TPM_RETURNCMD | TPM_NONOTIFY}}) {
    gLeftOpen = false;
    HWND owner = Form.Handle();
    WhileModal([] { return ActiveMenuWindow() != nullptr; }, [owner] { SendMessage(owner, WM_CANCELMODE, 0, 0); });
    const UINT_PTR rescue = SetTimer(nullptr, 0, 500, EndALoopLeftOpen);
    EXPECT_EQ(TrackPopupMenu(popup, flags, 50, 50, 0, owner, nullptr), 0) << flags;
    KillTimer(nullptr, rescue);
    EXPECT_FALSE(gLeftOpen) << "the loop ran on after WM_CANCELMODE, flags " << flags;
    EXPECT_EQ(ActiveMenuWindow(), nullptr);
  }
  DestroyMenu(popup);
}

// Access keys are the characters typed, in either case and in any alphabet; a
// character no item has reaches the owner as typed.
TEST_F(MenuLoop, AccessKeysFollowTheTypedCharacter) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, u"&\u010Cten\u00ED");  // Čtení
  AppendMenu(popup, MF_STRING, 102, u"&\u0158ez");         // Řez
  Form.Named = nullptr;
  // Closing the menu on an unknown character ends the loop with result 0, which is what the third
  // case expects.
  Form.MenuCharAnswer = MNC_CLOSE << 16;
  struct Case {
    String Typed;
    int Chosen;
    TLog Asked;
  };
  const Case cases[] = {
      {u"\u0159", 102, {}}, {u"\u010C", 101, {}}, {u"\u017E", 0, {"menuchar \u017E"}},  // ž
  };
  for (const Case& c : cases) {
    // Static, so that the step, a lambda without captures, can read it.
    static String typed;
    typed = c.Typed;
    gLeftOpen = false;
    Form.Log.clear();
    // The character as a keyboard with the Czech layout queues it.
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [] {
                 // Posted straight as WM_CHAR because no virtual key code stands for these
                 // letters. Lower-case ř has to find Ř (102), Č matches as it is (101), and ž
                 // belongs to no item, so the owner is asked.
                 MSG typedChar;
                 typedChar.hwnd = GetFocus() ? GetFocus() : ActiveMenuWindow()->Handle();
                 typedChar.message = WM_CHAR;
                 typedChar.wParam = typed[0];
                 typedChar.lParam = 1;
                 PostInputMessage(typedChar);
               });
    const UINT_PTR rescue = SetTimer(nullptr, 0, 500, EndALoopLeftOpen);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 50, 50, 0, Form.Handle(), nullptr), c.Chosen);
    KillTimer(nullptr, rescue);
    EXPECT_FALSE(gLeftOpen) << "the typed character did nothing";
    TLog asked;
    // Only the "menuchar" lines count here; the selections and the enter and exit lines are left
    // out of the comparison.
    for (const std::string& line : Form.Log)
      if (line.rfind("menuchar", 0) == 0) asked.push_back(line);
    EXPECT_EQ(asked, c.Asked);
  }
  DestroyMenu(popup);
}

// A hook on the popup list window measures and draws the items itself, by
// their commands alone, as the toolbar family's menus do.
LRESULT DrawPopupByCommand(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMenuItem* item = nullptr;
  if (msg == WM_MEASUREITEM) item = gPopupMenu->FindItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemID);
  if (msg == WM_DRAWITEM) item = gPopupMenu->FindItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemID);
  // Messages of other kinds, and items that are not in gPopupMenu, go on to the window's earlier
  // procedure.
  if (!item) return CallWindowProc(gPopupListProc, window, msg, wParam, lParam);
  const int index = item->MenuIndex();
  if (msg == WM_MEASUREITEM) {
    auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure.itemWidth = 160;
    // Each item gets its own height, 28, 36 and 44 for positions 0, 1 and 2, so a menu that used
    // one height for all of them would fail the size check.
    measure.itemHeight = 28 + 8 * static_cast<UINT>(index);
    return TRUE;
  }
  const auto& draw = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 70, 200)};
  // The selection colour replaces the item's own. The table has three entries, so the menu drawn
  // here may hold at most three items.
  HBRUSH brush = CreateSolidBrush((draw.itemState & ODS_SELECTED) ? RGB(250, 220, 80) : colours[index]);
  FillRect(draw.hDC, &draw.rcItem, brush);
  DeleteObject(AsObject(brush));
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, RGB(255, 255, 255));
  const String text = StripHotkey(item->Caption());
  TextOut(draw.hDC, draw.rcItem.left + 8, draw.rcItem.top + 6, text.c_str(), static_cast<int>(text.size()));
  return TRUE;
}

TEST_F(MenuLoop, AnOwnerDrawnPopupIsMeasuredAndDrawnByCommand) {
  TPopupMenu popup(nullptr);
  popup.SetOwnerDraw(true);
  for (const char16_t* caption : {u"&Red", u"&Green", u"&Blue"}) AddLoggedItem(popup.Items(), caption);
  gPopupMenu = &popup;
  gPopupListProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(PopupListWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DrawPopupByCommand)));
  // The process number in the name keeps test runs going on at the same time from overwriting each
  // other's picture.
  const fs::path shot = fs::temp_directory_path() / ("kes-owner-drawn-menu-" + std::to_string(getpid()) + ".png");
  // The keys go through the menu's loop before the next timer tick photographs it.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&shot] {
               // The first Down selects Red and the second Green, so Green is the row expected in
               // the selection colour.
               PressKeys({VK_DOWN, VK_DOWN});
               WhileModal([] { return true; },
                          [&shot] {
                            RenderWindowToPng(ActiveMenuWindow()->Handle(), shot.u16string());
                            PressKeys({VK_ESCAPE});
                          });
             });
  popup.Popup(40, 40);
  SetWindowLongPtr(PopupListWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPopupListProc));
  TPicture loaded;
  loaded.LoadFromFile(shot.u16string());
  TBitmap picture;
  picture.SetSize(loaded.Width(), loaded.Height());
  picture.Canvas()->Draw(0, 0, loaded.Graphic());
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
    fs::copy_file(shot, fs::path(keep) / "owner-drawn-menu.png", fs::copy_options::overwrite_existing);
  // Removed before the ASSERT lines, which leave the test at once when they fail.
  fs::remove(shot);
  // The 4 is a border of 2 pixels on each side. The height is 28 + 36 + 44 + 4 = 112.
  ASSERT_EQ(picture.Width(), 160 + 4);
  ASSERT_EQ(picture.Height(), 28 + 36 + 44 + 4) << "each item as tall as its hook measured it";
  struct Row {
    int Y;
    TColor Colour;
  };
  // Each sample lies 3 pixels below the top of its item, at 5, 33 and 69. The text starts 8 pixels
  // in from the left, so column 150 shows the plain background near the right edge.
  for (const Row& row :
       {Row{2 + 3, static_cast<TColor>(RGB(200, 40, 40))}, Row{2 + 28 + 3, static_cast<TColor>(RGB(250, 220, 80))},
        Row{2 + 28 + 36 + 3, static_cast<TColor>(RGB(40, 70, 200))}})
    EXPECT_EQ(picture.Canvas()->Pixels(150, row.Y), row.Colour) << row.Y;
}

}  // namespace menu_loop
