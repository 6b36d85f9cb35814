#pragma once
// Small helpers the toolbar's units share.
#include "platform/classes/Lists.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"

namespace vad_toolbar::toolbar_internal {

inline TControl* At(const TList& List, int Index) { return static_cast<TControl*>(List.Get(Index)); }

inline bool IsSeparator(const TControl* C) { return dynamic_cast<const TVadToolBarSeparator*>(C) != nullptr; }

// A glow button that stacks in a ribbon group's column (glyph or label size).
inline bool IsSmallGlowButton(const TControl* C) {
  auto* Glow = dynamic_cast<const TVadCustomGlowButton*>(C);
  return Glow && Glow->ButtonSizeState() != bsLarge;
}

}  // namespace vad_toolbar::toolbar_internal
