// The help button at the right end of the tab row (left of the MDI child
// buttons) and the hints of the pager's small buttons.
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

// Accepts a null button, so callers can pass buttons that have not been created yet. An empty text
// also turns the hint off.
void SetButtonHint(TVadGlowButton* Button, const String& Hint) {
  if (!Button) return;
  Button->SetHint(Hint);
  Button->SetShowHint(!Hint.empty());
}

}  // namespace

void TVadToolBarPager::SetShowHelpButton(bool Value) {
  if (Value == FData->FShowHelpButton) return;
  // Stored before the calls below, because PlaceHelpButton and GetHelpButtonRect both read it. The
  // tabs are fitted last, once the buttons are settled.
  FData->FShowHelpButton = Value;
  PlaceHelpButton();
  if (FData->FShowExpandCollapsButton) UpdateExpandCollapseButton();
  FitTabsToButtons();
}

// The tab row gives the help and expand/collapse buttons their room.
void TVadToolBarPager::FitTabsToButtons() {
  if (!FData->FPropertiesLoaded) return;
  LayoutTabs();
  ResetTabScroller();
  Invalidate();
}

void TVadToolBarPager::SetHelpButtonPicture(TGDIPPicture* Value) {
  if (FData->FHelpButtonPicture) FData->FHelpButtonPicture->Assign(Value);
  UpdateHelpButton();
}

// A hidden button yields the all -1 rectangle. Otherwise a square is centred in the tab row and
// moved one pixel down: with S = 20 and a row 24 high starting at 0, Top is 0 + 2 + 1 = 3. The
// right edge stays 2 pixels clear of the MDI buttons when those show.
TRect TVadToolBarPager::GetHelpButtonRect() const {
  if (!FData->FShowHelpButton) return TRect(-1, -1, -1, -1);
  const int S = PagerButtonSize();
  const TRect Tabs = GetTabsArea();
  const int Top = Tabs.Top + (Tabs.Height() - S) / 2 + 1;
  const int Right = MDIButtonsShown() ? GetMDIButtonsRect().Left - 2 : Tabs.Right - (PageInset() + 2);
  return TRect(Right - S, Top, Right, Top + S);
}

// Brings the button in line with FShowHelpButton: deletes it, or creates it on first need and then
// refreshes picture, appearance and bounds on each call.
void TVadToolBarPager::PlaceHelpButton() {
  if (Destroying()) return;
  if (!FData->FShowHelpButton) {
    delete FData->FHelpBtn;
    // Must be nulled with the delete, since UpdateButtonHints and the next call here test this
    // pointer.
    FData->FHelpBtn = nullptr;
    return;
  }
  if (!FData->FHelpBtn) {
    FData->FHelpBtn = CreatePagerButton(*this);
    FData->FHelpBtn->OnClick = [this](TPersistent*) {
      // OnHelpClick is looked up at each click, so a handler assigned after the button was created
      // still runs.
      if (OnHelpClick) OnHelpClick(this);
    };
    SetButtonHint(FData->FHelpBtn, FData->FHints->HelpBtnHint());
    // A new button has no picture yet, so this forces the load below.
    FData->FUpdateHelpButtonRes = true;
  }
  if (FData->FUpdateHelpButtonRes) {
    // A non-empty picture set by the application wins over the drawn glyph.
    if (FData->FHelpButtonPicture && !FData->FHelpButtonPicture->Empty()) {
      FData->FHelpBtn->Picture()->Assign(FData->FHelpButtonPicture.get());
    } else {
      const bool Flat = (GetScenicRibbonFlag() && IsGlassActive(true)) || FData->FGroupStyle != gsClassic;
      LoadPagerButtonPicture(*FData->FHelpBtn->Picture(), pgHelp, Flat);
    }
  }
  ApplyPagerButtonAppearance(*this, *FData->FHelpBtn);
  const TRect R = GetHelpButtonRect();
  FData->FHelpBtn->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  FData->FHelpBtn->BringToFront();
}

void TVadToolBarPager::UpdateButtonHints() {
  SetButtonHint(FData->FMDICloseBtn, FData->FHints->MDICloseBtnHint());
  SetButtonHint(FData->FMDIMinBtn, FData->FHints->MDIMinimizeBtnHint());
  SetButtonHint(FData->FMDIMaxBtn, FData->FHints->MDIMaximizeBtnHint());
  SetButtonHint(FData->FHelpBtn, FData->FHints->HelpBtnHint());
}

}  // namespace vad_toolbar
