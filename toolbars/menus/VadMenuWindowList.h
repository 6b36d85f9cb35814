#pragma once
// The list of MDI children at the end of a frame's Window menu, after a
// marker item, rebuilt on every refresh.
#include <vector>

#include "platform/vcl/menus/Menus.h"

namespace vad_toolbar::menus {

constexpr TShortCut kWindowListMarker = 0xABCD;

struct TMdiChildEntry {
  String Caption;
  HWND Window = nullptr;
};

// The marker is the Window menu's separator with the marker shortcut: both
// must match, so an item of the program's own that carries the shortcut is
// neither taken for it nor makes the menu grow. The children follow it,
// sorted by caption, numbered from 1, the active one checked.
void RefreshWindowList(TMenuItem* windowMenu, std::vector<TMdiChildEntry> children, HWND active,
                       const TNotifyEvent& onClick);

}  // namespace vad_toolbar::menus
