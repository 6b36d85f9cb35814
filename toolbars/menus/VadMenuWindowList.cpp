/*
 * Keeps a numbered list of MDI children at the end of a Window menu. A separator with a special
 * shortcut marks where the list starts, so each refresh finds it, drops what follows and appends
 * the children anew. Items added behind the marker by other code are therefore lost at the next
 * refresh.
 */
#include "toolbars/menus/VadMenuWindowList.h"

#include <algorithm>

#include "platform/rtl/Conversions.h"

namespace vad_toolbar::menus {

namespace {

constexpr uint8_t kWindowListGroup = 205;

int MarkerIndex(const TMenuItem* windowMenu) {
  for (int i = 0; i < windowMenu->Count(); ++i) {
    const TMenuItem* item = windowMenu->Items(i);
    if (item->ShortCut() == kWindowListMarker && item->Caption() == cLineCaption) return i;
  }
  return -1;
}

void AddMarker(TMenuItem* windowMenu, bool visible) {
  auto* marker = new TMenuItem(nullptr);
  marker->SetCaption(cLineCaption);
  marker->SetShortCut(kWindowListMarker);
  marker->SetVisible(visible);
  windowMenu->Add(marker);
}

}  // namespace

void RefreshWindowList(TMenuItem* windowMenu, std::vector<TMdiChildEntry> children, HWND active,
                       const TNotifyEvent& onClick) {
  const int marker = MarkerIndex(windowMenu);
  if (marker < 0) {
    AddMarker(windowMenu, !children.empty());
  } else {
    windowMenu->Items(marker)->SetVisible(!children.empty());
    while (windowMenu->Count() > marker + 1) windowMenu->Delete(marker + 1);
  }
  // Children with equal captions keep the order they were passed in.
  std::stable_sort(children.begin(), children.end(),
                   [](const TMdiChildEntry& a, const TMdiChildEntry& b) { return a.Caption < b.Caption; });
  int number = 1;
  for (const TMdiChildEntry& child : children) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(IntToStr(number++) + u" " + child.Caption);
    // The tag carries the child's window handle, which TVadMainMenu::WindowMenuItemClick reads
    // back to activate it.
    item->SetTag(reinterpret_cast<int64_t>(child.Window));
    item->OnClick = onClick;
    item->SetRadioItem(true);
    item->SetGroupIndex(kWindowListGroup);
    item->SetChecked(child.Window == active);
    windowMenu->Add(item);
  }
}

}  // namespace vad_toolbar::menus
