// Dropping a compact toolbar's popup under its compact button, and what
// happens when the popup hides again.
#include <algorithm>

#include "platform/win/MessageLoop.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

namespace {

IVadCompactPager* PagerOf(const TControl* ToolBar) {
  const auto* Page = dynamic_cast<IVadCompactPage*>(ToolBar->Parent());
  return Page ? Page->CompactPager() : nullptr;
}

}  // namespace

TPoint TVadCustomToolBar::CompactWindowPlace() const {
  // The popup starts one pixel below the toolbar's bottom edge, in screen coordinates.
  TPoint P = Parent()->ClientToScreen(TPoint(Left(), Top() + Height() + 1));
  const TRect Work = WorkAreaAt(P);
  const int W = FData->FCompactWindow->Width();
  // Only a popup starting inside the work area is pulled back to its right edge.
  if (P.X >= Work.Left && P.X < Work.Right && P.X + W > Work.Right) P.X = Work.Right - W;
  // With the work area ending at 1920, a popup 200 wide starting at 1800 would reach 2000 and is
  // moved to 1720. The vertical place is not adjusted.
  return P;
}

void TVadCustomToolBar::ShowCompactWindow(TPersistent* Sender) {
  if (!FData->FCompact || !FData->FSelfClone || !FData->FCompactWindow) return;
  TVadCustomToolBar& Clone = *FData->FSelfClone;
  const bool OnPage = OnRibbonPage();
  // The clone was shrunk to measure the expanded width, so it grows back before it is seen. Its
  // automatic settings come first, because GrowStep does nothing without them.
  if (FData->FOldAutoPosition && FData->FOldAutoSize && OnPage && FData->FCompactSmallest) {
    Clone.GetSortedControls(*Clone.FData->FSeqControlList, true);
    Clone.FData->FAutoPositionControls = FData->FOldAutoPosition;
    Clone.FData->FAutoSize = FData->FOldAutoSize;
    Clone.GrowToLargest();
    FData->FCompactSmallest = false;
  }
  // Controls shown or hidden since the last record need a new layout. Positioning is forced on for
  // that one call and then put back.
  if (FData->FOldAutoPosition && OnPage && Clone.CtrlVisListChanged()) {
    Clone.RefillCtrlVisList();
    const bool Saved = Clone.FData->FAutoPositionControls;
    Clone.FData->FAutoPositionControls = true;
    Clone.PositionControls(FData->FOldAutoSize);
    Clone.FData->FAutoPositionControls = Saved;
  }
  TCompactWindow& Window = *FData->FCompactWindow;
  if (TCustomForm* Form = GetToolBarForm()) Window.Font()->Assign(*Form->Font());
  Window.SetDropDownButton(dynamic_cast<TVadGlowButton*>(Sender));
  const bool SavedAutoSize = Clone.FData->FAutoSize;
  // UpdateSize runs with auto size on so that the clone fits its controls, and the window then
  // takes its size from the clone.
  Clone.FData->FAutoSize = true;
  Clone.UpdateSize();
  Clone.FData->FAutoSize = SavedAutoSize;
  Window.SetWindowSize();
  // Computed while the window still has its full width, which the pull to the right edge depends
  // on.
  const TPoint P = CompactWindowPlace();
  const auto* Page = dynamic_cast<IVadCompactPage*>(Parent());
  IVadCompactRibbonPopup* RibbonPopup = Page ? Page->RibbonPopup() : nullptr;
  // Asked before hiding is turned off, since the answer is what gets restored at the end. In
  // between, the ribbon's popup must not close just because this window takes the activation.
  const bool RibbonPopupHides = RibbonPopup && RibbonPopup->CanHideOnDeactivate();
  if (RibbonPopup) RibbonPopup->SetHideOnDeActivate(false);
  // The size is saved before the window shrinks to 1 by 1. It is shown at that size and only then
  // placed and enlarged.
  const int W = Window.Width(), H = Window.Height();
  Window.SetBounds(Window.Left(), Window.Top(), 1, 1);
  DoCompactShow();
  Window.Show();
  Window.SetBounds(P.X, P.Y, W, H);
  Window.SetRoundRegion();
  if (RibbonPopup) RibbonPopup->SetHideOnDeActivate(RibbonPopupHides);
}

void TVadCustomToolBar::DoCompactShow() {
  if (OnCompactShow) OnCompactShow(this);
}

void TVadCustomToolBar::PostCompactWinHide() {
  // Posted, not sent, so the reaction runs after the current message is done. Without a window
  // handle nothing is posted.
  if (HandleAllocated()) PostMessage(Handle(), WM_TBCOMPACTWINHIDE, 0, 0);
}

// A form with a main menu is nudged so that its menu bar is drawn again.
void TVadCustomToolBar::CompactWinHideReceived() {
  const TControl* Top = this;
  while (Top->Parent()) Top = Top->Parent();
  auto* Form = const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(Top));
  // A topmost parent that is no form, or a form without a menu, is left alone. Otherwise 600 goes
  // to 601 and back to 600.
  if (!Form || !Form->Menu()) return;
  Form->SetHeight(Form->Height() + 1);
  Form->SetHeight(Form->Height() - 1);
}

void TVadCustomToolBar::CompactWindowClosed() {
  if (ComponentState().Contains(csDesigning) || !Parent()) return;
  if (IVadCompactPager* Pager = PagerOf(this)) {
    Pager->SetLastDroppedCompactBtn(FData->FCompactBtn);
    Pager->FocusCompactButtonUnderMouse();
  }
  // In a popup, this toolbar may be a clone whose FSelfClone is the original. The original's pager
  // is then told as well, since the clone's parent is the popup window.
  if (!InCompactWindow() || !FData->FSelfClone) return;
  if (IVadCompactPager* Pager = PagerOf(FData->FSelfClone)) {
    Pager->SetLastDroppedCompactBtn(FData->FSelfClone->FData->FCompactBtn);
    Pager->FocusCompactButtonUnderMouse();
  }
}

}  // namespace vad_toolbar
