// The raw classes as a person meets them: a dialog shown, looked at, clicked and keyed.
#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/FrameMessages.h"
#include "tests/platform/rawctl/RawDialog.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

namespace fs = std::filesystem;

using RawDialogs = RawDialogFixture;

// Goes through the screen to turn the control's point into the dialog's, which is also the
// picture's. The label starts at (10, 12), so its {58, 15} is read at (68, 27).
QColor PixelOf(const QImage& shot, HWND control, POINT client, HWND dialog) {
  ClientToScreen(control, client);
  ScreenToClient(dialog, client);
  return shot.pixelColor(client.x, client.y);
}

TEST_F(RawDialogs, ShowInTheColoursTheParentGivesAndAskForThem) {
  const fs::path dir =
      std::getenv("KES_SCREENSHOT_DIR") ? fs::path(std::getenv("KES_SCREENSHOT_DIR")) : fs::temp_directory_path();
  const fs::path shot = dir / "raw-dialog.png";
  // Painting is what makes the controls ask for their colours and the owner-drawn button ask to be
  // drawn, so the notes checked further down depend on this rendering.
  ASSERT_TRUE(RenderWindowToPng(Dialog, shot.u16string()));
  QImage picture(QString::fromStdString(shot.string()));
  if (!std::getenv("KES_SCREENSHOT_DIR")) fs::remove(shot);
  ASSERT_EQ(picture.size(), QSize(320, 200));
  // The points avoid the text: this one is two pixels from the right edge of a label 60 wide, and
  // the one in the painted button is near its corner.
  EXPECT_EQ(PixelOf(picture, Control(kLabelId), {58, 15}, Dialog), Colour(kLabelBack));
  EXPECT_EQ(PixelOf(picture, Control(kEditId), {200, 18}, Dialog), Colour(kEditBack));
  EXPECT_EQ(PixelOf(picture, Control(kPaintedId), {4, 4}, Dialog), Colour(kPaintedFace));
  // The read-only box keeps the face colour; the default button its dark frame.
  EXPECT_EQ(PixelOf(picture, Control(kNotesId), {200, 50}, Dialog), Colour(GetSysColor(COLOR_BTNFACE)));
  // The top pixel row belongs to the frame, which is dark on OK and not on Cancel.
  EXPECT_EQ(PixelOf(picture, Control(IDOK), {40, 0}, Dialog), Colour(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_NE(PixelOf(picture, Control(IDCANCEL), {40, 0}, Dialog), Colour(GetSysColor(COLOR_3DDKSHADOW)));
  // The search accepts repeated questions and any order. The read-only box asks as a static
  // control, not as an edit box.
  for (TNote asked :
       {TNote{WM_CTLCOLORSTATIC, kLabelId, 0}, TNote{WM_CTLCOLOREDIT, kEditId, 0},
        TNote{WM_CTLCOLORSTATIC, kNotesId, 0}, TNote{WM_CTLCOLORBTN, IDOK, 0}, TNote{WM_CTLCOLORBTN, IDCANCEL, 0}})
    EXPECT_NE(std::find(Notes.begin(), Notes.end(), asked), Notes.end()) << asked.Message << " " << asked.Id;
  EXPECT_FALSE(Seen(WM_DRAWITEM).empty());
}

TEST_F(RawDialogs, ButtonsClickOnReleaseInsideThemAndOwnerDrawnOnesSeeTheirState) {
  Click(Control(IDOK), {20, 10});
  // Cancel is 30 pixels high, so y 60 is well below it.
  Press(Control(IDCANCEL), {20, 10}, {20, 60});  // released outside: no click
  Click(Control(kPaintedId), {20, 10});
  EXPECT_EQ(Clicks(), (std::vector<TNote>{{WM_COMMAND, IDOK, BN_CLICKED}, {WM_COMMAND, kPaintedId, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), Control(kPaintedId));
  // Pressed and focused, the owner-drawn button is drawn selected with the focus.
  Notes.clear();
  // Pushes the button in without a click, and UpdateWindow then paints it at once instead of at
  // the next pump. The last draw is the one checked, since there may have been more than one.
  SendMessage(Control(kPaintedId), BM_SETSTATE, TRUE, 0);
  UpdateWindow(Control(kPaintedId));
  ASSERT_FALSE(Seen(WM_DRAWITEM).empty());
  EXPECT_EQ(Seen(WM_DRAWITEM).back().Code, ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(SendMessage(Control(kPaintedId), BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
}

TEST_F(RawDialogs, SpaceClicksAndNotifyButtonsTellTheirFocus) {
  // Buttons report focus changes when they have BS_NOTIFY. Cancel alone gets it here, so the other
  // buttons the focus passes through add no notes. The old style bits are kept.
  SetWindowLongPtr(Control(IDCANCEL), GWL_STYLE, GetWindowLongPtr(Control(IDCANCEL), GWL_STYLE) | BS_NOTIFY);
  Key(VK_TAB, true);  // back from the edit box, round to the owner-drawn button
  Key(VK_TAB, true);  // to Cancel
  Key(VK_SPACE);
  // Moves the focus on to the owner-drawn button, which is what brings Cancel's BN_KILLFOCUS.
  Key(VK_TAB);
  // The edit box reports losing the focus without BS_NOTIFY, so its note comes first.
  EXPECT_EQ(Commands(), (std::vector<TNote>{{WM_COMMAND, kEditId, EN_KILLFOCUS},
                                            {WM_COMMAND, IDCANCEL, BN_SETFOCUS},
                                            {WM_COMMAND, IDCANCEL, BN_CLICKED},
                                            {WM_COMMAND, IDCANCEL, BN_KILLFOCUS}}));
}

// One key stroke: where the focus starts, which button is the default, and the focus and clicks
// expected afterwards.
struct TDialogKeyCase {
  const char* Name;
  int FocusId;
  WORD Key;
  bool Shift;
  int DefaultId;  // 0: as made (OK)
  int ExpectedFocus;
  std::vector<TNote> Expected;
};

// Each case gets a dialog of its own from SetUp, so a changed default button does not carry over
// to the next case.
class DialogKeys : public RawDialogFixture, public testing::WithParamInterface<TDialogKeyCase> {};

TEST_P(DialogKeys, MoveTheFocusOrAnswerEnterAndEscape) {
  const TDialogKeyCase& c = GetParam();
  if (c.DefaultId) SendMessage(Dialog, DM_SETDEFID, static_cast<WPARAM>(c.DefaultId), 0);
  SetFocus(Control(c.FocusId));
  // Moving the focus can make notes too, so they are dropped before the key is sent.
  Notes.clear();
  Key(c.Key, c.Shift);
  // Clicks is compared as a whole, so an empty expectation means that the key clicked nothing.
  EXPECT_EQ(Clicks(), c.Expected);
  EXPECT_EQ(GetFocus(), Control(c.ExpectedFocus));
}

// The notes Recorder makes for one click of each button, shared by the tables of cases below.
const TNote kOk{WM_COMMAND, IDOK, BN_CLICKED};
const TNote kCancel{WM_COMMAND, IDCANCEL, BN_CLICKED};
const TNote kPainted{WM_COMMAND, kPaintedId, BN_CLICKED};

// Tab moves in creation order and wraps: from the owner-drawn button, the last child, it reaches
// the edit box, because the label has no WS_TABSTOP. Enter clicks the default button unless
// another button has the focus, in which case that one is clicked. The case names become test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    RawDialogs, DialogKeys,
    testing::Values(TDialogKeyCase{"TabFromTheEditGoesToTheNotes", kEditId, VK_TAB, false, 0, kNotesId, {}},
                    TDialogKeyCase{"TabSkipsTheLabel", kPaintedId, VK_TAB, false, 0, kEditId, {}},
                    TDialogKeyCase{"ShiftTabGoesBack", kEditId, VK_TAB, true, 0, kPaintedId, {}},
                    TDialogKeyCase{"EnterInTheEditClicksTheDefault", kEditId, VK_RETURN, false, 0, kEditId, {kOk}},
                    TDialogKeyCase{"EnterOnAButtonClicksIt", IDCANCEL, VK_RETURN, false, 0, IDCANCEL, {kCancel}},
                    TDialogKeyCase{"EnterInTheNotesClicksTheDefault", kNotesId, VK_RETURN, false, 0, kNotesId, {kOk}},
                    TDialogKeyCase{
                        "EnterFollowsANewDefault", kEditId, VK_RETURN, false, kPaintedId, kEditId, {kPainted}},
                    TDialogKeyCase{"EscapeCancels", kEditId, VK_ESCAPE, false, 0, kEditId, {kCancel}}),
    [](const testing::TestParamInfo<TDialogKeyCase>& info) { return std::string(info.param.Name); });

// Access keys and arrow keys as the desktop's dialogs take them: Alt+letter anywhere, the bare
// letter where the focused control takes no characters; a label's key focuses the control after
// it, a button's presses it; the arrows move round the group of buttons (from OK on).
struct TAccessKeyCase {
  const char* Name;
  int FocusId;
  WORD Key;
  bool Alt;
  int ExpectedFocus;
  std::vector<TNote> Expected;
  // The edit box's text afterwards, which tells a letter that was typed from one taken as an
  // access key.
  String EditText;
};

class AccessKeys : public RawDialogFixture, public testing::WithParamInterface<TAccessKeyCase> {
 protected:
  // The base controls are made first, since this changes their texts and styles. WS_GROUP on OK
  // starts a group that runs through Cancel to the owner-drawn button, the last child; the arrow
  // keys go round these three.
  void MakeControls() override {
    RawDialogFixture::MakeControls();
    SetWindowText(Control(IDCANCEL), u"&Cancel");
    SetWindowText(Control(kPaintedId), u"&Painted");
    SetWindowLongPtr(Control(IDOK), GWL_STYLE, GetWindowLongPtr(Control(IDOK), GWL_STYLE) | WS_GROUP);
  }
  // Like Key, but with Alt held round the stroke in place of Shift.
  void PressKey(WORD key, bool alt) {
    if (alt) keybd_event(static_cast<BYTE>(VK_MENU), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
    if (alt) keybd_event(static_cast<BYTE>(VK_MENU), 0, KEYEVENTF_KEYUP, 0);
    Pump();
  }
};

TEST_P(AccessKeys, PressTheirButtonFocusTheirLabelsControlOrMoveInTheGroup) {
  const TAccessKeyCase& c = GetParam();
  SetFocus(Control(c.FocusId));
  // Lets the messages of the focus change through before the notes are cleared, so that those left
  // belong to the key.
  Pump();
  Notes.clear();
  PressKey(c.Key, c.Alt);
  EXPECT_EQ(Clicks(), c.Expected);
  EXPECT_EQ(GetFocus(), Control(c.ExpectedFocus));
  EXPECT_EQ(Text(Control(kEditId)), c.EditText);
}

// From the edit box a bare C is typed, and comes out small since Shift is up, while Alt+C presses
// Cancel. From a button the bare letter is enough. Pressing a button by its letter leaves the
// focus where it was, but N moves it to the edit box after the label. The arrows go OK, Cancel,
// Painted and back to OK, and in the edit box they do not leave it.
INSTANTIATE_TEST_SUITE_P(
    RawDialogs, AccessKeys,
    testing::Values(TAccessKeyCase{"AltLetterPressesItsButton", kEditId, 'C', true, kEditId, {kCancel}, u""},
                    TAccessKeyCase{"ALetterInTheEditIsTyped", kEditId, 'C', false, kEditId, {}, u"c"},
                    TAccessKeyCase{"ABareLetterOnAButtonPressesItsButton", IDOK, 'P', false, IDOK, {kPainted}, u""},
                    TAccessKeyCase{"AltLetterOfALabelFocusesTheControlAfterIt", IDOK, 'N', true, kEditId, {}, u""},
                    TAccessKeyCase{"ABareLetterOfALabelFromAButton", IDCANCEL, 'N', false, kEditId, {}, u""},
                    TAccessKeyCase{"AnUnknownLetterDoesNothing", IDOK, 'Z', true, IDOK, {}, u""},
                    TAccessKeyCase{"RightMovesOnInTheGroup", IDOK, VK_RIGHT, false, IDCANCEL, {}, u""},
                    TAccessKeyCase{"DownToo", IDCANCEL, VK_DOWN, false, kPaintedId, {}, u""},
                    TAccessKeyCase{"RightFromTheLastGoesRound", kPaintedId, VK_RIGHT, false, IDOK, {}, u""},
                    TAccessKeyCase{"LeftFromTheFirstGoesRound", IDOK, VK_LEFT, false, kPaintedId, {}, u""},
                    TAccessKeyCase{"UpGoesBack", kPaintedId, VK_UP, false, IDCANCEL, {}, u""},
                    TAccessKeyCase{"TheEditKeepsItsArrows", kEditId, VK_LEFT, false, kEditId, {}, u""}),
    [](const testing::TestParamInfo<TAccessKeyCase>& info) { return std::string(info.param.Name); });

// The default button is known by its style, so a change has to alter two buttons: the old one
// becomes plain and the new one takes the default style. The dialog's answer and both buttons'
// dialog codes must then agree with that.
TEST_F(RawDialogs, ANewDefaultButtonTakesTheStyleFromTheOldOne) {
  SendMessage(Dialog, DM_SETDEFID, IDCANCEL, 0);
  // The mask leaves the button type and drops the other style bits, such as WS_TABSTOP.
  EXPECT_EQ(GetWindowLongPtr(Control(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLongPtr(Control(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The low word is the button's id, and the high word says that there is a default at all.
  EXPECT_EQ(SendMessage(Dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKEWPARAM(IDCANCEL, DC_HASDEFID)));
  EXPECT_EQ(SendMessage(Control(IDCANCEL), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(Control(IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // A disabled default button is not clicked by Enter.
  EnableWindow(Control(IDCANCEL), FALSE);
  // The focus is still in the edit box, where Enter would otherwise click the default button.
  Key(VK_RETURN);
  EXPECT_TRUE(Commands().empty());
}

// Picture of a single window, taken by way of a temporary file. The handle is part of the file's
// name, so pictures of different windows do not overwrite each other.
QImage Rendered(HWND window) {
  const fs::path file =
      fs::temp_directory_path() / ("raw-text-" + std::to_string(reinterpret_cast<uintptr_t>(window)) + ".png");
  EXPECT_TRUE(RenderWindowToPng(window, file.u16string()));
  QImage picture(QString::fromStdString(file.string()));
  fs::remove(file);
  return picture;
}

// Asks Qt's own top-level windows, so it checks the title that is shown and not the text
// GetWindowText returns.
bool ShowsTitle(const QString& title) {
  const QWindowList windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(), [&](const QWindow* w) { return w->title() == title; });
}

// A program's own procedure in front of a control (kept in GWLP_USERDATA) refuses texts that
// start with '!'.
LRESULT RefusesBang(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning here keeps the control's own procedure from seeing the text, so the old one stays.
  // LPARAM is read without a check and must point to a text.
  if (message == WM_SETTEXT && reinterpret_cast<const char16_t*>(lParam)[0] == u'!') return FALSE;
  // Whoever installs this procedure must have put the former one in GWLP_USERDATA, since every
  // other message is passed on to it.
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA));
  return CallWindowProc(previous, window, message, wParam, lParam);
}

// SetWindowText reaches each control's procedure, which keeps and shows the text; the dialog's
// becomes its title.
TEST_F(RawDialogs, SetWindowTextChangesWhatTheControlsAndTheTitleShow) {
  // Pictures from before the change, to be compared with new ones afterwards.
  const QImage labelBefore = Rendered(Control(kLabelId));
  const QImage okBefore = Rendered(Control(IDOK));
  for (const auto& [id, text] : {std::pair{kLabelId, u"&Disc:"}, std::pair{kEditId, u"Backup"},
                                 std::pair{kNotesId, u"one line"}, std::pair{IDOK, u"Burn"}}) {
    EXPECT_TRUE(SetWindowText(Control(id), text)) << id;
    EXPECT_EQ(Text(Control(id)), text) << id;
  }
  // Handles what the changes left in the queue before the new pictures are taken.
  Pump();
  EXPECT_NE(Rendered(Control(kLabelId)), labelBefore);
  EXPECT_NE(Rendered(Control(IDOK)), okBefore);
  // As WM_SETTEXT does, only the single-line box tells its parent.
  EXPECT_EQ(Commands(), (std::vector<TNote>{{WM_COMMAND, kEditId, EN_CHANGE}}));
  // The old title is looked for first, to show that the later match comes from the change.
  EXPECT_TRUE(ShowsTitle(QStringLiteral("Raw dialog")));
  EXPECT_TRUE(SetWindowText(Dialog, u"Burning"));
  EXPECT_EQ(Text(Dialog), u"Burning");
  EXPECT_TRUE(ShowsTitle(QStringLiteral("Burning")));
}

TEST_F(RawDialogs, SetWindowTextFailsWhereTheProcedureRefusesOrThereIsNoWindow) {
  HWND label = Control(kLabelId);
  // The inner call installs RefusesBang and returns the former procedure, which the outer call
  // stores where RefusesBang looks for it. Between the two the place is not yet filled, so no
  // message may reach the label in that moment.
  SetWindowLongPtr(label, GWLP_USERDATA,
                   SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusesBang)));
  EXPECT_FALSE(SetWindowText(label, u"!Disc"));
  // A refusal must leave the text as it was made.
  EXPECT_EQ(Text(label), u"&Name:");
  EXPECT_TRUE(SetWindowText(label, u"Disc"));
  EXPECT_EQ(Text(label), u"Disc");
  // A window made and destroyed leaves a handle that names nothing.
  HWND gone = Make(u"Static", u"gone", SS_LEFT, {0, 0, 10, 10}, 99);
  DestroyWindow(gone);
  // Clears the error first, so that the code read below comes from SetWindowText and not from an
  // earlier call.
  SetLastError(0);
  EXPECT_FALSE(SetWindowText(gone, u"Disc"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace

namespace {

// A top-level raw window has a window menu when it has WS_SYSMENU; its items follow the frame
// styles. Alt+Space opens it, and its Close closes the dialog as Escape does.
TEST_F(RawDialogs, AltSpaceOpensTheWindowMenuWhoseItemsFollowTheFrame) {
  constexpr DWORD kCaption = 0x00C00000, kSysMenu = 0x00080000, kSizing = 0x00040000 | 0x00020000 | 0x00010000;
  // The fixture makes its dialog with style 0, so at first there is no window menu.
  EXPECT_EQ(GetSystemMenu(Dialog, FALSE), nullptr) << "no WS_SYSMENU";
  EXPECT_EQ(GetSystemMenu(Control(IDOK), FALSE), nullptr) << "a child";
  // The flags stand in the order of the commands in the inner loop. Without the sizing styles Move
  // and Close are left; with them Size, Minimize and Maximize come in as well. Restore is grey in
  // both cases, as the dialog is neither minimized nor maximized.
  const struct Case {
    DWORD style;
    std::vector<bool> enabled;  // Restore, Move, Size, Minimize, Maximize, Close
  } cases[] = {{kCaption | kSysMenu, {false, true, false, false, false, true}},
               {kCaption | kSysMenu | kSizing, {false, true, true, true, true, true}}};
  for (const Case& c : cases) {
    SetWindowLongPtr(Dialog, GWL_STYLE, LONG_PTR(c.style));
    // Fetched again after each change of style, since the state of the items depends on it.
    HMENU menu = GetSystemMenu(Dialog, FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<bool> enabled;
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
      MENUITEMINFO info;
      // Asks for the state alone, and the FALSE in the call below means the item is found by its
      // command and not by its position.
      info.fMask = MIIM_STATE;
      EXPECT_TRUE(GetMenuItemInfo(menu, command, FALSE, &info));
      enabled.push_back(!(info.fState & MFS_GRAYED));
    }
    EXPECT_EQ(enabled, c.enabled) << c.style;
  }

  // Goes back to the frame without the sizing styles, in which Close is still enabled.
  SetWindowLongPtr(Dialog, GWL_STYLE, LONG_PTR(kCaption | kSysMenu));
  bool opened = false;
  // Set up before the keys are sent, because the menu has to be answered while it is open. The
  // flag is captured by reference and checked at the end, so a menu that never opened fails the
  // test.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&opened] {
               opened = true;
               // The letter C chooses Close. It is posted to the menu's own window, so it is
               // handled after this step has returned.
               PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, 'C', 0);
             });
  // Alt is held round the Space, and nothing happens until Pump takes the four events from the
  // queue.
  keybd_event(BYTE(VK_MENU), 0, 0, 0);
  keybd_event(BYTE(VK_SPACE), 0, 0, 0);
  keybd_event(BYTE(VK_SPACE), 0, KEYEVENTF_KEYUP, 0);
  keybd_event(BYTE(VK_MENU), 0, KEYEVENTF_KEYUP, 0);
  Pump();
  EXPECT_TRUE(opened);
  // Close arrives as a click of Cancel, the same note that Escape gives, and it must come exactly
  // once.
  EXPECT_EQ(Clicks(), (std::vector<TNote>{{WM_COMMAND, IDCANCEL, BN_CLICKED}}));
}

}  // namespace
