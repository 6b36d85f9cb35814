// The toolbar's own saved settings: whether it floated, where its window
// stood, its rows, its visibility and which controls showed. A docked place
// belongs to the dock panel's layout store.
#include <algorithm>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/Environment.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

bool PositionStoreUsable(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  return f.FPersistence->Enabled() && !f.FPersistence->Key().empty() && !f.FPersistence->Section().empty() &&
         !toolBar.ComponentState().Contains(csDesigning);
}

// A place saved on a screen that is gone, or written by hand, must not put the
// window where no one can reach it: it moves into the nearest work area.
void ClampFloatingWindow(TToolBarFields& f) {
  if (!f.FFloatingWindow) return;
  TFloatingWindow& w = *f.FFloatingWindow;
  const RECT place{w.Left(), w.Top(), w.Left() + w.Width(), w.Top() + w.Height()};
  MONITORINFO info;
  if (!GetMonitorInfo(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info)) return;
  const RECT& work = info.rcWork;
  const int x = std::max(static_cast<int>(work.left), std::min(w.Left(), static_cast<int>(work.right) - w.Width()));
  const int y = std::max(static_cast<int>(work.top), std::min(w.Top(), static_cast<int>(work.bottom) - w.Height()));
  if (x != w.Left() || y != w.Top()) w.SetBounds(x, y, w.Width(), w.Height());
}

// A stored point moved into the nearest work area before any window stands
// there: a value written by hand may lie where no window geometry reaches.
TPoint OnNearestScreen(TPoint p) {
  MONITORINFO info;
  if (!GetMonitorInfo(MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST), &info)) return p;
  const RECT& work = info.rcWork;
  return TPoint(std::clamp(p.X, static_cast<int>(work.left), std::max<int>(work.left, work.right - 1)),
                std::clamp(p.Y, static_cast<int>(work.top), std::max<int>(work.top, work.bottom - 1)));
}

}  // namespace

void TVadCustomToolBar::SavePosition() {
  if (!PositionStoreUsable(*this, *FData)) return;
  auto store = FData->FPersistence->OpenStore();
  if (!store) return;
  SavePosition(*store);
  // Written now, so a failed write reaches the caller instead of the writer's destructor.
  if (!TStoreBatch::Holds(*FData->FPersistence)) store->UpdateFile();
}

void TVadCustomToolBar::LoadPosition() {
  if (!PositionStoreUsable(*this, *FData)) return;
  if (auto store = FData->FPersistence->OpenStore()) LoadPosition(*store);
}

TPoint TVadCustomToolBar::GetPosition() const {
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow)
    return TPoint(FData->FFloatingWindow->Left(), FData->FFloatingWindow->Top());
  return TPoint(Left(), Top());
}

void TVadCustomToolBar::SavePosition(TCustomIniFile& store) {
  const String& section = FData->FPersistence->Section();
  const String& n = Name();
  if (FData->FToolBarState == tsFloating) {
    const TPoint at = GetPosition();
    store.WriteString(section, n + u".Name", n);
    store.WriteInteger(section, n + u".State", static_cast<int>(FData->FToolBarState));
    store.WriteInteger(section, n + u".FloatingRows", FData->FFloatingRows);
    store.WriteInteger(section, n + u".Left", at.X);
    store.WriteInteger(section, n + u".Top", at.Y);
    store.WriteInteger(section, n + u".Width", Width());
    store.WriteInteger(section, n + u".Height", Height());
    store.WriteInteger(section, n + u".Visible", Visible() ? 1 : 0);
  } else if (SameText(store.ReadString(section, n + u".Name", u""), n) &&
             store.ReadInteger(section, n + u".State", 0) == tsFloating) {
    // Docked since: no longer counts as floating.
    store.WriteInteger(section, n + u".State", static_cast<int>(FData->FToolBarState));
  }
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!c->Name().empty()) store.WriteInteger(section, n + u"." + c->Name(), c->Visible() ? 1 : 0);
  }
}

void TVadCustomToolBar::LoadPosition(TCustomIniFile& store) {
  const String& section = FData->FPersistence->Section();
  const String& n = Name();
  if (SameText(store.ReadString(section, n + u".Name", u""), n) &&
      store.ReadInteger(section, n + u".State", 0) == tsFloating) {
    const int rows = store.ReadInteger(section, n + u".FloatingRows", FData->FFloatingRows);
    const TPoint at = OnNearestScreen(
        TPoint(store.ReadInteger(section, n + u".Left", Left()), store.ReadInteger(section, n + u".Top", Top())));
    CreateFloatingWindow(at.X, at.Y, true);
    if (rows > FData->FFloatingRows) SetFloatingRows(rows);
    ClampFloatingWindow(*FData);
    const bool shown = store.ReadInteger(section, n + u".Visible", Visible() ? 1 : 0) != 0;
    if (shown != Visible()) SetVisible(shown);
  }
  bool changed = false;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (c->Name().empty()) continue;
    const bool shown = store.ReadInteger(section, n + u"." + c->Name(), c->Visible() ? 1 : 0) != 0;
    if (shown == c->Visible()) continue;
    c->SetVisible(shown);
    changed = true;
  }
  if (changed) PositionControls(true);
  FData->FPersistSettingLoaded = true;
}

}  // namespace vad_toolbar
