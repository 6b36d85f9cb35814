// Alignment and anchors: how a container places its children when it or one
// of them changes.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ChildWalk.h"

namespace {

// The order of two controls of the same alignment: alTop by top edge,
// alBottom by bottom edge from below, and so on.
bool InsertBefore(const TControl* a, const TControl* b, TAlign align) {
  switch (align) {
    case alTop: return a->Top() < b->Top();
    case alBottom: return a->Top() + a->Height() >= b->Top() + b->Height();
    case alLeft: return a->Left() < b->Left();
    case alRight: return a->Left() + a->Width() >= b->Left() + b->Width();
    default: return false;
  }
}

}  // namespace

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* control) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  // A child's OnResize may free this control.
  TGuard<TWinControl> self(this);
  TRect rect = ClientRect();
  AdjustClientRect(rect);
  AlignControls(control, rect);
  if (!self) return;
  FControlState.Exclude(csAlignmentNeeded);
  --FAlignLevel;
}

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  FControlState.Include(csAligning);
  // A child's OnResize may free this control, the control asking or another child.
  TGuard<TWinControl> self(this);
  TGuard<TControl> asking(control);
  TScopeExit aligned([&self] {
    if (self) self->FControlState.Exclude(csAligning);
  });
  // Anchors keep their distances to the whole client area, not to what the
  // aligned controls leave of it.
  TRect wholeArea = rect;
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom})
    if (!DoAlign(asking.Get(), align, rect)) return;
  DoAlign(asking.Get(), alNone, wholeArea);
}

bool TWinControl::DoAlign(TControl* control, TAlign align, TRect& rect) {
  std::vector<TControl*> list;
  auto takes = [align](TControl* c) { return c->Align() == align && (align == alNone || c->Visible()); };
  if (control && control->Parent() == this && takes(control)) list.push_back(control);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child == control || !takes(child)) continue;
    auto at =
        std::find_if(list.begin(), list.end(), [&](TControl* placed) { return InsertBefore(child, placed, align); });
    list.insert(at, child);
  }
  TGuard<TWinControl> self(this);
  const std::vector<TGuard<TControl>> placing(list.begin(), list.end());
  for (const TGuard<TControl>& child : placing) {
    if (!self) return false;
    if (!child || child->Parent() != this) continue;
    if (align == alNone) AnchorPosition(child.Get(), rect);
    else DoPosition(child.Get(), align, rect);
  }
  return static_cast<bool>(self);
}

void TWinControl::DoPosition(TControl* control, TAlign align, TRect& rect) {
  int left = control->Left();
  int top = control->Top();
  int width = control->Width();
  int height = control->Height();
  switch (align) {
    case alTop:
      left = rect.Left;
      top = rect.Top;
      width = rect.Width();
      break;
    case alBottom:
      left = rect.Left;
      top = rect.Bottom - height;
      width = rect.Width();
      break;
    case alLeft:
      left = rect.Left;
      top = rect.Top;
      height = rect.Height();
      break;
    case alRight:
      left = rect.Right - width;
      top = rect.Top;
      height = rect.Height();
      break;
    case alClient:
      left = rect.Left;
      top = rect.Top;
      width = rect.Width();
      height = rect.Height();
      break;
    case alCustom: CustomAlignPosition(control, left, top, width, height, rect); break;
    default: break;
  }
  TGuard<TControl> placed(control);
  control->SetBounds(left, top, width, height);
  // Its OnResize may have freed it: the room stays for the others.
  if (!placed) return;
  // Constraints may have kept the control from taking the size it was given.
  switch (align) {
    case alTop: rect.Top += control->Height(); break;
    case alBottom: rect.Bottom -= control->Height(); break;
    case alLeft: rect.Left += control->Width(); break;
    case alRight: rect.Right -= control->Width(); break;
    default: break;
  }
}

// A control anchored other than left and top keeps its distances to the
// anchored edges of the parent's client area (or its relative centre), as
// measured when the anchors were last set or the control last moved.
void TWinControl::AnchorPosition(TControl* control, const TRect& rect) {
  TAnchors anchors = control->Anchors();
  TPoint original = control->FOriginalParentSize;
  if (anchors == TAnchors{akLeft, akTop} || original.X == 0 || original.Y == 0) return;
  TPoint rules = control->FAnchorRules;
  int left = control->Left();
  int top = control->Top();
  int width = control->Width();
  int height = control->Height();
  if (anchors.Contains(akRight)) {
    if (anchors.Contains(akLeft)) width = rect.Right - (original.X - rules.X);
    else left = rect.Right - (original.X - rules.X);
  } else if (!anchors.Contains(akLeft)) {
    left = rules.X * rect.Right / original.X - width / 2;
  }
  if (anchors.Contains(akBottom)) {
    if (anchors.Contains(akTop)) height = rect.Bottom - (original.Y - rules.Y);
    else top = rect.Bottom - (original.Y - rules.Y);
  } else if (!anchors.Contains(akTop)) {
    top = rules.Y * rect.Bottom / original.Y - height / 2;
  }
  control->SetBounds(left, top, width, height);
}

// A child's OnResize, fired as it moves or realigns, may free a sibling, this control or the child.
void TWinControl::FlipChildren(bool allLevels) {
  if (ControlCount() == 0) return;
  DisableAlign();
  TGuard<TWinControl> self(this);
  DoFlipChildren();
  if (!self) return;
  EnableAlign();
  // Inner levels flip once this level has been aligned, so they mirror within their final widths.
  if (!self || !allLevels) return;
  ForEachChildLeft(this, ChildrenOf(*this), [](TControl* child) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->FlipChildren(true);
  });
}

void TWinControl::DoFlipChildren() {
  const int width = ClientWidth();
  if (!ForEachChildLeft(this, ChildrenOf(*this),
                        [width](TControl* child) { child->SetLeft(width - child->Width() - child->Left()); }))
    return;
  ForEachChildLeft(this, ChildrenOf(*this), [](TControl* child) {
    const TAnchors anchors = child->Anchors();
    if (anchors.Contains(akLeft) != anchors.Contains(akRight))
      child->SetAnchors(anchors - TAnchors{akLeft, akRight} +
                        (anchors.Contains(akLeft) ? TAnchors{akRight} : TAnchors{akLeft}));
    if (child->Align() == alLeft) child->SetAlign(alRight);
    else if (child->Align() == alRight) child->SetAlign(alLeft);
  });
}
