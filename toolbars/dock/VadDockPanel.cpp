// The dock panel's life cycle, its toolbars coming and going, its styler and
// its properties.
#include "toolbars/dock/VadDockPanel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/NestingGuard.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Messages.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {

TVadDockPanel::TVadDockPanel(TComponent* owner)
    : TCustomControl(owner),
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
  TControlStyle style = ControlStyle();
  SetControlStyle(style.Exclude(csCaptureMouse).Exclude(csClickEvents).Exclude(csOpaque).Include(csAcceptsControls));
  SetDoubleBuffered(true);
  FRows->UpdateDockPanelSize();
}

TVadDockPanel::~TVadDockPanel() {
  const bool designing = ComponentState().Contains(csDesigning);
  // The layout and every docked toolbar's settings go through one writer,
  // written when the panel is gone.
  std::optional<TStoreBatch> batch;
  if (FPersistence->Enabled() && !designing) batch.emplace(*FPersistence);
  // A store that cannot be written must not end the program from a destructor: it is
  // reported as the message loop reports what a handler lets escape.
  try {
    if (FPersistence->Enabled() && !designing) SaveToolBarsPosition();
    if (batch) batch->UpdateFile();
  } catch (const Exception&) {
    if (Application) Application->HandleException(this);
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

void TVadDockPanel::TakePersistence(TVadCustomToolBar* toolBar) const {
  TPersistence& p = *toolBar->Persistence();
  p.SetEnabled(FPersistence->Enabled());
  p.SetKey(FPersistence->Key());
  p.SetLocation(FPersistence->Location());
}

int TVadDockPanel::AddToolBar(TVadCustomToolBar* toolBar) {
  const bool loading = ComponentState().Contains(csLoading);
  TRowCollectionItem* row = nullptr;
  if (!Unlocked()) {
    const int allowed = FindAllowedRow(toolBar);
    if (allowed < 0) return -1;
    row = FRows->Items(allowed);
  }
  toolBar->SetPosition(FDockAlign);
  if (FToolBars.IndexOf(toolBar) < 0) FToolBars.Add(toolBar);
  int result = 0;
  if (!loading) {
    if (!row) row = FRows->Add();
    row->AddToolBar(toolBar);
    // The toolbar keeps the answer as its row index.
    result = row->Index();
  }
  TakePersistence(toolBar);
  return result;
}

bool TVadDockPanel::HasRoomFor(TVadCustomToolBar* toolBar) const {
  const bool locked = FLockHeight && !ComponentState().Contains(csDesigning) && FPropertiesLoaded;
  return !locked || FindAllowedRow(toolBar) >= 0;
}

int TVadDockPanel::FindAllowedRow(TVadCustomToolBar* toolBar) const {
  const bool backwards = FDockAlign == daLeft || FDockAlign == daTop;
  const int n = FRows->Count();
  for (int k = 0; k < n; ++k) {
    const int i = backwards ? n - 1 - k : k;
    if (FRows->Items(i)->IsAllowed(toolBar)) return i;
  }
  return -1;
}

void TVadDockPanel::ForgetToolBar(TVadCustomToolBar* toolBar) {
  const int row = toolBar->Row();
  if (!ComponentState().Contains(csLoading) && row >= 0 && row < FRows->Count())
    FRows->Items(row)->RemoveToolBar(toolBar, true);
  FToolBars.Remove(toolBar);
  FHiddenToolBars.Remove(toolBar);
}

void TVadDockPanel::RemoveToolBar(TVadCustomToolBar* toolBar) { ForgetToolBar(toolBar); }

void TVadDockPanel::AdjustToolBarBounds(TVadCustomToolBar* toolBar, int& left, int& top, int& width, int& height) {
  const int row = toolBar->Row();
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || !toolBar->Visible() ||
      row < 0 || row >= FRows->Count() || FRows->Items(row)->IndexOf(toolBar) < 0)
    return;
  // A move into another row resizes this panel, whose handlers may free it or the toolbar.
  const TLives lives(toolBar);
  if (IsHorizontal(FDockAlign)) {
    FRows->SetToolBarTopAndHeight(toolBar, top, height);
    if (lives) FRows->Items(toolBar->Row())->SetToolBarLeftAndWidth(toolBar, left, width);
  } else {
    FRows->SetToolBarLeftAndWidth(toolBar, left, width);
    if (lives) FRows->Items(toolBar->Row())->SetToolBarTopAndHeight(toolBar, top, height);
  }
}

void TVadDockPanel::UpdateToolBarVisibility(TVadCustomToolBar* toolBar) {
  if (toolBar->Visible()) FHiddenToolBars.Remove(toolBar);
  else if (FHiddenToolBars.IndexOf(toolBar) < 0) FHiddenToolBars.Add(toolBar);
  FRows->ToolBarVisibilityChanged(toolBar);
}

void TVadDockPanel::ArrangeRowsIfNeeded() {
  for (int i = 0; i < FRows->Count(); ++i)
    if (FRows->Items(i)->IsArrangeNeeded()) FRows->Items(i)->ArrangeToolBars();
}

void TVadDockPanel::SetAlign(TDockAlign value) {
  if (value == FDockAlign) return;
  FDockAlign = value;
  static constexpr TAlign kAligns[] = {alLeft, alTop, alRight, alBottom};
  TControl::SetAlign(kAligns[value]);
  for (int i = 0; i < FToolBars.Count(); ++i) VadToolBars(i)->SetPosition(value);
  // The thickness now runs along the other axis.
  FRows->UpdateRowRects();
}

void TVadDockPanel::SetMinimumSize(int value) {
  if (value <= 0 || value == FMinimumSize) return;
  FMinimumSize = value;
  if (!ComponentState().Contains(csDesigning)) FRows->UpdateDockPanelSize();
}

void TVadDockPanel::SetUseRunTimeHeight(bool value) {
  FUseRunTimeHeight = value;
  FRows->UpdateRowRects();
}

String TVadDockPanel::Version() const { return u"6.3.3.2"; }

void TVadDockPanel::SetParent(TWinControl* value) {
  if (dynamic_cast<TVadDockPanel*>(value) || dynamic_cast<TVadCustomToolBar*>(value))
    throw Exception(u"Invalid Parent");
  Inherited::SetParent(value);
}

void TVadDockPanel::SetToolBarStyler(TCustomVadToolBarStyler* value) {
  if (value && value == FCurrentToolBarStyler) return;
  if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
  FToolBarStyler = value;
  FCurrentToolBarStyler = value ? value : FInternalToolBarStyler;
  if (value) value->AddControl(this);
  if (!ComponentState().Contains(csDestroying) && !ComponentState().Contains(csLoading)) {
    for (int i = 0; i < FToolBars.Count(); ++i) {
      VadToolBars(i)->SetParentStyler(VadToolBars(i)->ParentStyler());
      VadToolBars(i)->Invalidate();
    }
  }
  StylePopupMenu();
  Invalidate();
}

void TVadDockPanel::SetPopupMenu(TComponent* value) {
  TControl::SetPopupMenu(value);
  StylePopupMenu();
}

void TVadDockPanel::StylePopupMenu() {
  auto* menu = dynamic_cast<TVadPopupMenu*>(PopupMenuComponent());
  if (menu && FCurrentToolBarStyler) menu->SetMenuStyler(FCurrentToolBarStyler->CurrentVadMenuStyler());
}

void TVadDockPanel::ToolBarStylerChanged(int kind) {
  SetColor(FCurrentToolBarStyler->DockColor()->Color());
  if (kind == 6) StylePopupMenu();
  Invalidate();
}

bool TVadDockPanel::ReleaseToolBarStyler(TCustomVadToolBarStyler* styler) {
  if (!styler || styler != FToolBarStyler) return false;
  FToolBarStyler = nullptr;
  FCurrentToolBarStyler = FInternalToolBarStyler;
  if (!ComponentState().Contains(csDestroying)) SetToolBarStyler(nullptr);
  return true;
}

void TVadDockPanel::Notification(TComponent* component, TOperation operation) {
  Inherited::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FToolBarStyler) {
    ReleaseToolBarStyler(FToolBarStyler);
    return;
  }
  if (ComponentState().Contains(csDestroying)) return;
  if (auto* toolBar = dynamic_cast<TVadCustomToolBar*>(component)) ForgetToolBar(toolBar);
}

void TVadDockPanel::WndProc(TMessage& message) {
  const TGuard<TVadDockPanel> self(this);
  Inherited::WndProc(message);
  if (!self || message.Msg != WM_SIZE) return;
  // Narrowed by a person below what a row's toolbars shrink to, the row wraps;
  // given room again, it takes its toolbars back. The rows' own height changes
  // come back here while they are fitted: only the outermost size change unwraps.
  const bool wraps = FPropertiesLoaded && !ComponentState().Contains(csDesigning);
  TRestore<bool> fitting(FFittingRows);
  if (wraps && !FFittingRows) FRows->UnwrapRows();
  FFittingRows = true;
  FRows->UpdateRowRects();
  while (wraps && FRows->WrapOverfullRows()) FRows->UpdateRowRects();
}

// Rows as the text form designed them: toolbars sorted by their designed
// places; one whose Top lies in the upper half of the row before joins it
// (a full-size toolbar keeps a row to itself); each row in Left order. A toolbar read floating
// takes no row.
void TVadDockPanel::Loaded() {
  Inherited::Loaded();
  const bool h = IsHorizontal(FDockAlign);
  const auto cross = [h](const TPoint& p) { return h ? p.Y : p.X; };
  const auto along = [h](const TPoint& p) { return h ? p.X : p.Y; };
  const auto before = [&](TVadCustomToolBar* a, TVadCustomToolBar* b) {
    const TPoint pa = a->DesignedPlace(), pb = b->DesignedPlace();
    return cross(pa) != cross(pb) ? cross(pa) < cross(pb) : along(pa) < along(pb);
  };
  std::vector<TVadCustomToolBar*> sorted;
  for (int i = 0; i < FToolBars.Count(); ++i)
    if (!VadToolBars(i)->FloatsOnceLoaded()) sorted.push_back(VadToolBars(i));
  std::stable_sort(sorted.begin(), sorted.end(), before);
  std::vector<std::vector<TVadCustomToolBar*>> rows;
  int bandMiddle = 0;
  for (TVadCustomToolBar* t : sorted) {
    const TPoint p = t->DesignedPlace();
    if (rows.empty() || cross(p) >= bandMiddle || t->FullSize() || rows.back().front()->FullSize()) {
      rows.emplace_back();
      bandMiddle = cross(p) + (h ? t->Height() : t->Width()) / 2;
    }
    rows.back().push_back(t);
  }
  for (std::vector<TVadCustomToolBar*>& designed : rows) {
    std::stable_sort(designed.begin(), designed.end(), [&](TVadCustomToolBar* a, TVadCustomToolBar* b) {
      return along(a->DesignedPlace()) < along(b->DesignedPlace());
    });
    TRowCollectionItem* row = FRows->Add();
    for (TVadCustomToolBar* t : designed) {
      row->AppendToolBar(t);
      const TPoint p = t->DesignedPlace();
      const bool saved = t->AllowBoundChange();
      t->SetAllowBoundChange(true);
      t->SetBounds(p.X, p.Y, t->Width(), t->Height());
      t->SetAllowBoundChange(saved);
    }
  }
  FRows->UpdateRowRects();
  FLayoutPending = FPersistence->Enabled() && !ComponentState().Contains(csDesigning);
  ToolBarLoaded();
}

// The toolbars are read after the panel: until the last has loaded, their
// lengths are still the ones they were created with, too short for the store.
void TVadDockPanel::ToolBarLoaded() {
  if (FPropertiesLoaded) return;
  for (int i = 0; i < FToolBars.Count(); ++i)
    if (VadToolBars(i)->ComponentState().Contains(csLoading)) return;
  if (FLayoutPending) LoadToolBarsPosition();
  FLayoutPending = false;
  FPropertiesLoaded = true;
}

// A toolbar floating from this panel is still its window's, but its own floating window is no
// part of the window's text: it is written here, where it was docked.
void TVadDockPanel::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  Inherited::GetChildren(proc, root);
  if (!root) return;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    auto* toolBar = dynamic_cast<TVadCustomToolBar*>(root->Components(i));
    if (toolBar && toolBar->ToolBarState() == tsFloating && toolBar->LastDock() == this) proc(toolBar);
  }
}

void TVadDockPanel::PersistenceChanged() {
  for (int r = 0; r < FRows->Count(); ++r)
    for (int i = 0; i < FRows->Items(r)->Count(); ++i) TakePersistence(FRows->Items(r)->ToolBar(i));
}

void RegisterDockPanelClasses() { RegisterClasses<TVadDockPanel>(); }

}  // namespace vad_toolbar

using vad_toolbar::TVadDockPanel;

KES_PUBLISHED_CPP(TVadDockPanel) {
  using T = TVadDockPanel;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
  b.Property(u"Align", &T::Align, &T::SetAlign).Default(vad_toolbar::daTop);
  b.Property(u"LockHeight", &T::LockHeight, &T::SetLockHeight).Default(false);
  b.Property(u"MinimumSize", &T::MinimumSize, &T::SetMinimumSize).Default(3);
  b.Property(u"Persistence", &T::Persistence, &T::SetPersistence);
  b.Property(u"PopupMenu", &T::PopupMenuComponent, &T::SetPopupMenu);
  b.Property(u"ToolBarStyler", &T::ToolBarStyler, &T::SetToolBarStyler);
  b.Property(u"UseRunTimeHeight", &T::UseRunTimeHeight, &T::SetUseRunTimeHeight).Default(false);
  b.Property(u"Version", &T::Version, &T::SetVersion);
}
