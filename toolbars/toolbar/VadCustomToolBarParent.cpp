// The toolbar's state following its parent (docked, floating, fixed), the
// styler it paints with, and the hook on its form's window procedure.
#include "controls/QvWndProcHook.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

IVadToolBarHost* TVadCustomToolBar::Host() const { return dynamic_cast<IVadToolBarHost*>(Parent()); }

bool TVadCustomToolBar::OnRibbonPage() const {
  const IVadToolBarHost* H = Host();
  return H && H->ToolBarHostKind() == hkRibbonPage;
}

bool TVadCustomToolBar::InCompactWindow() const {
  const IVadToolBarHost* H = Host();
  return H && H->ToolBarHostKind() == hkCompactWindow;
}

TCustomForm* TVadCustomToolBar::GetToolBarForm() const {
  const TControl* Start = dynamic_cast<TControl*>(FData->FCurrentDock ? FData->FCurrentDock : FData->FLastDock);
  if (!Start) Start = Parent();
  for (const TControl* C = Start; C; C = C->Parent())
    if (auto* Form = dynamic_cast<const TCustomForm*>(C)) return const_cast<TCustomForm*>(Form);
  return nullptr;
}

void TVadCustomToolBar::SetVadDockPanel(IVadToolBarDockSite* Site) {
  if (!Site || Site == FData->FCurrentDock) return;
  if (auto* Panel = dynamic_cast<TWinControl*>(Site)) SetParent(Panel);
}

void TVadCustomToolBar::LeaveDock() {
  if (FData->FCurrentDock) FData->FCurrentDock->RemoveToolBar(this);
  FData->FCurrentDock = nullptr;
  FData->FCurrentDockControl = nullptr;
}

// Hands the window itself to the new parent, so a drag under capture goes on.
void TVadCustomToolBar::KeepWindowWhileMoving(TWinControl* Value) {
  HWND Kept = FHandle;
  FHandle = nullptr;
  try {
    TWinControl::SetParent(nullptr);
    FHandle = Kept;
    if (Kept) ::SetParentWindow(Kept, Value->Handle());
    TWinControl::SetParent(Value);
  } catch (...) {
    FData->FChangingParent = false;
    throw;
  }
}

void TVadCustomToolBar::SetParent(TWinControl* Value) {
  const bool Loading = ComponentState().Contains(csLoading);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (Value == Parent()) return;
  FData->FChangingParent = true;
  if (FData->FDragging && Value && HandleAllocated()) KeepWindowWhileMoving(Value);
  else TWinControl::SetParent(Value);
  FData->FOldState = FData->FToolBarState;
  auto* Kind = dynamic_cast<IVadToolBarHost*>(Value);
  auto* Site = dynamic_cast<IVadToolBarDockSite*>(Value);
  bool Docked = false;
  bool Undocked = false;
  if (Site && Site != FData->FCurrentDock) {
    DockInto(Site, Value);
    Docked = FData->FToolBarState == tsDocked && FData->FCurrentDock == Site;
    if (Docked) FreeFloatingWindow();
  } else if (Kind && Kind->ToolBarHostKind() == hkFloatingWindow) {
    FloatInto();
    Undocked = true;
  } else if (!Site) {
    const bool KeepsStyler = Kind && ((Kind->ToolBarHostKind() == hkRibbonPage && Kind->InPager()) ||
                                      Kind->ToolBarHostKind() == hkMinimizedRibbon);
    if (!KeepsStyler) SetParentStyler(false);
    FData->FToolBarState = tsFixed;
    LeaveDock();
  }
  PositionControls(true);
  if (!Loading && Docked && OnDocked) OnDocked(this, dynamic_cast<TComponent*>(Site));
  if (!Loading && Undocked && OnUnDocked) OnUnDocked(this);
  FData->FChangingParent = false;
  if (Designing && Site && Site->CurrentToolBarStyler()) SetToolBarStyler(Site->CurrentToolBarStyler());
}

void TVadCustomToolBar::DockInto(IVadToolBarDockSite* Site, TWinControl* Panel) {
  if (FData->FCurrentDock) LeaveDock();
  if (FData->FOldState == tsFloating && IsHorizontalToolBar()) {
    Constraints()->SetMinHeight(0);
    Constraints()->SetMaxHeight(0);
    SetHeight(FData->FSizeAtDock);
  }
  FData->FToolBarState = tsDocked;
  const int NewRow = Site->AddToolBar(this);
  if (NewRow < 0) {
    FData->FToolBarState = FData->FOldState;
    return;
  }
  FData->FCurrentDock = Site;
  FData->FCurrentDockControl = Panel;
  FData->FLastDock = Site;
  if (FData->FLastDockControl != Panel) {
    if (FData->FLastDockControl) FData->FLastDockControl->RemoveFreeNotification(this);
    FData->FLastDockControl = Panel;
    Panel->FreeNotification(this);
  }
  FData->FRow = NewRow;
  SetParentStyler(FData->FParentStyler);
}

void TVadCustomToolBar::FloatInto() {
  FData->FToolBarState = tsFloating;
  LeaveDock();
  if (!IsHorizontalToolBar()) SetPosition(daTop);
  SetHeight(Height() + FData->FCaptionHeight);
}

void TVadCustomToolBar::SetParentStyler(bool Value) {
  const bool Resolve = Value || Value != FData->FParentStyler;
  FData->FParentStyler = Value;
  if (Resolve) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (Value && Value == FData->FToolBarStyler) return;
  if (FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler)
    FData->FToolBarStyler->RemoveControl(this);
  FData->FToolBarStyler = Value;
  const auto Usable = [](TCustomVadToolBarStyler* S) {
    return S && !S->ComponentState().Contains(csDestroying);
  };
  if (FData->FParentStyler && FData->FLastDock && Usable(FData->FLastDock->CurrentToolBarStyler()))
    FData->FToolBarStyler = FData->FLastDock->CurrentToolBarStyler();
  if (FData->FParentStyler && OnRibbonPage() && Usable(Host()->HostToolBarStyler()))
    FData->FToolBarStyler = Host()->HostToolBarStyler();
  if (FData->FToolBarStyler) {
    FData->FCurrentToolBarStyler = FData->FToolBarStyler;
    FData->FToolBarStyler->AddControl(this);
  } else {
    FData->FCurrentToolBarStyler = FData->FInternalToolBarStyler;
  }
  if (!Parent()) return;
  AdjustButtonSizes(false);
  ApplyStyleToControls();
}

// A styler offering the extended style interface restyles controls that
// offer it; one offering only the plain interface, those with the plain one.
void TVadCustomToolBar::ApplyStyleToControls() {
  TCustomVadToolBarStyler* S = FData->FCurrentToolBarStyler;
  const bool Styled = S->VadStyle() != tsCustom;
  const bool StylerEx = Styled && dynamic_cast<IVadStyleEx*>(S);
  const bool StylerPlain = Styled && dynamic_cast<IVadStyle*>(S);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* C = static_cast<TControl*>(FData->FVTBControls->Get(I));
    if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(C)) {
      Glow->SetAppearance(S->GlowButtonAppearance());
      if (S->GlowButtonAppearance()->TextColor() != clNone)
        Glow->Font()->SetColor(S->GlowButtonAppearance()->TextColor());
    } else if (StylerEx) {
      if (auto* Ex = dynamic_cast<IVadStyleEx*>(C)) Ex->SetComponentStyleAndAppColor(S->VadStyle(), clNone);
    } else if (StylerPlain) {
      if (auto* Plain = dynamic_cast<IVadStyle*>(C)) Plain->SetComponentStyle(S->VadStyle());
    }
  }
}

void TVadCustomToolBar::ToolBarStylerChanged(int Kind) {
  SetColor(FData->FCurrentToolBarStyler->Color()->Color());
  if (Kind == 2 || Kind == 7) ApplyStyleToControls();
  if (Kind == 5) {
    PositionControls(true);
    FitControls();
  }
  if (Kind == 6 && !ComponentState().Contains(csLoading)) AdjustButtonSizes(true);
  UpdateCompactButtonAppearance();
  Invalidate();
}

// Each toolbar's hook is its own entry in the form's hook chain: none keeps
// another's saved procedure, so two hooks on one form cannot call each other.
void TVadCustomToolBar::HookParentForm() {
  UnhookParentForm();
  FData->FHookedForm = GetToolBarForm();
  if (!FData->FHookedForm) return;
  FData->FHookedForm->FreeNotification(this);
  HookWindowProc(FData->FHookedForm, MakeControlHook(this, &TVadCustomToolBar::ParentFormWndProc), hoBeforeMsg);
}

void TVadCustomToolBar::UnhookParentForm() {
  if (!FData->FHookedForm) return;
  UnhookWindowProc(FData->FHookedForm, MakeControlHook(this, &TVadCustomToolBar::ParentFormWndProc), hoBeforeMsg);
  FData->FHookedForm->RemoveFreeNotification(this);
  FData->FHookedForm = nullptr;
}

bool TVadCustomToolBar::ParentFormWndProc(TMessage& Message) {
  if (Message.Msg == WM_WINDOWPOSCHANGED) Invalidate();
  return false;
}

}  // namespace vad_toolbar
