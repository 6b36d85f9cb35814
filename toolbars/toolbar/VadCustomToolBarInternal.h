#pragma once
// Private: small helpers the toolbar's units share.
#include "platform/classes/Lists.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"

namespace vad_toolbar::toolbar_internal {

inline TControl* At(const TList& list, int index) { return static_cast<TControl*>(list.Get(index)); }

inline bool IsSeparator(const TControl* c) { return dynamic_cast<const TVadToolBarSeparator*>(c) != nullptr; }

// A control that sets the toolbar's thickness: an aligned one takes its size from the toolbar,
// so counting it would grow the toolbar each time it is laid out.
inline bool SetsThickness(const TControl* c) { return !IsSeparator(c) && c->Align() == alNone; }

// A glow button that stacks in a ribbon group's column (glyph or label size).
inline bool IsSmallGlowButton(const TControl* c) {
  auto* glow = dynamic_cast<const TVadCustomGlowButton*>(c);
  return glow && glow->ButtonSizeState() != bsLarge;
}

}  // namespace vad_toolbar::toolbar_internal
