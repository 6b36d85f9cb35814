#include "toolbars/menus/VadMenuWindowList.h"

#include <algorithm>

#include "platform/rtl/Conversions.h"

namespace vad_toolbar::menus {

namespace {

constexpr uint8_t kWindowListGroup = 205;

int MarkerIndex(const TMenuItem* WindowMenu) {
  for (int i = 0; i < WindowMenu->Count(); ++i) {
    const TMenuItem* item = WindowMenu->Items(i);
    if (item->ShortCut() == kWindowListMarker && item->Caption() == cLineCaption) return i;
  }
  return -1;
}

void AddMarker(TMenuItem* WindowMenu, bool Visible) {
  auto* marker = new TMenuItem(nullptr);
  marker->SetCaption(cLineCaption);
  marker->SetShortCut(kWindowListMarker);
  marker->SetVisible(Visible);
  WindowMenu->Add(marker);
}

}  // namespace

void RefreshWindowList(TMenuItem* WindowMenu, std::vector<TMdiChildEntry> Children, HWND Active,
                       const TNotifyEvent& OnClick) {
  const int marker = MarkerIndex(WindowMenu);
  if (marker < 0) {
    AddMarker(WindowMenu, !Children.empty());
  } else {
    WindowMenu->Items(marker)->SetVisible(!Children.empty());
    while (WindowMenu->Count() > marker + 1) WindowMenu->Delete(marker + 1);
  }
  std::stable_sort(Children.begin(), Children.end(),
                   [](const TMdiChildEntry& a, const TMdiChildEntry& b) { return a.Caption < b.Caption; });
  int number = 1;
  for (const TMdiChildEntry& child : Children) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(IntToStr(number++) + u" " + child.Caption);
    item->SetTag(reinterpret_cast<int64_t>(child.Window));
    item->OnClick = OnClick;
    item->SetRadioItem(true);
    item->SetGroupIndex(kWindowListGroup);
    item->SetChecked(child.Window == Active);
    WindowMenu->Add(item);
  }
}

}  // namespace vad_toolbar::menus
