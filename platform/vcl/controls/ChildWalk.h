#pragma once
// Private: walking a control's children across calls that may run handlers.
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"

// Calls each of children (parent's, listed before the first call) that is still parent's child
// when its turn comes, once: a handler a call fires (OnResize, OnShow, a message's handler) may
// free a sibling, the parent or the child itself. False once the parent is gone.
template <class TChild, class TCall>
bool ForEachChildLeft(TWinControl* parent, const std::vector<TChild*>& children, TCall call) {
  TGuard<TWinControl> self(parent);
  const std::vector<TGuard<TChild>> guarded(children.begin(), children.end());
  for (const TGuard<TChild>& child : guarded) {
    if (!self) return false;
    if (child && child->Parent() == parent) call(child.Get());
  }
  return static_cast<bool>(self);
}

// Every child of parent, graphic ones first, as Controls(i) counts them.
std::vector<TControl*> ChildrenOf(const TWinControl& parent);
