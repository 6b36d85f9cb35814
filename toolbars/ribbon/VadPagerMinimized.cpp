// The pager collapsed to its caption band and tab row and expanded again, the
// quick access toolbar's band below the ribbon as far as it changes the
// height, the caption-only state of a narrow ribbon window, the double click
// on the pager and the saved state.
#include <memory>

#include "platform/classes/IniFiles.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

// A saved Visible is 0 or 1; anything else, read as unsigned, means none was saved.
void RestoreVisible(TControl* Control, int Saved) {
  if (Control && static_cast<unsigned>(Saved) <= 1) Control->SetVisible(Saved == 1);
}

int SaveVisible(TControl* Control) {
  if (!Control) return -1;
  const int Saved = Control->Visible() ? 1 : 0;
  Control->SetVisible(false);
  return Saved;
}

}  // namespace

void TVadToolBarPager::RelayoutPages() {
  const int W = Width();
  SetWidth(100);
  SetWidth(W);
}

void TVadToolBarPager::SetExpanded(bool Value) {
  if (Value != FData->FExpanded) ExpandedChanged(Value);
  // Expanding again still re-lays out the pages.
  if (Value) RelayoutPages();
  UpdateExpandCollapseImage();
}

void TVadToolBarPager::ExpandedChanged(bool Value) {
  const int Below = ShowQATBelow() ? GetQATBelowHeight() : 0;
  if (Value) {
    HideFloatingRibbon();
    SetHeight(FData->FExpandedHeight + Below);
    FData->FExpanded = true;
    if (OnExpand) OnExpand(this);
    return;
  }
  FData->FExpandedHeight = Height() - Below;
  const int NewHeight = GetPageRect().Top + Below;
  FData->FExpanded = false;
  SetHeight(NewHeight);
  if (OnCollaps) OnCollaps(this);
}

int TVadToolBarPager::GetQATBelowHeight() const { return FData->FCaption->Height() - 2; }

void TVadToolBarPager::SetShowQATBelow(bool Value) {
  if (!FData->FQuickAccessToolBar || !QATFullSize || Value == QATFullSize()) return;
  if (FData->FQuickAccessToolBar->Visible()) SetHeight(Height() + (Value ? 1 : -1) * GetQATBelowHeight());
  if (SetQATFullSize) SetQATFullSize(Value);
  ResizePages();
  // On glass the parent lays itself out again.
  if (FData->FIsAeroVista && Parent()) {
    const int W = Parent()->Width();
    Parent()->SetWidth(W - 1);
    Parent()->SetWidth(W);
  }
}

void TVadToolBarPager::QATVisibilityChanged() {
  if (!FData->FQuickAccessToolBar || !QATFullSize || !QATFullSize()) return;
  SetHeight(Height() + (FData->FQuickAccessToolBar->Visible() ? 1 : -1) * GetQATBelowHeight());
}

void TVadToolBarPager::SetHideState(bool Value) {
  if (Value == FData->FHideState) return;
  FData->FHideState = Value;
  TControl* AppButton = FindAppButton(*this);
  if (Value) {
    FData->FOldHeight = Height();
    if (FData->FQuickAccessToolBar) FData->FQATOldVisible = SaveVisible(FData->FQuickAccessToolBar);
    SetHeight(FData->FCaption->Height());
    if (AppButton) FData->FShapeBtnOldVisible = SaveVisible(AppButton);
    return;
  }
  RestoreVisible(FData->FQuickAccessToolBar, FData->FQATOldVisible);
  SetHeight(FData->FOldHeight);
  RestoreVisible(AppButton, FData->FShapeBtnOldVisible);
}

void TVadToolBarPager::DblClickAt(int X, int Y) {
  const TPoint P(X, Y);
  if (GetTabsArea().Contains(P)) {
    const int Tab = TabAtPos(X, Y);
    if (Tab >= 0 && OnTabDblClick) OnTabDblClick(this, Tab);
  }
  TCustomForm* Form = GetParentForm(this);
  if (!FData->FCaptionButtons.Contains(cbMaximize) || !CaptionRect().Contains(P) || !Form) return;
  if (Form->WindowState() != wsNormal) {
    Form->SetWindowState(wsNormal);
  } else if (Form->BorderIcons().Contains(biMaximize)) {
    FData->FCaptionClickXY = TPoint(-1, -1);
    Form->SetWindowState(wsMaximized);
  }
  UpdateCaptionButtons(true);
}

namespace {

std::unique_ptr<TCustomIniFile> OpenStateStore(const TPersistence& P) {
  return P.Enabled() ? P.OpenStore() : nullptr;
}

}  // namespace

void TVadToolBarPager::SaveState() {
  if (Designing()) return;
  auto Store = OpenStateStore(*FData->FPersistence);
  if (!Store) return;
  Store->WriteInteger(FData->FPersistence->Section(), u"Minimized", FData->FExpanded ? 0 : 1);
  Store->WriteInteger(FData->FPersistence->Section(), u"ShowQATBelow", ShowQATBelow() ? 1 : 0);
  Store->UpdateFile();
}

void TVadToolBarPager::LoadState() {
  if (Designing()) return;
  auto Store = OpenStateStore(*FData->FPersistence);
  if (!Store) return;
  // Loading only collapses and moves the toolbar below; it never undoes either.
  if (Store->ReadInteger(FData->FPersistence->Section(), u"Minimized", FData->FExpanded ? 0 : 1) > 0) Collaps();
  if (Store->ReadInteger(FData->FPersistence->Section(), u"ShowQATBelow", ShowQATBelow() ? 1 : 0) > 0)
    SetShowQATBelow(true);
}

}  // namespace vad_toolbar
