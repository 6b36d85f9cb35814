// The help button at the right end of the tab row (left of the MDI child
// buttons) and the hints of the pager's small buttons.
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// Creates, places and removes the help button to match FShowHelpButton, and keeps the small
// buttons' hints current. A change of the flag goes through PlaceHelpButton first and then relays
// the tabs, whose row ends where the buttons begin. Buttons exist only while needed, so hint
// updates pass over null ones, and an empty text turns the hint off.
void SetButtonHint(TVadGlowButton* button, const String& hint) {
  if (!button) return;
  button->SetHint(hint);
  button->SetShowHint(!hint.empty());
}

}  // namespace

void TVadToolBarPager::SetShowHelpButton(bool value) {
  if (value == FData->FShowHelpButton) return;
  FData->FShowHelpButton = value;
  PlaceHelpButton();
  if (FData->FShowExpandCollapsButton) UpdateExpandCollapseButton();
  FitTabsToButtons();
}

// The tab row gives the help and expand/collapse buttons their room.
void TVadToolBarPager::FitTabsToButtons() {
  // Until the properties are loaded the flag is only stored and no layout is done.
  if (!FData->FPropertiesLoaded) return;
  LayoutTabs();
  ResetTabScroller();
  Invalidate();
}

void TVadToolBarPager::SetHelpButtonPicture(TGDIPPicture* value) {
  if (FData->FHelpButtonPicture) FData->FHelpButtonPicture->Assign(value);
  UpdateHelpButton();
}

TRect TVadToolBarPager::GetHelpButtonRect() const {
  if (!FData->FShowHelpButton) return TRect(-1, -1, -1, -1);
  const int s = PagerButtonSize();
  const TRect tabs = GetTabsArea();
  // Centred in the tab row, then one pixel down: for a row at 25 of height 26 and a side of 20,
  // the top is 25 + 3 + 1 = 29.
  const int top = tabs.Top + (tabs.Height() - s) / 2 + 1;
  const int right = MDIButtonsShown() ? GetMDIButtonsRect().Left - 2 : tabs.Right - (PageInset() + 2);
  return TRect(right - s, top, right, top + s);
}

void TVadToolBarPager::PlaceHelpButton() {
  if (Destroying()) return;
  if (!FData->FShowHelpButton) {
    delete FData->FHelpBtn;
    // The null pointer marks the button as absent, for the hint updates and for the next call that
    // has to create it.
    FData->FHelpBtn = nullptr;
    return;
  }
  if (!FData->FHelpBtn) {
    FData->FHelpBtn = CreatePagerButton(*this);
    FData->FHelpBtn->OnClick = [this](TPersistent*) { Fire(OnHelpClick, this); };
    SetButtonHint(FData->FHelpBtn, FData->FHints->HelpBtnHint());
    // A new button has no picture yet, so this makes the block below load one.
    FData->FUpdateHelpButtonRes = true;
  }
  if (FData->FUpdateHelpButtonRes) {
    // A picture set by the application takes precedence over the drawn question mark.
    if (FData->FHelpButtonPicture && !FData->FHelpButtonPicture->Empty()) {
      FData->FHelpBtn->Picture()->Assign(FData->FHelpButtonPicture.get());
    } else {
      const bool flat = (GetScenicRibbonFlag() && IsGlassActive(true)) || FData->FGroupStyle != gsClassic;
      LoadPagerButtonPicture(*FData->FHelpBtn->Picture(), pgHelp, flat);
    }
  }
  ApplyPagerButtonAppearance(*this, *FData->FHelpBtn);
  const TRect r = GetHelpButtonRect();
  FData->FHelpBtn->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FData->FHelpBtn->BringToFront();
}

void TVadToolBarPager::UpdateButtonHints() {
  SetButtonHint(FData->FMDICloseBtn, FData->FHints->MDICloseBtnHint());
  SetButtonHint(FData->FMDIMinBtn, FData->FHints->MDIMinimizeBtnHint());
  SetButtonHint(FData->FMDIMaxBtn, FData->FHints->MDIMaximizeBtnHint());
  SetButtonHint(FData->FHelpBtn, FData->FHints->HelpBtnHint());
}

}  // namespace vad_toolbar
