/*
 * Builds, shows and closes the crash dialog, a window of its own class whose children are placed
 * by a layout computed beforehand. The constructor does the whole setup, each step using the
 * handles and sizes left by the ones before, and ends by subscribing to changes of the report.
 * CloseMainWnd takes the window down, and the destructor calls it if that has not happened yet.
 * Two atomics at file level hold the open window and a pending wake, so that another thread can
 * ask the box of a freeze to close without touching the object.
 */
#include "crashreport/dialogs/kovExceptDialog.h"

#include <atomic>

#include "crashreport/catching/kovWatchdog.h"
#include "crashreport/dialogs/kovWindowMenu.h"
#include "crashreport/dialogs/kovWorkArea.h"
#include "platform/classes/Resources.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"

namespace {

constexpr char16_t kWindowClass[] = u"kovExceptWndClass";
constexpr DWORD kWsCaption = 0x00C00000, kWsSysMenu = 0x00080000, kWsClipSiblings = 0x04000000,
                kWsClipChildren = 0x02000000, kWsThickFrame = 0x00040000, kWsMinimizeBox = 0x00020000,
                kWsMaximizeBox = 0x00010000;
constexpr DWORD kWsExDlgModalFrame = 0x00000001;
constexpr UINT kClassDcParentDc = 0xC0;
constexpr UINT kIconHand = 0x10;
constexpr int kFirstButtonId = 100;

// Set in ShowDialog and cleared in CloseMainWnd; atomic because other threads read it.
std::atomic<HWND> gOpenBox{nullptr};
// A wake that no open box has taken yet; whichever side comes second takes it.
std::atomic<bool> gWakePending{false};

void CloseOnWake(HWND box) {
  // The exchange lets one caller alone take the wake, so a wake is posted once even if both sides
  // get here together. With no box the flag stays set for the next one. Posting leaves the work to
  // the window's own thread.
  if (box && gWakePending.exchange(false)) PostMessage(box, WM_NULL, kCountdownTimer, LPARAM(kCountdownTimer));
}

// The dialog class's procedure gives the window its place on the screen, its caption text and
// its button-face background; the class keeps its own name and style.
WNDPROC RegisterBoxClass() {
  // The static initializer registers the class once, even with several threads arriving, and keeps
  // the dialog class's procedure for later boxes.
  static const WNDPROC procedure = [] {
    RegisterRawControlClasses();
    WNDCLASS windowClass;
    GetClassInfo(nullptr, kDialogClass, windowClass);
    windowClass.style = kClassDcParentDc;
    windowClass.hInstance = HInstance();
    windowClass.lpszClassName = kWindowClass;
    RegisterClass(windowClass);
    return windowClass.lpfnWndProc;
  }();
  return procedure;
}

HFONT MakeFont(int height, const char16_t* face) {
  return CreateFont(height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

}  // namespace

// The returned functions hold the device context, not a copy of its state: it must stay alive,
// with the right font selected, for as long as they are called.
TBoxMeasure WindowMeasure(HDC dc) {
  TBoxMeasure measure;
  // A caption's "&" marks its access key: it takes no room.
  measure.width = [dc](const String& text) {
    RECT area{};
    // DT_CALCRECT draws nothing and just fits the rectangle to the text.
    DrawText(dc, text.c_str(), int(text.size()), &area, DT_CALCRECT | DT_SINGLELINE);
    return int32_t(area.right - area.left);
  };
  measure.wrapped = [dc](const String& text, int32_t wrapWidth) {
    RECT area{0, 0, wrapWidth, 0};
    // The height grows with the wrapped lines. The width can come out above wrapWidth when a
    // single word is wider, so callers must use the returned size.
    DrawText(dc, text.c_str(), int(text.size()), &area, DT_CALCRECT | DT_WORDBREAK);
    return SIZE{area.right - area.left, area.bottom - area.top};
  };
  measure.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  measure.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  measure.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  return measure;
}

// The order matters. The fonts must exist before the text is measured, the layout before the
// painter and the windows are sized by it, and the tabs before SizeAndPlace, since they may still
// raise the dialog's height. The countdown needs the button handles, and the report callback comes
// last, when there is a window to post to.
TExceptionBox::TExceptionBox(const IKEException& exception, const TBoxRecord& record)
    : FExc(exception), FRecord(record) {
  FDefProc = RegisterBoxClass();
  MakeFonts();
  HDC measuring = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(measuring, AsObject(FFont1));
  FLayout = LayoutBox(FRecord, WindowMeasure(measuring));
  // The font must be out of the context before the context is deleted, and it is still needed for
  // the controls.
  SelectObject(measuring, old);
  DeleteDC(measuring);
  FPainter = std::make_unique<TButtonPainter>(FRecord, FFont1, FLayout.scratchWidth, FLayout.buttonHeight);
  MakeWindow();
  MakeChildren();
  MakeTabs();
  SizeAndPlace();
  StartCountdown();
  ShowDialog();
  // Kept apart from FMainWnd, which CloseMainWnd sets to null, because unregistering has to pass
  // the same handle as registering.
  FReportWindow = FMainWnd;
  FExc->RegisterBugReportCallback(BugReportChanged, FReportWindow, false);
}

// The callback goes first so that no further report change is posted to a closing window. The
// fonts go last, after the controls and the painter that use them.
TExceptionBox::~TExceptionBox() {
  FExc->UnregisterBugReportCallback(BugReportChanged, FReportWindow);
  if (FMainWnd && IsWindow(FMainWnd)) CloseMainWnd();
  FDetails.reset();
  FPainter.reset();
  for (HFONT font : {FFont1, FFont2, FFont3}) DeleteObject(AsObject(font));
}

void TExceptionBox::MakeFonts() {
  FFont1 = MakeFont(-11, u"Tahoma");
  if (!FFont1) FFont1 = MakeFont(-12, u"MS Sans Serif");
  FFont2 = MakeFont(-11, u"Courier New");
  FFont3 = MakeFont(-8, u"Small Fonts");
}

void TExceptionBox::MakeWindow() {
  // Just the full box with the report inside can be resized; the others also lose the sizing
  // entries of their window menu.
  const bool resizable = !FRecord.SimpleBox() && FRecord.autoShowBugReport;
  const DWORD style = kWsCaption | kWsSysMenu | kWsClipSiblings | kWsClipChildren |
                      (resizable ? kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox : 0);
  // The window is created hidden and with a makeshift size; SizeAndPlace gives it the real one.
  FMainWnd = CreateWindowEx(kWsExDlgModalFrame | WS_EX_TOPMOST, kWindowClass, FRecord.title, style, 0, 0, 100, 100,
                            nullptr, 0, HInstance(), 0);
  // The object pointer goes in before the procedure is swapped, so it is already there when
  // DialogProc gets its first message. Messages sent during creation go to the dialog class's
  // procedure.
  SetWindowLongPtr(FMainWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtr(FMainWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc));
  if (!resizable) RemoveSizingFromWindowMenu(FMainWnd);
}

HWND TExceptionBox::MakeChild(const char16_t* className, const String& text, DWORD style, const RECT& place, int id) {
  HWND child = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, int(place.left), int(place.top),
                              int(place.right - place.left), int(place.bottom - place.top), FMainWnd, UINT_PTR(id),
                              HInstance(), 0);
  // The layout was measured with FFont1, so another font here would make captions and body
  // overflow their places.
  if (child) SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(FFont1), FALSE);
  return child;
}

HWND TExceptionBox::CreateDialogButton(TKEButton button) {
  // Hidden buttons have no window, so their entry in FButtons stays nullptr and users of the array
  // must check for that.
  if (!FRecord.Visible(button)) return nullptr;
  DWORD style = WS_TABSTOP;
  // Owner-drawn buttons tell of focus changes, which start the focus fade.
  if (!FRecord.SimpleBox() && !FRecord.noOwnerDraw) style |= BS_OWNERDRAW | BS_NOTIFY;
  const bool isDefault = FLayout.defaultButton == button;
  if (isDefault) style |= BS_DEFPUSHBUTTON;
  HWND window = MakeChild(u"Button", FRecord.captions[button], style, FLayout.buttons[button], kFirstButtonId + button);
  // The user data tells which button this is; MakeChildren overwrites it for a disabled continue
  // button.
  SetWindowLongPtr(window, GWLP_USERDATA, button);
  if (isDefault) {
    FFocusedButton = window;
    SetFocus(window);
  }
  return window;
}

void TExceptionBox::MakeChildren() {
  if (FLayout.icon) {
    // The icon is a disabled, owner-drawn button, so it takes neither clicks nor the focus.
    FIcoWnd = MakeChild(u"Button", String(), WS_DISABLED | BS_OWNERDRAW, FLayout.iconRect, 0);
    SetWindowLongPtr(FIcoWnd, GWLP_USERDATA, kBigPicture);
  }
  // The order of creation is also the Tab key's order.
  const TKEButton order[] = {bSendBugReport,       bSaveBugReport,      bPrintBugReport,  bShowBugReport,
                             bContinueApplication, bRestartApplication, bCloseApplication};
  const TKEButton simpleOrder[] = {bContinueApplication, bShowBugReport};
  if (FRecord.SimpleBox())
    for (TKEButton button : simpleOrder) FButtons[button] = CreateDialogButton(button);
  else
    for (TKEButton button : order) FButtons[button] = CreateDialogButton(button);
  if (HWND continueButton = FButtons[bContinueApplication]; continueButton && ContinueDisabled(FRecord)) {
    EnableWindow(continueButton, FALSE);
    SetWindowLongPtr(continueButton, GWLP_USERDATA, kCantContinuePicture);
  }
  FText = MakeChild(u"Static", FRecord.body, SS_LEFT, FLayout.textRect, 0);
}

void TExceptionBox::MakeTabs() {
  // Without a report the layout leaves this rectangle empty; FDetails then stays null and there is
  // nothing to fit.
  if (FLayout.tabs.right <= FLayout.tabs.left) return;
  FDetails = CreateDetailsPage(FMainWnd, FLayout.tabs, FExc, FFont1, FFont2);
  FitHeaderFields();
}

// A list not quite high enough for the report's header fields grows (with the tabs and the
// dialog) when less than its height again is missing.
void TExceptionBox::FitHeaderFields() {
  HWND view = FDetails->View();
  if (!view || GetClassName(view) != u"SysListView32") return;
  const int fields = FExc->GetBugReportHeader()->GetItemCount();
  // The list answers with the height for that many rows in the high word; -1 keeps its current
  // size as the basis.
  const int needed = HIWORD(uintptr_t(SendMessage(view, LVM_APPROXIMATEVIEWRECT, WPARAM(fields), LPARAM(-1))));
  RECT client{};
  GetClientRect(view, &client);
  const int h = client.bottom - client.top;
  // With a height of 300, a need of 350 grows the list by 50, while 600 or more leaves it as it
  // is, to be scrolled.
  if (needed <= h || needed >= 2 * h) return;
  const int grow = needed - h;
  // The layout has to grow as well, because SizeAndPlace takes the dialog's height from it
  // afterwards.
  FLayout.clientHeight += grow;
  FLayout.tabs.bottom += grow;
  for (HWND window : {FDetails->Handle(), view}) {
    RECT place{};
    GetWindowRect(window, &place);
    SetWindowPos(window, nullptr, 0, 0, place.right - place.left, place.bottom - place.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The report may grow while the dialog is open (from the thread that completes it): the dialog's
// thread refreshes the tabs. The window, not the object, is passed: a late call finds no window.
void TExceptionBox::BugReportChanged(bool, const String&, const IKEException&, void* data) {
  // PostMessage does not wait, so the thread that completes the report is not held up by the
  // dialog.
  PostMessage(static_cast<HWND>(data), kDialogReportChanged, kReportChangedW, kReportChangedL);
}

void TExceptionBox::SizeAndPlace() {
  const int cw = FLayout.clientWidth, h = FLayout.clientHeight;
  CentreInWorkArea(FMainWnd, cw, h);
  RECT client{};
  GetClientRect(FMainWnd, &client);
  // The first call used the client size as the window size, so the client area came out smaller by
  // the frame. That difference is added back: for 600 wanted and 594 obtained, the width becomes
  // 600 + 6 = 606. The result is also the minimum size.
  const int width = 2 * cw - int(client.right), height = 2 * h - int(client.bottom);
  CentreInWorkArea(FMainWnd, width, height);
  FMinWidth = width;
  FMinHeight = height;
  FSizingDone = true;
}

void TExceptionBox::StartCountdown() {
  if (FRecord.timerButton < 0) return;
  FTimerBtn = FButtons[size_t(FRecord.timerButton)];
  // A countdown for a button that is not shown does not start.
  if (!FTimerBtn) return;
  FTime = GetTickCount();
  if (FTime == 0) FTime = 1;  // 0 means no countdown
  SetTimer(FMainWnd, kCountdownTimer, 10, nullptr);
}

void TExceptionBox::ShowDialog() {
  if (ExceptBoxCreatedHook) ExceptBoxCreatedHook(FMainWnd, FRecord.SimpleBox());
  if (FRecord.beep) MessageBeep(kIconHand);
  SetWindowPos(FMainWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (IsIconic(FMainWnd)) ShowWindow(FMainWnd, SW_RESTORE);
  BringWindowToTop(FMainWnd);
  SetForegroundWindow(FMainWnd);
  // The window is published before the wake flag is read, while WakeExceptionBox sets the flag
  // before it reads the window. Whatever the timing, at least one of them sees both; swapping
  // either pair could lose a wake.
  gOpenBox = FMainWnd;
  if (FExc->GetExceptType() == etFrozen) CloseOnWake(FMainWnd);
  // The box of a freeze closes itself once the main thread answers again (one shown by the
  // main thread itself would be told at once).
  if (FExc->GetExceptType() == etFrozen && GetCurrentThreadId() != InterfaceThreadId()) TellWatchdogOfWindow(FMainWnd);
}

void TExceptionBox::DoDetails() {
  if (auto run = ExceptActionHooks().runActionHandlers) run(eaShowBugReport, FExc);
  // Set before closing, so that the code that ran this box can tell from Reshow that the full box
  // is wanted next.
  FReshow = true;
  CloseMainWnd();
}

void TExceptionBox::CloseMainWnd() {
  // Set first, since DestroyWindow sends messages to the window while this method is still
  // running. The details page is shut down and the timer killed while their windows still exist.
  FShuttingDown = true;
  if (FDetails) FDetails->ShutDown();
  if (FTime) KillTimer(FMainWnd, kCountdownTimer);
  FTime = 0;
  HWND expected = FMainWnd;
  // Clears the entry only if it still names this window, so a box opened meanwhile by another
  // thread stays registered.
  gOpenBox.compare_exchange_strong(expected, nullptr);
  // DestroyWindow works only on the thread that created the window, so this method must run there.
  // The null handle afterwards keeps the destructor from closing again.
  const bool destroyed = FMainWnd && DestroyWindow(FMainWnd);
  FMainWnd = nullptr;
  if (ExceptBoxClosedHook) ExceptBoxClosedHook(destroyed);
}

HWND OpenExceptionBox() { return gOpenBox; }

void WakeExceptionBox() {
  gWakePending = true;
  CloseOnWake(gOpenBox);
}
