// The close, maximize and minimize buttons the ribbon draws in its caption
// band for a borderless ribbon form, and what their clicks do to the form.
#include <algorithm>
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/base/VadToolBarPager.h"
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {
const TColor kTransparent = TColor(0xFF00FF);

// 18 up to a DPI factor of 1.25, 20 at 1.5, 24 at 2.
int CaptionButtonSize() {
  const int Grow = static_cast<int>(std::nearbyint((ToolBarDPI().Factor - 1) * 16)) / 2;
  return std::max(18, 16 + Grow);
}

void SetWin7CloseButtonColors(TGlowButtonAppearance& A) {
  A.SetColorHot(TColor(0x8384FF));
  A.SetColorHotTo(TColor(0x8384FF));
  A.SetColorMirrorHot(TColor(0x7373F1));
  A.SetColorMirrorHotTo(TColor(0x6261E3));
  A.SetBorderColorHot(TColor(0x3D3D9B));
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
  Bitmap.Canvas()->Brush()->SetColor(kTransparent);
  Bitmap.Canvas()->FillRect(TRect(0, 0, Size, Size));
  Paint(Bitmap.Canvas(), TRect(0, 0, Size, Size), Color);
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  Stream.SetPosition(0);
  Picture->LoadFromStream(Stream);
}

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

TVadGlowButton* TVadToolBarPager::MakeCaptionButton(const String& Hint, void (TVadToolBarPager::*Click)(TPersistent*)) {
  auto* Button = new TVadGlowButton(this);
  Button->SetParent(this);
  Button->SetCaption(u"");
  Button->SetTransparent(true);
  const int Size = CaptionButtonSize();
  Button->SetBounds(0, 0, Size, Size);
  Button->SetShowHint(true);
  Button->SetHint(Hint);
  Button->OnClick = [this, Click](TPersistent* Sender) { (this->*Click)(Sender); };
  return Button;
}

void TVadToolBarPager::UpdateCaptionButtons(bool WithGlyphs) {
  if (!FCaption->Visible() || FCaptionButtons.Empty()) {
    FreeCaptionButtons();
    return;
  }
  // New buttons get their glyphs whatever was asked, or they would show blank.
  const bool Made = !FCaptionCloseBtn || !FCaptionMinBtn || !FCaptionMaxBtn;
  if (!FCaptionCloseBtn) {
    FOldCapRightIndent = FCaption->RightIndent();
    FCaptionCloseBtn = MakeCaptionButton(FHints->MDICloseBtnHint(), &TVadToolBarPager::CaptionCloseClick);
  }
  if (!FCaptionMinBtn)
    FCaptionMinBtn = MakeCaptionButton(FHints->MDIMinimizeBtnHint(), &TVadToolBarPager::CaptionMinClick);
  if (!FCaptionMaxBtn)
    FCaptionMaxBtn = MakeCaptionButton(FHints->MDIMaximizeBtnHint(), &TVadToolBarPager::CaptionMaxClick);
  StyleCaptionButtons();
  PlaceCaptionButtons();
  if (WithGlyphs || Made) PaintCaptionGlyphs();
  const bool Glass = OnGlass();
  FCaptionCloseBtn->SetVisible(!Glass && FCaptionButtons.Contains(cbClose));
  FCaptionMinBtn->SetVisible(!Glass && FCaptionButtons.Contains(cbMinimize));
  FCaptionMaxBtn->SetVisible(!Glass && (FCaptionButtons.Contains(cbMaximize) || FCaptionMinBtn->Visible()));
  FCaptionCloseBtn->SetEnabled(FCaptionButtons.Contains(cbClose));
  FCaptionMinBtn->SetEnabled(FCaptionButtons.Contains(cbMinimize));
  FCaptionMaxBtn->SetEnabled(FCaptionButtons.Contains(cbMaximize));
  if (Designing()) return;
  for (TVadGlowButton* Button : {FCaptionCloseBtn, FCaptionMaxBtn, FCaptionMinBtn}) Button->BringToFront();
}

int TVadToolBarPager::CaptionButtonsLeft() const {
  if (!FCaption->Visible()) return -1;
  int Left = -1;
  for (TVadGlowButton* Button : {FCaptionCloseBtn, FCaptionMaxBtn, FCaptionMinBtn})
    if (Button && Button->Visible()) Left = Left < 0 ? Button->Left() : std::min(Left, Button->Left());
  return Left;
}

void TVadToolBarPager::FreeCaptionButtons() {
  if (!FCaptionCloseBtn && !FCaptionMinBtn && !FCaptionMaxBtn) return;
  FCaption->SetRightIndent(FOldCapRightIndent);
  for (TVadGlowButton** Button : {&FCaptionCloseBtn, &FCaptionMinBtn, &FCaptionMaxBtn}) {
    delete *Button;
    *Button = nullptr;
  }
}

void TVadToolBarPager::StyleCaptionButtons() {
  TGlowButtonAppearance* Tone = Seams.ToneGlowButtonAppearance ? Seams.ToneGlowButtonAppearance() : nullptr;
  for (TVadGlowButton* Button : {FCaptionCloseBtn, FCaptionMinBtn, FCaptionMaxBtn}) {
    if (Tone && FItones) {
      Button->SetAppearance(Tone);
      Button->SetRounded(false);
      Button->Font()->SetName(GetDefaultUIFontName());
    } else if (CurrentStyler()) {
      Button->SetAppearance(CurrentStyler()->GlowButtonAppearance());
    }
  }
  if (FIsWin7 && !OnGlass()) SetWin7CloseButtonColors(*FCaptionCloseBtn->Appearance());
}

void TVadToolBarPager::PlaceCaptionButtons() {
  FCaptionCloseBtn->SetLeft(Width() - PageInset() - FCaptionCloseBtn->Width() - 2);
  FCaptionMaxBtn->SetLeft(FCaptionCloseBtn->Left() - FCaptionMaxBtn->Width() - 2);
  FCaptionMinBtn->SetLeft(FCaptionMaxBtn->Left() - FCaptionMinBtn->Width() - 2);
  FCaptionCloseBtn->SetTop(CaptionRect().Top + PageInset() + (FItones ? 4 : 0));
  FCaptionMaxBtn->SetTop(FCaptionCloseBtn->Top());
  FCaptionMinBtn->SetTop(FCaptionCloseBtn->Top());
  FCaption->SetRightIndent(std::max(FCaption->RightIndent(), Width() - FCaptionMinBtn->Left()));
}

void TVadToolBarPager::PaintCaptionGlyphs() {
  if (!CurrentStyler()) return;
  const TColor Color = FItones && FTabAppearance ? FTabAppearance->TextColor() : CurrentStyler()->SysButtonColor();
  const int Size = CaptionButtonSize() - 2;
  SetGlyphs(FCaptionCloseBtn, Size, CloseGlyph, Color, FCaptionCloseBtn->Appearance()->TextColorHot());
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return;
  const TGlyphPainter Max = Form->WindowState() != wsNormal ? RestoreGlyph : MaximizeGlyph;
  SetGlyphs(FCaptionMaxBtn, Size, Max, Color, FCaptionMaxBtn->Appearance()->TextColorHot());
  SetGlyphs(FCaptionMinBtn, Size, MinimizeGlyph, Color, FCaptionMinBtn->Appearance()->TextColorHot());
}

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
    FCaptionClickXY = TPoint(-1, -1);
    Form->SetWindowState(wsMaximized);
  }
  UpdateCaptionButtons(true);
}

// The platform has no application-wide minimise: the main form stands for the application.
void TVadToolBarPager::CaptionMinClick(TPersistent* Sender) {
  if (OnMinButtonClick) {
    OnMinButtonClick(Sender);
    return;
  }
  TCustomForm* Form = GetParentForm(this);
  if (FMinimizeApp && Application->MainForm()) Form = Application->MainForm();
  if (Form) Form->SetWindowState(wsMinimized);
}

}  // namespace vad_toolbar
