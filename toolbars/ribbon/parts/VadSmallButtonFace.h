#pragma once
// What the ribbon's small arrow buttons (the tab row's scroll buttons and the
// quick access toolbar's buttons) share: the arrow they show and their glow face.
#include <cstdint>

#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"
#include "toolbars/painting/VadToolBarPaintVista.h"

namespace vad_toolbar {

enum TScrollArrow : uint8_t { saLeft, saTop, saRight, saBottom, saNone };

// The glow face of a small button in a state; a pressed button inside a group
// keeps the normal border.
TGlowFace StateGlowFace(const TGlowButtonAppearance& a, bool enabled, bool down, bool hot, TButtonPosition position);

}  // namespace vad_toolbar
