#include "platform/win/UIState.h"

#include <map>
#include <mutex>

#include "platform/win/MessageLoop.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr WPARAM kCueAltKey = 0x12, kCueTabKey = 0x09, kCueLeftKey = 0x25, kCueDownKey = 0x28;
constexpr WORD kCuesHiddenAtFirst = UISF_HIDEFOCUS | UISF_HIDEACCEL;
constexpr WORD kCueFlags = UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE;

std::mutex gCueLock;
// What each top-level window hides, for itself and its children; a window not in the
// table hides both cues, as one that no key has reached yet.
std::map<HWND, WORD> gHiddenCues;

HWND CueRootOf(HWND window) {
  while (window && (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) window = GetParent(window);
  return window;
}

WORD HiddenCuesOf(HWND root) {
  std::lock_guard lock(gCueLock);
  auto found = gHiddenCues.find(root);
  return found == gHiddenCues.end() ? kCuesHiddenAtFirst : found->second;
}

WORD ChangedCues(WORD hidden, WPARAM change) {
  const WORD flags = HIWORD(change) & kCueFlags;
  switch (LOWORD(change)) {
    case UIS_SET: return hidden | flags;
    case UIS_CLEAR: return hidden & ~flags;
    case UIS_INITIALIZE: return kCuesHiddenAtFirst;
    default: return hidden;
  }
}

// The top-level window takes the change and tells every window under it.
LRESULT UpdateCues(HWND window, WPARAM change) {
  if (CueRootOf(window) == window) {
    std::lock_guard lock(gCueLock);
    auto found = gHiddenCues.try_emplace(window, kCuesHiddenAtFirst).first;
    found->second = ChangedCues(found->second, change);
  }
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_UPDATEUISTATE, change, 0);
  return 0;
}

// A child passes the request up; the top-level window updates only for a real change.
LRESULT ChangeCues(HWND window, WPARAM change) {
  const HWND root = CueRootOf(window);
  if (root != window) return SendMessage(root, WM_CHANGEUISTATE, change, 0);
  const WORD hidden = HiddenCuesOf(root);
  if (ChangedCues(hidden, change) != hidden) SendMessage(root, WM_UPDATEUISTATE, change, 0);
  return 0;
}

void ShowCuesOfKey(HWND window, WPARAM key) {
  WORD shown = 0;
  if (key == kCueAltKey) shown = UISF_HIDEACCEL;
  if (key == kCueTabKey || (key >= kCueLeftKey && key <= kCueDownKey)) shown = UISF_HIDEFOCUS;
  if (shown) ChangeCues(window, UIS_CLEAR | (WPARAM{shown} << 16));
}

}  // namespace

bool DefaultUIStateMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    case WM_QUERYUISTATE: result = HiddenCuesOf(CueRootOf(window)); return true;
    case WM_CHANGEUISTATE: result = ChangeCues(window, wParam); return true;
    case WM_UPDATEUISTATE: result = UpdateCues(window, wParam); return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: ShowCuesOfKey(window, wParam); return false;
    case WM_NCDESTROY: {
      std::lock_guard lock(gCueLock);
      gHiddenCues.erase(window);
      return false;
    }
    default: return false;
  }
}
