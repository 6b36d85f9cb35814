// The caption band above the tabs: the form's caption in the styler's
// caption colours or in the tone look, placed between the quick access
// toolbar, the tab groups and the caption buttons. The glass caption stays
// dormant: the platform has no window composition, so a pager is never on glass.
#include <algorithm>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"

namespace vad_toolbar {

namespace {
const String kSeparator = u" - ";
// GDI flags of the caption's parts: end ellipsis, single line, vertical centre.
constexpr uint32_t kPartFlags = 16420;

bool IsNoRect(const TRect& r) { return r.Left == -1 && r.Right == -1; }

// `r` in the coordinates of a bitmap whose top-left lies at `origin`.
TRect Within(const TRect& r, const TRect& origin) {
  return TRect(r.Left - origin.Left, r.Top - origin.Top, r.Right - origin.Left, r.Bottom - origin.Top);
}

void PrepareFont(TFont& font, TFont* source, TColor color) {
  font.Assign(*source);
  font.SetColor(color);
}
}  // namespace

bool TVadToolBarPager::OnGlass() const { return FData->FIsAeroVista && FData->FTabSettings->Glass(); }

String TVadToolBarPager::CaptionText() const {
  return FData->FCaption->Caption().empty() ? FData->FCaption->WideCaption() : FData->FCaption->Caption();
}

// The right edge of the tab groups in view, -1 when none is.
int TVadToolBarPager::TabGroupsRight() const {
  if (FData->FHideState) return -1;
  int right = -1;
  for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
    const TRect r = GetTabGroupRect(g);
    if (!IsNoRect(r)) right = std::max(right, static_cast<int>(r.Right));
  }
  return right;
}

bool TVadToolBarPager::QATShownAbove() const {
  return FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible() &&
         FData->FQuickAccessToolBar->Top() < GetTabsArea().Top;
}

void TVadToolBarPager::CaptionTextRect(TRect& r, TAlignment& alignment, int qatGap) const {
  r = CaptionRect();
  alignment = taLeftJustify;
  if (FData->FHideState) {
    r.Left += 5;
    return;
  }
  r.Left += FData->FCaption->Indent();
  if (QATShownAbove()) r.Left = FData->FQuickAccessToolBar->Left() + FData->FQuickAccessToolBar->Width() + qatGap;
  r.Right -= FData->FCaption->RightIndent();
  const int groupsRight = TabGroupsRight();
  if (groupsRight >= 0) {
    r.Left = groupsRight;
    alignment = taCenter;
    return;
  }
  if (OnGlass() && GetScenicRibbonFlag() && !IsGlassActive(false)) return;
  // Centred on the whole band rather than on what is left of it.
  TCanvas* c = MeasuringCanvas();
  c->Font()->Assign(*CurrentStyler()->PagerCaption()->Font());
  r.Left = std::max(r.Left, (CaptionRect().Width() - c->TextWidth(CaptionText())) / 2);
}

void TVadToolBarPager::GetCaptionTextRect(TRect& r, TAlignment& alignment) const { CaptionTextRect(r, alignment, 0); }

void TVadToolBarPager::DrawCaption() {
  if (!FData->FCaption->Visible()) return;
  const TRect band = CaptionRect();
  TBitmap bitmap;
  bitmap.SetSize(band.Width(), band.Height());
  TCanvas* c = bitmap.Canvas();
  const TVistaTextBackground* p = CurrentStyler()->PagerCaption();
  if (!OnGlass())
    DrawVistaGradient(c, TRect(0, 0, band.Width(), band.Height() + 1), p->Color(), p->ColorTo(), p->ColorMirror(),
                      p->ColorMirrorTo(), p->BorderColor(), p->Gradient(), p->GradientMirror(), u"", nullptr, true,
                      false, FData->FAntiAlias, false);
  TRect r;
  TAlignment alignment;
  GetCaptionTextRect(r, alignment);
  DrawCaptionText(c, Within(r, band), alignment);
  if (!OnGlass()) Canvas()->Draw(band.Left, band.Top, &bitmap);
}

void TVadToolBarPager::DrawCaptionText(TCanvas* c, TRect r, TAlignment alignment) {
  const TVistaTextBackground* p = CurrentStyler()->PagerCaption();
  const String text = CaptionText();
  TFont font;
  PrepareFont(font, p->Font(), p->TextColor());
  c->Brush()->SetStyle(bsClear);
  // Text drawn through GDI takes the canvas's font.
  c->Font()->Assign(font);
  TRect measured;
  const size_t split = text.find(kSeparator);
  if (split == String::npos) {
    DrawGlowText(c, alignment == taCenter ? 2 : 0, r, text, FData->FCaption->WideCaption(), &font, true, true,
                 FData->FAntiAlias, false, clNone, false, measured);
    return;
  }
  // A document name before " - " stands out from the program's name after it.
  const int full = c->TextWidth(text);
  if (full < r.Width() && TabGroupsRight() >= 0) r.Left += (r.Width() - full) / 2;
  TFont extended;
  PrepareFont(extended, p->Font(), p->TextColorExtended());
  c->Font()->Assign(extended);
  const TRect first(r.Left, r.Top, r.Right - c->TextWidth(u"W..."), r.Bottom);
  DrawTextWithEllipsis(c, 0, kPartFlags, first, text.substr(0, split), &extended, true, true, FData->FAntiAlias, true,
                       false, measured);
  c->Font()->Assign(font);
  const TRect rest(r.Left + measured.Width() - 3, r.Top, r.Right, r.Bottom);
  DrawTextWithEllipsis(c, 0, kPartFlags, rest, text.substr(split + 1), &font, true, true, FData->FAntiAlias, true,
                       false, measured);
}

void TVadToolBarPager::DrawFlatCaption() {
  TCaptionAppearance* tone = FData->FToneCaptionAppearance.get();
  if (!tone || !FData->FTabAppearance) return;
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(tone->CaptionColor());
  c->FillRect(client);
  // An office tone set is in force (the flat look keeps the classic group style).
  const bool office2013 = FData->FGroupStyle != gsClassic;
  if (!office2013 || GetScenicRibbonFlag()) {
    c->Brush()->SetColor(FData->FTabAppearance->BackGround()->Color());
    c->FillRect(TRect(client.Left, client.Top, client.Right + 1, client.Top + 3));
  } else {
    PenLine(c, FData->FTabAppearance->TextColorSelected(), client.Left, client.Top, client.Right, client.Top);
  }
  if (!FData->FCaption->Visible() || CaptionText().empty()) return;
  const TRect band = CaptionRect();
  TBitmap bitmap;
  bitmap.SetSize(band.Width(), std::max(band.Height() - 3, 1));
  TCanvas* b = bitmap.Canvas();
  b->Brush()->SetColor(tone->CaptionColor());
  b->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  TRect r;
  TAlignment alignment;
  CaptionTextRect(r, alignment, 8);
  r = Within(r, band);
  r.Bottom = std::min(r.Bottom, bitmap.Height());
  TFont font;
  PrepareFont(font, CurrentStyler()->PagerCaption()->Font(), FData->FTabAppearance->TextColor());
  b->Brush()->SetStyle(bsClear);
  b->Font()->Assign(font);
  TRect measured;
  DrawGlowText(b, office2013 ? 2 : 0, r, CaptionText(), FData->FCaption->WideCaption(), &font, true, true,
               FData->FAntiAlias, false, clNone, false, measured);
  c->Draw(band.Left, band.Top + 3, &bitmap);
}

// Called by the ribbon form; on this platform it only ever switches glass off.
void TVadToolBarPager::SetAeroGlass(bool value) {
  if ((value && Designing()) || value == FData->FIsAeroVista) return;
  FData->FIsAeroVista = value;
  TControlStyle style = ControlStyle();
  if (value) {
    SetControlStyle(style.Include(csParentBackground));
    Resize();
  } else {
    SetControlStyle(style.Exclude(csParentBackground));
    ClearGlassRegion();
  }
  Invalidate();
}

void TVadToolBarPager::PaintCaptionBand() {
  if (FData->FItones) DrawFlatCaption();
  else DrawCaption();
  // The maximize glyph follows the form's state.
  TCustomForm* form = GetParentForm(this);
  if (!FData->FCaption->Visible() || FData->FCaptionButtons.Empty() || !form ||
      form->WindowState() == FData->FFormWindowState)
    return;
  FData->FFormWindowState = form->WindowState();
  UpdateCaptionButtons(true);
}

}  // namespace vad_toolbar
