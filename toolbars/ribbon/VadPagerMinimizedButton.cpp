// The expand/collapse button at the right end of the tab row: it collapses an
// expanded ribbon, expands a collapsed one, and shows a pin while the
// floating ribbon is up.
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

void TVadToolBarPager::SetShowExpandCollapsButton(bool Value) {
  if (Value == FData->FShowExpandCollapsButton) return;
  FData->FShowExpandCollapsButton = Value;
  UpdateExpandCollapseButton();
  FitTabsToButtons();
}

TRect TVadToolBarPager::GetExpandCollapseButtonRect() const {
  if (!FData->FShowExpandCollapsButton) return TRect(-1, -1, -1, -1);
  const int S = PagerButtonSize();
  const TRect Tabs = GetTabsArea();
  const int Top = Tabs.Top + (Tabs.Height() - S) / 2 + 1;
  int Right = Tabs.Right - (PageInset() + 2);
  if (ShowHelpButton()) Right = GetHelpButtonRect().Left - 1;
  else if (MDIButtonsShown()) Right = GetMDIButtonsRect().Left - 2;
  return TRect(Right - S, Top, Right, Top + S);
}

void TVadToolBarPager::UpdateExpandCollapseButton() {
  if (!FData->FShowExpandCollapsButton) {
    delete FData->FExpCollapsBtn;
    FData->FExpCollapsBtn = nullptr;
    return;
  }
  if (!FData->FExpCollapsBtn) {
    FData->FExpCollapsBtn = CreatePagerButton(*this);
    FData->FExpCollapsBtn->OnMouseUp = [this](TPersistent*, TMouseButton, TShiftState, int, int) {
      // A release while the floating ribbon shows leaves the ribbon collapsed.
      if (FData->FExpanded || !IsFloatingRibbonShowing()) SetExpanded(!FData->FExpanded);
    };
  }
  ApplyPagerButtonAppearance(*this, *FData->FExpCollapsBtn);
  UpdateExpandCollapseImage();
  const TRect R = GetExpandCollapseButtonRect();
  FData->FExpCollapsBtn->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  FData->FExpCollapsBtn->BringToFront();
}

void TVadToolBarPager::UpdateExpandCollapseImage() {
  if (!FData->FShowExpandCollapsButton || !FData->FExpCollapsBtn) return;
  const TPagerButtonGlyph Glyph = FData->FExpanded ? pgUp : IsFloatingRibbonShowing() ? pgPin : pgDown;
  LoadPagerButtonPicture(*FData->FExpCollapsBtn->Picture(), Glyph, FData->FGroupStyle != gsClassic);
  FData->FExpCollapsBtn->Invalidate();
}

}  // namespace vad_toolbar
