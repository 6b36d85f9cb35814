// The expand/collapse button at the right end of the tab row: it collapses an
// expanded ribbon, expands a collapsed one, and shows a pin while the
// floating ribbon is up.
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

void TVadToolBarPager::SetShowExpandCollapsButton(bool Value) {
  if (Value == FShowExpandCollapsButton) return;
  FShowExpandCollapsButton = Value;
  UpdateExpandCollapseButton();
  FitTabsToButtons();
}

TRect TVadToolBarPager::GetExpandCollapseButtonRect() const {
  if (!FShowExpandCollapsButton) return TRect(-1, -1, -1, -1);
  const int S = PagerButtonSize();
  const TRect Tabs = GetTabsArea();
  const int Top = Tabs.Top + (Tabs.Height() - S) / 2 + 1;
  int Right = Tabs.Right - (PageInset() + 2);
  if (ShowHelpButton()) Right = GetHelpButtonRect().Left - 1;
  else if (MDIButtonsShown()) Right = GetMDIButtonsRect().Left - 2;
  return TRect(Right - S, Top, Right, Top + S);
}

void TVadToolBarPager::UpdateExpandCollapseButton() {
  if (!FShowExpandCollapsButton) {
    delete FExpCollapsBtn;
    FExpCollapsBtn = nullptr;
    return;
  }
  if (!FExpCollapsBtn) {
    FExpCollapsBtn = CreatePagerButton(*this);
    FExpCollapsBtn->OnMouseUp = [this](TPersistent*, TMouseButton, TShiftState, int, int) {
      // A release while the floating ribbon shows leaves the ribbon collapsed.
      if (FExpanded || !IsFloatingRibbonShowing()) SetExpanded(!FExpanded);
    };
  }
  ApplyPagerButtonAppearance(*this, *FExpCollapsBtn);
  UpdateExpandCollapseImage();
  const TRect R = GetExpandCollapseButtonRect();
  FExpCollapsBtn->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  FExpCollapsBtn->BringToFront();
}

void TVadToolBarPager::UpdateExpandCollapseImage() {
  if (!FShowExpandCollapsButton || !FExpCollapsBtn) return;
  const TPagerButtonGlyph Glyph = FExpanded ? pgUp : IsFloatingRibbonShowing() ? pgPin : pgDown;
  LoadPagerButtonPicture(*FExpCollapsBtn->Picture(), Glyph, FGroupStyle != gsClassic);
  FExpCollapsBtn->Invalidate();
}

}  // namespace vad_toolbar
