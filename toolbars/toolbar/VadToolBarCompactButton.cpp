// The compact button a compact toolbar shows instead of its controls: its
// caption, picture or image, the styler's compact appearance or the pager's
// tones, and the drop-down arrow that opens the popup.
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

void TVadCustomToolBar::CreateCompactButton() {
  auto* B = new TVadGlowButton(this);
  FCompactBtn = B;
  B->SetParent(this);
  B->SetFocusType(ftNone);
  B->SetPicture(FICompactPicture.get());
  if (FICompactPicture->Empty() && FImages && FCompactImageIndex >= 0) SetCompactButtonImage();
  B->SetCaption(FCompactCaption);
  B->SetWideCaption(FWideCompactCaption);
  B->SetLayout(blGlyphTop);
  B->SetBounds(0, 0, GetCompactWidth(), Height());
  B->SetVisible(true);
  B->SetAppearance(FCurrentToolBarStyler->CompactGlowButtonAppearance());
  ApplyCompactButtonTones();
  B->SetDropDownButton(true);
  B->SetDropDownPosition(dpBottom);
  B->SetDropDownSplit(false);
  B->SetOfficeHint(FOfficeHint.get());
  B->OnClick = [this](TPersistent* Sender) { ShowCompactWindow(Sender); };
  B->SetStyle(bsCheck);
  B->SetShortCutHint(FCompactShortCutHint);
  B->SetShortCutHintPos(shpBelowBottomCenter);
}

// The image lists here are all plain ones: the button shows the list's image itself.
void TVadCustomToolBar::SetCompactButtonImage() {
  FCompactBtn->SetImages(FImages);
  FCompactBtn->SetImageIndex(FCompactImageIndex);
}

void TVadCustomToolBar::ApplyCompactButtonTones() {
  const auto* Page = dynamic_cast<IVadCompactPage*>(Parent());
  const IVadCompactPager* Pager = Page ? Page->CompactPager() : nullptr;
  const TGlowButtonAppearance* From = Pager && Pager->UsesPagerTones() ? Pager->PagerGlowButtonAppearance() : nullptr;
  if (!From) return;
  TGlowButtonAppearance& A = *FCompactBtn->Appearance();
  A.SetColor(From->Color());
  A.SetColorTo(From->ColorTo());
  A.SetColorMirror(From->ColorMirror());
  A.SetColorMirrorTo(clNone);
  A.SetColorHot(From->ColorHot());
  A.SetColorHotTo(From->ColorHotTo());
  A.SetColorMirrorHot(From->ColorMirrorHot());
  A.SetColorMirrorHotTo(From->ColorMirrorHotTo());
  A.SetBorderColorHot(From->BorderColorHot());
  FCompactBtn->SetRounded(Pager->TabRoundEdges());
  A.SetColorCheckedTo(clNone);
  A.SetColorMirrorChecked(clNone);
  A.SetColorMirrorCheckedTo(clNone);
  if (!From->SystemFont()) FCompactBtn->Font()->SetColor(From->TextColor());
}

void TVadCustomToolBar::UpdateCompactButtonAppearance() {
  if (FCompact && FCompactBtn) FCompactBtn->SetAppearance(FCurrentToolBarStyler->CompactGlowButtonAppearance());
}

void TVadCustomToolBar::SetCompactCaption(const String& Value) {
  if (Value == FCompactCaption) return;
  FCompactCaption = Value;
  if (FCompactBtn && FCompactBtn->Caption() != Value) FCompactBtn->SetCaption(Value);
}

void TVadCustomToolBar::CompactPictureChanged() {
  if (FCompact && FCompactBtn) FCompactBtn->SetPicture(FICompactPicture.get());
  Invalidate();
}

void TVadCustomToolBar::SetCompactImageIndex(int Value) {
  if (Value == FCompactImageIndex) return;
  FCompactImageIndex = Value;
  const TComponentState State = ComponentState();
  if (!FCompact || !OnRibbonPage() || State.Contains(csLoading) || State.Contains(csDesigning) || !FCompactBtn) return;
  if (FICompactPicture->Empty() && FImages && Value >= 0) SetCompactButtonImage();
  else if (Value < 0) FCompactBtn->SetImageIndex(Value);
  Invalidate();
}

}  // namespace vad_toolbar
