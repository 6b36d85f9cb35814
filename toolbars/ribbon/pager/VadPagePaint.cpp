#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarTabSettings.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"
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
  TVadToolBarPager& p = *FVadToolBarPager;
  TTabGroupItem* item = p.TabGroups()->Items(p.PageTabGroupIndex(const_cast<TVadPage*>(this)));
  return item->DefaultAppearance() ? p.DefaultGroupAppearance() : item->GroupAppearance();
}

bool TVadPage::IsActivePage() const { return FVadToolBarPager->ActivePage() == this; }

void TVadPage::Paint() {
  TVadToolBarPager* p = FVadToolBarPager;
  if (!p || !p->CurrentStyler() || FUpdateCount >= 1) return;
  TCustomVadToolBarStyler& s = *p->CurrentStyler();
  // With colour tones the pager's own records stand in for the styler's.
  const bool tones = p->UsesTones() && p->TonePageAppearance() && p->ToneTabAppearance();
  const TVistaBackground& a = tones ? *p->TonePageAppearance() : *s.PageAppearance();
  const TCustomTabAppearance& ta = tones ? *p->ToneTabAppearance() : *s.TabAppearance();
  if (a.Color() != TControl::Color()) SetColor(a.Color());
  const TRect r = ClientRect();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(r.Width(), r.Height());
  TCanvas* b = bitmap->Canvas();
  const bool inGroup = IsActivePage() && IsInTabGroup();
  TPageColors colors{a.Color(), ta.BorderColor(), a.ShadowColor()};
  if (inGroup && p->GroupStyle() == gsClassic) {
    const TGroupAppearance& g = *GroupAppearanceInForce();
    const TVistaPageBackground& gp = *g.PageAppearance();
    colors = {gp.Color(), g.BorderColor(), gp.ShadowColor()};
    const bool scenic = GetScenicRibbonFlag();
    DrawVistaGradient(b, TRect(0, 0, r.Width(), r.Height()), gp.Color(), gp.ColorTo(), gp.ColorMirror(),
                      gp.ColorMirrorTo(), g.BorderColor(), gp.Gradient(), gp.GradientMirror(), String(), Font(),
                      Enabled(), false, p->AntiAlias(), !scenic && s.RoundEdges());
    if (scenic) PenLine(b, g.BorderColor(), 0, 0, r.Width(), 0);
  } else if (tones) {
    DrawMirrorGradientRect(b, TRect(0, 0, r.Width(), r.Height()), 22, a.Color(), a.ColorTo(), a.ColorMirror(),
                           a.ColorMirrorTo(), clNone, 0);
    PenLine(b, a.BorderColor(), 0, r.Height() - 1, r.Width(), r.Height() - 1);
    PenLine(b, a.BorderColor(), 0, 0, r.Width(), 0);
  } else {
    DrawMirrorGradientRect(b, TRect(0, 0, r.Width(), r.Height()), 22, a.Color(), a.ColorTo(), a.ColorMirror(),
                           a.ColorMirrorTo(), a.BorderColor(), GetCornerRadius());
  }
  if (inGroup && p->GroupStyle() == gsWindows8) PenLine(b, GroupAppearanceInForce()->BorderColor(), 0, 0, r.Width(), 0);
  TCanvas* c = Canvas();
  c->Draw(r.Left, r.Top, bitmap.get());
  if (!tones) PaintPageLines(r, a, colors.Shadow);
  if (IsActivePage()) OpenUnderActiveTab(colors.Page);
  PaintBranding(r);
}

// The pager's branding picture at the right end, vertically centred, as far
// from the right edge as from the top; not while the last toolbar reaches there.
void TVadPage::PaintBranding(const TRect& r) {
  TGDIPPicture& picture = *FVadToolBarPager->BrandingPicture();
  if (picture.Empty()) return;
  // Bytes read from a form are not measured yet.
  if (picture.Width() == 0) picture.GetImageSizes();
  const int y = (r.Bottom - picture.Height()) / 2;
  const int x = r.Right - picture.Width() - y;
  const int count = VadToolBarCount();
  const int lastRight = count > 0 ? VadToolBars(count - 1)->Left() + VadToolBars(count - 1)->Width() : 0;
  if (lastRight < x) Canvas()->Draw(x, y, &picture);
}

// The shadow along the bottom and, outside the scenic look, the highlights
// inside the left, right and bottom edges.
void TVadPage::PaintPageLines(const TRect& r, const TVistaBackground& a, TColor shadow) {
  TCanvas* c = Canvas();
  if (IsSet(shadow) && !(FVadToolBarPager->TabSettings()->Glass() && FVadToolBarPager->IsGlassActive(true)))
    PenLine(c, shadow, r.Left + 2, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
  if (GetScenicRibbonFlag()) return;
  const TColor h = a.HighLightColor();
  PenLine(c, h, r.Left + 1, r.Top + 10, r.Left + 1, r.Bottom - 2);
  PenLine(c, h, r.Right - 2, r.Top + 10, r.Right - 2, r.Bottom - 2);
  PenLine(c, h, r.Left + 3, r.Bottom - 2, r.Right - 2, r.Bottom - 2);
}

// The page's top border is opened under the active tab, so tab and page join.
void TVadPage::OpenUnderActiveTab(TColor pageColor) {
  TVadToolBarPager& p = *FVadToolBarPager;
  if (p.Align() == alLeft || p.Align() == alRight || p.TabSettings()->Height() <= 0) return;
  const TRect t = p.TabRect(PageIndex());
  if (t.Left <= 0 || t.Right <= 0) return;
  const int shift = p.PageInset() + p.PageLeftMargin();
  PenLine(Canvas(), pageColor, t.Left - shift, 0, t.Right - shift, 0);
}

}  // namespace vad_toolbar
