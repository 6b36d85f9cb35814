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

bool TVadCustomToolBar::PositionStoreUsable() const {
  return FData->FPersistence->Enabled() && !FData->FPersistence->Key().empty() &&
         !FData->FPersistence->Section().empty() && !ComponentState().Contains(csDesigning);
}

void TVadCustomToolBar::SavePosition() {
  if (!PositionStoreUsable()) return;
  if (auto Store = FData->FPersistence->OpenStore()) SavePosition(*Store);
}

void TVadCustomToolBar::LoadPosition() {
  if (!PositionStoreUsable()) return;
  if (auto Store = FData->FPersistence->OpenStore()) LoadPosition(*Store);
}

TPoint TVadCustomToolBar::GetPosition() const {
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow)
    return TPoint(FData->FFloatingWindow->Left(), FData->FFloatingWindow->Top());
  return TPoint(Left(), Top());
}

void TVadCustomToolBar::SavePosition(TCustomIniFile& Store) {
  const String& Section = FData->FPersistence->Section();
  const String& N = Name();
  if (FData->FToolBarState == tsFloating) {
    const TPoint At = GetPosition();
    Store.WriteString(Section, N + u".Name", N);
    Store.WriteInteger(Section, N + u".State", static_cast<int>(FData->FToolBarState));
    Store.WriteInteger(Section, N + u".FloatingRows", FData->FFloatingRows);
    Store.WriteInteger(Section, N + u".Left", At.X);
    Store.WriteInteger(Section, N + u".Top", At.Y);
    Store.WriteInteger(Section, N + u".Width", Width());
    Store.WriteInteger(Section, N + u".Height", Height());
    Store.WriteInteger(Section, N + u".Visible", Visible() ? 1 : 0);
  } else if (SameText(Store.ReadString(Section, N + u".Name", u""), N) &&
             Store.ReadInteger(Section, N + u".State", 0) == tsFloating) {
    // Docked since: no longer counts as floating.
    Store.WriteInteger(Section, N + u".State", static_cast<int>(FData->FToolBarState));
  }
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!C->Name().empty()) Store.WriteInteger(Section, N + u"." + C->Name(), C->Visible() ? 1 : 0);
  }
}

void TVadCustomToolBar::LoadPosition(TCustomIniFile& Store) {
  const String& Section = FData->FPersistence->Section();
  const String& N = Name();
  if (SameText(Store.ReadString(Section, N + u".Name", u""), N) &&
      Store.ReadInteger(Section, N + u".State", 0) == tsFloating) {
    const int Rows = Store.ReadInteger(Section, N + u".FloatingRows", FData->FFloatingRows);
    const TPoint At = OnNearestScreen(
        TPoint(Store.ReadInteger(Section, N + u".Left", Left()), Store.ReadInteger(Section, N + u".Top", Top())));
    CreateFloatingWindow(At.X, At.Y, true);
    if (Rows > FData->FFloatingRows) SetFloatingRows(Rows);
    ClampFloatingWindow();
    const bool Shown = Store.ReadInteger(Section, N + u".Visible", Visible() ? 1 : 0) != 0;
    if (Shown != Visible()) SetVisible(Shown);
  }
  bool Changed = false;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (C->Name().empty()) continue;
    const bool Shown = Store.ReadInteger(Section, N + u"." + C->Name(), C->Visible() ? 1 : 0) != 0;
    if (Shown == C->Visible()) continue;
    C->SetVisible(Shown);
    Changed = true;
  }
  if (Changed) PositionControls(true);
  FData->FPersistSettingLoaded = true;
}

// A stored point moved into the nearest work area before any window stands
// there: a value written by hand may lie where no window geometry reaches.
TPoint TVadCustomToolBar::OnNearestScreen(TPoint P) {
  // No screen lies farther from the origin than the screens' whole extent.
  const int Wide = std::max(1, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  const int High = std::max(1, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  P = TPoint(std::clamp(P.X, -Wide, 2 * Wide), std::clamp(P.Y, -High, 2 * High));
  MONITORINFO Info;
  if (!GetMonitorInfo(MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST), &Info)) return P;
  const RECT& Work = Info.rcWork;
  return TPoint(std::clamp(P.X, static_cast<int>(Work.left), std::max<int>(Work.left, Work.right - 1)),
                std::clamp(P.Y, static_cast<int>(Work.top), std::max<int>(Work.top, Work.bottom - 1)));
}

// A place saved on a screen that is gone, or written by hand, must not put the
// window where no one can reach it: it moves into the nearest work area.
void TVadCustomToolBar::ClampFloatingWindow() {
  if (!FData->FFloatingWindow) return;
  TFloatingWindow& W = *FData->FFloatingWindow;
  const RECT Place{W.Left(), W.Top(), W.Left() + W.Width(), W.Top() + W.Height()};
  MONITORINFO Info;
  if (!GetMonitorInfo(MonitorFromRect(&Place, MONITOR_DEFAULTTONEAREST), &Info)) return;
  const RECT& Work = Info.rcWork;
  const int X = std::max(static_cast<int>(Work.left), std::min(W.Left(), static_cast<int>(Work.right) - W.Width()));
  const int Y = std::max(static_cast<int>(Work.top), std::min(W.Top(), static_cast<int>(Work.bottom) - W.Height()));
  if (X != W.Left() || Y != W.Top()) W.SetBounds(X, Y, W.Width(), W.Height());
}

}  // namespace vad_toolbar
