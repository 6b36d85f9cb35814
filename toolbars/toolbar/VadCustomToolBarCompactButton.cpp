// The compact button a compact toolbar shows instead of its controls: its
// caption, picture or image, the styler's compact appearance or the pager's
// tones, and the drop-down arrow that opens the popup.
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

namespace {

// The image lists here are all plain ones: the button shows the list's image itself.
void SetCompactButtonImage(TToolBarFields& f) {
  f.FCompactBtn->SetImages(f.FImages);
  f.FCompactBtn->SetImageIndex(f.FCompactImageIndex);
}

// Runs after CreateCompactButton has given the button the styler's compact appearance, so the
// pager's colors are the last ones set. It changes nothing when the parent is no compact page, the
// page has no pager, the pager does not use its own tones, or it has no glow appearance to offer.
void ApplyCompactButtonTones(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const auto* page = dynamic_cast<IVadCompactPage*>(toolBar.Parent());
  const IVadCompactPager* pager = page ? page->CompactPager() : nullptr;
  const TGlowButtonAppearance* from = pager && pager->UsesPagerTones() ? pager->PagerGlowButtonAppearance() : nullptr;
  if (!from) return;
  TGlowButtonAppearance& a = *f.FCompactBtn->Appearance();
  a.SetColor(from->Color());
  a.SetColorTo(from->ColorTo());
  a.SetColorMirror(from->ColorMirror());
  a.SetColorMirrorTo(clNone);
  a.SetColorHot(from->ColorHot());
  a.SetColorHotTo(from->ColorHotTo());
  a.SetColorMirrorHot(from->ColorMirrorHot());
  a.SetColorMirrorHotTo(from->ColorMirrorHotTo());
  a.SetBorderColorHot(from->BorderColorHot());
  f.FCompactBtn->SetRounded(pager->TabRoundEdges());
  a.SetColorCheckedTo(clNone);
  a.SetColorMirrorChecked(clNone);
  a.SetColorMirrorCheckedTo(clNone);
  // The caption takes the pager's text color only when the source appearance does not ask for the
  // system font; otherwise the button's font color stays as it was.
  if (!from->SystemFont()) f.FCompactBtn->Font()->SetColor(from->TextColor());
}

}  // namespace

// FCompactBtn is set first because SetCompactButtonImage and ApplyCompactButtonTones reach the
// button through that field. The styler and the picture object must exist already, since both are
// used without a null test.
void CreateCompactButton(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  auto* b = new TVadGlowButton(&toolBar);
  f.FCompactBtn = b;
  b->SetParent(&toolBar);
  b->SetFocusType(ftNone);
  b->SetPicture(f.FICompactPicture.get());
  // The picture wins over the image list: the list's image is used only when the picture is empty
  // and the index is not negative.
  if (f.FICompactPicture->Empty() && f.FImages && f.FCompactImageIndex >= 0) SetCompactButtonImage(f);
  b->SetCaption(f.FCompactCaption);
  b->SetWideCaption(f.FWideCompactCaption);
  b->SetLayout(blGlyphTop);
  b->SetBounds(0, 0, toolBar.GetCompactWidth(), toolBar.Height());
  b->SetVisible(true);
  b->SetAppearance(f.FCurrentToolBarStyler->CompactGlowButtonAppearance());
  ApplyCompactButtonTones(toolBar, f);
  b->SetDropDownButton(true);
  b->SetDropDownPosition(dpBottom);
  b->SetDropDownSplit(false);
  b->SetOfficeHint(f.FOfficeHint.get());
  // The handler keeps a reference to the toolbar, so the button must not outlive it; the toolbar
  // is passed as its owner. The sender is the button itself, which ShowCompactWindow casts back
  // for the popup.
  b->OnClick = [&toolBar, &f](TPersistent* sender) { toolBar.ShowCompactWindow(sender); };
  b->SetStyle(bsCheck);
  b->SetShortCutHint(f.FCompactShortCutHint);
  b->SetShortCutHintPos(shpBelowBottomCenter);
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

void CompactPictureChanged(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FCompact && f.FCompactBtn) f.FCompactBtn->SetPicture(f.FICompactPicture.get());
  toolBar.Invalidate();
}

void TVadCustomToolBar::SetCompactImageIndex(int value) {
  if (value == FData->FCompactImageIndex) return;
  // The index is stored before the early return, so a value set during loading or while the
  // toolbar is not compact is there when CreateCompactButton reads it.
  FData->FCompactImageIndex = value;
  const TComponentState state = ComponentState();
  if (!FData->FCompact || !OnRibbonPage() || state.Contains(csLoading) || state.Contains(csDesigning) ||
      !FData->FCompactBtn)
    return;
  // With a picture present, an index such as 3 leaves the button alone, while -1 is still handed
  // on to it.
  if (FData->FICompactPicture->Empty() && FData->FImages && value >= 0) SetCompactButtonImage(*FData);
  else if (value < 0) FData->FCompactBtn->SetImageIndex(value);
  Invalidate();
}

}  // namespace vad_toolbar
