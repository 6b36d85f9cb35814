// The help button at the right end of the tab row (left of the MDI child
// buttons) and the hints of the pager's small buttons.
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

void SetButtonHint(TVadGlowButton* Button, const String& Hint) {
  if (!Button) return;
  Button->SetHint(Hint);
  Button->SetShowHint(!Hint.empty());
}

}  // namespace

void TVadToolBarPager::SetShowHelpButton(bool Value) {
  if (Value == FShowHelpButton) return;
  FShowHelpButton = Value;
  PlaceHelpButton();
  if (FShowExpandCollapsButton) UpdateExpandCollapseButton();
  FitTabsToButtons();
}

// The tab row gives the help and expand/collapse buttons their room.
void TVadToolBarPager::FitTabsToButtons() {
  if (!FPropertiesLoaded) return;
  LayoutTabs();
  ResetTabScroller();
  Invalidate();
}

void TVadToolBarPager::SetHelpButtonPicture(TGDIPPicture* Value) {
  if (FHelpButtonPicture) FHelpButtonPicture->Assign(Value);
  UpdateHelpButton();
}

TRect TVadToolBarPager::GetHelpButtonRect() const {
  if (!FShowHelpButton) return TRect(-1, -1, -1, -1);
  const int S = PagerButtonSize();
  const TRect Tabs = GetTabsArea();
  const int Top = Tabs.Top + (Tabs.Height() - S) / 2 + 1;
  const int Right = MDIButtonsShown() ? GetMDIButtonsRect().Left - 2 : Tabs.Right - (PageInset() + 2);
  return TRect(Right - S, Top, Right, Top + S);
}

void TVadToolBarPager::PlaceHelpButton() {
  if (Destroying()) return;
  if (!FShowHelpButton) {
    delete FHelpBtn;
    FHelpBtn = nullptr;
    return;
  }
  if (!FHelpBtn) {
    FHelpBtn = CreatePagerButton(*this);
    FHelpBtn->OnClick = [this](TPersistent*) {
      if (OnHelpClick) OnHelpClick(this);
    };
    SetButtonHint(FHelpBtn, FHints->HelpBtnHint());
    FUpdateHelpButtonRes = true;
  }
  if (FUpdateHelpButtonRes) {
    if (FHelpButtonPicture && !FHelpButtonPicture->Empty()) {
      FHelpBtn->Picture()->Assign(FHelpButtonPicture.get());
    } else {
      const bool Flat = (GetScenicRibbonFlag() && IsGlassActive(true)) || FGroupStyle != gsClassic;
      LoadPagerButtonPicture(*FHelpBtn->Picture(), pgHelp, Flat);
    }
  }
  ApplyPagerButtonAppearance(*this, *FHelpBtn);
  const TRect R = GetHelpButtonRect();
  FHelpBtn->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  FHelpBtn->BringToFront();
}

void TVadToolBarPager::UpdateButtonHints() {
  SetButtonHint(FMDICloseBtn, FHints->MDICloseBtnHint());
  SetButtonHint(FMDIMinBtn, FHints->MDIMinimizeBtnHint());
  SetButtonHint(FMDIMaxBtn, FHints->MDIMaximizeBtnHint());
  SetButtonHint(FHelpBtn, FHints->HelpBtnHint());
}

}  // namespace vad_toolbar
