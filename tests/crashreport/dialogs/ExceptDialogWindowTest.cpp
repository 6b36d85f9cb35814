// The crash dialog as a person meets it: its windows read back, driven by synthetic keys and
// rendered to PNG. The exception is a copy of the kind the dialog helper makes: its facts and
// report are given, nothing is traced.
#include <gtest/gtest.h>

#include "crashreport/core/kovExceptCore.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/rawctl/RawControls.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "tests/crashreport/dialogs/ExceptDialogTestKit.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

// Both lists are filled by the callbacks SetUp installs, which capture nothing, so they live
// outside the fixture. SetUp empties them, and tests that loop over cases clear the one they check
// before each case.
std::vector<TExceptAction> gActions;
std::vector<String> gCopies;

// A COLORREF keeps red in its low byte, then green, then blue: 0x00C08040 becomes red 0x40, green
// 0x80, blue 0xC0.
QColor Colour(COLORREF colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Each test adjusts Exc, opens a box from it, and then sends input and pumps. Nothing posted or
// typed takes effect until the pump dispatches it, so checks on the outcome come after Pump or
// Key.
class ExceptDialogWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    gActions.clear();
    gCopies.clear();
    // The hooks are global to the program, so those in force are kept here for TearDown to put
    // back.
    FSaved = ExceptActionHooks();
    TExceptActionHooks hooks;
    hooks.runActionHandlers = [](TExceptAction action, const IKEException&) {
      gActions.push_back(action);
      return false;
    };
    SetExceptActionHooks(hooks);
    SetClipboardWriter([](const String& text) { gCopies.push_back(text); });
    TExceptEvent event;
    event.canContinue = true;
    Exc = std::make_shared<TIKEException>(nullptr, event, nullptr);
    Exc->SetCreateBugReport(false);
    Exc->SetExceptClass(u"EDiscTrayJammed");
    // The message needs two sentences: the copy test expects a line break where the space between
    // them is.
    Exc->SetExceptMessage(u"The disc tray jammed while the writer was closing the session. Take the disc out.");
    Exc->SetBugReport(u"date/time : 2026-12-13\r\nthe report");
    Exc->SetTitleBar(u"Kestrune");
    // Short enough for a countdown to run out within the 3000 ms that the countdown test allows.
    Exc->SetAutoDelay(1);
  }
  void TearDown() override {
    // The box goes first, while the recording callbacks are still in place, so nothing it does on
    // its way out reaches the restored ones.
    Box.reset();
    SetClipboardWriter(nullptr);
    SetExceptActionHooks(FSaved);
  }

  // The record is derived from Exc at this moment, so settings are changed before the call. The
  // new box is built before the one in Box is destroyed; tests that open several reset Box in
  // between.
  void Open(TBoxKind kind) { Box = std::make_unique<TExceptionBox>(Exc, BoxRecordOf(Exc, kind, false)); }

  // Returns as soon as the dialog's window is gone, so a generous limit costs its full time only
  // when the box stays open.
  void Pump(int milliseconds) { PumpBox(*Box, milliseconds, true); }

  // The held key goes down first and up last, so the key arrives with its modifier in force; 0
  // means no modifier. All the events are queued before the pump handles the first.
  void Key(WORD key, WORD held = 0) {
    if (held) keybd_event(BYTE(held), 0, 0, 0);
    keybd_event(BYTE(key), 0, 0, 0);
    keybd_event(BYTE(key), 0, KEYEVENTF_KEYUP, 0);
    if (held) keybd_event(BYTE(held), 0, KEYEVENTF_KEYUP, 0);
    Pump(100);
  }

  // Yields at most 255 characters, as the last place in the buffer is for the terminating null; a
  // longer text comes back cut.
  static String Text(HWND window) {
    char16_t text[256] = {};
    return String(text, size_t(GetWindowText(window, text, 256)));
  }

  QImage Shot(const char* name) { return ShotOf(Box->Handle(), name); }

  IKEException Exc;
  std::unique_ptr<TExceptionBox> Box;

 private:
  TExceptActionHooks FSaved;
};

TEST_F(ExceptDialogWindowTest, FullBoxShowsItsTextsAndButtonsWhereTheLayoutPutsThem) {
  // The loop below expects a window for every button, so save and print are switched on
  // explicitly.
  Exc->SetSaveBtnVisible(true);
  Exc->SetPrintBtnVisible(true);
  Open(bkFull);
  Pump(50);
  EXPECT_EQ(Text(Box->Handle()), u"Kestrune");
  // Kept in the order of TKEButton's values because one index serves both: captions[3] belongs to
  // button 3, "show bug report". A new button needs its text here, or the loop reads past the end.
  const char16_t* captions[] = {u"send bug report",  u"save bug report",      u"print bug report",
                                u"show bug report",  u"continue application", u"restart application",
                                u"close application"};
  for (int32_t b = 0; b < kButtonCount; ++b) {
    HWND button = Box->Button(TKEButton(b));
    ASSERT_NE(button, nullptr) << b;
    EXPECT_EQ(Text(button), captions[b]);
    RECT place{};
    GetWindowRect(button, &place);
    // GetWindowRect answers in screen coordinates and the layout is in client ones, so the corner
    // is converted before the two are compared.
    POINT origin{place.left, place.top};
    ScreenToClient(Box->Handle(), origin);
    EXPECT_EQ(origin.x, Box->Layout().buttons[size_t(b)].left) << b;
    EXPECT_EQ(origin.y, Box->Layout().buttons[size_t(b)].top) << b;
  }
  // The column's lowest button, close, is level with the row of the others.
  EXPECT_EQ(Box->Layout().buttons[bCloseApplication].top, Box->Layout().buttons[bSendBugReport].top);
  EXPECT_EQ(GetFocus(), Box->Button(bSendBugReport)) << "the focused-button setting's button has the focus";
  RECT client{};
  GetClientRect(Box->Handle(), &client);
  EXPECT_EQ(client.right, Box->Layout().clientWidth);
  EXPECT_EQ(client.bottom, Box->Layout().clientHeight);
  const QImage shot = Shot("crash-dialog-en.png");
  ASSERT_FALSE(shot.isNull());
  // The focused send button is white on the dark shadow colour, the others on the face.
  const RECT send = Box->Layout().buttons[bSendBugReport];
  const RECT save = Box->Layout().buttons[bSaveBugReport];
  // Sampled near the lower left corner, clear of the middle of the button. A RECT's bottom is one
  // past its last row, so with a bottom of 100 the row read is 97. Layout coordinates serve
  // directly as picture coordinates.
  EXPECT_EQ(shot.pixelColor(int(send.left) + 2, int(send.bottom) - 3), Colour(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(shot.pixelColor(int(save.left) + 2, int(save.bottom) - 3),
            Colour(Stepped(GetSysColor(COLOR_BTNFACE), 0x101010)));
}

TEST_F(ExceptDialogWindowTest, EscapeRunsTheCloseRule) {
  Open(bkFull);
  Pump(50);
  // SetUp allows the program to continue, and then Escape has to mean continue rather than close.
  Key(VK_ESCAPE);
  EXPECT_EQ(Box->Handle(), nullptr) << "continue closes the dialog";
  ASSERT_FALSE(gActions.empty());
  EXPECT_EQ(gActions.back(), eaContinueApplication);
}

TEST_F(ExceptDialogWindowTest, HelpAndTheDetailsHotKey) {
  struct Case {
    const char* what;
    WORD key;
    std::vector<WORD> held;
    std::vector<TExceptAction> actions;
    // Also tells whether the window should be gone: in these cases the dialog closes exactly when
    // it asks to be shown again.
    bool reshow;
  };
  const Case cases[] = {
      {"F1 asks for help and leaves the dialog open", VK_F1, {}, {eaHelp}, false},
      {"the hot key with Shift, Ctrl and Alt opens the details",
       'D',
       {VK_SHIFT, VK_CONTROL, VK_MENU},
       {eaShowBugReport},
       true},
      {"the hot key alone does nothing", 'D', {}, {}, false},
      {"with Ctrl and Alt only it does nothing", 'D', {VK_CONTROL, VK_MENU}, {}, false},
  };
  // A global that outlives the test, so it is set back to 0 at the end. The checks in the loop are
  // EXPECTs, which let a failing case still reach that line.
  DetailsHotKey = 'D';
  for (const Case& c : cases) {
    gActions.clear();
    Open(bkFull);
    Pump(50);
    // Written out because Key takes a single modifier, and the full combination needs three down
    // at once.
    for (WORD held : c.held) keybd_event(BYTE(held), 0, 0, 0);
    keybd_event(BYTE(c.key), 0, 0, 0);
    keybd_event(BYTE(c.key), 0, KEYEVENTF_KEYUP, 0);
    for (WORD held : c.held) keybd_event(BYTE(held), 0, KEYEVENTF_KEYUP, 0);
    Pump(100);
    EXPECT_EQ(gActions, c.actions) << c.what;
    EXPECT_EQ(Box->Reshow(), c.reshow) << c.what;
    EXPECT_EQ(Box->Handle() == nullptr, c.reshow) << c.what;
    // Releases that came after the dialog had gone are given again to a live one.
    if (!Box->Handle()) Open(bkFull);
    // The pump stops once the box closes on the D press, which can leave the modifier releases
    // unhandled. Without this, the next case, the hot key alone, could start with Shift, Ctrl and
    // Alt still counted as down.
    for (WORD held : c.held) keybd_event(BYTE(held), 0, KEYEVENTF_KEYUP, 0);
    Pump(50);
    Box.reset();
  }
  DetailsHotKey = 0;
}

TEST_F(ExceptDialogWindowTest, CtrlCCopiesTheMessageOrTheReport) {
  struct Case {
    bool reportShown;
    String copied;
  };
  const Case cases[] = {
      {false, u"The disc tray jammed while the writer was closing the session.\r\nTake the disc out."},
      {true, u"date/time : 2026-12-13\r\nthe report"},
  };
  for (const Case& c : cases) {
    gCopies.clear();
    Exc->SetAutoShowBugReport(c.reportShown);
    Open(bkFull);
    Pump(50);
    Key('C', VK_CONTROL);
    // Exactly one copy is wanted, so a second write for the same key press fails too; stopping
    // here also keeps gCopies[0] from being read when the list is empty.
    ASSERT_EQ(gCopies.size(), 1u) << c.reportShown;
    EXPECT_EQ(gCopies[0], c.copied);
    EXPECT_NE(Box->Handle(), nullptr);
    Box.reset();
  }
}

TEST_F(ExceptDialogWindowTest, CountdownPressesTheButtonTheRuleChose) {
  struct Case {
    const char* what;
    int32_t autoRestart, autoClose;
    TKEButton pressed;
    TExceptAction action;
  };
  const Case cases[] = {
      {"close allowed", 0, 1, bCloseApplication, eaCloseApplication},
      {"restart allowed", 1, 0, bRestartApplication, eaRestartApplication},
  };
  for (const Case& c : cases) {
    gActions.clear();
    // Both settings are written in each pass, since Exc is shared by the cases and would otherwise
    // carry over the previous one's value.
    Exc->SetAutoRestart(c.autoRestart);
    Exc->SetAutoClose(c.autoClose);
    Open(bkFull);
    // Checked before pumping, because the button is chosen when the box is built and the countdown
    // may close the window once messages run.
    EXPECT_EQ(Box->TimerButton(), Box->Button(c.pressed)) << c.what;
    EXPECT_TRUE(Box->CountdownRunning()) << c.what;
    Pump(3000);
    EXPECT_EQ(Box->Handle(), nullptr) << c.what;
    ASSERT_FALSE(gActions.empty()) << c.what;
    EXPECT_EQ(gActions.back(), c.action) << c.what;
    Box.reset();
  }
}

TEST_F(ExceptDialogWindowTest, MovingTheFocusStopsTheCountdown) {
  Exc->SetAutoClose(1);
  // Longer than SetUp's delay, so the countdown is still running during the first checks, yet
  // shorter than the final 2500 ms pump, in which a countdown that had not stopped would press its
  // button.
  Exc->SetAutoDelay(2);
  Open(bkFull);
  Pump(50);
  HWND focused = GetFocus();
  SetFocus(nullptr);
  SetFocus(focused);
  Pump(50);
  EXPECT_TRUE(Box->CountdownRunning()) << "the focus back on the same button is no move";
  Key(VK_TAB);
  EXPECT_FALSE(Box->CountdownRunning());
  Pump(2500);
  EXPECT_NE(Box->Handle(), nullptr) << "nothing was pressed";
}

TEST_F(ExceptDialogWindowTest, ContinueIsDisabledWhenTheProgramCannotGoOn) {
  // Whether the program can go on is given through the event at construction, so this test
  // replaces SetUp's exception instead of changing it.
  TExceptEvent event;
  event.canContinue = false;
  Exc = std::make_shared<TIKEException>(nullptr, event, nullptr);
  Exc->SetCreateBugReport(false);
  Exc->SetAutoDelay(0);
  Open(bkFull);
  HWND continueButton = Box->Button(bContinueApplication);
  EXPECT_FALSE(IsWindowEnabled(continueButton));
  // The picture a button shows is read back from its window's user data.
  EXPECT_EQ(GetWindowLongPtr(continueButton, GWLP_USERDATA), kCantContinuePicture);
  Box.reset();
  // The program still cannot continue, but with restart and close hidden, a disabled continue
  // button would leave none of the three ways out usable.
  Exc->SetRestartBtnVisible(false);
  Exc->SetCloseBtnVisible(false);
  Open(bkFull);
  EXPECT_TRUE(IsWindowEnabled(Box->Button(bContinueApplication))) << "without restart or close it stays";
}

TEST_F(ExceptDialogWindowTest, SimpleBoxHasPlainCentredButtons) {
  Open(bkDetail);
  Pump(50);
  // The simple box reuses the full box's button values: OK is the continue button and Details is
  // the show button, so they run the same actions.
  HWND ok = Box->Button(bContinueApplication);
  HWND details = Box->Button(bShowBugReport);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(Text(ok), u"&OK");
  EXPECT_EQ(Text(details), u"&Details");
  // The style word also carries general window bits; the mask leaves just the button type for the
  // comparison.
  EXPECT_EQ(GetWindowLongPtr(ok, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_DEFPUSHBUTTON));
  EXPECT_EQ(GetFocus(), ok);
  EXPECT_EQ(Box->Button(bSendBugReport), nullptr);
  // Exc's title bar text, "Kestrune", is not used by this kind of box. The text is the test
  // program's own name, so renaming the program means changing it here.
  EXPECT_EQ(Text(Box->Handle()), u"crashreport_dialogs_tests") << "the program's name";
  Key(VK_RETURN);
  EXPECT_EQ(Box->Handle(), nullptr) << "Enter presses OK";
  ASSERT_FALSE(gActions.empty());
  EXPECT_EQ(gActions.back(), eaContinueApplication);
}

TEST_F(ExceptDialogWindowTest, DetailsReopenTheFullBoxWithTheReport) {
  Open(bkDetail);
  Pump(50);
  SetFocus(Box->Button(bShowBugReport));
  Key(VK_SPACE);
  EXPECT_EQ(Box->Handle(), nullptr);
  EXPECT_TRUE(Box->Reshow());
  ASSERT_FALSE(gActions.empty());
  EXPECT_EQ(gActions.back(), eaShowBugReport);
  // Reshow is just a flag; the test builds the second box itself. Its record has the report open,
  // no button to show it, and -1 for no countdown.
  const TBoxRecord details = DetailsRecordOf(Exc);
  EXPECT_EQ(details.kind, bkFull);
  EXPECT_TRUE(details.autoShowBugReport);
  EXPECT_FALSE(details.visible[bShowBugReport]);
  EXPECT_EQ(details.timerButton, -1);
  Box = std::make_unique<TExceptionBox>(Exc, details);
  Pump(50);
  EXPECT_NE(Box->Tabs(), nullptr);
  Shot("crash-dialog-details-en.png");
}

TEST_F(ExceptDialogWindowTest, ResizingMovesTheRightHandButtonsAndGrowsTheReport) {
  Box = std::make_unique<TExceptionBox>(Exc, DetailsRecordOf(Exc));
  Pump(50);
  // Positions are taken relative to the client area, so they compare equal wherever the dialog
  // stands on the screen. The size comes from the screen rectangle: an origin of 10 with edges at
  // 110 and 200 gives a right side of 100.
  auto placeOf = [this](HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    POINT origin{place.left, place.top};
    ScreenToClient(Box->Handle(), origin);
    return RECT{origin.x, origin.y, origin.x + place.right - place.left, origin.y + place.bottom - place.top};
  };
  const RECT close = placeOf(Box->Button(bCloseApplication));
  const RECT send = placeOf(Box->Button(bSendBugReport));
  const RECT tabs = placeOf(Box->Tabs());
  RECT window{};
  GetWindowRect(Box->Handle(), &window);
  // SetWindowPos takes the outer size, hence the window rectangle rather than the client one. The
  // frame stays the same, so the client area grows by the same 120 and 80.
  SetWindowPos(Box->Handle(), nullptr, 0, 0, int(window.right - window.left) + 120,
               int(window.bottom - window.top) + 80, SWP_NOMOVE | SWP_NOZORDER);
  Pump(50);
  const RECT movedClose = placeOf(Box->Button(bCloseApplication));
  const RECT grownTabs = placeOf(Box->Tabs());
  EXPECT_EQ(movedClose.left, close.left + 120);
  // The tabs take all of the extra 80 in height, so the buttons keep their top.
  EXPECT_EQ(movedClose.top, close.top);
  EXPECT_EQ(placeOf(Box->Button(bSendBugReport)).left, send.left) << "the left-hand buttons stay";
  EXPECT_EQ(grownTabs.right - grownTabs.left, tabs.right - tabs.left + 120);
  EXPECT_EQ(grownTabs.bottom - grownTabs.top, tabs.bottom - tabs.top + 80);
  // Asks for 40 less than the opening height at the widened width, so the close button's left side
  // must not change.
  SetWindowPos(Box->Handle(), nullptr, 0, 0, int(window.right - window.left) + 120,
               int(window.bottom - window.top) - 40, SWP_NOMOVE | SWP_NOZORDER);
  Pump(50);
  EXPECT_EQ(placeOf(Box->Button(bCloseApplication)).left, movedClose.left) << "nothing below the smallest height";
}

TEST_F(ExceptDialogWindowTest, CzechTextsFromTheSettings) {
  // The placeholder is replaced by the exception's message, so the box shows the two texts joined.
  Exc->SetExceptMsg(u"V programu nastala chyba: %exceptMsg%");
  Exc->SetExceptMessage(u"Podavač disku se zasekl.");
  Exc->SetSendBtnCaption(u"odeslat hlášení");
  Exc->SetShowBtnCaption(u"zobrazit hlášení");
  Exc->SetContinueBtnCaption(u"pokračovat");
  Exc->SetRestartBtnCaption(u"restartovat program");
  Exc->SetCloseBtnCaption(u"ukončit program");
  Open(bkFull);
  Pump(50);
  EXPECT_EQ(Text(Box->Button(bCloseApplication)), u"ukončit program");
  HWND text = nullptr;
  // The message's control is found by its window class among the dialog's children. If there were
  // several of that class, the last in sibling order would be taken.
  for (HWND child = GetWindow(Box->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetClassName(child) == u"Static") text = child;
  EXPECT_EQ(Text(text), u"V programu nastala chyba: Podavač disku se zasekl.");
  EXPECT_FALSE(Shot("crash-dialog-cz.png").isNull());
}

}  // namespace

namespace {

// The report list's height for a number of rows, as the list answers it.
int NeededHeight(HWND view, int rows) {
  // The list answers with width and height packed in one value, the height in the high word. The
  // -1 proposes no size of its own, and 0 rows gives the height of the column header alone.
  return HIWORD(uintptr_t(SendMessage(view, LVM_APPROXIMATEVIEWRECT, WPARAM(rows), LPARAM(-1))));
}

int ClientHeight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.bottom - client.top;
}

}  // namespace

// The report's list grows with the dialog to fit the header fields when less than its own
// height again is missing; otherwise the dialog keeps its height.
TEST_F(ExceptDialogWindowTest, ReportListGrowsToFitTheHeaderFields) {
  // The general tab lists the header fields.
  const IKEFields headerFields = Exc->GetBugReportHeader();
  // Changes the header that Exc holds, so it has to run before Open for the box to list the new
  // fields.
  const auto setFields = [&headerFields](int count) {
    headerFields->AcceptData();
    while (headerFields->GetItemCount() > 0) headerFields->Delete(0);
    for (int i = 0; i < count; ++i) headerFields->Add(u"field " + IntToStr(i), u"value");
  };
  // One field is used for measuring: the list then keeps its ordinary height, the baseline for the
  // later cases.
  setFields(1);
  Exc->SetAutoShowBugReport(true);
  Open(bkFull);
  HWND view = Box->DetailsView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(GetClassName(view), u"SysListView32");
  const int h = ClientHeight(view), height = Box->Layout().clientHeight;
  // The difference between one row and none is the height of a row: 41 less 24 gives 17.
  const int header = NeededHeight(view, 0), row = NeededHeight(view, 1) - header;
  ASSERT_GT(row, 0);
  Box.reset();
  // With h 180, header 24 and row 17, nine rows fit (177), ten need 194 and miss 14, and twenty
  // need 364, missing 184, more than the list's own height.
  const int fits = (h - header) / row, justOver = fits + 1, twice = (2 * h - header) / row + 1;
  for (const int fields : {fits, justOver, twice}) {
    SCOPED_TRACE(fields);
    setFields(fields);
    Open(bkFull);
    // Growth is expected in the middle case alone, by just what is missing: 24 + 10 * 17 - 180 =
    // 14 in the example above. The layout, the list and the window must all show it.
    const int grow = fields == justOver ? header + fields * row - h : 0;
    EXPECT_EQ(Box->Layout().clientHeight, height + grow);
    EXPECT_EQ(ClientHeight(Box->DetailsView()), h + grow);
    EXPECT_EQ(ClientHeight(Box->Handle()), height + grow);
    Box.reset();
  }
}

// Alt+Space opens the window menu: a box the user cannot size offers neither size, minimise,
// maximise nor restore; the resizable box with the report keeps them.
TEST_F(ExceptDialogWindowTest, WindowMenuOffersSizingOnlyWhenTheBoxCanBeSized) {
  // The id expected back for the dividing line, which has no command: all bits set, the same as -1
  // in a UINT.
  constexpr UINT kLine = ~UINT{0};
  const std::vector<UINT> fixed = {SC_MOVE, kLine, SC_CLOSE};
  const std::vector<UINT> sizable = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kLine, SC_CLOSE};
  const struct Case {
    const char* name;
    TBoxRecord record;
    std::vector<UINT> commands;
    const char* shot;
  } cases[] = {{"full box", BoxRecordOf(Exc, bkFull, false), fixed, "crash-dialog-window-menu-fixed.png"},
               {"simple box", BoxRecordOf(Exc, bkSimple, false), fixed, nullptr},
               {"box with the report", DetailsRecordOf(Exc), sizable, "crash-dialog-window-menu-sizable.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box = std::make_unique<TExceptionBox>(Exc, c.record);
    Pump(50);
    bool opened = false;
    std::vector<UINT> shown;
    // Set up before the key press because the open menu holds up Key until it closes. The callback
    // reads the menu while it is showing and then ends it.
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&] {
                 opened = true;
                 HMENU menu = GetSystemMenu(Box->Handle(), FALSE);
                 for (int i = 0; i < GetMenuItemCount(menu); ++i) shown.push_back(GetMenuItemID(menu, i));
                 if (c.shot) ShotOf(ActiveMenuWindow()->Handle(), c.shot);
                 // Posted rather than sent, so the menu handles the Escape after this callback has
                 // returned.
                 PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
               });
    Key(VK_SPACE, VK_MENU);
    // Proves the callback ran, so an empty list of commands can be told from a menu that never
    // opened.
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown, c.commands);
    EXPECT_NE(Box->Handle(), nullptr) << "closing the menu leaves the box open";
    Box.reset();
  }
}
