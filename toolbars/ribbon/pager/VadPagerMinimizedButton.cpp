// The expand/collapse button at the right end of the tab row: it collapses an
// expanded ribbon, expands a collapsed one, and shows a pin while the
// floating ribbon is up.
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

void TVadToolBarPager::SetShowExpandCollapsButton(bool value) {
  if (value == FData->FShowExpandCollapsButton) return;
  FData->FShowExpandCollapsButton = value;
  UpdateExpandCollapseButton();
  FitTabsToButtons();
}

TRect TVadToolBarPager::GetExpandCollapseButtonRect() const {
  if (!FData->FShowExpandCollapsButton) return TRect(-1, -1, -1, -1);
  const int s = PagerButtonSize();
  const TRect tabs = GetTabsArea();
  const int top = tabs.Top + (tabs.Height() - s) / 2 + 1;
  int right = tabs.Right - (PageInset() + 2);
  if (ShowHelpButton()) right = GetHelpButtonRect().Left - 1;
  else if (MDIButtonsShown()) right = GetMDIButtonsRect().Left - 2;
  return TRect(right - s, top, right, top + s);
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
  const TRect r = GetExpandCollapseButtonRect();
  FData->FExpCollapsBtn->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FData->FExpCollapsBtn->BringToFront();
}

void TVadToolBarPager::UpdateExpandCollapseImage() {
  if (!FData->FShowExpandCollapsButton || !FData->FExpCollapsBtn) return;
  const TPagerButtonGlyph glyph = FData->FExpanded ? pgUp : IsFloatingRibbonShowing() ? pgPin : pgDown;
  LoadPagerButtonPicture(*FData->FExpCollapsBtn->Picture(), glyph, FData->FGroupStyle != gsClassic);
  FData->FExpCollapsBtn->Invalidate();
}

}  // namespace vad_toolbar
