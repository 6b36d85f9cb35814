// The toolbar's state following its parent (docked, floating, fixed), the
// styler it paints with, and the hook on its form's window procedure.
#include "controls/QvWndProcHook.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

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
  const TControl* Start = dynamic_cast<TControl*>(FCurrentDock ? FCurrentDock : FLastDock);
  if (!Start) Start = Parent();
  for (const TControl* C = Start; C; C = C->Parent())
    if (auto* Form = dynamic_cast<const TCustomForm*>(C)) return const_cast<TCustomForm*>(Form);
  return nullptr;
}

void TVadCustomToolBar::SetVadDockPanel(IVadToolBarDockSite* Site) {
  if (!Site || Site == FCurrentDock) return;
  if (auto* Panel = dynamic_cast<TWinControl*>(Site)) SetParent(Panel);
}

void TVadCustomToolBar::LeaveDock() {
  if (FCurrentDock) FCurrentDock->RemoveToolBar(this);
  FCurrentDock = nullptr;
  FCurrentDockControl = nullptr;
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
    FChangingParent = false;
    throw;
  }
}

void TVadCustomToolBar::SetParent(TWinControl* Value) {
  const bool Loading = ComponentState().Contains(csLoading);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (Value == Parent()) return;
  FChangingParent = true;
  if (FDragging && Value && HandleAllocated()) KeepWindowWhileMoving(Value);
  else TWinControl::SetParent(Value);
  FOldState = FToolBarState;
  auto* Kind = dynamic_cast<IVadToolBarHost*>(Value);
  auto* Site = dynamic_cast<IVadToolBarDockSite*>(Value);
  bool Docked = false;
  bool Undocked = false;
  if (Site && Site != FCurrentDock) {
    DockInto(Site, Value);
    Docked = FToolBarState == tsDocked && FCurrentDock == Site;
    if (Docked) FreeFloatingWindow();
  } else if (Kind && Kind->ToolBarHostKind() == hkFloatingWindow) {
    FloatInto();
    Undocked = true;
  } else if (!Site) {
    const bool KeepsStyler = Kind && ((Kind->ToolBarHostKind() == hkRibbonPage && Kind->InPager()) ||
                                      Kind->ToolBarHostKind() == hkMinimizedRibbon);
    if (!KeepsStyler) SetParentStyler(false);
    FToolBarState = tsFixed;
    LeaveDock();
  }
  PositionControls(true);
  if (!Loading && Docked && OnDocked) OnDocked(this, dynamic_cast<TComponent*>(Site));
  if (!Loading && Undocked && OnUnDocked) OnUnDocked(this);
  FChangingParent = false;
  if (Designing && Site && Site->CurrentToolBarStyler()) SetToolBarStyler(Site->CurrentToolBarStyler());
}

void TVadCustomToolBar::DockInto(IVadToolBarDockSite* Site, TWinControl* Panel) {
  if (FCurrentDock) LeaveDock();
  if (FOldState == tsFloating && IsHorizontalToolBar()) {
    Constraints()->SetMinHeight(0);
    Constraints()->SetMaxHeight(0);
    SetHeight(FSizeAtDock);
  }
  FToolBarState = tsDocked;
  const int NewRow = Site->AddToolBar(this);
  if (NewRow < 0) {
    FToolBarState = FOldState;
    return;
  }
  FCurrentDock = Site;
  FCurrentDockControl = Panel;
  FLastDock = Site;
  if (FLastDockControl != Panel) {
    if (FLastDockControl) FLastDockControl->RemoveFreeNotification(this);
    FLastDockControl = Panel;
    Panel->FreeNotification(this);
  }
  FRow = NewRow;
  SetParentStyler(FParentStyler);
}

void TVadCustomToolBar::FloatInto() {
  FToolBarState = tsFloating;
  LeaveDock();
  if (!IsHorizontalToolBar()) SetPosition(daTop);
  SetHeight(Height() + FCaptionHeight);
}

void TVadCustomToolBar::SetParentStyler(bool Value) {
  const bool Resolve = Value || Value != FParentStyler;
  FParentStyler = Value;
  if (Resolve) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (Value && Value == FToolBarStyler) return;
  if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
  FToolBarStyler = Value;
  const auto Usable = [](TCustomVadToolBarStyler* S) {
    return S && !S->ComponentState().Contains(csDestroying);
  };
  if (FParentStyler && FLastDock && Usable(FLastDock->CurrentToolBarStyler()))
    FToolBarStyler = FLastDock->CurrentToolBarStyler();
  if (FParentStyler && OnRibbonPage() && Usable(Host()->HostToolBarStyler()))
    FToolBarStyler = Host()->HostToolBarStyler();
  if (FToolBarStyler) {
    FCurrentToolBarStyler = FToolBarStyler;
    FToolBarStyler->AddControl(this);
  } else {
    FCurrentToolBarStyler = FInternalToolBarStyler;
  }
  if (!Parent()) return;
  AdjustButtonSizes(false);
  ApplyStyleToControls();
}

// A styler offering the extended style interface restyles controls that
// offer it; one offering only the plain interface, those with the plain one.
void TVadCustomToolBar::ApplyStyleToControls() {
  TCustomVadToolBarStyler* S = FCurrentToolBarStyler;
  const bool Styled = S->VadStyle() != tsCustom;
  const bool StylerEx = Styled && dynamic_cast<IVadStyleEx*>(S);
  const bool StylerPlain = Styled && dynamic_cast<IVadStyle*>(S);
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* C = static_cast<TControl*>(FVTBControls->Get(I));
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
  SetColor(FCurrentToolBarStyler->Color()->Color());
  if (Kind == 2 || Kind == 7) ApplyStyleToControls();
  if (Kind == 5) {
    PositionControls(true);
    FitControls();
  }
  if (Kind == 6 && !ComponentState().Contains(csLoading)) AdjustButtonSizes(true);
  UpdateCompactButtonAppearance();
  Invalidate();
}

void TVadCustomToolBar::SetAutoMDIButtons(bool Value) {
  if (Value == FAutoMDIButtons) return;
  FAutoMDIButtons = Value;
  if (ComponentState().Contains(csLoading)) return;
  if (Value) HookParentForm();
  else UnhookParentForm();
}

// Each toolbar's hook is its own entry in the form's hook chain: none keeps
// another's saved procedure, so two hooks on one form cannot call each other.
void TVadCustomToolBar::HookParentForm() {
  UnhookParentForm();
  FHookedForm = GetToolBarForm();
  if (!FHookedForm) return;
  FHookedForm->FreeNotification(this);
  HookWindowProc(FHookedForm, MakeControlHook(this, &TVadCustomToolBar::ParentFormWndProc), hoBeforeMsg);
}

void TVadCustomToolBar::UnhookParentForm() {
  if (!FHookedForm) return;
  UnhookWindowProc(FHookedForm, MakeControlHook(this, &TVadCustomToolBar::ParentFormWndProc), hoBeforeMsg);
  FHookedForm->RemoveFreeNotification(this);
  FHookedForm = nullptr;
}

bool TVadCustomToolBar::ParentFormWndProc(TMessage& Message) {
  if (Message.Msg == WM_WINDOWPOSCHANGED) Invalidate();
  return false;
}

}  // namespace vad_toolbar
