// Dropping a compact toolbar's popup under its compact button, and what
// happens when the popup hides again.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "platform/win/MessageLoop.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

IVadCompactPager* PagerOf(const TControl* toolBar) {
  const auto* page = dynamic_cast<IVadCompactPage*>(toolBar->Parent());
  return page ? page->CompactPager() : nullptr;
}

}  // namespace

namespace {

TPoint CompactWindowPlace(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  TPoint p = toolBar.Parent()->ClientToScreen(TPoint(toolBar.Left(), toolBar.Top() + toolBar.Height() + 1));
  const TRect work = WorkAreaAt(p);
  const int w = f.FCompactWindow->Width();
  // Only a popup starting inside the work area is pulled back to its right edge.
  if (p.X >= work.Left && p.X < work.Right && p.X + w > work.Right) p.X = work.Right - w;
  return p;
}

}  // namespace

void TVadCustomToolBar::ShowCompactWindow(TPersistent* sender) {
  if (!FData->FCompact || !FData->FSelfClone || !FData->FCompactWindow) return;
  TVadCustomToolBar& clone = *FData->FSelfClone;
  const bool onPage = OnRibbonPage();
  if (FData->FOldAutoPosition && FData->FOldAutoSize && onPage && FData->FCompactSmallest) {
    clone.GetSortedControls(*clone.FData->FSeqControlList, true);
    clone.FData->FAutoPositionControls = FData->FOldAutoPosition;
    clone.FData->FAutoSize = FData->FOldAutoSize;
    clone.GrowToLargest();
    FData->FCompactSmallest = false;
  }
  if (FData->FOldAutoPosition && onPage && CtrlVisListChanged(*clone.FData)) {
    RefillCtrlVisList(*clone.FData);
    const bool saved = clone.FData->FAutoPositionControls;
    clone.FData->FAutoPositionControls = true;
    clone.PositionControls(FData->FOldAutoSize);
    clone.FData->FAutoPositionControls = saved;
  }
  TCompactWindow& window = *FData->FCompactWindow;
  if (TCustomForm* form = GetToolBarForm()) window.Font()->Assign(*form->Font());
  window.SetDropDownButton(dynamic_cast<TVadGlowButton*>(sender));
  const bool savedAutoSize = clone.FData->FAutoSize;
  clone.FData->FAutoSize = true;
  clone.UpdateSize();
  clone.FData->FAutoSize = savedAutoSize;
  window.SetWindowSize();
  const TPoint p = CompactWindowPlace(*this, *FData);
  const auto* page = dynamic_cast<IVadCompactPage*>(Parent());
  IVadCompactRibbonPopup* ribbonPopup = page ? page->RibbonPopup() : nullptr;
  const bool ribbonPopupHides = ribbonPopup && ribbonPopup->CanHideOnDeactivate();
  if (ribbonPopup) ribbonPopup->SetHideOnDeActivate(false);
  const int w = window.Width(), h = window.Height();
  window.SetBounds(window.Left(), window.Top(), 1, 1);
  // OnCompactShow, the popup's OnShow and the focus moving to it may free this toolbar, the
  // popup, the ribbon's popup or the form: the popup is then not shown, and of what is gone
  // nothing is read after; the ribbon's popup, if left, hides on deactivation again.
  const TGuard<TVadCustomToolBar> self(this);
  const TGuard<TCompactWindow> popup(&window);
  const TGuard<TComponent> ribbonPopupLeft(dynamic_cast<TComponent*>(ribbonPopup));
  DoCompactShow();
  if (self && popup) window.Show();
  if (self && popup) window.SetBounds(p.X, p.Y, w, h);
  if (self && popup) window.SetRoundRegion();
  if (ribbonPopupLeft) ribbonPopup->SetHideOnDeActivate(ribbonPopupHides);
}

void TVadCustomToolBar::DoCompactShow() { Fire(OnCompactShow, this); }

void TVadCustomToolBar::PostCompactWinHide() {
  if (HandleAllocated()) PostMessage(Handle(), WM_TBCOMPACTWINHIDE, 0, 0);
}

// A form with a main menu is nudged so that its menu bar is drawn again.
void CompactWinHideReceived(TVadCustomToolBar& toolBar) {
  const TControl* top = &toolBar;
  while (top->Parent()) top = top->Parent();
  auto* form = const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(top));
  if (!form || !form->Menu()) return;
  form->SetHeight(form->Height() + 1);
  form->SetHeight(form->Height() - 1);
}

void TVadCustomToolBar::CompactWindowClosed() {
  if (ComponentState().Contains(csDesigning) || !Parent()) return;
  // Focusing the compact button under the mouse runs handlers that may free this toolbar.
  const TGuard<TVadCustomToolBar> self(this);
  if (IVadCompactPager* pager = PagerOf(this)) {
    pager->SetLastDroppedCompactBtn(FData->FCompactBtn);
    pager->FocusCompactButtonUnderMouse();
  }
  if (!self || !InCompactWindow() || !FData->FSelfClone) return;
  if (IVadCompactPager* pager = PagerOf(FData->FSelfClone)) {
    pager->SetLastDroppedCompactBtn(FData->FSelfClone->FData->FCompactBtn);
    pager->FocusCompactButtonUnderMouse();
  }
}

}  // namespace vad_toolbar
