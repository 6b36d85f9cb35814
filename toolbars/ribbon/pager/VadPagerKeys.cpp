// The ribbon pager's keyboard: Alt or F10 tapped (or Alt held 700 ms) brings
// up the key tips, the focus leaving or the form moving takes them away,
// Ctrl+F1 collapses or expands the ribbon, the mouse wheel over the ribbon
// walks the pages. The pager watches its form through a window-procedure hook
// and sees Ctrl+F1 through one get-message hook per process.
#include "controls/QvWndProcHook.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

constexpr WORD kF10 = 0x79;
constexpr unsigned kKeyTipHoldDelay = 700;
constexpr WPARAM kScMaximize = 0xF030, kScMinimize = 0xF020;

struct TKeyHook {
  HHOOK Hook = nullptr;
  TVadToolBarPager* Pager = nullptr;
  WPARAM LastKey = WPARAM(-1);
};

TKeyHook& KeyHook() {
  static TKeyHook hook;
  return hook;
}

bool Down(WORD key) { return GetKeyState(key) < 0; }

// Sees every message of the thread: a newly pressed key goes to the hooked
// pager's Ctrl+F1 check (auto-repeat reaches it once); Alt and F10, system
// keys, are offered to the focused window's form as dialog keys, as the
// class library does with system keys.
LRESULT PagerGetMessageProc(int code, WPARAM wParam, LPARAM lParam) {
  TKeyHook& h = KeyHook();
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && msg && wParam == PM_REMOVE) {
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && h.Pager && msg->wParam != h.LastKey) {
      h.Pager->ToggleOnCtrlF1(static_cast<WORD>(msg->wParam));
      h.LastKey = msg->wParam;
    }
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) h.LastKey = WPARAM(-1);
    if (msg->message == WM_SYSKEYDOWN && (msg->wParam == VK_MENU || msg->wParam == kF10))
      if (TWinControl* focused = FindControl(msg->hwnd))
        if (TCustomForm* form = GetParentForm(focused)) form->Perform(CM_DIALOGKEY, msg->wParam, msg->lParam);
  }
  return CallNextHookEx(h.Hook, code, wParam, lParam);
}

TCustomForm* FirstParentForm(const TControl& control) {
  for (TWinControl* p = control.Parent(); p; p = p->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(p)) return form;
  return nullptr;
}

}  // namespace

void TVadToolBarPager::InstallKeyHook() {
  TKeyHook& h = KeyHook();
  if (h.Hook) return;
  h.Hook = SetWindowsHookEx(WH_GETMESSAGE, PagerGetMessageProc, nullptr, GetCurrentThreadId());
  if (h.Hook) h.Pager = this;
}

void TVadToolBarPager::RemoveKeyHook() {
  TKeyHook& h = KeyHook();
  if (h.Pager != this) return;
  UnhookWindowsHookEx(h.Hook);
  h = TKeyHook{};
}

void TVadToolBarPager::ToggleOnCtrlF1(WORD key) {
  if (key != VK_F1 || !Down(VK_CONTROL) || Down(VK_SHIFT) || Down(VK_MENU)) return;
  SetExpanded(!FData->FExpanded);
}

bool TVadToolBarPager::KeysMessage(TMessage& message) {
  if (WM_TBPSETIGNOREALT != 0 && message.Msg == WM_TBPSETIGNOREALT) FData->FIgnoreALT = message.WParam != 0;
  switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = 129; return true;
    case CM_DIALOGKEY: DialogKey(message); return true;
    case CM_DIALOGCHAR:
      if (!DialogChar(message)) DefaultWndProc(message);
      return true;
    case WM_KEYDOWN: {
      // A key tip that acts may free the pager.
      const TGuard<TVadToolBarPager> self(this);
      TabKeyDown(static_cast<WORD>(message.WParam));
      if (self) DefaultWndProc(message);
      return true;
    }
    // The key tips' timer may run inside the default handling, and a focus it takes runs an
    // OnExit that may free the pager.
    case WM_KEYUP:
      if (Serve([&] { DefaultWndProc(message); }, this)) FData->FALTDown = Down(VK_MENU);
      return true;
    case CM_FOCUSCHANGED:
      if (Serve([&] { DefaultWndProc(message); }, this)) KeysFocusChanged(message);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (Serve([&] { DefaultWndProc(message); }, this)) Invalidate();
      return true;
    case WM_DESTROY:
      if (!Designing()) UnsubclassForm();
      return false;
    default: return false;
  }
}

// Alt or F10 as a dialog key: the first press starts the key-tip timer; a
// press while the key tips show (Alt not flagged down) takes them away.
void TVadToolBarPager::DialogKey(TMessage& message) {
  const WORD key = static_cast<WORD>(message.WParam);
  if (!TabStop() || FData->FIgnoreALT || !ActivePage() || (key != VK_MENU && key != kF10)) {
    FData->FOnlyALT = false;
    return DefaultWndProc(message);
  }
  if (!FData->FTabShortCutHintShowing && CanFocus()) {
    FData->FFocusCtrlH = GetFocus();
    message.Result = 1;
    FData->FALTDown = FData->FOnlyALT = true;
    FData->FShortCutTimer->OnTimer = [this](TPersistent*) { ShortCutTimerTick(); };
    FData->FShortCutTimer->SetEnabled(true);
    return DefaultWndProc(message);
  }
  if (FData->FTabShortCutHintShowing && !FData->FALTDown) {
    HideTabShortCutHints(false);
    message.Result = 1;
    return;
  }
  DefaultWndProc(message);
}

void TVadToolBarPager::ShortCutTimerTick() {
  if (!FData->FOnlyALT) {
    FData->FShortCutTimer->SetEnabled(false);
    FData->FShortCutDelay = 0;
    return;
  }
  if (Down(VK_MENU) || Down(kF10)) {
    FData->FShortCutDelay += FData->FShortCutTimer->Interval();
    if (FData->FShortCutDelay < kKeyTipHoldDelay || !Down(VK_MENU)) return;
  } else {
    FData->FALTDown = false;
  }
  FData->FShortCutDelay = 0;
  FData->FShortCutTimer->SetEnabled(false);
  FData->FOnlyALT = false;
  ShowKeyTipsFromTimer();
}

void TVadToolBarPager::ShowKeyTipsFromTimer() {
  TCustomForm* form = GetParentForm(this);
  if (form && form->HandleAllocated() && GetActiveWindow() == form->Handle()) {
    // Taking the focus runs the focused control's OnExit, which may free the ribbon.
    if (!Focused() && CanFocus() && !Serve([this] { SetFocus(); }, this)) return;
    if (!ShowTabShortCutHints()) return;
  }
  if (TVadPage* page = ActivePage(); page && page->ToolBarShortCutShowing()) page->HideToolBarShortCutHints();
}

bool TVadToolBarPager::FocusWithin(HWND window, HWND container) const {
  HWND w = window;
  for (int i = 0; w && i < 50; ++i, w = GetParent(w))
    if (w == container) return true;
  return false;
}

void TVadToolBarPager::KeysFocusChanged(TMessage& message) {
  bool focus = Focused();
  if (!focus && reinterpret_cast<TControl*>(message.LParam) != this && HandleAllocated())
    focus = FocusWithin(GetFocus(), Handle());
  if (!focus && !Designing()) {
    HideTabShortCutHints(false);
    if (TVadPage* page = ActivePage()) page->HideToolBarShortCutHints();
  }
  Invalidate();
}

void TVadToolBarPager::FocusByKey() {
  FData->FChangeByKeyPress = true;
  if (CanFocus()) SetFocus();
}

void TVadToolBarPager::RestoreFocus() {
  if (Designing() || !FData->FFocusCtrlH || !HandleAllocated()) return;
  if (FData->FFocusCtrlH != Handle() && FocusWithin(FData->FFocusCtrlH, Handle())) return;
  TCustomForm* form = GetParentForm(this);
  if (form && form->HandleAllocated() && FocusWithin(GetFocus(), form->Handle())) ::SetFocus(FData->FFocusCtrlH);
}

bool TVadToolBarPager::IsTabVisible(int index) const { return VadPages(index) && VadPages(index)->TabVisible(); }

void TVadToolBarPager::PrevActivePage() {
  for (int i = FData->FActivePageIndex - 1; i >= 0; --i)
    if (VadPages(i)->TabEnabled() && VadPages(i)->TabVisible()) return SetActivePageIndex(i);
}

void TVadToolBarPager::NextActivePage() {
  for (int i = FData->FActivePageIndex + 1; i < VadPageCount(); ++i)
    if (VadPages(i)->TabEnabled() && VadPages(i)->TabVisible()) return SetActivePageIndex(i);
}

// The hooks reach the pager through a cell it empties when it lets go: a form
// already being destroyed keeps its hooks to the end, as it refuses unhooking.
TQvControlHook TVadToolBarPager::FormHook(const std::shared_ptr<TVadToolBarPager*>& cell,
                                          bool (TVadToolBarPager::*method)(TMessage&)) {
  TQvControlHook hook = MakeControlHook(this, method);
  hook.Call = [Cell = cell, method](TMessage& message) { return *Cell && ((*Cell)->*method)(message); };
  return hook;
}

void TVadToolBarPager::SubclassForm() {
  if (FData->FSubclassedForm) return;
  FData->FSubclassedForm = FirstParentForm(*this);
  if (!FData->FSubclassedForm) return;
  FData->FFormHookTarget = std::make_shared<TVadToolBarPager*>(this);
  HookWindowProc(FData->FSubclassedForm, FormHook(FData->FFormHookTarget, &TVadToolBarPager::FormMessageBefore),
                 hoBeforeMsg);
  HookWindowProc(FData->FSubclassedForm, FormHook(FData->FFormHookTarget, &TVadToolBarPager::FormMessageAfter),
                 hoAfterMsg);
}

void TVadToolBarPager::UnsubclassForm() {
  if (!FData->FSubclassedForm) return;
  *FData->FFormHookTarget = nullptr;
  UnhookWindowProc(FData->FSubclassedForm, FormHook(FData->FFormHookTarget, &TVadToolBarPager::FormMessageBefore),
                   hoBeforeMsg);
  UnhookWindowProc(FData->FSubclassedForm, FormHook(FData->FFormHookTarget, &TVadToolBarPager::FormMessageAfter),
                   hoAfterMsg);
  FData->FSubclassedForm = nullptr;
}

// The wheel over an expanded ribbon walks its pages; the form never sees it.
// The platform lets the wheel message itself climb to the form, where the
// class library sends its own wheel notification; both carry the turn alike.
bool TVadToolBarPager::FormMessageBefore(TMessage& message) {
  const bool wheel = message.Msg == CM_MOUSEWHEEL || message.Msg == WM_MOUSEWHEEL;
  if (!wheel || !FData->FEnableWheel || !FData->FExpanded || !HandleAllocated()) return false;
  POINT cursor;
  GetCursorPos(cursor);
  const TPoint p = ScreenToClient(TPoint(cursor.x, cursor.y));
  if (!ClientRect().Contains(p)) return false;
  if (FData->FNonActiveMouseWheelOnFocus && (Focused() || FocusWithin(GetFocus(), Handle()))) return false;
  if (static_cast<int16_t>(HIWORD(message.WParam)) > 0) PrevActivePage();
  else NextActivePage();
  message.Result = 1;
  return true;
}

// A click, move, resize, minimise or maximise of the form takes the key tips away.
bool TVadToolBarPager::FormMessageAfter(TMessage& message) {
  const bool sysSize = message.Msg == WM_SYSCOMMAND &&
                       ((message.WParam & 0xFFF0) == kScMaximize || (message.WParam & 0xFFF0) == kScMinimize);
  if (message.Msg == WM_MOVING || message.Msg == WM_LBUTTONDOWN || message.Msg == WM_SIZE || sysSize)
    HideTabShortCutHints(true);
  return false;
}

}  // namespace vad_toolbar
