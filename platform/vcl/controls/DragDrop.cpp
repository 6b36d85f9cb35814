// Dragging inside the program: the drag in progress, its targets, the drag
// objects and the control's part in it.
#include "platform/vcl/controls/DragDrop.h"

#include <cstdlib>
#include <memory>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/ScreenCursor.h"

namespace {

// The one drag there can be at a time.
struct TDragSession {
  TControl* Source = nullptr;
  TDragObject* Object = nullptr;
  std::unique_ptr<TDragObject> OwnedObject;  // made here when OnStartDrag gave none
  HWND CaptureWindow = nullptr;
  bool Active = false;  // past the threshold
  TPoint StartPos;
  int Threshold = kDragThreshold;
  bool Accepted = false;
  TCursor SavedCursor = crDefault;
};

std::unique_ptr<TDragSession> gDrag;
// The session whose end is being told: a control freed meanwhile is forgotten in it.
TDragSession* gEnding = nullptr;
bool gReleasingCapture = false;

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MOUSEHWHEEL; }

bool IsButtonUp(UINT msg) { return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP; }

// Sends CM_DRAG about the drag object to target; the answer of the target.
LRESULT SendDragMessage(TDragObject* object, TControl* target, TDragMessage kind, TPoint pos) {
  TDragRec record{pos, object, target};
  return target->Perform(CM_DRAG, kind, reinterpret_cast<LPARAM>(&record));
}

LRESULT SendDragMessage(TControl* target, TDragMessage kind, TPoint pos) {
  return SendDragMessage(gDrag->Object, target, kind, pos);
}

void ShowDragCursor(TControl* target, TPoint pos) {
  TPoint local = target ? target->ScreenToClient(pos) : pos;
  TCursor cursor = gDrag->Object->GetDragCursor(target && gDrag->Accepted, local.X, local.Y);
  if (IScreenCursor* screen = ScreenCursor()) screen->SetCursor(cursor);
}

// The cursor moved to pos (screen) during an active drag. The targets' handlers may end the
// drag (freeing its source ends it): the session is touched only while it still runs.
void DragTo(TPoint pos) {
  const TDragSession* session = gDrag.get();
  auto running = [session] { return gDrag && gDrag.get() == session; };
  TDragObject& object = *gDrag->Object;
  TControl* target = FindDragTarget(pos, false);
  if (target) {
    // A control may hand the drop on to another one.
    LRESULT redirected = SendDragMessage(target, dmFindTarget, pos);
    if (!running()) return;
    if (redirected) target = reinterpret_cast<TControl*>(redirected);
  }
  const bool entering = target != object.DragTarget();
  if (entering) {
    if (TControl* old = object.DragTarget()) SendDragMessage(old, dmDragLeave, pos);
    if (!running()) return;
    object.SetDragTarget(target);
  }
  object.SetDragPos(pos);
  const bool accepted = target && SendDragMessage(target, entering ? dmDragEnter : dmDragMove, pos) != 0;
  if (!running()) return;
  gDrag->Accepted = accepted;
  ShowDragCursor(object.DragTarget(), pos);
}

// Ends the drag session without telling anyone; returns it for the telling.
std::unique_ptr<TDragSession> CloseSession() {
  std::unique_ptr<TDragSession> session = std::move(gDrag);
  if (IScreenCursor* screen = ScreenCursor()) screen->SetCursor(session->SavedCursor);
  if (GetCapture() == session->CaptureWindow) {
    gReleasingCapture = true;
    SetCaptureControl(nullptr);
    gReleasingCapture = false;
  }
  session->Source->SetControlState(session->Source->ControlState() - TControlState{csLButtonDown});
  return session;
}

void DragDone(bool drop) {
  if (!gDrag) return;
  TDragObject& object = *gDrag->Object;
  TControl* target = object.DragTarget();
  TPoint pos = object.DragPos();
  bool accepted = drop && gDrag->Active && target && gDrag->Accepted;
  // The drag lets the mouse go before the target hears of the drop, so a loop the drop runs
  // (adding many files) serves clicks and keys as any other loop does.
  std::unique_ptr<TDragSession> session = CloseSession();
  gEnding = session.get();
  if (target) SendDragMessage(&object, target, accepted ? dmDragDrop : dmDragLeave, pos);
  gEnding = nullptr;
  target = object.DragTarget();
  TPoint local = accepted && target ? target->ScreenToClient(pos) : TPoint();
  object.Finished(accepted ? target : nullptr, local.X, local.Y, accepted);
}

// Forgets control, freed while the session's end is told, as its target and its source.
void ForgetInEndingSession(TControl* control) {
  if (gEnding->Object->DragTarget() == control) gEnding->Object->SetDragTarget(nullptr);
  if (gEnding->Source != control) return;
  gEnding->Source = nullptr;
  if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(gEnding->Object)) controlObject->SetControl(nullptr);
}

}  // namespace

// ---- drag objects ----

TCursor TDragObject::GetDragCursor(bool accepted, int, int) { return accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TControl*, int, int, bool) {}

void TBaseDragControlObject::Finished(TControl* target, int x, int y, bool) {
  if (FControl) FControl->DoEndDrag(target, x, y);
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int x, int y) {
  if (accepted && Control()) return Control()->DragCursor();
  return TBaseDragControlObject::GetDragCursor(accepted, x, y);
}

TDragObject* DragObjectInProgress() { return gDrag ? gDrag->Object : nullptr; }

TPersistent* DragSourceOf(TDragObject* object) {
  if (auto* controlObject = dynamic_cast<TDragControlObject*>(object)) return controlObject->Control();
  return object;
}

// A released control is no target: the drop goes to the nearest parent that is not released.
TControl* FindDragTarget(TPoint pos, bool allowDisabled) {
  TWinControl* window = FindControl(WindowFromPoint(pos));
  while (window && (ReleasePending(window) || (!allowDisabled && !window->Enabled()))) window = window->Parent();
  if (!window) return nullptr;
  TControl* child = window->ControlAtPos(window->ScreenToClient(pos), allowDisabled);
  return child && !ReleasePending(child) ? child : window;
}

// ---- the control's part ----

// OnStartDrag may free the control or its window, or start another drag itself.
void TControl::BeginDrag(bool immediate, int threshold) {
  if (gDrag || ComponentState().Contains(csDestroying)) return;
  auto* windowed = dynamic_cast<TWinControl*>(this);
  if (!windowed) windowed = FParent;
  if (!windowed) return;
  TGuard<TControl> self(this);
  TGuard<TWinControl> window(windowed);
  const bool held = MouseButtonHeld();
  TDragObject* object = nullptr;
  DoStartDrag(object);
  if (!self || !window || gDrag) return;
  // As the desktop's drag takes the mouse to a window of its own, the one that tracked the press
  // loses it first: a list box then reports its choice, which may free it or start a drag.
  SetCaptureControl(nullptr);
  if (!self || !window || gDrag) return;
  auto session = std::make_unique<TDragSession>();
  session->Source = this;
  if (!object) {
    session->OwnedObject = std::make_unique<TDragControlObject>(this);
    object = session->OwnedObject.get();
  }
  session->Object = object;
  session->Threshold = threshold < 0 ? kDragThreshold : threshold;
  POINT cursor;
  GetCursorPos(cursor);
  session->StartPos = cursor;
  session->SavedCursor = ScreenCursor() ? ScreenCursor()->Cursor() : crDefault;
  session->CaptureWindow = windowed->Handle();
  object->SetDragPos(cursor);
  object->SetDragTarget(nullptr);
  gDrag = std::move(session);
  SetCapture(gDrag->CaptureWindow);
  // A box the handlers showed took the release: the drag ends as a release before the threshold.
  if (held && !MouseButtonHeld()) {
    DragDone(false);
  } else if (immediate) {
    gDrag->Active = true;
    DragTo(cursor);
  }
}

void TControl::EndDrag(bool drop) {
  if (Dragging()) DragDone(drop);
}

bool TControl::Dragging() const { return gDrag && gDrag->Source == this; }

void TControl::DoStartDrag(TDragObject*& dragObject) { Fire(OnStartDrag, this, dragObject); }

void TControl::DoEndDrag(TPersistent* target, int x, int y) { Fire(OnEndDrag, this, target, x, y); }

void TControl::DragOver(TPersistent* source, int x, int y, TDragState state, bool& accept) {
  accept = false;
  if (!OnDragOver) return;
  accept = true;
  Fire(OnDragOver, this, source, x, y, state, accept);
}

void TControl::DragDrop(TPersistent* source, int x, int y) { Fire(OnDragDrop, this, source, x, y); }

void TControl::CMDrag(TMessage& message) {
  auto* record = reinterpret_cast<TDragRec*>(message.LParam);
  if (!record) return;
  TPoint local = ScreenToClient(record->Pos);
  TPersistent* source = DragSourceOf(record->Source);
  bool accept = false;
  switch (static_cast<TDragMessage>(message.WParam)) {
    case dmDragEnter: DragOver(source, local.X, local.Y, dsDragEnter, accept); break;
    case dmDragMove: DragOver(source, local.X, local.Y, dsDragMove, accept); break;
    case dmDragLeave: DragOver(source, local.X, local.Y, dsDragLeave, accept); break;
    case dmDragDrop: DragDrop(source, local.X, local.Y); break;
    case dmFindTarget: message.Result = reinterpret_cast<LRESULT>(this); return;
    default: break;
  }
  message.Result = accept ? 1 : 0;
}

// ---- the drag's share of the messages ----

bool DragInterceptsMessage(TWinControl& receiver, TMessage& message) {
  if (!gDrag || !receiver.HandleAllocated() || receiver.Handle() != gDrag->CaptureWindow) return false;
  if (message.Msg == WM_CAPTURECHANGED) {
    if (!gReleasingCapture) DragDone(false);
    return false;
  }
  if (!IsMouseMessage(message.Msg)) return false;
  TPoint pos = receiver.ClientToScreen(PointFromLParam(message.LParam));
  if (message.Msg == WM_MOUSEMOVE) {
    if (!gDrag->Active && (std::abs(pos.X - gDrag->StartPos.X) > gDrag->Threshold ||
                           std::abs(pos.Y - gDrag->StartPos.Y) > gDrag->Threshold))
      gDrag->Active = true;
    if (gDrag->Active) DragTo(pos);
  } else if (IsButtonUp(message.Msg)) {
    DragDone(true);
  }
  return true;
}

bool DragKeyMessage(const MSG& msg) {
  if (!gDrag || msg.message != WM_KEYDOWN) return false;
  if (msg.wParam == VK_ESCAPE) DragDone(false);
  return true;
}

void DragControlDestroyed(TControl* control) {
  if (gEnding) ForgetInEndingSession(control);
  if (!gDrag) return;
  if (gDrag->Object->DragTarget() == control) {
    gDrag->Object->SetDragTarget(nullptr);
    gDrag->Accepted = false;
  }
  if (gDrag->Source != control) return;
  // Nobody is left to tell that the drag ended.
  std::unique_ptr<TDragSession> session = CloseSession();
  if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(session->Object)) controlObject->SetControl(nullptr);
}

KES_PUBLISHED_CPP(TDragObject) {}

KES_PUBLISHED_CPP(TBaseDragControlObject) {}

KES_PUBLISHED_CPP(TDragControlObject) {}
