#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarTabSettings.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// The three colours the page's lines are drawn in.
struct TPageColors {
  TColor Page;
  TColor Border;
  TColor Shadow;
};

}  // namespace

// The appearance of the page's tab group, the styler's unless the group has its own.
TGroupAppearance* TVadPage::GroupAppearanceInForce() const {
  TVadToolBarPager& P = *FVadToolBarPager;
  TTabGroupItem* Item = P.TabGroups()->Items(P.PageTabGroupIndex(const_cast<TVadPage*>(this)));
  return Item->DefaultAppearance() ? P.DefaultGroupAppearance() : Item->GroupAppearance();
}

bool TVadPage::IsActivePage() const { return FVadToolBarPager->ActivePage() == this; }

void TVadPage::Paint() {
  TVadToolBarPager* P = FVadToolBarPager;
  if (!P || !P->CurrentStyler() || FUpdateCount >= 1) return;
  TCustomVadToolBarStyler& S = *P->CurrentStyler();
  // With colour tones the pager's own records stand in for the styler's.
  const bool Tones = P->UsesTones() && P->TonePageAppearance() && P->ToneTabAppearance();
  const TVistaBackground& A = Tones ? *P->TonePageAppearance() : *S.PageAppearance();
  const TCustomTabAppearance& TA = Tones ? *P->ToneTabAppearance() : *S.TabAppearance();
  if (A.Color() != TControl::Color()) SetColor(A.Color());
  const TRect R = ClientRect();
  auto Bitmap = std::make_unique<TBitmap>();
  Bitmap->SetSize(R.Width(), R.Height());
  TCanvas* B = Bitmap->Canvas();
  const bool InGroup = IsActivePage() && IsInTabGroup();
  TPageColors Colors{A.Color(), TA.BorderColor(), A.ShadowColor()};
  if (InGroup && P->GroupStyle() == gsClassic) {
    const TGroupAppearance& G = *GroupAppearanceInForce();
    const TVistaPageBackground& GP = *G.PageAppearance();
    Colors = {GP.Color(), G.BorderColor(), GP.ShadowColor()};
    const bool Scenic = GetScenicRibbonFlag();
    DrawVistaGradient(B, TRect(0, 0, R.Width(), R.Height()), GP.Color(), GP.ColorTo(), GP.ColorMirror(),
                      GP.ColorMirrorTo(), G.BorderColor(), GP.Gradient(), GP.GradientMirror(), String(), Font(),
                      Enabled(), false, P->AntiAlias(), !Scenic && S.RoundEdges());
    if (Scenic) PenLine(B, G.BorderColor(), 0, 0, R.Width(), 0);
  } else if (Tones) {
    DrawMirrorGradientRect(B, TRect(0, 0, R.Width(), R.Height()), 22, A.Color(), A.ColorTo(), A.ColorMirror(),
                           A.ColorMirrorTo(), clNone, 0);
    PenLine(B, A.BorderColor(), 0, R.Height() - 1, R.Width(), R.Height() - 1);
    PenLine(B, A.BorderColor(), 0, 0, R.Width(), 0);
  } else {
    DrawMirrorGradientRect(B, TRect(0, 0, R.Width(), R.Height()), 22, A.Color(), A.ColorTo(), A.ColorMirror(),
                           A.ColorMirrorTo(), A.BorderColor(), GetCornerRadius());
  }
  if (InGroup && P->GroupStyle() == gsWindows8) PenLine(B, GroupAppearanceInForce()->BorderColor(), 0, 0, R.Width(), 0);
  TCanvas* C = Canvas();
  C->Draw(R.Left, R.Top, Bitmap.get());
  if (!Tones) PaintPageLines(R, A, Colors.Shadow);
  if (IsActivePage()) OpenUnderActiveTab(Colors.Page);
  PaintBranding(R);
}

// The pager's branding picture at the right end, vertically centred, as far
// from the right edge as from the top; not while the last toolbar reaches there.
void TVadPage::PaintBranding(const TRect& R) {
  TGDIPPicture& Picture = *FVadToolBarPager->BrandingPicture();
  if (Picture.Empty()) return;
  // Bytes read from a form are not measured yet.
  if (Picture.Width() == 0) Picture.GetImageSizes();
  const int Y = (R.Bottom - Picture.Height()) / 2;
  const int X = R.Right - Picture.Width() - Y;
  const int Count = VadToolBarCount();
  const int LastRight = Count > 0 ? VadToolBars(Count - 1)->Left() + VadToolBars(Count - 1)->Width() : 0;
  if (LastRight < X) Canvas()->Draw(X, Y, &Picture);
}

// The shadow along the bottom and, outside the scenic look, the highlights
// inside the left, right and bottom edges.
void TVadPage::PaintPageLines(const TRect& R, const TVistaBackground& A, TColor Shadow) {
  TCanvas* C = Canvas();
  if (IsSet(Shadow) && !(FVadToolBarPager->TabSettings()->Glass() && FVadToolBarPager->IsGlassActive(true)))
    PenLine(C, Shadow, R.Left + 2, R.Bottom - 1, R.Right - 2, R.Bottom - 1);
  if (GetScenicRibbonFlag()) return;
  const TColor H = A.HighLightColor();
  PenLine(C, H, R.Left + 1, R.Top + 10, R.Left + 1, R.Bottom - 2);
  PenLine(C, H, R.Right - 2, R.Top + 10, R.Right - 2, R.Bottom - 2);
  PenLine(C, H, R.Left + 3, R.Bottom - 2, R.Right - 2, R.Bottom - 2);
}

// The page's top border is opened under the active tab, so tab and page join.
void TVadPage::OpenUnderActiveTab(TColor PageColor) {
  TVadToolBarPager& P = *FVadToolBarPager;
  if (P.Align() == alLeft || P.Align() == alRight || P.TabSettings()->Height() <= 0) return;
  const TRect T = P.TabRect(PageIndex());
  if (T.Left <= 0 || T.Right <= 0) return;
  const int Shift = P.PageInset() + P.PageLeftMargin();
  PenLine(Canvas(), PageColor, T.Left - Shift, 0, T.Right - Shift, 0);
}

}  // namespace vad_toolbar
