// The pager collapsed to its caption band and tab row and expanded again, the
// quick access toolbar's band below the ribbon as far as it changes the
// height, the caption-only state of a narrow ribbon window, the double click
// on the pager and the saved state.
#include <memory>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// A saved Visible is 0 or 1; anything else, read as unsigned, means none was saved.
bool VisibleSaved(int saved) { return static_cast<unsigned>(saved) <= 1; }

}  // namespace

// The state's own hiding and showing, which the pager does not keep as a program's choice. The
// change runs the program's handlers: false when they freed the pager.
bool TVadToolBarPager::SetVisibleForState(TControl* control, bool value) {
  const TGuard<TVadToolBarPager> self(this);
  FData->FSettingVisibleForState = true;
  control->SetVisible(value);
  if (!self) return false;
  FData->FSettingVisibleForState = false;
  return true;
}

bool TVadToolBarPager::HideForState(TControl* control, int& saved) {
  saved = control->Visible() ? 1 : 0;
  return SetVisibleForState(control, false);
}

bool TVadToolBarPager::RestoreVisible(TControl* control, int saved) {
  return !control || !VisibleSaved(saved) || SetVisibleForState(control, saved == 1);
}

void TVadToolBarPager::RelayoutPages() {
  const int w = Width();
  SetWidth(100);
  SetWidth(w);
}

void TVadToolBarPager::SetExpanded(bool value) {
  const TGuard<TVadToolBarPager> self(this);
  if (value != FData->FExpanded) ExpandedChanged(value);
  if (!self) return;
  // Expanding again still re-lays out the pages.
  if (value) RelayoutPages();
  UpdateExpandCollapseImage();
}

void TVadToolBarPager::ExpandedChanged(bool value) {
  if (FData->FHideState) return ExpandedChangedWhileNarrow(value);
  const int below = ShowQATBelow() ? GetQATBelowHeight() : 0;
  if (value) {
    const TGuard<TVadToolBarPager> self(this);
    HideFloatingRibbon();
    if (!self) return;
    SetHeight(FData->FExpandedHeight + below);
    FData->FExpanded = true;
    Fire(OnExpand, this);
    return;
  }
  FData->FExpandedHeight = Height() - below;
  const int newHeight = GetPageRect().Top + below;
  FData->FExpanded = false;
  SetHeight(newHeight);
  Fire(OnCollaps, this);
}

// Narrowed to its caption, the pager keeps the height it gets back once widened: the change goes
// there, and the caption-only height is never taken for the pages'.
void TVadToolBarPager::ExpandedChangedWhileNarrow(bool value) {
  const int below = QATBelowChosen() && FData->FQATOldVisible == 1 ? GetQATBelowHeight() : 0;
  if (value) {
    const TGuard<TVadToolBarPager> self(this);
    HideFloatingRibbon();
    if (!self) return;
    FData->FOldHeight = FData->FExpandedHeight + below;
    FData->FExpanded = true;
    Fire(OnExpand, this);
    return;
  }
  FData->FExpandedHeight = FData->FOldHeight - below;
  FData->FOldHeight = GetPageRect().Top + below;
  FData->FExpanded = false;
  Fire(OnCollaps, this);
}

int TVadToolBarPager::GetQATBelowHeight() const { return FData->FCaption->Height() - 2; }

bool TVadToolBarPager::QATBelowChosen() const { return FData->FQuickAccessToolBar && QuickAccessFullSize(*this); }

bool TVadToolBarPager::QATDesignedVisible() const {
  if (!FData->FQuickAccessToolBar) return false;
  if (FData->FHideState && VisibleSaved(FData->FQATOldVisible)) return FData->FQATOldVisible == 1;
  return FData->FQuickAccessToolBar->Visible();
}

// Below the pages of a minimized ribbon the toolbar stands higher for the while: a text holds
// where it stands expanded.
int TVadToolBarPager::QATDesignedTop() const {
  const int top = FData->FQuickAccessToolBar->Top();
  if (FData->FExpanded || FData->FHideState || !ShowQATBelow()) return top;
  return top + FData->FExpandedHeight + GetQATBelowHeight() - Height();
}

// While narrowed to its caption, what a program sets for the toolbar or the application button
// is kept for widening and they stay hidden meanwhile: its last choice wins over what they had
// when the state began. The toolbar's strip below the pages comes and goes with it.
bool TVadToolBarPager::KeepVisibleWhileNarrow(TControl* control, bool value) {
  if (!FData->FHideState || FData->FSettingVisibleForState) return false;
  const int wanted = value ? 1 : 0;
  if (control == FData->FQuickAccessToolBar && VisibleSaved(FData->FQATOldVisible)) {
    if (QATBelowChosen() && wanted != FData->FQATOldVisible)
      FData->FOldHeight += (value ? 1 : -1) * GetQATBelowHeight();
    FData->FQATOldVisible = wanted;
    return true;
  }
  if (control != FindAppButton(*this) || !VisibleSaved(FData->FShapeBtnOldVisible)) return false;
  FData->FShapeBtnOldVisible = wanted;
  return true;
}

// The expanded pages' height, the strip below them left out: minimized or narrowed is a state
// of the window, not of its design.
int TVadToolBarPager::TextHeight() const {
  if (!FData->FExpanded) return FData->FExpandedHeight;
  if (FData->FHideState) {
    const bool stripShown = QATBelowChosen() && FData->FQATOldVisible == 1;
    return FData->FOldHeight - (stripShown ? GetQATBelowHeight() : 0);
  }
  return Height() - (ShowQATBelow() ? GetQATBelowHeight() : 0);
}

void TVadToolBarPager::SetTextHeight(int value) { SetHeight(value + (ShowQATBelow() ? GetQATBelowHeight() : 0)); }

// The strip below the pages comes or goes with a shown toolbar's move; narrowed to its caption,
// in the height the pager gets back once widened.
void TVadToolBarPager::ResizeForQATStrip(bool below) {
  if (!QATDesignedVisible()) return;
  const int by = (below ? 1 : -1) * GetQATBelowHeight();
  if (FData->FHideState) FData->FOldHeight += by;
  else SetHeight(Height() + by);
}

void TVadToolBarPager::SetShowQATBelow(bool value) {
  // The quick access toolbar is read after the pager's own properties.
  if (LoadingState()) {
    FData->FQATBelowRead = value;
    return;
  }
  if (!FData->FQuickAccessToolBar || value == QuickAccessFullSize(*this)) return;
  ResizeForQATStrip(value);
  if (IVadPagerQuickAccess* bar = QuickAccessOf(*this)) {
    bar->SetFullSize(value);
    FData->FQATPlacedBelow = value;
  }
  ResizePages();
  // On glass the parent lays itself out again.
  if (FData->FIsAeroVista && Parent()) {
    const int w = Parent()->Width();
    Parent()->SetWidth(w - 1);
    Parent()->SetWidth(w);
  }
}

void TVadToolBarPager::QATVisibilityChanged() {
  if (!QuickAccessFullSize(*this)) return;
  SetHeight(Height() + (FData->FQuickAccessToolBar->Visible() ? 1 : -1) * GetQATBelowHeight());
}

// A toolbar or application button put in while narrowed to its caption waits for the width as
// the ones there before did.
void TVadToolBarPager::HideAddedWhileNarrow(TControl* control) {
  if (control == FData->FQuickAccessToolBar) HideForState(control, FData->FQATOldVisible);
  else if (control == FindAppButton(*this)) HideForState(control, FData->FShapeBtnOldVisible);
}

// The height's and the toolbar's changes run the program's handlers, which may free the pager.
void TVadToolBarPager::SetHideState(bool value) {
  if (value == FData->FHideState) return;
  FData->FHideState = value;
  TControl* appButton = FindAppButton(*this);
  const TGuard<TVadToolBarPager> self(this);
  if (!value) {
    if (!RestoreVisible(FData->FQuickAccessToolBar, FData->FQATOldVisible)) return;
    SetHeight(FData->FOldHeight);
    if (self) RestoreVisible(appButton, FData->FShapeBtnOldVisible);
    return;
  }
  FData->FOldHeight = Height();
  if (FData->FQuickAccessToolBar && !HideForState(FData->FQuickAccessToolBar, FData->FQATOldVisible)) return;
  SetHeight(FData->FCaption->Height());
  if (self && appButton) HideForState(appButton, FData->FShapeBtnOldVisible);
}

void TVadToolBarPager::DblClickAt(int x, int y) {
  const TPoint p(x, y);
  if (GetTabsArea().Contains(p)) {
    const int tab = TabAtPos(x, y);
    const TGuard<TVadToolBarPager> self(this);
    if (tab >= 0) Fire(OnTabDblClick, this, tab);
    if (!self) return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!FData->FCaptionButtons.Contains(cbMaximize) || !CaptionRect().Contains(p) || !form) return;
  if (form->WindowState() != wsNormal) {
    form->SetWindowState(wsNormal);
  } else if (form->BorderIcons().Contains(biMaximize)) {
    FData->FCaptionClickXY = TPoint(-1, -1);
    form->SetWindowState(wsMaximized);
  }
  UpdateCaptionButtons(true);
}

namespace {

std::shared_ptr<TCustomIniFile> OpenStateStore(const TPersistence& p) { return p.Enabled() ? p.OpenStore() : nullptr; }

}  // namespace

void TVadToolBarPager::SaveState() {
  if (Designing()) return;
  auto store = OpenStateStore(*FData->FPersistence);
  if (!store) return;
  store->WriteInteger(FData->FPersistence->Section(), u"Minimized", FData->FExpanded ? 0 : 1);
  // The toolbar hidden only while the window is narrowed to its caption stays where it stood.
  const bool below = QATBelowChosen() && QATDesignedVisible();
  store->WriteInteger(FData->FPersistence->Section(), u"ShowQATBelow", below ? 1 : 0);
  store->UpdateFile();
}

void TVadToolBarPager::LoadState() {
  if (Designing()) return;
  auto store = OpenStateStore(*FData->FPersistence);
  if (!store) return;
  // Loading only collapses and moves the toolbar below; it never undoes either.
  if (store->ReadInteger(FData->FPersistence->Section(), u"Minimized", FData->FExpanded ? 0 : 1) > 0) Collaps();
  if (store->ReadInteger(FData->FPersistence->Section(), u"ShowQATBelow", ShowQATBelow() ? 1 : 0) > 0)
    SetShowQATBelow(true);
}

}  // namespace vad_toolbar
