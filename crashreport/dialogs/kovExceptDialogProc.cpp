// The crash dialog's window procedure: close, buttons, countdown, painting and stretching.
#include "crashreport/catching/kovHandling.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"

namespace {

constexpr UINT kOdaFocus = 4;
// A press this soon after the last focus flash gets no flash of its own: clicking a button without
// the focus moves the focus first, and that has just flashed it.
constexpr uint32_t kFeedbackQuietMs = 200;

TButtonLook ClassicLook() { return {0, GetSysColor(COLOR_BTNFACE), 0x101010}; }

// Faded out: the caption in the face colour too.
TButtonLook FaceLook() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return {face, face, 0};
}

// GetWindowRect answers in screen coordinates while SetWindowPos places a child in its parent's
// client area, so the corner is converted before dx is added.
void MoveBy(HWND window, HWND parent, int dx) {
  RECT place{};
  GetWindowRect(window, &place);
  POINT origin{place.left, place.top};
  ScreenToClient(parent, origin);
  SetWindowPos(window, nullptr, int(origin.x) + dx, int(origin.y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// SWP_NOMOVE makes the zero position irrelevant: the top left corner stays and the window grows to
// the right and down, or shrinks when the values are negative.
void GrowBy(HWND window, int dx, int dy) {
  RECT place{};
  GetWindowRect(window, &place);
  SetWindowPos(window, nullptr, 0, 0, int(place.right - place.left) + dx, int(place.bottom - place.top) + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT TExceptionBox::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<TExceptionBox*>(GetWindowLongPtr(window, GWLP_USERDATA));
  // Messages that arrive while FMainWnd does not hold this window take the system default, so
  // DialogWndMethod runs only for the window its box knows.
  if (!box || box->FMainWnd != window) return DefWindowProc(window, message, wParam, lParam);
  return box->DialogWndMethod(message, wParam, lParam);
}

LRESULT TExceptionBox::DialogWndMethod(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return Handle(message, wParam, lParam);
  } catch (...) {
    // An exception must not unwind through the system code that called the window procedure, so it
    // is handled here and the message is answered with 0.
    Guarded(std::current_exception());
    return 0;
  }
}

void TExceptionBox::Guarded(const std::exception_ptr& error) {
  THandleArgs args;
  args.exceptObject = error;
  args.source = esManual;
  HandleException(std::move(args));
}

LRESULT TExceptionBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NULL:
      if (wParam == kCountdownTimer && lParam == LPARAM(kCountdownTimer)) CloseMainWnd();
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off first:
      // 0xF063 still counts as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) != SC_CLOSE) break;
      [[fallthrough]];
    // The default procedure would destroy the window at once; it is not called, so the action
    // chosen in OnClose decides what happens.
    case WM_CLOSE: OnClose(); return 0;
    case WM_GETMINMAXINFO: {
      auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
      info.ptMinTrackSize = {FMinWidth, FMinHeight};
      return 0;
    }
    case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 1;
    case WM_WINDOWPOSCHANGING: {
      // The default procedure runs first because it may change the WINDOWPOS in place, and
      // OnPosChanging has to work with the size that results.
      const LRESULT result = Default(message, wParam, lParam);
      OnPosChanging(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case WM_COMMAND: {
      const LRESULT result = Default(message, wParam, lParam);
      // The default handling is finished and its result kept before this call, since a press can
      // run an action that closes the dialog.
      OnCommand(wParam, lParam);
      return result;
    }
    case WM_TIMER: OnTimer(); return 0;
    case kDialogReportChanged:
      if (FDetails) FDetails->ReportChanged();
      return 0;
    case WM_NOTIFY: {
      const LRESULT result = Default(message, wParam, lParam);
      if (FDetails) FDetails->ParentNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return result;
    }
    case kDialogShowDetails: DoDetails(); return 0;
    case kDialogClose: CloseMainWnd(); return 0;
    default: break;
  }
  return Default(message, wParam, lParam);
}

LRESULT TExceptionBox::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(FDefProc, FMainWnd, message, wParam, lParam);
}

void TExceptionBox::OnClose() {
  RunAction(CloseRule(FRecord));
  // Called after the action, so a null FMainWnd tells the hook that the window is already gone.
  // The hook is optional.
  if (ExceptBoxClosedHook) ExceptBoxClosedHook(FMainWnd == nullptr);
}

int32_t TExceptionBox::ButtonOf(HWND window) const {
  // A slot without a button holds null, so a null handle would otherwise match the first such
  // slot.
  if (!window) return -1;
  for (int32_t b = 0; b < kButtonCount; ++b)
    if (FButtons[size_t(b)] == window) return b;
  return -1;
}

void TExceptionBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Enter can arrive as command 1 without a control handle; it then counts for the focused button.
  // Its high word is 0, which equals BN_CLICKED, so it continues below as a normal press. A
  // focused window that is no button ends at the next check.
  HWND sender = lParam ? reinterpret_cast<HWND>(lParam) : wParam == 1 ? GetFocus() : nullptr;
  const int32_t button = ButtonOf(sender);
  if (button < 0) return;
  const WORD code = HIWORD(wParam);
  if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
    OnFocusChange(sender, code == BN_SETFOCUS);
    return;
  }
  if (code != BN_CLICKED) return;
  // The countdown ends before the feedback and the action: its timer belongs to the window the
  // action may close, and it must not press a button while the action runs.
  StopCountdown();
  ClickFeedback(sender, TKEButton(button));
  RunAction(ButtonRule(button, FRecord.canContinue));
}

void TExceptionBox::ClickFeedback(HWND button, TKEButton which) {
  if (FRecord.SimpleBox() || FRecord.noOwnerDraw) return;
  // The show button skips the quiet time because its flash fades the caption into the face colour.
  // For the others, a focus flash at tick 1000 suppresses the feedback of a click at 1150. The
  // unsigned difference stays right when the tick count wraps.
  if (which != bShowBugReport && GetTickCount() - FPainter->LastFocusTime() <= kFeedbackQuietMs) return;
  HDC dc = GetDC(button);
  if (which == bShowBugReport) {
    FPainter->FlashButton(FocusedLook(), FaceLook(), button, dc);
  } else {
    FPainter->FlashButton(FocusedLook(), PlainLook(), button, dc);
    Sleep(10);
    FPainter->FlashButton(PlainLook(), FocusedLook(), button, dc);
  }
  ReleaseDC(button, dc);
}

void TExceptionBox::RunAction(TBoxAction action) {
  HWND window = FMainWnd;
  switch (action) {
    case baSend: FExc->SendBugReport(window); break;
    case baSave: FExc->SaveBugReport(window); break;
    case baPrint: FExc->PrintBugReport(window); break;
    case baDetails: DoDetails(); break;
    case baContinue: FExc->ContinueApplication(window); break;
    case baRestart: FExc->RestartApplication(window); break;
    case baClose: FExc->CloseApplication(window); break;
    case baNone: break;
  }
}

void TExceptionBox::StopCountdown() {
  // FTime is the starting tick and 0 means no countdown, so repeated calls do nothing. It is
  // cleared before the button is invalidated, so that the repaint shows no countdown.
  if (!FTime) return;
  KillTimer(FMainWnd, kCountdownTimer);
  FTime = 0;
  FPainter->ResetBar();
  if (FTimerBtn) InvalidateRect(FTimerBtn, nullptr, FALSE);
}

void TExceptionBox::OnTimer() {
  if (!FTime || !FTimerBtn || FRecord.autoDelay <= 0) return;
  RECT client{};
  GetClientRect(FTimerBtn, &client);
  const int32_t width = int32_t(client.right);
  // The bar follows the time elapsed since FTime, not the number of timer messages, so late or
  // merged ticks do not lengthen the delay. The check for a positive autoDelay above keeps
  // CountdownBar from dividing by zero.
  const int32_t bar = CountdownBar(GetTickCount() - FTime, width, FRecord.autoDelay, FRecord.noOwnerDraw);
  if (bar == FPainter->OldX()) return;
  if (CountdownOver(bar, width, FRecord.noOwnerDraw)) {
    // One press only: the timer stops with the first post.
    KillTimer(FMainWnd, kCountdownTimer);
    // The press is posted, not sent, so it runs after the drawing below has finished with the
    // button. It carries the button's handle, by which OnCommand finds the slot, and FTime stays
    // set until that press calls StopCountdown.
    PostMessage(FMainWnd, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(FTimerBtn)), BN_CLICKED),
                reinterpret_cast<LPARAM>(FTimerBtn));
  }
  HDC dc = GetDC(FTimerBtn);
  if (FRecord.noOwnerDraw) FPainter->DrawButton(ClassicLook(), FTimerBtn, dc, bar, nullptr, false, true, true);
  else FPainter->DrawButton(FocusedLook(), FTimerBtn, dc, bar, nullptr, false, false, true);
  ReleaseDC(FTimerBtn, dc);
}

void TExceptionBox::OnDrawItem(const DRAWITEMSTRUCT& item) {
  // The countdown stops before painting, so PaintItem already sees FTime as 0. OnFocusChange calls
  // PaintItem directly and therefore decides about the countdown by its own rule.
  if (item.itemAction & kOdaFocus) StopCountdown();
  PaintItem(item);
}

void TExceptionBox::PaintItem(const DRAWITEMSTRUCT& item) {
  if (item.hwndItem == FIcoWnd) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF keeps red in its lowest byte, while the picture drawing is given red in the
    // highest of the three: 0xC8D0D4 becomes 0xD4D0C8.
    const uint32_t back = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    DrawGraphic(item.hDC, 0, FRecord.pictures[kBigPicture], 32, [back](int32_t, int32_t) { return back; });
    return;
  }
  const bool focusAction = item.itemAction & kOdaFocus;
  const bool focused = item.itemState & ODS_FOCUS;
  const bool countdown = FTime != 0 && item.hwndItem == FTimerBtn;
  HWND button = item.hwndItem;
  if (FRecord.noOwnerDraw)
    FPainter->DrawButton(ClassicLook(), button, item.hDC, -1, nullptr, item.itemState & ODS_SELECTED, focused,
                         countdown);
  else if (focused && focusAction) FPainter->FlashButton(PlainLook(), FocusedLook(), button, item.hDC);
  else if (focused) FPainter->DrawButton(FocusedLook(), button, item.hDC, -1, nullptr, false, true, countdown);
  else if (focusAction) FPainter->FlashButton(FocusedLook(), PlainLook(), button, item.hDC);
  else FPainter->DrawButton(PlainLook(), button, item.hDC, -1, nullptr, false, false, countdown);
}

// The raw buttons repaint on a focus change without saying so; their notification stands in
// for the focus-change drawing action. Only a move of the focus to another button stops the
// countdown: activating the window gives the focus back to the button that had it.
void TExceptionBox::OnFocusChange(HWND button, bool arrived) {
  // FFocusedButton is not cleared when the focus leaves, which is what lets a return to the same
  // button be told from a move to another one.
  if (arrived && button != FFocusedButton) StopCountdown();
  if (arrived) FFocusedButton = button;
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.itemAction = kOdaFocus;
  item.itemState = arrived ? ODS_FOCUS : 0;
  item.hwndItem = button;
  item.hDC = GetDC(button);
  GetClientRect(button, &item.rcItem);
  PaintItem(item);
  ReleaseDC(button, item.hDC);
}

void TExceptionBox::OnPosChanging(const WINDOWPOS& pos) {
  if (!FSizingDone || !FMainWnd) return;
  RECT current{};
  // The message comes before the change, so the window still has its old size here. Going from 600
  // x 400 to 650 x 430 gives a stretch of 50 and 30, the frame being the same in both.
  GetWindowRect(FMainWnd, &current);
  const auto stretch = StretchRule(pos.flags, {pos.cx, pos.cy},
                                   {current.right - current.left, current.bottom - current.top}, FMinHeight);
  if (!stretch) return;
  // These buttons keep their distance from the right edge, so they move sideways only; the tabs
  // and the report view take up the growth in both directions.
  for (TKEButton b : {bContinueApplication, bRestartApplication, bCloseApplication})
    if (FButtons[b]) MoveBy(FButtons[b], FMainWnd, stretch->dx);
  for (HWND grown : {Tabs(), DetailsView()})
    if (grown) GrowBy(grown, stretch->dx, stretch->dy);
}
