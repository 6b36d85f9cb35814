// The dock panel's life cycle, its toolbars coming and going, its styler and
// its properties.
#include "toolbars/dock/VadDockPanel.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Messages.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {

TVadDockPanel::TVadDockPanel(TComponent* AOwner)
    : TCustomControl(AOwner),
      FRows(std::make_unique<TRowCollection>(*this)),
      FMyImage(std::make_unique<TBitmap>()),
      FPersistence(std::make_unique<TPersistence>(this)) {
  FInternalToolBarStyler = new TCustomVadToolBarStyler(this);
  FInternalToolBarStyler->SetName(u"InternalStyler");
  FInternalToolBarStyler->SetSubComponent(true);
  FInternalToolBarStyler->AddControl(this);
  FCurrentToolBarStyler = FInternalToolBarStyler;
  FPersistence->OnChange = [this](TPersistent*) { PersistenceChanged(); };
  TControl::SetAlign(alTop);
  TControlStyle Style = ControlStyle();
  SetControlStyle(Style.Exclude(csCaptureMouse).Exclude(csClickEvents).Exclude(csOpaque).Include(csAcceptsControls));
  SetDoubleBuffered(true);
  FRows->UpdateDockPanelSize();
}

TVadDockPanel::~TVadDockPanel() {
  const bool Designing = ComponentState().Contains(csDesigning);
  // A store that cannot be written must not end the program from a destructor.
  try {
    if (FPersistence->Enabled() && !Designing) SaveToolBarsPosition();
  } catch (const Exception&) {
  }
  if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
  // The docked toolbars go while the rows they call back into still exist: a
  // menu bar re-lays itself out as it frees its menu buttons.
  SetState(csDestroying, true);
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  FToolBars.Clear();
  FHiddenToolBars.Clear();
}

bool TVadDockPanel::Unlocked() const {
  return !FLockHeight || ComponentState().Contains(csDesigning) || !FPropertiesLoaded;
}

void TVadDockPanel::TakePersistence(TVadCustomToolBar* ToolBar) const {
  TPersistence& P = *ToolBar->Persistence();
  P.SetEnabled(FPersistence->Enabled());
  P.SetKey(FPersistence->Key());
  P.SetLocation(FPersistence->Location());
}

int TVadDockPanel::AddToolBar(TVadCustomToolBar* ToolBar) {
  const bool Loading = ComponentState().Contains(csLoading);
  TRowCollectionItem* Row = nullptr;
  if (!Unlocked()) {
    const int Allowed = FindAllowedRow(ToolBar);
    if (Allowed < 0) return -1;
    Row = FRows->Items(Allowed);
  }
  ToolBar->SetPosition(FDockAlign);
  if (FToolBars.IndexOf(ToolBar) < 0) FToolBars.Add(ToolBar);
  int Result = 0;
  if (!Loading) {
    if (!Row) Row = FRows->Add();
    Row->AddToolBar(ToolBar);
    // The toolbar keeps the answer as its row index.
    Result = Row->Index();
  }
  TakePersistence(ToolBar);
  return Result;
}

int TVadDockPanel::FindAllowedRow(TVadCustomToolBar* ToolBar) const {
  const bool Backwards = FDockAlign == daLeft || FDockAlign == daTop;
  const int N = FRows->Count();
  for (int K = 0; K < N; ++K) {
    const int I = Backwards ? N - 1 - K : K;
    if (FRows->Items(I)->IsAllowed(ToolBar)) return I;
  }
  return -1;
}

void TVadDockPanel::ForgetToolBar(TVadCustomToolBar* ToolBar) {
  const int Row = ToolBar->Row();
  if (!ComponentState().Contains(csLoading) && Row >= 0 && Row < FRows->Count())
    FRows->Items(Row)->RemoveToolBar(ToolBar, true);
  FToolBars.Remove(ToolBar);
  FHiddenToolBars.Remove(ToolBar);
}

void TVadDockPanel::RemoveToolBar(TVadCustomToolBar* ToolBar) { ForgetToolBar(ToolBar); }

void TVadDockPanel::AdjustToolBarBounds(TVadCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height) {
  const int Row = ToolBar->Row();
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || !ToolBar->Visible() ||
      Row < 0 || Row >= FRows->Count() ||
      FRows->Items(Row)->IndexOf(ToolBar) < 0)
    return;
  if (IsHorizontal(FDockAlign)) {
    FRows->SetToolBarTopAndHeight(ToolBar, Top, Height);
    FRows->Items(ToolBar->Row())->SetToolBarLeftAndWidth(ToolBar, Left, Width);
  } else {
    FRows->SetToolBarLeftAndWidth(ToolBar, Left, Width);
    FRows->Items(ToolBar->Row())->SetToolBarTopAndHeight(ToolBar, Top, Height);
  }
}

void TVadDockPanel::UpdateToolBarVisibility(TVadCustomToolBar* ToolBar) {
  if (ToolBar->Visible()) FHiddenToolBars.Remove(ToolBar);
  else if (FHiddenToolBars.IndexOf(ToolBar) < 0) FHiddenToolBars.Add(ToolBar);
  FRows->ToolBarVisibilityChanged(ToolBar);
}

void TVadDockPanel::ArrangeRowsIfNeeded() {
  for (int I = 0; I < FRows->Count(); ++I)
    if (FRows->Items(I)->IsArrangeNeeded()) FRows->Items(I)->ArrangeToolBars();
}

void TVadDockPanel::SetAlign(TDockAlign Value) {
  if (Value == FDockAlign) return;
  FDockAlign = Value;
  static constexpr TAlign kAligns[] = {alLeft, alTop, alRight, alBottom};
  TControl::SetAlign(kAligns[Value]);
  for (int I = 0; I < FToolBars.Count(); ++I) VadToolBars(I)->SetPosition(Value);
  // The thickness now runs along the other axis.
  FRows->UpdateRowRects();
}

void TVadDockPanel::SetMinimumSize(int Value) {
  if (Value <= 0 || Value == FMinimumSize) return;
  FMinimumSize = Value;
  if (!ComponentState().Contains(csDesigning)) FRows->UpdateDockPanelSize();
}

void TVadDockPanel::SetUseRunTimeHeight(bool Value) {
  FUseRunTimeHeight = Value;
  FRows->UpdateRowRects();
}

String TVadDockPanel::Version() const { return u"6.3.3.2"; }

void TVadDockPanel::SetParent(TWinControl* Value) {
  if (dynamic_cast<TVadDockPanel*>(Value) || dynamic_cast<TVadCustomToolBar*>(Value))
    throw Exception(u"Invalid Parent");
  Inherited::SetParent(Value);
}

void TVadDockPanel::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (Value && Value == FCurrentToolBarStyler) return;
  if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
  FToolBarStyler = Value;
  FCurrentToolBarStyler = Value ? Value : FInternalToolBarStyler;
  if (Value) Value->AddControl(this);
  if (!ComponentState().Contains(csDestroying) && !ComponentState().Contains(csLoading)) {
    for (int I = 0; I < FToolBars.Count(); ++I) {
      VadToolBars(I)->SetParentStyler(VadToolBars(I)->ParentStyler());
      VadToolBars(I)->Invalidate();
    }
  }
  StylePopupMenu();
  Invalidate();
}

void TVadDockPanel::SetPopupMenu(TComponent* Value) {
  TControl::SetPopupMenu(Value);
  StylePopupMenu();
}

void TVadDockPanel::StylePopupMenu() {
  auto* Menu = dynamic_cast<TVadPopupMenu*>(PopupMenuComponent());
  if (Menu && FCurrentToolBarStyler) Menu->SetMenuStyler(FCurrentToolBarStyler->CurrentVadMenuStyler());
}

void TVadDockPanel::ToolBarStylerChanged(int Kind) {
  SetColor(FCurrentToolBarStyler->DockColor()->Color());
  if (Kind == 6) StylePopupMenu();
  Invalidate();
}

bool TVadDockPanel::ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) {
  if (!Styler || Styler != FToolBarStyler) return false;
  FToolBarStyler = nullptr;
  FCurrentToolBarStyler = FInternalToolBarStyler;
  if (!ComponentState().Contains(csDestroying)) SetToolBarStyler(nullptr);
  return true;
}

void TVadDockPanel::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FToolBarStyler) {
    ReleaseToolBarStyler(FToolBarStyler);
    return;
  }
  if (ComponentState().Contains(csDestroying)) return;
  if (auto* ToolBar = dynamic_cast<TVadCustomToolBar*>(AComponent)) ForgetToolBar(ToolBar);
}

void TVadDockPanel::WndProc(TMessage& Message) {
  Inherited::WndProc(Message);
  if (Message.Msg == WM_SIZE) FRows->UpdateRowRects();
}

void TVadDockPanel::Loaded() {
  Inherited::Loaded();
  const bool Horizontal = IsHorizontal(FDockAlign);
  const auto Before = [Horizontal](TVadCustomToolBar* A, TVadCustomToolBar* B) {
    if (Horizontal) return A->Top() != B->Top() ? A->Top() < B->Top() : A->Left() < B->Left();
    return A->Left() != B->Left() ? A->Left() < B->Left() : A->Top() < B->Top();
  };
  std::vector<TVadCustomToolBar*> Sorted;
  for (int I = 0; I < FToolBars.Count(); ++I) {
    TVadCustomToolBar* T = VadToolBars(I);
    auto At = Sorted.begin();
    while (At != Sorted.end() && !Before(T, *At)) ++At;
    Sorted.insert(At, T);
  }
  for (TVadCustomToolBar* T : Sorted) {
    const int L = T->Left(), Tp = T->Top();
    FRows->Add()->AddToolBar(T);
    const bool Saved = T->AllowBoundChange();
    T->SetAllowBoundChange(true);
    T->SetBounds(L, Tp, T->Width(), T->Height());
    T->SetAllowBoundChange(Saved);
  }
  FLayoutPending = FPersistence->Enabled() && !ComponentState().Contains(csDesigning);
  ToolBarLoaded();
}

// The toolbars are read after the panel: until the last has loaded, their
// lengths are still the ones they were created with, too short for the store.
void TVadDockPanel::ToolBarLoaded() {
  if (FPropertiesLoaded) return;
  for (int I = 0; I < FToolBars.Count(); ++I)
    if (VadToolBars(I)->ComponentState().Contains(csLoading)) return;
  if (FLayoutPending) LoadToolBarsPosition();
  FLayoutPending = false;
  FPropertiesLoaded = true;
}

void TVadDockPanel::PersistenceChanged() {
  for (int R = 0; R < FRows->Count(); ++R)
    for (int I = 0; I < FRows->Items(R)->Count(); ++I) TakePersistence(FRows->Items(R)->ToolBar(I));
}

void RegisterDockPanelClasses() { RegisterClasses<TVadDockPanel>(); }

}  // namespace vad_toolbar

using vad_toolbar::TVadDockPanel;

KES_PUBLISHED_CPP(TVadDockPanel) {
  using T = TVadDockPanel;
  b.Property(u"Align", &T::Align, &T::SetAlign).Default(vad_toolbar::daTop);
  b.Property(u"LockHeight", &T::LockHeight, &T::SetLockHeight).Default(false);
  b.Property(u"MinimumSize", &T::MinimumSize, &T::SetMinimumSize).Default(3);
  b.Property(u"Persistence", &T::Persistence, &T::SetPersistence);
  b.Property(u"PopupMenu", &T::PopupMenuComponent, &T::SetPopupMenu);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"UseRunTimeHeight", &T::UseRunTimeHeight, &T::SetUseRunTimeHeight).Default(false);
  b.Property(u"Version", &T::Version, &T::SetVersion);
}
