// The ribbon pager's keyboard: Alt or F10 tapped (or Alt held 700 ms) brings
// up the key tips, the focus leaving or the form moving takes them away,
// Ctrl+F1 collapses or expands the ribbon, the mouse wheel over the ribbon
// walks the pages. The pager watches its form through a window-procedure hook
// and sees Ctrl+F1 through one get-message hook per process.
#include "controls/QvWndProcHook.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"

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
  static TKeyHook Hook;
  return Hook;
}

bool Down(WORD Key) { return GetKeyState(Key) < 0; }

// Sees every message of the thread: a newly pressed key goes to the hooked
// pager's Ctrl+F1 check (auto-repeat reaches it once); Alt and F10, system
// keys, are offered to the focused window's form as dialog keys, as the
// class library does with system keys.
LRESULT PagerGetMessageProc(int Code, WPARAM wParam, LPARAM lParam) {
  TKeyHook& H = KeyHook();
  const auto* Msg = reinterpret_cast<const MSG*>(lParam);
  if (Code == HC_ACTION && Msg && wParam == PM_REMOVE) {
    if ((Msg->message == WM_KEYDOWN || Msg->message == WM_SYSKEYDOWN) && H.Pager && Msg->wParam != H.LastKey) {
      H.Pager->ToggleOnCtrlF1(static_cast<WORD>(Msg->wParam));
      H.LastKey = Msg->wParam;
    }
    if (Msg->message == WM_KEYUP || Msg->message == WM_SYSKEYUP) H.LastKey = WPARAM(-1);
    if (Msg->message == WM_SYSKEYDOWN && (Msg->wParam == VK_MENU || Msg->wParam == kF10))
      if (TWinControl* Focused = FindControl(Msg->hwnd))
        if (TCustomForm* Form = GetParentForm(Focused)) Form->Perform(CM_DIALOGKEY, Msg->wParam, Msg->lParam);
  }
  return CallNextHookEx(H.Hook, Code, wParam, lParam);
}

TCustomForm* FirstParentForm(const TControl& Control) {
  for (TWinControl* P = Control.Parent(); P; P = P->Parent())
    if (auto* Form = dynamic_cast<TCustomForm*>(P)) return Form;
  return nullptr;
}

}  // namespace

void TVadToolBarPager::InstallKeyHook() {
  TKeyHook& H = KeyHook();
  if (H.Hook) return;
  H.Hook = SetWindowsHookEx(WH_GETMESSAGE, PagerGetMessageProc, nullptr, GetCurrentThreadId());
  if (H.Hook) H.Pager = this;
}

void TVadToolBarPager::RemoveKeyHook() {
  TKeyHook& H = KeyHook();
  if (H.Pager != this) return;
  UnhookWindowsHookEx(H.Hook);
  H = TKeyHook{};
}

void TVadToolBarPager::ToggleOnCtrlF1(WORD Key) {
  if (Key != VK_F1 || !Down(VK_CONTROL) || Down(VK_SHIFT) || Down(VK_MENU)) return;
  if (KeysLinks.SetExpanded) KeysLinks.SetExpanded(!FData->FExpanded);
}

bool TVadToolBarPager::KeysMessage(TMessage& Message) {
  if (WM_TBPSETIGNOREALT != 0 && Message.Msg == WM_TBPSETIGNOREALT) FData->FIgnoreALT = Message.WParam != 0;
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = 129;
      return true;
    case CM_DIALOGKEY:
      DialogKey(Message);
      return true;
    case CM_DIALOGCHAR:
      if (!DialogChar(Message)) DefaultWndProc(Message);
      return true;
    case WM_KEYDOWN:
      TabKeyDown(static_cast<WORD>(Message.WParam));
      DefaultWndProc(Message);
      return true;
    case WM_KEYUP:
      DefaultWndProc(Message);
      FData->FALTDown = Down(VK_MENU);
      return true;
    case CM_FOCUSCHANGED:
      DefaultWndProc(Message);
      KeysFocusChanged(Message);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DefaultWndProc(Message);
      Invalidate();
      return true;
    case WM_DESTROY:
      if (!Designing()) UnsubclassForm();
      return false;
    default:
      return false;
  }
}

// Alt or F10 as a dialog key: the first press starts the key-tip timer; a
// press while the key tips show (Alt not flagged down) takes them away.
void TVadToolBarPager::DialogKey(TMessage& Message) {
  const WORD Key = static_cast<WORD>(Message.WParam);
  if (!TabStop() || FData->FIgnoreALT || !ActivePage() || (Key != VK_MENU && Key != kF10)) {
    FData->FOnlyALT = false;
    return DefaultWndProc(Message);
  }
  if (!FData->FTabShortCutHintShowing && CanFocus()) {
    FData->FFocusCtrlH = GetFocus();
    Message.Result = 1;
    FData->FALTDown = FData->FOnlyALT = true;
    FData->FShortCutTimer->OnTimer = [this](TPersistent*) { ShortCutTimerTick(); };
    FData->FShortCutTimer->SetEnabled(true);
    return DefaultWndProc(Message);
  }
  if (FData->FTabShortCutHintShowing && !FData->FALTDown) {
    HideTabShortCutHints(false);
    Message.Result = 1;
    return;
  }
  DefaultWndProc(Message);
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
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form->HandleAllocated() && GetActiveWindow() == Form->Handle()) {
    if (!Focused() && CanFocus()) SetFocus();
    ShowTabShortCutHints();
  }
  if (TVadPage* Page = ActivePage(); Page && Page->ToolBarShortCutShowing()) Page->HideToolBarShortCutHints();
}

bool TVadToolBarPager::FocusWithin(HWND Window, HWND Container) const {
  HWND W = Window;
  for (int I = 0; W && I < 50; ++I, W = GetParent(W))
    if (W == Container) return true;
  return false;
}

void TVadToolBarPager::KeysFocusChanged(TMessage& Message) {
  bool Focus = Focused();
  if (!Focus && reinterpret_cast<TControl*>(Message.LParam) != this && HandleAllocated())
    Focus = FocusWithin(GetFocus(), Handle());
  if (!Focus && !Designing()) {
    HideTabShortCutHints(false);
    if (TVadPage* Page = ActivePage()) Page->HideToolBarShortCutHints();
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
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form->HandleAllocated() && FocusWithin(GetFocus(), Form->Handle())) ::SetFocus(FData->FFocusCtrlH);
}

bool TVadToolBarPager::IsTabVisible(int Index) const { return VadPages(Index) && VadPages(Index)->TabVisible(); }

void TVadToolBarPager::PrevActivePage() {
  for (int I = FData->FActivePageIndex - 1; I >= 0; --I)
    if (VadPages(I)->TabEnabled() && VadPages(I)->TabVisible()) return SetActivePageIndex(I);
}

void TVadToolBarPager::NextActivePage() {
  for (int I = FData->FActivePageIndex + 1; I < VadPageCount(); ++I)
    if (VadPages(I)->TabEnabled() && VadPages(I)->TabVisible()) return SetActivePageIndex(I);
}

// The hooks reach the pager through a cell it empties when it lets go: a form
// already being destroyed keeps its hooks to the end, as it refuses unhooking.
TQvControlHook TVadToolBarPager::FormHook(bool (TVadToolBarPager::*Method)(TMessage&)) {
  TQvControlHook Hook = MakeControlHook(this, Method);
  Hook.Call = [Cell = FData->FFormHookTarget, Method](TMessage& Message) {
    return *Cell && ((*Cell)->*Method)(Message);
  };
  return Hook;
}

void TVadToolBarPager::SubclassForm() {
  if (FData->FSubclassedForm) return;
  FData->FSubclassedForm = FirstParentForm(*this);
  if (!FData->FSubclassedForm) return;
  FData->FFormHookTarget = std::make_shared<TVadToolBarPager*>(this);
  HookWindowProc(FData->FSubclassedForm, FormHook(&TVadToolBarPager::FormMessageBefore), hoBeforeMsg);
  HookWindowProc(FData->FSubclassedForm, FormHook(&TVadToolBarPager::FormMessageAfter), hoAfterMsg);
}

void TVadToolBarPager::UnsubclassForm() {
  if (!FData->FSubclassedForm) return;
  *FData->FFormHookTarget = nullptr;
  UnhookWindowProc(FData->FSubclassedForm, FormHook(&TVadToolBarPager::FormMessageBefore), hoBeforeMsg);
  UnhookWindowProc(FData->FSubclassedForm, FormHook(&TVadToolBarPager::FormMessageAfter), hoAfterMsg);
  FData->FSubclassedForm = nullptr;
}

// The wheel over an expanded ribbon walks its pages; the form never sees it.
// The platform lets the wheel message itself climb to the form, where the
// class library sends its own wheel notification; both carry the turn alike.
bool TVadToolBarPager::FormMessageBefore(TMessage& Message) {
  const bool Wheel = Message.Msg == CM_MOUSEWHEEL || Message.Msg == WM_MOUSEWHEEL;
  if (!Wheel || !FData->FEnableWheel || !FData->FExpanded || !HandleAllocated()) return false;
  POINT Cursor;
  GetCursorPos(Cursor);
  const TPoint P = ScreenToClient(TPoint(Cursor.x, Cursor.y));
  if (!ClientRect().Contains(P)) return false;
  if (FData->FNonActiveMouseWheelOnFocus && (Focused() || FocusWithin(GetFocus(), Handle()))) return false;
  if (static_cast<int16_t>(HIWORD(Message.WParam)) > 0)
    PrevActivePage();
  else
    NextActivePage();
  Message.Result = 1;
  return true;
}

// A click, move, resize, minimise or maximise of the form takes the key tips away.
bool TVadToolBarPager::FormMessageAfter(TMessage& Message) {
  const bool SysSize = Message.Msg == WM_SYSCOMMAND && ((Message.WParam & 0xFFF0) == kScMaximize ||
                                                        (Message.WParam & 0xFFF0) == kScMinimize);
  if (Message.Msg == WM_MOVING || Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_SIZE || SysSize)
    HideTabShortCutHints(true);
  return false;
}

}  // namespace vad_toolbar
