// The toolbar's state following its parent (docked, floating, fixed), the
// styler it paints with, and the hook on its form's window procedure.
#include "controls/QvWndProcHook.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

IVadToolBarHost* TVadCustomToolBar::Host() const { return dynamic_cast<IVadToolBarHost*>(Parent()); }

bool TVadCustomToolBar::OnRibbonPage() const {
  const IVadToolBarHost* h = Host();
  return h && h->ToolBarHostKind() == hkRibbonPage;
}

bool TVadCustomToolBar::InCompactWindow() const {
  const IVadToolBarHost* h = Host();
  return h && h->ToolBarHostKind() == hkCompactWindow;
}

TCustomForm* TVadCustomToolBar::GetToolBarForm() const {
  const TControl* start = dynamic_cast<TControl*>(FData->FCurrentDock ? FData->FCurrentDock : FData->FLastDock);
  if (!start) start = Parent();
  for (const TControl* c = start; c; c = c->Parent())
    if (auto* form = dynamic_cast<const TCustomForm*>(c)) return const_cast<TCustomForm*>(form);
  return nullptr;
}

void TVadCustomToolBar::SetVadDockPanel(IVadToolBarDockSite* site) {
  if (!site || site == FData->FCurrentDock) return;
  if (auto* panel = dynamic_cast<TWinControl*>(site)) SetParent(panel);
}

// Hands the window itself to the new parent, so a drag under capture goes on.
void TVadCustomToolBar::KeepWindowWhileMoving(TWinControl* value) {
  HWND kept = FHandle;
  FHandle = nullptr;
  TWinControl::SetParent(nullptr);
  FHandle = kept;
  if (kept) ::SetParentWindow(kept, value->Handle());
  TWinControl::SetParent(value);
}

void TVadCustomToolBar::SetParent(TWinControl* value) {
  if (value == Parent()) return;
  // The parent is changing until this ends, its events included; a handler may free the toolbar.
  const TGuard<TVadCustomToolBar> self(this);
  FData->FChangingParent = true;
  const TScopeExit parentChanged([this, &self] {
    if (self) FData->FChangingParent = false;
  });
  const TParentEvent event = MoveToParent(value);
  auto* site = dynamic_cast<IVadToolBarDockSite*>(value);
  if (ComponentState().Contains(csDesigning) && site && site->CurrentToolBarStyler())
    SetToolBarStyler(site->CurrentToolBarStyler());
  TellParentChange(event, dynamic_cast<TComponent*>(site));
}

namespace {

void LeaveDock(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FCurrentDock) f.FCurrentDock->RemoveToolBar(&toolBar);
  f.FCurrentDock = nullptr;
  f.FCurrentDockControl = nullptr;
}

void DockInto(TVadCustomToolBar& toolBar, TToolBarFields& f, IVadToolBarDockSite* site, TWinControl* panel) {
  if (f.FCurrentDock) LeaveDock(toolBar, f);
  if (f.FOldState == tsFloating && toolBar.IsHorizontalToolBar()) {
    const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
    toolBar.Constraints()->SetMinHeight(0);
    toolBar.Constraints()->SetMaxHeight(0);
    toolBar.SetHeight(f.FSizeAtDock);
  }
  f.FToolBarState = tsDocked;
  const int newRow = site->AddToolBar(&toolBar);
  if (newRow < 0) {
    f.FToolBarState = f.FOldState;
    return;
  }
  f.FCurrentDock = site;
  f.FCurrentDockControl = panel;
  f.FLastDock = site;
  if (f.FLastDockControl != panel) {
    if (f.FLastDockControl) f.FLastDockControl->RemoveFreeNotification(&toolBar);
    f.FLastDockControl = panel;
    panel->FreeNotification(&toolBar);
  }
  f.FRow = newRow;
  toolBar.SetParentStyler(f.FParentStyler);
}

void FloatInto(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FToolBarState = tsFloating;
  LeaveDock(toolBar, f);
  if (!toolBar.IsHorizontalToolBar()) toolBar.SetPosition(daTop);
  toolBar.SetHeight(toolBar.Height() + f.FCaptionHeight);
}

}  // namespace

// Docks, floats or fixes the toolbar in its new parent; answers the event to raise.
TVadCustomToolBar::TParentEvent TVadCustomToolBar::MoveToParent(TWinControl* value) {
  if (FData->FDragging && value && HandleAllocated()) KeepWindowWhileMoving(value);
  else TWinControl::SetParent(value);
  FData->FOldState = FData->FToolBarState;
  auto* kind = dynamic_cast<IVadToolBarHost*>(value);
  auto* site = dynamic_cast<IVadToolBarDockSite*>(value);
  TParentEvent event = peNone;
  if (site && site != FData->FCurrentDock) {
    DockInto(*this, *FData, site, value);
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock == site) {
      FreeFloatingWindow(*this, *FData);
      event = peDocked;
    }
  } else if (kind && kind->ToolBarHostKind() == hkFloatingWindow) {
    FloatInto(*this, *FData);
    event = peUnDocked;
  } else if (!site) {
    const bool keepsStyler = kind && ((kind->ToolBarHostKind() == hkRibbonPage && kind->InPager()) ||
                                      kind->ToolBarHostKind() == hkMinimizedRibbon);
    // A toolbar read into its parent keeps the styler link its text gives.
    if (!keepsStyler && !ComponentState().Contains(csLoading)) SetParentStyler(false);
    FData->FToolBarState = tsFixed;
    LeaveDock(*this, *FData);
  }
  PositionControls(true);
  return ComponentState().Contains(csLoading) ? peNone : event;
}

// A move made by the handler of the move it is told of raises no event: the
// handler knows where it put the toolbar, and the move that told it stops there.
void TVadCustomToolBar::TellParentChange(TParentEvent event, TComponent* site) {
  if (event == peNone) return;
  if (FData->FTellingParent) {
    FData->FMovedByHandler = true;
    return;
  }
  const TGuard<TVadCustomToolBar> self(this);
  FData->FTellingParent = true;
  FData->FMovedByHandler = false;
  const TScopeExit told([this, &self] {
    if (self) FData->FTellingParent = false;
  });
  if (event == peDocked) Fire(OnDocked, this, site);
  if (event == peUnDocked) Fire(OnUnDocked, this);
}

void TVadCustomToolBar::SetParentStyler(bool value) {
  const bool resolve = value || value != FData->FParentStyler;
  FData->FParentStyler = value;
  if (resolve) SetToolBarStyler(nullptr);
}

void TVadCustomToolBar::SetToolBarStyler(TCustomVadToolBarStyler* value) {
  if (value && value == FData->FToolBarStyler) return;
  if (FData->FToolBarStyler && FData->FToolBarStyler != FData->FInternalToolBarStyler)
    FData->FToolBarStyler->RemoveControl(this);
  FData->FToolBarStyler = value;
  const auto usable = [](TCustomVadToolBarStyler* s) { return s && !s->ComponentState().Contains(csDestroying); };
  if (FData->FParentStyler && FData->FLastDock && usable(FData->FLastDock->CurrentToolBarStyler()))
    FData->FToolBarStyler = FData->FLastDock->CurrentToolBarStyler();
  if (FData->FParentStyler && OnRibbonPage() && usable(Host()->HostToolBarStyler()))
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
  TCustomVadToolBarStyler* s = FData->FCurrentToolBarStyler;
  const bool styled = s->VadStyle() != tsCustom;
  const bool stylerEx = styled && dynamic_cast<IVadStyleEx*>(s);
  const bool stylerPlain = styled && dynamic_cast<IVadStyle*>(s);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* c = static_cast<TControl*>(FData->FVTBControls->Get(i));
    if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(c)) {
      glow->SetAppearance(s->GlowButtonAppearance());
      if (s->GlowButtonAppearance()->TextColor() != clNone)
        glow->Font()->SetColor(s->GlowButtonAppearance()->TextColor());
    } else if (stylerEx) {
      if (auto* ex = dynamic_cast<IVadStyleEx*>(c)) ex->SetComponentStyleAndAppColor(s->VadStyle(), clNone);
    } else if (stylerPlain) {
      if (auto* plain = dynamic_cast<IVadStyle*>(c)) plain->SetComponentStyle(s->VadStyle());
    }
  }
}

// A floating toolbar's window follows the styler, and the toolbar taking its colour from the
// window keeps doing so: it stands as one floated after the change, as one read floating must.
void TVadCustomToolBar::ToolBarStylerChanged(int kind) {
  if (FData->FFloatingWindow) StyleFloatingWindow(*FData->FFloatingWindow, *FData->FCurrentToolBarStyler);
  if (!FData->FFloatingWindow || !ParentColor()) SetColor(FData->FCurrentToolBarStyler->Color()->Color());
  if (kind == 2 || kind == 7) ApplyStyleToControls();
  if (kind == 5) {
    PositionControls(true);
    FitControls();
  }
  if (kind == 6 && !ComponentState().Contains(csLoading)) AdjustButtonSizes(true);
  UpdateCompactButtonAppearance();
  Invalidate();
}

void TVadCustomToolBar::HookParentForm() {
  UnhookParentForm();
  FData->FHookedForm = GetToolBarForm();
  if (!FData->FHookedForm) return;
  FData->FHookedForm->FreeNotification(this);
  FData->FHookTarget = std::make_shared<TVadCustomToolBar*>(this);
  HookWindowProc(FData->FHookedForm, ParentFormHook(), hoBeforeMsg);
}

void TVadCustomToolBar::UnhookParentForm() {
  if (!FData->FHookedForm) return;
  *FData->FHookTarget = nullptr;
  UnhookWindowProc(FData->FHookedForm, ParentFormHook(), hoBeforeMsg);
  FData->FHookedForm->RemoveFreeNotification(this);
  FData->FHookedForm = nullptr;
}

bool TVadCustomToolBar::ParentFormWndProc(TMessage& message) {
  if (message.Msg == WM_WINDOWPOSCHANGED) Invalidate();
  return false;
}

// Each toolbar's hook is its own entry in the form's hook chain: none keeps
// another's saved procedure, so two hooks on one form cannot call each other.
// A form being destroyed refuses unhooking, so the hook reaches the toolbar
// through a cell that the toolbar empties when it lets go.
TQvControlHook TVadCustomToolBar::ParentFormHook() {
  TQvControlHook hook = MakeControlHook(this, &TVadCustomToolBar::ParentFormWndProc);
  hook.Call = [Cell = FData->FHookTarget](TMessage& message) { return *Cell && (*Cell)->ParentFormWndProc(message); };
  return hook;
}

}  // namespace vad_toolbar
