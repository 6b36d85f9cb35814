// The close, maximize and minimize buttons the ribbon draws in its caption
// band for a borderless ribbon form, and what their clicks do to the form.
#include <algorithm>
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {
const TColor kTransparent = TColor(0xFF00FF);

// 18 up to a DPI factor of 1.25, 20 at 1.5, 24 at 2.
int CaptionButtonSize() {
  // The product is rounded before the halving, and the integer division drops an odd half: a
  // factor of 1.35 gives 5.6, rounded to 6, halved to 3, so the button is 19. Below a factor of 1
  // Grow is negative and the floor of 18 holds.
  const int Grow = static_cast<int>(std::nearbyint((ToolBarDPI().Factor - 1) * 16)) / 2;
  return std::max(18, 16 + Grow);
}

// Changes the hover and pressed colours of the appearance it is handed and leaves the normal state
// as it was. TColor holds blue in its high byte, so 0x8384FF is red 255, green 132, blue 131, a
// light red.
void SetWin7CloseButtonColors(TGlowButtonAppearance& A) {
  A.SetColorHot(TColor(0x8384FF));
  A.SetColorHotTo(TColor(0x8384FF));
  A.SetColorMirrorHot(TColor(0x7373F1));
  A.SetColorMirrorHotTo(TColor(0x6261E3));
  A.SetBorderColorHot(TColor(0x3D3D9B));
  // The pressed face takes one colour in all four gradient stops and so looks flat, while the
  // hover face above runs through different shades.
  for (auto Set : {&TGlowButtonAppearance::SetColorDown, &TGlowButtonAppearance::SetColorDownTo,
                   &TGlowButtonAppearance::SetColorMirrorDown, &TGlowButtonAppearance::SetColorMirrorDownTo})
    (A.*Set)(TColor(0x6666FF));
  A.SetBorderColorDown(TColor(0x363689));
}

using TGlyphPainter = void (*)(TCanvas*, const TRect&, TColor);

// The glyph on a bitmap keyed on magenta, passed through a stream into the picture.
void PaintGlyph(TGDIPPicture* Picture, int Size, TGlyphPainter Paint, TColor Color) {
  TBitmap Bitmap;
  Bitmap.SetSize(Size, Size);
  // The whole bitmap takes the key colour first, so the pixels the painter leaves alone become the
  // transparent part of the picture.
  Bitmap.Canvas()->Brush()->SetColor(kTransparent);
  Bitmap.Canvas()->FillRect(TRect(0, 0, Size, Size));
  Paint(Bitmap.Canvas(), TRect(0, 0, Size, Size), Color);
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  // Saving leaves the stream at its end; without the rewind the picture would find nothing to
  // read.
  Stream.SetPosition(0);
  Picture->LoadFromStream(Stream);
}

// Draws the same glyph twice at one size, so that hovering changes its colour and not its shape or
// place.
void SetGlyphs(TVadGlowButton* Button, int Size, TGlyphPainter Paint, TColor Color, TColor HotColor) {
  PaintGlyph(Button->Picture(), Size, Paint, Color);
  PaintGlyph(Button->HotPicture(), Size, Paint, HotColor);
}

// The glyphs in the forms that scale with the button: the fixed small forms
// start on the picture's top-left pixel, its transparent key, and left the
// whole minimize picture opaque.
void CloseGlyph(TCanvas* C, const TRect& R, TColor Color) { DrawCloseGlyph(C, R, Color, 2); }
void MaximizeGlyph(TCanvas* C, const TRect& R, TColor Color) { DrawMaximizeGlyph(C, R, Color, true); }
void RestoreGlyph(TCanvas* C, const TRect& R, TColor Color) { DrawRestoreGlyph(C, R, Color, true); }
void MinimizeGlyph(TCanvas* C, const TRect& R, TColor Color) { DrawMinimizeGlyph(C, R, Color, true); }
}  // namespace

// Makes one button parented to the pager and binds its click to a pager method. It sits at (0, 0)
// without a glyph until PlaceCaptionButtons and PaintCaptionGlyphs have run, and
// FreeCaptionButtons deletes it.
TVadGlowButton* TVadToolBarPager::MakeCaptionButton(const String& Hint, void (TVadToolBarPager::*Click)(TPersistent*)) {
  auto* Button = new TVadGlowButton(this);
  Button->SetParent(this);
  Button->SetCaption(u"");
  Button->SetTransparent(true);
  const int Size = CaptionButtonSize();
  Button->SetBounds(0, 0, Size, Size);
  Button->SetShowHint(true);
  Button->SetHint(Hint);
  // The member pointer is copied into the closure along with the pager's address, so the button
  // must not outlive the pager.
  Button->OnClick = [this, Click](TPersistent* Sender) { (this->*Click)(Sender); };
  return Button;
}

// Brings the three buttons in line with the caption, the styler and the wanted button set. All
// three are made even when one is wanted, because the styling and placing steps use each of them
// without a null check. WithGlyphs asks for a repaint of glyphs on buttons that exist already.
void TVadToolBarPager::UpdateCaptionButtons(bool WithGlyphs) {
  if (!FData->FCaption->Visible() || FData->FCaptionButtons.Empty()) {
    FreeCaptionButtons();
    return;
  }
  // New buttons get their glyphs whatever was asked, or they would show blank.
  const bool Made = !FData->FCaptionCloseBtn || !FData->FCaptionMinBtn || !FData->FCaptionMaxBtn;
  if (!FData->FCaptionCloseBtn) {
    // The caption's own indent is saved just when the close button is new, before
    // PlaceCaptionButtons widens it. Saving it on later updates would store the widened value, and
    // FreeCaptionButtons could not restore the first one.
    FData->FOldCapRightIndent = FData->FCaption->RightIndent();
    FData->FCaptionCloseBtn = MakeCaptionButton(FData->FHints->MDICloseBtnHint(), &TVadToolBarPager::CaptionCloseClick);
  }
  if (!FData->FCaptionMinBtn)
    FData->FCaptionMinBtn = MakeCaptionButton(FData->FHints->MDIMinimizeBtnHint(), &TVadToolBarPager::CaptionMinClick);
  if (!FData->FCaptionMaxBtn)
    FData->FCaptionMaxBtn = MakeCaptionButton(FData->FHints->MDIMaximizeBtnHint(), &TVadToolBarPager::CaptionMaxClick);
  // Styling comes before the glyphs, which take their hover colour from the appearance set here.
  StyleCaptionButtons();
  PlaceCaptionButtons();
  if (WithGlyphs || Made) PaintCaptionGlyphs();
  // On glass all three buttons are hidden but kept, with their places and the caption indent still
  // worked out.
  const bool Glass = OnGlass();
  FData->FCaptionCloseBtn->SetVisible(!Glass && FData->FCaptionButtons.Contains(cbClose));
  FData->FCaptionMinBtn->SetVisible(!Glass && FData->FCaptionButtons.Contains(cbMinimize));
  // Maximize shows beside minimize even when it is not wanted, and is then disabled below: a set
  // of close and minimize gives a greyed maximize button. The line reads the minimize button's
  // visibility, so that must be set first.
  FData->FCaptionMaxBtn->SetVisible(!Glass &&
                                    (FData->FCaptionButtons.Contains(cbMaximize) || FData->FCaptionMinBtn->Visible()));
  FData->FCaptionCloseBtn->SetEnabled(FData->FCaptionButtons.Contains(cbClose));
  FData->FCaptionMinBtn->SetEnabled(FData->FCaptionButtons.Contains(cbMinimize));
  FData->FCaptionMaxBtn->SetEnabled(FData->FCaptionButtons.Contains(cbMaximize));
  // At design time the stacking order of the controls is left alone.
  if (Designing()) return;
  for (TVadGlowButton* Button : {FData->FCaptionCloseBtn, FData->FCaptionMaxBtn, FData->FCaptionMinBtn})
    Button->BringToFront();
}

// Gives the left edge of the leftmost visible button, or -1 when there is none; GetTabGroupRect
// uses it to keep group headers clear of the buttons. It may be called before the buttons exist,
// hence the null test. Lefts of 776, 756 and 736 give 736, or 756 with minimize hidden.
int TVadToolBarPager::CaptionButtonsLeft() const {
  if (!FData->FCaption->Visible()) return -1;
  int Left = -1;
  for (TVadGlowButton* Button : {FData->FCaptionCloseBtn, FData->FCaptionMaxBtn, FData->FCaptionMinBtn})
    if (Button && Button->Visible()) Left = Left < 0 ? Button->Left() : std::min(Left, Button->Left());
  return Left;
}

void TVadToolBarPager::FreeCaptionButtons() {
  // With no buttons there is no saved indent to put back, so the caption must stay untouched.
  // UpdateCaptionButtons comes here on every call while the caption is hidden or the set is empty.
  if (!FData->FCaptionCloseBtn && !FData->FCaptionMinBtn && !FData->FCaptionMaxBtn) return;
  FData->FCaption->SetRightIndent(FData->FOldCapRightIndent);
  // The loop runs over the addresses of the fields so that it can null them. The null close button
  // is what makes the next update save the indent afresh.
  for (TVadGlowButton** Button : {&FData->FCaptionCloseBtn, &FData->FCaptionMinBtn, &FData->FCaptionMaxBtn}) {
    delete *Button;
    *Button = nullptr;
  }
}

void TVadToolBarPager::StyleCaptionButtons() {
  // The hook is optional; without it, or with FItones off, the buttons follow the current styler,
  // and with no styler either they keep the appearance they have.
  TGlowButtonAppearance* Tone = Seams.ToneGlowButtonAppearance ? Seams.ToneGlowButtonAppearance() : nullptr;
  for (TVadGlowButton* Button : {FData->FCaptionCloseBtn, FData->FCaptionMinBtn, FData->FCaptionMaxBtn}) {
    if (Tone && FData->FItones) {
      Button->SetAppearance(Tone);
      Button->SetRounded(false);
      Button->Font()->SetName(GetDefaultUIFontName());
    } else if (CurrentStyler()) {
      Button->SetAppearance(CurrentStyler()->GlowButtonAppearance());
    }
  }
  // This comes after the loop, or the appearance assigned there would replace these colours on the
  // close button.
  if (FData->FIsWin7 && !OnGlass()) SetWin7CloseButtonColors(*FData->FCaptionCloseBtn->Appearance());
}

// Lays the buttons out from the right edge as close, maximize, minimize with 2 px between them,
// hidden ones included. With a width of 800, an inset of 4 and buttons of 18 the lefts are 776,
// 756 and 736. Each line needs the left set by the one before.
void TVadToolBarPager::PlaceCaptionButtons() {
  FData->FCaptionCloseBtn->SetLeft(Width() - PageInset() - FData->FCaptionCloseBtn->Width() - 2);
  FData->FCaptionMaxBtn->SetLeft(FData->FCaptionCloseBtn->Left() - FData->FCaptionMaxBtn->Width() - 2);
  FData->FCaptionMinBtn->SetLeft(FData->FCaptionMaxBtn->Left() - FData->FCaptionMinBtn->Width() - 2);
  // PageInset is 0 under FItones, so the extra 4 gives those buttons the same top margin that the
  // inset of 4 gives elsewhere.
  FData->FCaptionCloseBtn->SetTop(CaptionRect().Top + PageInset() + (FData->FItones ? 4 : 0));
  FData->FCaptionMaxBtn->SetTop(FData->FCaptionCloseBtn->Top());
  FData->FCaptionMinBtn->SetTop(FData->FCaptionCloseBtn->Top());
  // Keeps the caption text out from under the buttons: a minimize button at 736 of 800 needs an
  // indent of 64. A larger indent already set is kept, so this step can widen but not narrow it.
  FData->FCaption->SetRightIndent(std::max(FData->FCaption->RightIndent(), Width() - FData->FCaptionMinBtn->Left()));
}

void TVadToolBarPager::PaintCaptionGlyphs() {
  if (!CurrentStyler()) return;
  const TColor Color =
      FData->FItones && FData->FTabAppearance ? FData->FTabAppearance->TextColor() : CurrentStyler()->SysButtonColor();
  // The glyph is 2 px smaller than its button, 16 in the smallest one of 18.
  const int Size = CaptionButtonSize() - 2;
  SetGlyphs(FData->FCaptionCloseBtn, Size, CloseGlyph, Color, FData->FCaptionCloseBtn->Appearance()->TextColorHot());
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return;
  // A minimized form counts with a maximized one here, which matches CaptionMaxClick: from either
  // state the click leads back to normal.
  const TGlyphPainter Max = Form->WindowState() != wsNormal ? RestoreGlyph : MaximizeGlyph;
  SetGlyphs(FData->FCaptionMaxBtn, Size, Max, Color, FData->FCaptionMaxBtn->Appearance()->TextColorHot());
  SetGlyphs(FData->FCaptionMinBtn, Size, MinimizeGlyph, Color, FData->FCaptionMinBtn->Appearance()->TextColorHot());
}

// An assigned handler replaces the default action, so the form then closes only if the handler
// closes it.
void TVadToolBarPager::CaptionCloseClick(TPersistent* Sender) {
  if (OnCloseButtonClick) {
    OnCloseButtonClick(Sender);
  } else if (TCustomForm* Form = GetParentForm(this)) {
    Form->Close();
  }
}

void TVadToolBarPager::CaptionMaxClick(TPersistent* Sender) {
  if (OnMaxButtonClick) {
    OnMaxButtonClick(Sender);
    return;
  }
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return;
  if (Form->WindowState() != wsNormal) {
    Form->SetWindowState(wsNormal);
  } else {
    // The stored point is reset before the state changes, so that code run by the maximize already
    // finds (-1, -1).
    FData->FCaptionClickXY = TPoint(-1, -1);
    Form->SetWindowState(wsMaximized);
  }
  // The glyph has to change between maximize and restore. The buttons exist already, so without
  // the true no glyph would be repainted.
  UpdateCaptionButtons(true);
}

// The platform has no application-wide minimise: the main form stands for the application.
void TVadToolBarPager::CaptionMinClick(TPersistent* Sender) {
  if (OnMinButtonClick) {
    OnMinButtonClick(Sender);
    return;
  }
  TCustomForm* Form = GetParentForm(this);
  // When there is no main form, the form that holds the pager is minimized instead.
  if (FData->FMinimizeApp && Application->MainForm()) Form = Application->MainForm();
  if (Form) Form->SetWindowState(wsMinimized);
}

}  // namespace vad_toolbar
