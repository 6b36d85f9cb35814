// The caption band above the tabs: the form's caption in the styler's
// caption colours or in the tone look, placed between the quick access
// toolbar, the tab groups and the caption buttons. The glass caption stays
// dormant: the platform has no window composition, so a pager is never on glass.
#include <algorithm>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"

namespace vad_toolbar {

namespace {
const String kSeparator = u" - ";
// GDI flags of the caption's parts: end ellipsis, single line, vertical centre.
constexpr uint32_t kPartFlags = 16420;

bool IsNoRect(const TRect& R) { return R.Left == -1 && R.Right == -1; }

// R in the coordinates of a bitmap whose top-left lies at Origin.
TRect Within(const TRect& R, const TRect& Origin) {
  return TRect(R.Left - Origin.Left, R.Top - Origin.Top, R.Right - Origin.Left, R.Bottom - Origin.Top);
}

void PrepareFont(TFont& Font, TFont* Source, TColor Color) {
  Font.Assign(*Source);
  Font.SetColor(Color);
}
}  // namespace

bool TVadToolBarPager::OnGlass() const { return FData->FIsAeroVista && FData->FTabSettings->Glass(); }

String TVadToolBarPager::CaptionText() const {
  return FData->FCaption->Caption().empty() ? FData->FCaption->WideCaption() : FData->FCaption->Caption();
}

// The right edge of the tab groups in view, -1 when none is.
int TVadToolBarPager::TabGroupsRight() const {
  if (FData->FHideState) return -1;
  int Right = -1;
  for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
    const TRect R = GetTabGroupRect(G);
    if (!IsNoRect(R)) Right = std::max(Right, static_cast<int>(R.Right));
  }
  return Right;
}

bool TVadToolBarPager::QATShownAbove() const {
  return FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible() &&
         FData->FQuickAccessToolBar->Top() < GetTabsArea().Top;
}

void TVadToolBarPager::CaptionTextRect(TRect& R, TAlignment& Alignment, int QATGap) const {
  R = CaptionRect();
  Alignment = taLeftJustify;
  if (FData->FHideState) {
    R.Left += 5;
    return;
  }
  R.Left += FData->FCaption->Indent();
  if (QATShownAbove()) R.Left = FData->FQuickAccessToolBar->Left() + FData->FQuickAccessToolBar->Width() + QATGap;
  R.Right -= FData->FCaption->RightIndent();
  const int GroupsRight = TabGroupsRight();
  if (GroupsRight >= 0) {
    R.Left = GroupsRight;
    Alignment = taCenter;
    return;
  }
  if (OnGlass() && GetScenicRibbonFlag() && !IsGlassActive(false)) return;
  // Centred on the whole band rather than on what is left of it.
  TCanvas* C = MeasuringCanvas();
  C->Font()->Assign(*CurrentStyler()->PagerCaption()->Font());
  R.Left = std::max(R.Left, (CaptionRect().Width() - C->TextWidth(CaptionText())) / 2);
}

void TVadToolBarPager::GetCaptionTextRect(TRect& R, TAlignment& Alignment) const { CaptionTextRect(R, Alignment, 0); }

void TVadToolBarPager::DrawCaption() {
  if (!FData->FCaption->Visible()) return;
  const TRect Band = CaptionRect();
  TBitmap Bitmap;
  Bitmap.SetSize(Band.Width(), Band.Height());
  TCanvas* C = Bitmap.Canvas();
  const TVistaTextBackground* P = CurrentStyler()->PagerCaption();
  if (!OnGlass())
    DrawVistaGradient(C, TRect(0, 0, Band.Width(), Band.Height() + 1), P->Color(), P->ColorTo(), P->ColorMirror(),
                      P->ColorMirrorTo(), P->BorderColor(), P->Gradient(), P->GradientMirror(), u"", nullptr, true,
                      false, FData->FAntiAlias, false);
  TRect R;
  TAlignment Alignment;
  GetCaptionTextRect(R, Alignment);
  DrawCaptionText(C, Within(R, Band), Alignment);
  if (!OnGlass()) Canvas()->Draw(Band.Left, Band.Top, &Bitmap);
}

void TVadToolBarPager::DrawCaptionText(TCanvas* C, TRect R, TAlignment Alignment) {
  const TVistaTextBackground* P = CurrentStyler()->PagerCaption();
  const String Text = CaptionText();
  TFont Font;
  PrepareFont(Font, P->Font(), P->TextColor());
  C->Brush()->SetStyle(bsClear);
  // Text drawn through GDI takes the canvas's font.
  C->Font()->Assign(Font);
  TRect Measured;
  const size_t Split = Text.find(kSeparator);
  if (Split == String::npos) {
    DrawGlowText(C, Alignment == taCenter ? 2 : 0, R, Text, FData->FCaption->WideCaption(), &Font, true, true,
                 FData->FAntiAlias, false, clNone, false, Measured);
    return;
  }
  // A document name before " - " stands out from the program's name after it.
  const int Full = C->TextWidth(Text);
  if (Full < R.Width() && TabGroupsRight() >= 0) R.Left += (R.Width() - Full) / 2;
  TFont Extended;
  PrepareFont(Extended, P->Font(), P->TextColorExtended());
  C->Font()->Assign(Extended);
  const TRect First(R.Left, R.Top, R.Right - C->TextWidth(u"W..."), R.Bottom);
  DrawTextWithEllipsis(C, 0, kPartFlags, First, Text.substr(0, Split), &Extended, true, true, FData->FAntiAlias, true,
                       false, Measured);
  C->Font()->Assign(Font);
  const TRect Rest(R.Left + Measured.Width() - 3, R.Top, R.Right, R.Bottom);
  DrawTextWithEllipsis(C, 0, kPartFlags, Rest, Text.substr(Split + 1), &Font, true, true, FData->FAntiAlias, true,
                       false, Measured);
}

void TVadToolBarPager::DrawFlatCaption() {
  TCaptionAppearance* Tone = Seams.ToneCaptionAppearance ? Seams.ToneCaptionAppearance() : nullptr;
  if (!Tone || !FData->FTabAppearance) return;
  TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Tone->CaptionColor());
  C->FillRect(Client);
  // An office tone set is in force (the flat look keeps the classic group style).
  const bool Office2013 = FData->FGroupStyle != gsClassic;
  if (!Office2013 || GetScenicRibbonFlag()) {
    C->Brush()->SetColor(FData->FTabAppearance->BackGround()->Color());
    C->FillRect(TRect(Client.Left, Client.Top, Client.Right + 1, Client.Top + 3));
  } else {
    PenLine(C, FData->FTabAppearance->TextColorSelected(), Client.Left, Client.Top, Client.Right, Client.Top);
  }
  if (!FData->FCaption->Visible() || CaptionText().empty()) return;
  const TRect Band = CaptionRect();
  TBitmap Bitmap;
  Bitmap.SetSize(Band.Width(), std::max(Band.Height() - 3, 1));
  TCanvas* B = Bitmap.Canvas();
  B->Brush()->SetColor(Tone->CaptionColor());
  B->FillRect(TRect(0, 0, Bitmap.Width(), Bitmap.Height()));
  TRect R;
  TAlignment Alignment;
  CaptionTextRect(R, Alignment, 8);
  R = Within(R, Band);
  R.Bottom = std::min(R.Bottom, Bitmap.Height());
  TFont Font;
  PrepareFont(Font, CurrentStyler()->PagerCaption()->Font(), FData->FTabAppearance->TextColor());
  B->Brush()->SetStyle(bsClear);
  B->Font()->Assign(Font);
  TRect Measured;
  DrawGlowText(B, Office2013 ? 2 : 0, R, CaptionText(), FData->FCaption->WideCaption(), &Font, true, true,
               FData->FAntiAlias, false, clNone, false, Measured);
  C->Draw(Band.Left, Band.Top + 3, &Bitmap);
}

// Called by the ribbon form; on this platform it only ever switches glass off.
void TVadToolBarPager::SetAeroGlass(bool Value) {
  if ((Value && Designing()) || Value == FData->FIsAeroVista) return;
  FData->FIsAeroVista = Value;
  TControlStyle Style = ControlStyle();
  if (Value) {
    SetControlStyle(Style.Include(csParentBackground));
    if (Seams.ShowCaptionLayer) Seams.ShowCaptionLayer();
    Resize();
  } else {
    SetControlStyle(Style.Exclude(csParentBackground));
    if (Seams.HideCaptionLayer) Seams.HideCaptionLayer();
    if (Seams.ClearGlassRegion) Seams.ClearGlassRegion();
  }
  Invalidate();
}

void TVadToolBarPager::PaintCaptionBand() {
  if (FData->FItones) DrawFlatCaption();
  else DrawCaption();
  // The maximize glyph follows the form's state.
  TCustomForm* Form = GetParentForm(this);
  if (!FData->FCaption->Visible() || FData->FCaptionButtons.Empty() || !Form ||
      Form->WindowState() == FData->FFormWindowState)
    return;
  FData->FFormWindowState = Form->WindowState();
  UpdateCaptionButtons(true);
}

}  // namespace vad_toolbar
