// The compact button a compact toolbar shows instead of its controls: its
// caption, picture or image, the styler's compact appearance or the pager's
// tones, and the drop-down arrow that opens the popup.
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

void TVadCustomToolBar::CreateCompactButton() {
  auto* b = new TVadGlowButton(this);
  FData->FCompactBtn = b;
  b->SetParent(this);
  b->SetFocusType(ftNone);
  b->SetPicture(FData->FICompactPicture.get());
  if (FData->FICompactPicture->Empty() && FData->FImages && FData->FCompactImageIndex >= 0) SetCompactButtonImage();
  b->SetCaption(FData->FCompactCaption);
  b->SetWideCaption(FData->FWideCompactCaption);
  b->SetLayout(blGlyphTop);
  b->SetBounds(0, 0, GetCompactWidth(), Height());
  b->SetVisible(true);
  b->SetAppearance(FData->FCurrentToolBarStyler->CompactGlowButtonAppearance());
  ApplyCompactButtonTones();
  b->SetDropDownButton(true);
  b->SetDropDownPosition(dpBottom);
  b->SetDropDownSplit(false);
  b->SetOfficeHint(FData->FOfficeHint.get());
  b->OnClick = [this](TPersistent* sender) { ShowCompactWindow(sender); };
  b->SetStyle(bsCheck);
  b->SetShortCutHint(FData->FCompactShortCutHint);
  b->SetShortCutHintPos(shpBelowBottomCenter);
}

// The image lists here are all plain ones: the button shows the list's image itself.
void TVadCustomToolBar::SetCompactButtonImage() {
  FData->FCompactBtn->SetImages(FData->FImages);
  FData->FCompactBtn->SetImageIndex(FData->FCompactImageIndex);
}

void TVadCustomToolBar::ApplyCompactButtonTones() {
  const auto* page = dynamic_cast<IVadCompactPage*>(Parent());
  const IVadCompactPager* pager = page ? page->CompactPager() : nullptr;
  const TGlowButtonAppearance* from = pager && pager->UsesPagerTones() ? pager->PagerGlowButtonAppearance() : nullptr;
  if (!from) return;
  TGlowButtonAppearance& a = *FData->FCompactBtn->Appearance();
  a.SetColor(from->Color());
  a.SetColorTo(from->ColorTo());
  a.SetColorMirror(from->ColorMirror());
  a.SetColorMirrorTo(clNone);
  a.SetColorHot(from->ColorHot());
  a.SetColorHotTo(from->ColorHotTo());
  a.SetColorMirrorHot(from->ColorMirrorHot());
  a.SetColorMirrorHotTo(from->ColorMirrorHotTo());
  a.SetBorderColorHot(from->BorderColorHot());
  FData->FCompactBtn->SetRounded(pager->TabRoundEdges());
  a.SetColorCheckedTo(clNone);
  a.SetColorMirrorChecked(clNone);
  a.SetColorMirrorCheckedTo(clNone);
  if (!from->SystemFont()) FData->FCompactBtn->Font()->SetColor(from->TextColor());
}

void TVadCustomToolBar::UpdateCompactButtonAppearance() {
  if (FData->FCompact && FData->FCompactBtn)
    FData->FCompactBtn->SetAppearance(FData->FCurrentToolBarStyler->CompactGlowButtonAppearance());
}

void TVadCustomToolBar::SetCompactCaption(const String& value) {
  if (value == FData->FCompactCaption) return;
  FData->FCompactCaption = value;
  if (FData->FCompactBtn && FData->FCompactBtn->Caption() != value) FData->FCompactBtn->SetCaption(value);
}

void TVadCustomToolBar::CompactPictureChanged() {
  if (FData->FCompact && FData->FCompactBtn) FData->FCompactBtn->SetPicture(FData->FICompactPicture.get());
  Invalidate();
}

void TVadCustomToolBar::SetCompactImageIndex(int value) {
  if (value == FData->FCompactImageIndex) return;
  FData->FCompactImageIndex = value;
  const TComponentState state = ComponentState();
  if (!FData->FCompact || !OnRibbonPage() || state.Contains(csLoading) || state.Contains(csDesigning) ||
      !FData->FCompactBtn)
    return;
  if (FData->FICompactPicture->Empty() && FData->FImages && value >= 0) SetCompactButtonImage();
  else if (value < 0) FData->FCompactBtn->SetImageIndex(value);
  Invalidate();
}

}  // namespace vad_toolbar
