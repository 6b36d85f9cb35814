// The compact button a compact toolbar shows instead of its controls: its
// caption, picture or image, the styler's compact appearance or the pager's
// tones, and the drop-down arrow that opens the popup.
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

void TVadCustomToolBar::CreateCompactButton() {
  auto* B = new TVadGlowButton(this);
  // Stored before the rest is set up, because GetCompactWidth and the helpers called below reach
  // the button through this field.
  FData->FCompactBtn = B;
  B->SetParent(this);
  B->SetFocusType(ftNone);
  B->SetPicture(FData->FICompactPicture.get());
  // A picture has precedence; the image list is used only when the picture is empty and the index
  // is not negative.
  if (FData->FICompactPicture->Empty() && FData->FImages && FData->FCompactImageIndex >= 0) SetCompactButtonImage();
  B->SetCaption(FData->FCompactCaption);
  B->SetWideCaption(FData->FWideCompactCaption);
  B->SetLayout(blGlyphTop);
  // Needs the caption and layout set above, since GetCompactWidth measures the button in its large
  // state.
  B->SetBounds(0, 0, GetCompactWidth(), Height());
  B->SetVisible(true);
  B->SetAppearance(FData->FCurrentToolBarStyler->CompactGlowButtonAppearance());
  // Must follow SetAppearance, which would otherwise replace the pager's tones with the styler's.
  ApplyCompactButtonTones();
  B->SetDropDownButton(true);
  B->SetDropDownPosition(dpBottom);
  B->SetDropDownSplit(false);
  B->SetOfficeHint(FData->FOfficeHint.get());
  // Capturing the toolbar is sound because it owns the button, which therefore does not outlive
  // it.
  B->OnClick = [this](TPersistent* Sender) { ShowCompactWindow(Sender); };
  B->SetStyle(bsCheck);
  B->SetShortCutHint(FData->FCompactShortCutHint);
  B->SetShortCutHintPos(shpBelowBottomCenter);
}

// The image lists here are all plain ones: the button shows the list's image itself.
void TVadCustomToolBar::SetCompactButtonImage() {
  FData->FCompactBtn->SetImages(FData->FImages);
  FData->FCompactBtn->SetImageIndex(FData->FCompactImageIndex);
}

void TVadCustomToolBar::ApplyCompactButtonTones() {
  const auto* Page = dynamic_cast<IVadCompactPage*>(Parent());
  const IVadCompactPager* Pager = Page ? Page->CompactPager() : nullptr;
  // Every link must be there: a page, its pager, the pager's consent and an appearance. If one is
  // missing, the styler's compact appearance stays untouched.
  const TGlowButtonAppearance* From = Pager && Pager->UsesPagerTones() ? Pager->PagerGlowButtonAppearance() : nullptr;
  if (!From) return;
  TGlowButtonAppearance& A = *FData->FCompactBtn->Appearance();
  A.SetColor(From->Color());
  A.SetColorTo(From->ColorTo());
  A.SetColorMirror(From->ColorMirror());
  A.SetColorMirrorTo(clNone);
  A.SetColorHot(From->ColorHot());
  A.SetColorHotTo(From->ColorHotTo());
  A.SetColorMirrorHot(From->ColorMirrorHot());
  A.SetColorMirrorHotTo(From->ColorMirrorHotTo());
  A.SetBorderColorHot(From->BorderColorHot());
  FData->FCompactBtn->SetRounded(Pager->TabRoundEdges());
  A.SetColorCheckedTo(clNone);
  A.SetColorMirrorChecked(clNone);
  A.SetColorMirrorCheckedTo(clNone);
  // With the system font the button keeps its text colour.
  if (!From->SystemFont()) FData->FCompactBtn->Font()->SetColor(From->TextColor());
}

void TVadCustomToolBar::UpdateCompactButtonAppearance() {
  if (FData->FCompact && FData->FCompactBtn)
    FData->FCompactBtn->SetAppearance(FData->FCurrentToolBarStyler->CompactGlowButtonAppearance());
}

void TVadCustomToolBar::SetCompactCaption(const String& Value) {
  if (Value == FData->FCompactCaption) return;
  // Stored even when no button exists; CreateCompactButton reads it on the next compaction.
  FData->FCompactCaption = Value;
  if (FData->FCompactBtn && FData->FCompactBtn->Caption() != Value) FData->FCompactBtn->SetCaption(Value);
}

void TVadCustomToolBar::CompactPictureChanged() {
  if (FData->FCompact && FData->FCompactBtn) FData->FCompactBtn->SetPicture(FData->FICompactPicture.get());
  Invalidate();
}

void TVadCustomToolBar::SetCompactImageIndex(int Value) {
  if (Value == FData->FCompactImageIndex) return;
  // Stored ahead of the checks, so an index set while loading or expanded is picked up when the
  // button is created.
  FData->FCompactImageIndex = Value;
  const TComponentState State = ComponentState();
  if (!FData->FCompact || !OnRibbonPage() || State.Contains(csLoading) || State.Contains(csDesigning) ||
      !FData->FCompactBtn)
    return;
  // With a picture present, index 2 leaves the button as it is, while -1 is passed on in either
  // case and takes the image away.
  if (FData->FICompactPicture->Empty() && FData->FImages && Value >= 0) SetCompactButtonImage();
  else if (Value < 0) FData->FCompactBtn->SetImageIndex(Value);
  Invalidate();
}

}  // namespace vad_toolbar
