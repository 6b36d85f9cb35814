// The toolbar's control list and its upkeep as child controls come and go.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// After the last entry left of C, or level with it and not below it.
void InsertByLeftThenTop(TList& List, TControl* C) {
  int J = List.Count();
  while (J > 0 && (At(List, J - 1)->Left() > C->Left() ||
                   (At(List, J - 1)->Left() == C->Left() && At(List, J - 1)->Top() > C->Top())))
    --J;
  List.Insert(J, C);
}

}  // namespace

TControl* TVadCustomToolBar::GetToolBarControls(int Index) const {
  if (Index < 0 || Index >= FData->FVTBControls->Count()) return nullptr;
  return At(*FData->FVTBControls, Index);
}

int TVadCustomToolBar::AddToolBarControl(TControl* Control) {
  if (!Control || FData->FVTBControls->IndexOf(Control) >= 0 || Control->Parent() == this) return -1;
  Control->SetParent(this);
  const int Index = FData->FVTBControls->IndexOf(Control);
  if (Index < 0) return -1;
  FData->FVTBControls->Move(Index, FData->FVTBControls->Count() - 1);
  PositionControls(true);
  return FData->FVTBControls->Count() - 1;
}

int TVadCustomToolBar::InsertToolBarControl(int Index, TControl* Control) {
  if (!Control || FData->FVTBControls->IndexOf(Control) >= 0 || Control->Parent() == this) return -1;
  Control->SetParent(this);
  const int Current = FData->FVTBControls->IndexOf(Control);
  if (Current < 0) return -1;
  const int Target = std::clamp(Index, 0, FData->FVTBControls->Count() - 1);
  FData->FVTBControls->Move(Current, Target);
  PositionControls(true);
  return Target;
}

void TVadCustomToolBar::MoveToolBarControl(int FromIndex, int ToIndex) {
  const int Count = FData->FVTBControls->Count();
  if (FromIndex < 0 || FromIndex >= Count || ToIndex < 0 || ToIndex >= Count || FromIndex == ToIndex) return;
  void* Control = FData->FVTBControls->Get(FromIndex);
  FData->FRUControls->Remove(Control);
  FData->FLUHidedControls->Remove(Control);
  FData->FVTBControls->Move(FromIndex, ToIndex);
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::EnableAllControls(bool Value) {
  if (ComponentState().Contains(csDesigning)) return;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C->Visible() && !dynamic_cast<TVadToolBarSeparator*>(C)) C->SetEnabled(Value);
  }
}

int TVadCustomToolBar::GetInsertIndex(int Index, int X, int Y) const {
  const int Count = FData->FVTBControls->Count();
  if (Index >= 0 && Count <= 1) return Index;
  if (X == 0 || Y == 0) return Count;
  const bool Horizontal = IsHorizontalToolBar();
  for (int I = 0; I < Count; ++I) {
    if (I == Index) continue;
    const TControl* C = At(*FData->FVTBControls, I);
    if ((Horizontal ? C->Left() : C->Top()) >= (Horizontal ? X : Y)) return I;
  }
  return Count;
}

int TVadCustomToolBar::MoveControlToPosition(int Index, int X, int Y) {
  const int K = GetInsertIndex(Index, X, Y);
  if (K != Index) {
    void* Control = FData->FVTBControls->Get(Index);
    FData->FVTBControls->Delete(Index);
    FData->FVTBControls->Insert(Index < K ? K - 1 : K, Control);
  }
  return K;
}

void TVadCustomToolBar::ControlInserted(TControl* Control) {
  const bool Quiet = ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
  if (auto* TBControl = dynamic_cast<TVadCustomToolBarControl*>(Control)) {
    TBControl->RegisteredWith(this);
    TBControl->SetPosition(FData->FPosition);
    if (!Quiet) TBControl->AdjustSize();
  }
  if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Control)) {
    GiveGlowButtonLooks(*Glow);
    if (!ComponentState().Contains(csDesigning)) HookGlowButton(*Glow);
  }
  const int Index = FData->FVTBControls->IndexOf(Control);
  if (Index < 0) FData->FVTBControls->Insert(GetInsertIndex(-1, Control->Left(), Control->Top()), Control);
  else MoveControlToPosition(Index, Control->Left(), Control->Top());
  if (FData->FAutoRUL && FData->FRUControls->IndexOf(Control) < 0) FData->FRUControls->Add(Control);
  PositionControls(true);
}

void TVadCustomToolBar::ControlRemoved(TControl* Control) {
  if (FData->FVTBControls->IndexOf(Control) < 0) return;
  if (auto* TBControl = dynamic_cast<TVadCustomToolBarControl*>(Control)) TBControl->UnregisteredFrom(this);
  FData->FVTBControls->Remove(Control);
  FData->FArrangedHidden->Remove(Control);
  if (FData->FAutoRUL) {
    FData->FRUControls->Remove(Control);
    FData->FLUHidedControls->Remove(Control);
  }
  PositionControls(true);
}

void TVadCustomToolBar::BuildControlList() {
  FData->FVTBControls->Clear();
  const bool Page = OnRibbonPage();
  const bool Horizontal = IsHorizontalToolBar();
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (dynamic_cast<IVadToolBarOwnWindow*>(C)) continue;
    if (Page) {
      InsertByLeftThenTop(*FData->FVTBControls, C);
      continue;
    }
    const auto Coord = [Horizontal](const TControl* X) { return Horizontal ? X->Left() : X->Top(); };
    int J = FData->FVTBControls->Count();
    while (J > 0 && Coord(At(*FData->FVTBControls, J - 1)) > Coord(C)) --J;
    FData->FVTBControls->Insert(J, C);
  }
  if (FData->FAutoRUL) FData->FRUControls->AssignList(*FData->FVTBControls);
}

void TVadCustomToolBar::GetSortedControls(TList& List, bool VisibleOnly) const {
  List.Clear();
  const bool Horizontal = IsHorizontalToolBar();
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if ((VisibleOnly && !C->Visible()) || dynamic_cast<IVadToolBarOwnWindow*>(C)) continue;
    if (Horizontal) InsertByLeftThenTop(List, C);
    else List.Insert(0, C);
  }
}

}  // namespace vad_toolbar
