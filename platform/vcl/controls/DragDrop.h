#pragma once
// Dragging inside the program: the drag objects and what CM_DRAG carries.
// A drag starts with TControl::BeginDrag (or a press on a control whose
// DragMode is dmAutomatic); the mouse is then captured, targets under the
// cursor are asked through CM_DRAG whether they accept, the cursor shows
// the answer, and a release drops on an accepting target (Escape cancels).
#include "platform/classes/Persistent.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/graphics/Types.h"

class TControl;

// How far (in pixels, either way) the mouse moves before a non-immediate drag starts.
constexpr int kDragThreshold = 5;

class TDragObject : public TPersistent {
  KES_CLASS(TDragObject, TPersistent)

 public:
  TDragObject() = default;
  // The cursor shown over a target that accepts the drop, or refuses it.
  virtual TCursor GetDragCursor(bool accepted, int x, int y);
  // Called once the drag is over; target is nullptr when nothing took the drop.
  virtual void Finished(TControl* target, int x, int y, bool accepted);
  // The cursor position (screen) and the control under it, as last seen.
  TPoint DragPos() const { return FDragPos; }
  TControl* DragTarget() const { return FDragTarget; }
  void SetDragPos(TPoint value) { FDragPos = value; }
  void SetDragTarget(TControl* value) { FDragTarget = value; }

 private:
  TPoint FDragPos;
  TControl* FDragTarget = nullptr;
};

// A drag object that carries the control it was dragged from.
class TBaseDragControlObject : public TDragObject {
  KES_CLASS(TBaseDragControlObject, TDragObject)

 public:
  explicit TBaseDragControlObject(TControl* control = nullptr) : FControl(control) {}
  TControl* Control() const { return FControl; }
  void SetControl(TControl* value) { FControl = value; }
  // Tells the control that its drag ended (its OnEndDrag).
  void Finished(TControl* target, int x, int y, bool accepted) override;

 private:
  TControl* FControl;
};

// The drag object made for a control when OnStartDrag gives none; targets
// see the control itself as the drag's source. Its cursor is the control's
// DragCursor over an accepting target.
class TDragControlObject : public TBaseDragControlObject {
  KES_CLASS(TDragControlObject, TBaseDragControlObject)

 public:
  explicit TDragControlObject(TControl* control = nullptr) : TBaseDragControlObject(control) {}
  TCursor GetDragCursor(bool accepted, int x, int y) override;
};

// What CM_DRAG carries in its LParam; WParam is the TDragMessage.
struct TDragRec {
  TPoint Pos;  // screen coordinates
  TDragObject* Source = nullptr;
  TControl* Target = nullptr;
};

// The control under a screen point that a drop would go to (windowed or not), nullptr over none.
TControl* FindDragTarget(TPoint pos, bool allowDisabled);
// The drag in progress, nullptr when there is none.
TDragObject* DragObjectInProgress();
// What the targets see as the drag's source: the control for a TDragControlObject, else the object.
TPersistent* DragSourceOf(TDragObject* object);
