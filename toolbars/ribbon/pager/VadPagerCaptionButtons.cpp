// The close, maximize and minimize buttons the ribbon draws in its caption
// band for a borderless ribbon form, and what their clicks do to the form.
#include <algorithm>
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
// Creates, styles, places and paints three glow buttons at the right end of the caption band, and
// carries out their clicks on the parent form. UpdateCaptionButtons is the way in: it frees the
// buttons when the caption is hidden or no button is asked for, and otherwise makes the missing
// ones, then styles, places and paints them in that order. The buttons share the caption's right
// indent with the caption text, so the indent is saved when the close button is made and put back
// when the buttons go. PaintCaptionBand calls in again when the form's window state has changed.
const TColor kTransparent = TColor(0xFF00FF);

// 18 up to a DPI factor of 1.25, 20 at 1.5, 24 at 2.
int CaptionButtonSize() {
  // The integer division drops odd halves. A factor of 1.5 gives 8 / 2 = 4 and so 20 px, while
  // 1.25 gives 4 / 2 = 2 and so 18; at 1 the sum is 16 and the lower bound lifts it to 18.
  const int grow = static_cast<int>(std::nearbyint((ToolBarDPI().Factor - 1) * 16)) / 2;
  return std::max(18, 16 + grow);
}

// Only the hot and pressed colours change, so the button at rest keeps its appearance. The four
// pressed colours share one value, which makes the pressed face flat, while the hot face keeps a
// gradient in its mirror half.
void SetWin7CloseButtonColors(TGlowButtonAppearance& a) {
  a.SetColorHot(TColor(0x8384FF));
  a.SetColorHotTo(TColor(0x8384FF));
  a.SetColorMirrorHot(TColor(0x7373F1));
  a.SetColorMirrorHotTo(TColor(0x6261E3));
  a.SetBorderColorHot(TColor(0x3D3D9B));
  for (auto set : {&TGlowButtonAppearance::SetColorDown, &TGlowButtonAppearance::SetColorDownTo,
                   &TGlowButtonAppearance::SetColorMirrorDown, &TGlowButtonAppearance::SetColorMirrorDownTo})
    (a.*set)(TColor(0x6666FF));
  a.SetBorderColorDown(TColor(0x363689));
}

using TGlyphPainter = void (*)(TCanvas*, const TRect&, TColor);

// The glyph on a bitmap keyed on magenta, passed through a stream into the picture.
void PaintGlyph(TGDIPPicture* picture, int size, TGlyphPainter paint, TColor color) {
  TBitmap bitmap;
  bitmap.SetSize(size, size);
  bitmap.Canvas()->Brush()->SetColor(kTransparent);
  // The key colour has to cover the whole bitmap before the glyph is painted, since each pixel the
  // painter leaves alone should count as transparent.
  bitmap.Canvas()->FillRect(TRect(0, 0, size, size));
  paint(bitmap.Canvas(), TRect(0, 0, size, size), color);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // Saving leaves the stream at its end, so without the rewind the picture would find nothing to
  // read.
  stream.SetPosition(0);
  picture->LoadFromStream(stream);
}

void SetGlyphs(TVadGlowButton* button, int size, TGlyphPainter paint, TColor color, TColor hotColor) {
  PaintGlyph(button->Picture(), size, paint, color);
  PaintGlyph(button->HotPicture(), size, paint, hotColor);
}

// The glyphs in the forms that scale with the button: the fixed small forms
// start on the picture's top-left pixel, its transparent key, and left the
// whole minimize picture opaque.
void CloseGlyph(TCanvas* c, const TRect& r, TColor color) { DrawCloseGlyph(c, r, color, 2); }
void MaximizeGlyph(TCanvas* c, const TRect& r, TColor color) { DrawMaximizeGlyph(c, r, color, true); }
void RestoreGlyph(TCanvas* c, const TRect& r, TColor color) { DrawRestoreGlyph(c, r, color, true); }
void MinimizeGlyph(TCanvas* c, const TRect& r, TColor color) { DrawMinimizeGlyph(c, r, color, true); }
}  // namespace

// The pager is both owner and parent of the button, so the `this` held by the click handler lives
// as long as the button does. The button starts at 0, 0 and gets its real position from
// PlaceCaptionButtons.
TVadGlowButton* TVadToolBarPager::MakeCaptionButton(const String& hint, void (TVadToolBarPager::*click)(TPersistent*)) {
  auto* button = new TVadGlowButton(this);
  button->SetParent(this);
  button->SetCaption(u"");
  button->SetTransparent(true);
  const int size = CaptionButtonSize();
  button->SetBounds(0, 0, size, size);
  button->SetShowHint(true);
  button->SetHint(hint);
  button->OnClick = [this, click](TPersistent* sender) { (this->*click)(sender); };
  return button;
}

void TVadToolBarPager::UpdateCaptionButtons(bool withGlyphs) {
  if (!FData->FCaption->Visible() || FData->FCaptionButtons.Empty()) {
    FreeCaptionButtons();
    return;
  }
  // New buttons get their glyphs whatever was asked, or they would show blank.
  const bool made = !FData->FCaptionCloseBtn || !FData->FCaptionMinBtn || !FData->FCaptionMaxBtn;
  if (!FData->FCaptionCloseBtn) {
    // Saved before PlaceCaptionButtons can widen the indent. The close button is made first and
    // marks a fresh set, so later updates don't overwrite the saved value with a widened one.
    FData->FOldCapRightIndent = FData->FCaption->RightIndent();
    FData->FCaptionCloseBtn = MakeCaptionButton(FData->FHints->MDICloseBtnHint(), &TVadToolBarPager::CaptionCloseClick);
  }
  if (!FData->FCaptionMinBtn)
    FData->FCaptionMinBtn = MakeCaptionButton(FData->FHints->MDIMinimizeBtnHint(), &TVadToolBarPager::CaptionMinClick);
  if (!FData->FCaptionMaxBtn)
    FData->FCaptionMaxBtn = MakeCaptionButton(FData->FHints->MDIMaximizeBtnHint(), &TVadToolBarPager::CaptionMaxClick);
  // Styling comes before painting because the hot glyphs take their colour from the appearance set
  // here.
  StyleCaptionButtons();
  PlaceCaptionButtons();
  if (withGlyphs || made) PaintCaptionGlyphs();
  const bool glass = OnGlass();
  FData->FCaptionCloseBtn->SetVisible(!glass && FData->FCaptionButtons.Contains(cbClose));
  FData->FCaptionMinBtn->SetVisible(!glass && FData->FCaptionButtons.Contains(cbMinimize));
  // Maximize is shown along with minimize even when it was not asked for, and is then disabled
  // below. It reads the minimize button's visibility, so that one has to be set first.
  FData->FCaptionMaxBtn->SetVisible(!glass &&
                                    (FData->FCaptionButtons.Contains(cbMaximize) || FData->FCaptionMinBtn->Visible()));
  FData->FCaptionCloseBtn->SetEnabled(FData->FCaptionButtons.Contains(cbClose));
  FData->FCaptionMinBtn->SetEnabled(FData->FCaptionButtons.Contains(cbMinimize));
  FData->FCaptionMaxBtn->SetEnabled(FData->FCaptionButtons.Contains(cbMaximize));
  if (Designing()) return;
  for (TVadGlowButton* button : {FData->FCaptionCloseBtn, FData->FCaptionMaxBtn, FData->FCaptionMinBtn})
    button->BringToFront();
}

int TVadToolBarPager::CaptionButtonsLeft() const {
  // The result is -1 when the caption is hidden or no button is visible, so callers must test for
  // it before using it as a coordinate.
  if (!FData->FCaption->Visible()) return -1;
  int left = -1;
  for (TVadGlowButton* button : {FData->FCaptionCloseBtn, FData->FCaptionMaxBtn, FData->FCaptionMinBtn})
    if (button && button->Visible()) left = left < 0 ? button->Left() : std::min(left, button->Left());
  return left;
}

void TVadToolBarPager::FreeCaptionButtons() {
  // With no buttons there is no saved indent to restore, and going on would overwrite the
  // caption's present indent with a stale one.
  if (!FData->FCaptionCloseBtn && !FData->FCaptionMinBtn && !FData->FCaptionMaxBtn) return;
  FData->FCaption->SetRightIndent(FData->FOldCapRightIndent);
  for (TVadGlowButton** button : {&FData->FCaptionCloseBtn, &FData->FCaptionMinBtn, &FData->FCaptionMaxBtn}) {
    delete *button;
    *button = nullptr;
  }
}

void TVadToolBarPager::StyleCaptionButtons() {
  TGlowButtonAppearance* tone = FData->FToneGlowButtonAppearance.get();
  for (TVadGlowButton* button : {FData->FCaptionCloseBtn, FData->FCaptionMinBtn, FData->FCaptionMaxBtn}) {
    if (tone && FData->FItones) {
      button->SetAppearance(tone);
      button->SetRounded(false);
      button->Font()->SetName(GetDefaultUIFontName());
    } else if (CurrentStyler()) {
      button->SetAppearance(CurrentStyler()->GlowButtonAppearance());
    }
  }
  if (FData->FIsWin7 && !OnGlass()) SetWin7CloseButtonColors(*FData->FCaptionCloseBtn->Appearance());
}

void TVadToolBarPager::PlaceCaptionButtons() {
  // The buttons are laid from right to left, each placed from the one before, so the order
  // matters. With a width of 800, an inset of 3 and 18 px buttons, close lies at 777, maximize at
  // 757 and minimize at 737.
  FData->FCaptionCloseBtn->SetLeft(Width() - PageInset() - FData->FCaptionCloseBtn->Width() - 2);
  FData->FCaptionMaxBtn->SetLeft(FData->FCaptionCloseBtn->Left() - FData->FCaptionMaxBtn->Width() - 2);
  FData->FCaptionMinBtn->SetLeft(FData->FCaptionMaxBtn->Left() - FData->FCaptionMinBtn->Width() - 2);
  FData->FCaptionCloseBtn->SetTop(CaptionRect().Top + PageInset() + (FData->FItones ? 4 : 0));
  FData->FCaptionMaxBtn->SetTop(FData->FCaptionCloseBtn->Top());
  FData->FCaptionMinBtn->SetTop(FData->FCaptionCloseBtn->Top());
  // The indent only grows here, which keeps a larger one set by the user. In the example above the
  // buttons need 800 - 737 = 63 px.
  FData->FCaption->SetRightIndent(std::max(FData->FCaption->RightIndent(), Width() - FData->FCaptionMinBtn->Left()));
}

void TVadToolBarPager::PaintCaptionGlyphs() {
  if (!CurrentStyler()) return;
  const TColor color =
      FData->FItones && FData->FTabAppearance ? FData->FTabAppearance->TextColor() : CurrentStyler()->SysButtonColor();
  // One pixel is left free on each side of the glyph, so an 18 px button gets a 16 px picture.
  const int size = CaptionButtonSize() - 2;
  SetGlyphs(FData->FCaptionCloseBtn, size, CloseGlyph, color, FData->FCaptionCloseBtn->Appearance()->TextColorHot());
  TCustomForm* form = GetParentForm(this);
  // Without a parent form there is no window state to choose a glyph by, so only the close button
  // has been painted at this point.
  if (!form) return;
  const TGlyphPainter max = form->WindowState() != wsNormal ? RestoreGlyph : MaximizeGlyph;
  SetGlyphs(FData->FCaptionMaxBtn, size, max, color, FData->FCaptionMaxBtn->Appearance()->TextColorHot());
  SetGlyphs(FData->FCaptionMinBtn, size, MinimizeGlyph, color, FData->FCaptionMinBtn->Appearance()->TextColorHot());
}

void TVadToolBarPager::CaptionCloseClick(TPersistent* sender) {
  // A handler replaces the default action altogether: the form is closed only when none is
  // assigned.
  if (OnCloseButtonClick) {
    Fire(OnCloseButtonClick, sender);
  } else if (TCustomForm* form = GetParentForm(this)) {
    form->Close();
  }
}

void TVadToolBarPager::CaptionMaxClick(TPersistent* sender) {
  if (OnMaxButtonClick) {
    Fire(OnMaxButtonClick, sender);
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  if (form->WindowState() != wsNormal) {
    form->SetWindowState(wsNormal);
  } else {
    FData->FCaptionClickXY = TPoint(-1, -1);
    form->SetWindowState(wsMaximized);
  }
  // The click has changed the window state, so the glyph must switch between maximize and restore.
  // After a handler this is skipped, and PaintCaptionBand catches up when it sees the new state.
  UpdateCaptionButtons(true);
}

// The platform has no application-wide minimise: the main form stands for the application.
void TVadToolBarPager::CaptionMinClick(TPersistent* sender) {
  if (OnMinButtonClick) {
    Fire(OnMinButtonClick, sender);
    return;
  }
  TCustomForm* form = GetParentForm(this);
  // The main form takes the parent form's place only if it exists; otherwise the parent form is
  // minimised, and with neither nothing happens.
  if (FData->FMinimizeApp && Application->MainForm()) form = Application->MainForm();
  if (form) form->SetWindowState(wsMinimized);
}

}  // namespace vad_toolbar
