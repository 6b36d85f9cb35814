// The form's window: made, laid out and shown by Open, driven by its own loop,
// and its window procedure.
#include <algorithm>

#include "crashreport/dialogs/kovAssistantForm.h"
#include "crashreport/dialogs/kovAssistantPaint.h"
#include "crashreport/dialogs/kovExceptDetailsStyles.h"
#include "crashreport/dialogs/kovWindowMenu.h"
#include "crashreport/dialogs/kovWorkArea.h"
#include "platform/rtl/Fire.h"
#include "platform/rawctl/RawControls.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

// The words are signed: with the mouse captured, a point left of or above the client area is
// negative, and 0xFFFF must read as -1.
POINT PointOf(LPARAM lParam) { return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}; }

// What a run whose form was freed still owes, kept outside the form: the parent it disabled
// enabled again; the run ends as cancelled.
struct TRunEnd {
  HWND parent;
  bool parentDisabled;
  TNVModalResult End() const {
    if (parentDisabled) {
      EnableWindow(parent, TRUE);
      SetActiveWindow(parent);
    }
    return nvmCancel;
  }
};

// A fault in the handler goes to the hook, as one in a handler the form's window runs does,
// and the form goes on; false when the handler freed the form.
bool NotifyShowing(TNVForm& form) {
  // Taken before the call, because after an exception the form itself can't be asked whether it
  // still exists.
  const TGuard<TNVForm> alive(&form);
  try {
    return form.NotifyAction(nvaFormShow, nullptr);
  } catch (...) {
    if (FormExceptionHook) FormExceptionHook();
    return alive.Alive();
  }
}

}  // namespace

// The raw dialog class gives the window its picture on the platform; the form
// paints, closes and answers everything itself and leaves the rest to it.
void TNVForm::CreateFormWindow(HWND parent) {
  RegisterRawControlClasses();
  // Made hidden and with a makeshift size; CenterOnScreen gives the real one once the layout is
  // known.
  FHandle = CreateWindowEx(WS_EX_DLGMODALFRAME, kDialogClass, FTitle, WS_CAPTION | WS_SYSMENU, 0, 0, 200, 200, parent,
                           0, nullptr, 0);
  FStub = MakeObjectInstance([this](TMessage& message) { FormWndMethod(message); });
  FClassProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FStub)));
  RemoveSizingFromWindowMenu(FHandle);
}

// Returns false both for a skipped form and for one its show handler freed; RunForm tells them
// apart with its guard. Once the parent is disabled it stays so until FinishRun or TRunEnd enables
// it.
bool TNVForm::Open(HWND parent) {
  FModalResult = nvmInvalid;
  if (FSkip) return false;
  FRunParent = parent;
  // A parent that was already disabled is left alone, here and at the end. Under RunAssistant,
  // which disables it first, it therefore stays disabled from one form to the next.
  FParentDisabled = parent && IsWindowEnabled(parent);
  if (FParentDisabled) EnableWindow(parent, FALSE);
  CreateFormWindow(parent);
  if (!FFont) FFont = MakeFormFont(u"Tahoma", 11, false);
  Layout(ScreenMetrics());
  // The content windows come first, so the main buttons follow them in the order of the child
  // windows.
  for (size_t i = 3; i < FItems.size(); ++i) FItems[i]->MakeWindow(FHandle, FFont);
  for (size_t i = 0; i < 3; ++i) static_cast<TNVButton&>(*FItems[i]).MakeMainWindow(FHandle, FFont);
  UpdateContinueButton();
  CenterOnScreen();
  // The form may be gone here, so no member is touched on the way out.
  if (!NotifyShowing(*this)) return false;
  // The show handler may have called Skip; the window then goes before it was ever visible.
  if (FSkip) {
    DestroyWindow(FHandle);
    return false;
  }
  ShowWindow(FHandle, SW_SHOWNORMAL);
  BringWindowToTop(FHandle);
  SetForegroundWindow(FHandle);
  if (TNVItem* active = Named<TNVItem>(FActiveControl).get()) active->TakeFocus();
  else FocusNextItem(&CancelButton(), true);
  if (FTimer > 0) SetTimer(FHandle, kFormTimer, static_cast<UINT>(FTimer), nullptr);
  return true;
}

void TNVForm::CenterOnScreen() {
  RECT window, client;
  GetWindowRect(FHandle, &window);
  GetClientRect(FHandle, &client);
  // Adds the frame to the wanted client size. If the 200 wide window has a client width of 194, an
  // FWidth of 400 needs a window of 406.
  const int width = FWidth + (window.right - window.left) - (client.right - client.left);
  const int height = FHeight + (window.bottom - window.top) - (client.bottom - client.top);
  CentreInWorkArea(FHandle, width, height);
}

TNVModalResult TNVForm::RunForm(HWND parent) {
  // Read as Open reads it: the show handler may free the form with its assistant.
  const TRunEnd freed{parent, parent && IsWindowEnabled(parent)};
  const TGuard<TNVForm> self(this);
  if (!Open(parent)) {
    if (!self) return freed.End();
    // RunAssistant stops only at nvmCancel, so a skipped form lets the next one run.
    FModalResult = nvmSkip;
    return FinishRun();
  }
  MSG msg;
  while (IsWindow(FHandle)) {
    BOOL got = 0;
    // A handler or the program's own message served here may free the form with its assistant.
    if (!Serve([&] { got = GetMessage(msg, nullptr, 0, 0); }, this)) return freed.End();
    // Zero means WM_QUIT and a negative value an error; FinishRun then destroys the window that is
    // still open.
    if (got <= 0) break;
    if (!Serve([&] { ProcessMessage(msg); }, this)) return freed.End();
  }
  return FinishRun();
}

void TNVForm::ProcessMessage(MSG& msg) {
  TNVItem* item = ItemOfWindow(msg.hwnd);
  // Escape counts only while the cancel button can be used. The message is rewritten into a
  // WM_CLOSE for the form, so it takes the same way as the caption's close button.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && CancelButton().Handle() &&
      IsWindowEnabled(CancelButton().Handle())) {
    FModalResult = nvmCancel;
    msg.message = WM_CLOSE;
    msg.hwnd = FHandle;
  } else if ((msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && msg.wParam == VK_TAB) {
    // GetKeyState is negative while Shift is down, which turns the direction round. The WM_CHAR of
    // a tab is dropped as well, so no edit receives it.
    if (msg.message == WM_KEYDOWN) FocusNextItem(item, GetKeyState(VK_SHIFT) >= 0);
    return;
  } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && item && !dynamic_cast<TNVButton*>(item)) {
    const auto* edit = dynamic_cast<TNVEdit*>(item);
    // Return moves on from a single-line edit, while one with two or more lines gets the key
    // itself.
    if (!edit || edit->Lines() <= 1) {
      FocusNextItem(item, true);
      return;
    }
  }
  if (IsWindow(FHandle) && IsDialogMessage(FHandle, msg)) return;
  // The last step: nothing of the form is touched after it, which the loop learns of itself.
  Serve([&] {
    TranslateMessage(msg);
    DispatchMessage(msg);
  });
}

TNVModalResult TNVForm::FinishRun() {
  // The window must go before its stub is freed, because its last messages still pass through the
  // stub. The checks let this run for a form that never had a window.
  if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
  FHandle = nullptr;
  if (FStub) FreeObjectInstance(FStub);
  FStub = nullptr;
  for (const INVItem& item : FItems) item->ForgetWindow();
  if (FParentDisabled) {
    EnableWindow(FRunParent, TRUE);
    SetActiveWindow(FRunParent);
  }
  FParentDisabled = false;
  return FModalResult;
}

void TNVForm::StopTimer() {
  if (FTimer == 0) return;
  KillTimer(FHandle, kFormTimer);
  FTimer = 0;
}

void TNVForm::FormWndMethod(TMessage& message) {
  // No exception may leave a window procedure through the system's calling code, so it ends here.
  try {
    HandleFormMessage(message);
  } catch (...) {
    if (FormExceptionHook) FormExceptionHook();
    message.Result = 0;
  }
}

void TNVForm::HandleFormMessage(TMessage& message) {
  // byDefault reads FClassProc from the form, so it has to run before any handler that could free
  // the form. That is why WM_COMMAND calls it first.
  HWND self = FHandle;
  const auto byDefault = [&] {
    message.Result = CallWindowProc(FClassProc, self, message.Msg, message.WParam, message.LParam);
  };
  message.Result = 0;
  switch (message.Msg) {
    case WM_ACTIVATE:
      if (LOWORD(message.WParam) != WA_INACTIVE) {
        if (FLastFocus) SetFocus(FLastFocus);
      } else {
        FLastFocus = GetFocus();
      }
      return;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(self, &paint);
      for (const INVItem& item : FItems) item->PaintOnForm(dc);
      EndPaint(self, &paint);
      return;
    }
    case WM_CLOSE:
      StopTimer();
      // Set before the handler is told, so it can already read the result.
      FModalResult = nvmCancel;
      NotifyAction(nvaFormClose, nullptr);
      DestroyWindow(self);
      return;
    case WM_ERASEBKGND: EraseBackground(reinterpret_cast<HDC>(message.WParam)); return;
    case WM_MOUSEMOVE:
      SetWindowCursor(self,
                      ClickableImageAt(PointOf(message.LParam)) && IsWindowEnabled(self) ? crHandPoint : crDefault);
      byDefault();
      return;
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      if (TNVItem* item = ItemOfWindow(draw.hwndItem)) {
        RECT client;
        GetClientRect(draw.hwndItem, &client);
        item->DrawOwnerItem(draw.hDC, draw.itemState, client);
      }
      message.Result = 1;
      return;
    }
    case WM_COMMAND:
      byDefault();
      HandleCommand(message);
      return;
    case WM_TIMER:
      // A tick reaches the handler as an item event without an item.
      if (message.WParam == kFormTimer) NotifyAction(nvaItemEvent, nullptr);
      return;
    case WM_CTLCOLOREDIT: {
      const auto* edit = dynamic_cast<TNVEdit*>(ItemOfWindow(reinterpret_cast<HWND>(message.LParam)));
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      SetTextColor(dc, edit ? edit->TextColor() : 0);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      // A system brush, which belongs to the system and must not be deleted.
      message.Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      return;
    }
    case WM_LBUTTONDOWN:
      // An image click needs press and release over the same image. The capture brings the release
      // here even when the mouse has left the window, and FCap remembers where the press was.
      FCap = ClickableImageAt(PointOf(message.LParam));
      if (FCap) SetCapture(self);
      return;
    case WM_LBUTTONUP:
      if (!FCap) return;
      ReleaseCapture();
      if (ClickableImageAt(PointOf(message.LParam)) == FCap && !NotifyAction(nvaItemEvent, FCap)) return;
      FCap = nullptr;
      return;
    default: byDefault();
  }
}

void TNVForm::HandleCommand(TMessage& message) {
  const WORD code = HIWORD(message.WParam);
  HWND control = reinterpret_cast<HWND>(message.LParam);
  TNVItem* item = ItemOfWindow(control);
  if ((code == EN_SETFOCUS || code == EN_KILLFOCUS) && item) {
    // Focus changes the look of a 3 pixel frame around the item. Only its four strips are
    // invalidated, not the item's own area: an item from 20 to 120 across gets strips between 17
    // and 123.
    const RECT r{item->Rect().left - 3, item->Rect().top - 3, item->Rect().right + 3, item->Rect().bottom + 3};
    const RECT strips[] = {{r.left, r.top, r.right, r.top + 3},
                           {r.left, r.bottom - 3, r.right, r.bottom},
                           {r.left, r.top, r.left + 3, r.bottom},
                           {r.right - 3, r.top, r.right, r.bottom}};
    for (const RECT& strip : strips) InvalidateRect(FHandle, &strip, TRUE);
  } else if (code == BN_SETFOCUS && control) {
    const auto style = static_cast<WPARAM>(GetWindowLongPtr(control, GWL_STYLE) & 0xFFFF);
    // Posted rather than sent, so the button finishes its own focus handling first.
    PostMessage(control, BM_SETSTYLE, style | BS_DEFPUSHBUTTON, TRUE);
  } else if (code == EN_CHANGE && item) {
    // The handler goes first because it may change items the continue button depends on.
    if (NotifyAction(nvaItemEvent, item)) UpdateContinueButton();
  } else if (code == BN_CLICKED && item) {
    ClickItem(*item);
  } else if (message.WParam == IDOK && !control) {
    // The dialog keys send IDOK without a control when Return is pressed; it then clicks the
    // focused main button, if one has the focus.
    TNVItem* focused = ItemOfWindow(GetFocus());
    if (focused && focused->Index() < 3) ClickItem(*focused);
  }
}

void TNVForm::ClickItem(TNVItem& item) {
  // Switched before the handler runs, so it sees the new state.
  if (auto* box = dynamic_cast<TNVCheckBox*>(&item)) box->SetChecked(!box->Checked());
  // Read now, because the item may be gone after the handler. Indexes 0 to 2 also pick the result
  // below, in the order of the main buttons.
  const int index = item.Index();
  if (!NotifyAction(nvaItemEvent, &item) || index >= 3 || !FHandle) return;
  const TNVModalResult results[] = {nvmOk, nvmSkip, nvmCancel};
  CloseWithButton(results[index]);
}

void TNVForm::CloseWithButton(TNVModalResult result) {
  StopTimer();
  FModalResult = result;
  if (result == nvmOk) {
    // The texts are taken while the edit windows exist, and before the close handler, which can
    // then read them.
    for (const INVItem& item : FItems) {
      if (auto* edit = dynamic_cast<TNVEdit*>(item.get())) edit->StoreText();
    }
  }
  if (!NotifyAction(nvaFormClose, nullptr)) return;
  DestroyWindow(FHandle);
  for (const INVItem& item : FItems) item->ForgetWindow();
}
