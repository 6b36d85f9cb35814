// The ribbon's painting order: background picture, tab row, scroll arrows,
// page shadow and the ribbon form's corners.
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"

namespace vad_toolbar {

// Paints the ribbon back to front, with PaintPager calling each step in turn. The order matters:
// every layer lies over the earlier ones, and the page shadow reads pixels that are already on the
// canvas. Colours come from the current styler, but while FItones is set the pager's own 3D and
// shadow flags apply, and so does its own tab appearance if it has one. The tab row painter reads
// its settings through the same three accessors.
TCustomTabAppearance* TVadToolBarPager::TabAppearanceInForce() const {
  if (FData->FTabAppearance && FData->FItones) return FData->FTabAppearance;
  return CurrentStyler()->TabAppearance();
}

bool TVadToolBarPager::Show3D() const { return FData->FItones ? FData->FShow3D : CurrentStyler()->Show3D(); }

bool TVadToolBarPager::ShowShadow() const { return FData->FItones ? FData->FShadow : CurrentStyler()->ShowShadow(); }

void TVadToolBarPager::PaintPager() {
  // Nothing is painted while an update bracket is open; EndUpdate invalidates once the count is
  // back at zero.
  if (FData->FUpdateCount > 0) return;
  TCustomControl::Paint();
  FData->FFirstRun = false;
  PaintBackGroundPicture();
  PaintCaptionBand();
  DrawTabRow();
  DrawTabScrollArrows();
  DrawPageShadow();
  DrawFormCorners();
}

void TVadToolBarPager::PaintBackGroundPicture() {
  TBitmap* picture = CurrentStyler()->BackGround();
  if (!picture || picture->Empty()) return;
  TCanvas* c = Canvas();
  const int w = picture->Width(), h = picture->Height();
  switch (CurrentStyler()->BackGroundDisplay()) {
    case bdTile:
      // Tiles are drawn whole and step by the picture's own size. At a width of 250 a picture 100
      // wide lands at 1, 101 and 201, and the last one runs past the edge.
      for (int y = 1; y < Height() - 2; y += h)
        for (int x = 1; x < Width() - 2; x += w) c->Draw(x, y, picture);
      break;
    case bdCenter: c->Draw((Width() - w) / 2, (Height() - h) / 2, picture); break;
    case bdStretch: c->StretchDraw(TRect(2, 2, Width() - 2, Height() - 2), picture); break;
  }
}

void TVadToolBarPager::DrawTabScrollArrows() {
  if (!FData->FTabScroller->Visible()) return;
  const TCustomTabAppearance* a = TabAppearanceInForce();
  const TRect s = ScrollerRect();
  auto arrow = [&](int left, bool back, bool down, bool hover, bool canMove) {
    // The order of the tests sets the priority: an arrow that cannot move is grey even while
    // pressed or hovered, and pressed wins over hovered.
    const TColor color =
        !canMove ? TColor(0x808080) : (down ? a->ColorSelected() : (hover ? a->ColorMirrorHotTo() : a->TextColor()));
    // The glyph is centred as a box 12 high, so a scroller 20 high puts y0 4 below its top.
    const int y0 = s.Top + (s.Height() - 12) / 2;
    TCanvas* c = Canvas();
    // The right arrow mirrors the left one about x = 6.
    auto x = [&](int offset) { return left + (back ? offset : 12 - offset); };
    PenLine(c, color, x(9), y0, x(9), y0 + 8);
    PenLine(c, color, x(9), y0, x(5), y0 + 4);
    PenLine(c, color, x(9), y0 + 8, x(4), y0 + 3);
    PenLine(c, color, x(8), y0 + 2, x(8), y0 + 7);
    PenLine(c, color, x(7), y0 + 3, x(7), y0 + 6);
    c->SetPixels(left + 6, y0 + 4, color);
  };
  arrow(s.Left, true, FData->FScrollerDownLeftBtn, FData->FScrollerHoverLeftBtn, FData->FTabScroller->CanGoBack());
  arrow(s.Left + 16, false, FData->FScrollerDownRightBtn, FData->FScrollerHoverRightBtn,
        FData->FTabScroller->CanGoForward());
}

void TVadToolBarPager::DrawPageShadow() {
  TVadPage* page = ActivePage();
  const TColor shadow = CurrentStyler()->PageAppearance()->ShadowColor();
  if (!page || !IsSet(shadow) || !ShowShadow()) return;
  if (FData->FIsAeroVista && IsGlassActive(true) && GetScenicRibbonFlag()) return;
  TCanvas* c = Canvas();
  const TRect p = page->BoundsRect();
  // The upright edges are shades of what lies under the ribbon's page, so this pixel has to be
  // read after the background is painted.
  const TColor below = c->Pixels(p.Left, p.Bottom + 1);
  PenLine(c, DarkenColor(shadow, -15), p.Left + 4, p.Bottom, p.Right, p.Bottom);
  // LineTo goes on from where PenLine left the pen, so the bottom line turns up the right side.
  // Moving the pen in between would break the corner.
  c->Pen()->SetColor(DarkenColor(below, 10));
  c->LineTo(p.Right, p.Top + 4);
  PenLine(c, DarkenColor(shadow, -20), p.Left + 5, p.Bottom + 1, p.Right + 1, p.Bottom + 1);
  c->Pen()->SetColor(DarkenColor(below, 5));
  c->LineTo(p.Right + 1, p.Top + 5);
}

void TVadToolBarPager::DrawFormCorners() {
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  if (!RibbonFormOf(*this) || IsVistaOrLater() || form->WindowState() == wsMaximized) return;
  TCanvas* c = Canvas();
  const TColor border = CurrentStyler()->FormBorderColor();
  PenLine(c, border, 0, 1, 0, 0);
  PenLine(c, border, 0, 0, 2, 0);
  PenLine(c, border, Width() - 2, 0, Width() - 1, 0);
  PenLine(c, border, Width() - 1, 0, Width() - 1, 2);
}

}  // namespace vad_toolbar
