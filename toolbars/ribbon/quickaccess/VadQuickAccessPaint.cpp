// The quick access toolbar's four looks: the flat Office 2013 strip, the
// full-size strip below the ribbon, the rounded caption shape with the notch
// left for the application button, and glass.
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlass.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"

namespace vad_toolbar {

namespace {

// Takes a width and a height, not the right and bottom edges that a TRect holds.
TGPRectF RectF(float x, float y, float w, float h) { return TGPRectF{x, y, w, h}; }

}  // namespace

// The flat look comes first and needs no styler. A full-size strip is painted the same way with or
// without glass, and like the caption shape it waits for a styler and for the end of any update.
// Glass is what remains.
void TVadCustomQuickAccessToolBar::Paint() {
  if (UsesOffice2013Look()) {
    PaintOffice2013();
    return;
  }
  TCustomVadToolBarStyler* s = GetStyler();
  if (!FIsAeroVista || FFullSize) {
    if (!s || FUpdateCount > 0) return;
    if (FFullSize) PaintFullSize(*s->QATAppearance());
    else PaintCaptionShape(*s->QATAppearance());
    return;
  }
  PaintOnGlass();
}

void TVadCustomQuickAccessToolBar::PaintOffice2013() {
  TCanvas& c = *Canvas();
  c.Brush()->SetColor(Color());
  c.FillRect(ClientRect());
  TRect r = GetFrameRect();
  r.Top = 0;
  r.Bottom -= 1;
  // Leaves room at the right for a small button: 16 pixels with the default FButtonWidth of 14.
  r.Right -= FButtonWidth + 2;
  const int x = r.Left + DPIScaled(22);
  PenLine(&c, TColor(0x808080), x, r.Top + 7, x, r.Bottom - 4);
  // The count takes in every child, hidden ones and the bar's own buttons included.
  if (ControlCount() >= 3) PenLine(&c, TColor(0xC0C0C0), r.Right - 3, r.Top + 7, r.Right - 3, r.Bottom - 4);
}

// A strip framed in two passes: the border, then a light inner line.
void TVadCustomQuickAccessToolBar::PaintFullSize(TQATAppearance& q) {
  TCanvas& c = *Canvas();
  const TRect r = GetFrameRect();
  c.Brush()->SetColor(q.FullSizeColor());
  c.Pen()->SetColor(q.BorderColor());
  // clNone as the second colour means no gradient, so Rectangle fills and frames in one call.
  // Otherwise the gradient goes first and the brush is cleared, or Rectangle would paint over it.
  if (q.FullSizeColorTo() == clNone) {
    c.Rectangle(r);
  } else {
    DrawGradient(&c, q.FullSizeColor(), q.FullSizeColorTo(), 80, r, false);
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(r);
  }
  const TColor light = BlendColor(clWhite, q.FullSizeColor(), 50);
  const int l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
  // In both variants the lower border lies at b - 2 and the light line at b - 1: a strip from 0 to
  // 26 has them at 24 and 25. The scenic border's top line starts at the corner itself, while the
  // other look starts one pixel further in and leaves the corner open.
  if (Scenic()) {
    PenLine(&c, q.FullSizeBorderColor(), l, t, rt, t);
    PenLine(&c, q.FullSizeBorderColor(), rt, t + 1, rt, b - 2);
    PenLine(&c, q.FullSizeBorderColor(), l, b - 2, rt, b - 2);
    PenLine(&c, q.FullSizeBorderColor(), l, t + 1, l, b - 2);
    PenLine(&c, light, l, t + 1, rt, t + 1);
    PenLine(&c, light, rt, t, rt, b - 1);
    PenLine(&c, light, l, b - 1, rt, b - 1);
    PenLine(&c, light, l, t + 1, l, b - 2);
    return;
  }
  PenLine(&c, q.FullSizeBorderColor(), l + 1, t, rt - 1, t);
  PenLine(&c, q.FullSizeBorderColor(), rt - 1, t + 1, rt - 1, b - 2);
  PenLine(&c, q.FullSizeBorderColor(), l + 1, b - 2, rt - 1, b - 2);
  PenLine(&c, q.FullSizeBorderColor(), l, t + 1, l, b - 2);
  PenLine(&c, light, l + 1, t + 1, rt - 1, t + 1);
  PenLine(&c, light, rt, t, rt, b - 1);
  PenLine(&c, light, l + 1, b - 1, rt, b - 1);
  PenLine(&c, light, l + 1, t + 1, l + 1, b - 2);
}

// What the parent shows behind the bar.
void TVadCustomQuickAccessToolBar::PaintParentBackground(TCanvas& c) {
  // The parent draws itself into the given canvas, first its background and then its content.
  // Without a parent the canvas stays as it is.
  TWinControl* p = Parent();
  if (!p) return;
  HDC dc = c.Handle();
  const int saved = SaveDC(dc);
  // Shifts the origin so that the parent's point under the bar's corner lands at 0, 0: for a bar
  // at 30, 4 the parent's 30, 4 becomes the bitmap's corner. RestoreDC undoes this and whatever
  // the parent changed.
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  p->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  p->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

// The application icon, the glass reference button and invisible controls do not count, so a bar
// with nothing else in it is treated as empty.
bool TVadCustomQuickAccessToolBar::HoldsButton() const {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == FApp || c == FRefGlowButton || !c->Visible()) continue;
    if (dynamic_cast<TVadCustomToolBarButton*>(c) || dynamic_cast<TVadCustomGlowButton*>(c)) return true;
  }
  return false;
}

// The caption band's rounded shape: a gradient body with a round right end
// and a notch at the left where the application button sits.
void TVadCustomQuickAccessToolBar::PaintCaptionShape(TQATAppearance& q) {
  // Everything is composed in a bitmap over the parent's picture, because the rounded shape leaves
  // parts of the bar uncovered, and reaches the screen in a single Draw.
  auto b = std::make_unique<TBitmap>();
  b->SetSize(Width(), Height());
  PaintParentBackground(*b->Canvas());
  TRect r = GetFrameRect();
  r.Bottom -= 1;
  const int h = Height();
  // Paint has already made sure that there is a styler, so s is used below without a test.
  TCustomVadToolBarStyler* s = GetStyler();
  if (Scenic()) {
    r.Right -= FButtonWidth + 2;
    // An empty scenic bar gets no frame, but the parent's picture is still drawn.
    if (HoldsButton()) DrawQATGlassFrame(b->Canvas()->Handle(), r);
    Canvas()->Draw(0, 0, b.get());
    return;
  }
  const int w = r.Right - r.Left;
  {
    // The block ends the GDI+ object before the bitmap is copied and drawn on by other means.
    TGPGraphics g(b->Canvas()->Handle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // The clip is a rectangle joined with an ellipse for the round end. For a frame from 0 to 200
    // and a height of 26 the rectangle is 187 wide and the ellipse runs from 168 to 198, so the
    // curve shows in the last 11 pixels.
    TGPRegion clip(RectF(r.Left, r.Top - 1, r.Right - h / 2, r.Bottom + 1));
    TGPGraphicsPath rightEnd;
    rightEnd.AddEllipse(r.Right - h - 6, r.Top - 2, h + 4, h - 1);
    TGPRegion rightRegion(&rightEnd);
    clip.Union(&rightRegion);
    TGPGraphicsPath notch;
    // With the same numbers h / 3 is 8 and the ellipse starts at -16 with a width of 27, so it
    // bites 11 pixels into the left end, or 12 with the sharp curve. It is excluded last, so that
    // it cuts the joined shape.
    notch.AddEllipse(r.Left + h / 3 - h + 2, r.Top, h + 1 + (s->QatSharpCurve() ? 1 : 0), h / 3 + h + 3);
    clip.Exclude(&notch);
    g.SetClip(&clip);
    // The brush rectangle starts one pixel above the filled area and covers it fully. A GDI+
    // gradient repeats outside its rectangle and would otherwise show a stray line of the wrong
    // colour at an edge.
    TGPLinearGradientBrush body(RectF(r.Left, r.Top - 1, w, r.Bottom - r.Top), ColorToGPColor(q.Color()),
                                ColorToGPColor(q.ColorTo()), LinearGradientModeVertical);
    g.FillRectangle(&body, RectF(r.Left + 1, r.Top, w - 1, r.Bottom - r.Top - 1));
  }
  // Keeps the body as it is before the outlines are drawn; the strip below is taken from here.
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(*b);
  {
    TGPGraphics g(b->Canvas()->Handle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen pen(ColorToGPColor(q.BorderColor()), 1);
    // Whole ellipses are drawn although only their outer arcs are wanted. The arcs that cross the
    // body are removed by the strip copied back afterwards.
    g.DrawEllipse(&pen, RectF(r.Right - h - 6, r.Top - 2, h + 3, h - 1));
    g.DrawEllipse(&pen, RectF(r.Left + h / 3 - h + 2, r.Top, h + 2, h + h / 3 + 4));
  }
  // Reaches from just before the left margin to where the round end begins, 187 in the example
  // above. Outlines outside this range stay.
  const TRect strip(GetLeftMargin() - 1, r.Top, r.Right - h / 2, r.Bottom);
  b->Canvas()->CopyRect(strip, copy->Canvas(), strip);
  PenLine(b->Canvas(), BlendColor(s->PagerCaption()->Color(), q.BorderColor(), 60), r.Left, r.Top - 1, r.Left + w - 10,
          r.Top - 1);
  PenLine(b->Canvas(), BlendColor(s->PagerCaption()->ColorMirror(), q.BorderColor(), 40), r.Left + h / 3 + 4, r.Bottom,
          r.Left + h / 3 + 4 + w - 20, r.Bottom);
  Canvas()->Draw(0, 0, b.get());
}

void TVadCustomQuickAccessToolBar::PaintOnGlass() {
  TRect r = GetFrameRect();
  r.Top = 0;
  r.Bottom -= 1;
  if (Scenic()) r.Right -= FButtonWidth + 2;
  DrawGlassCaption(this, String(), ClientRect(), HoldsButton(), r, clNone, Scenic());
  // The caption was drawn over the whole client area, so the buttons have to repaint on top of it.
  // The customize button is left out while the overflow button shows.
  if (!Designing()) {
    if (FCustomizeButton && (!FScrollButton || !FScrollButton->Visible())) FCustomizeButton->Repaint();
    if (FScrollButton && FScrollButton->Visible()) FScrollButton->Repaint();
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* b = dynamic_cast<TVadCustomToolBarButton*>(Controls(i)); b && b->Visible()) b->Repaint();
  }
  // Flips at each paint, so only every second one goes on to invalidate a child. Invalidating in
  // every paint could make the bar paint itself again without end.
  FRef = !FRef;
  if (FRef) return;
  if (FRefGlowButton) {
    FRefGlowButton->Invalidate();
    return;
  }
  // There is no reference button when glass was switched on after construction. The first child
  // that is not a TVadVistaButton then serves in its place.
  for (int i = 0; i < ControlCount(); ++i)
    if (!dynamic_cast<TVadVistaButton*>(Controls(i))) {
      Controls(i)->Invalidate();
      return;
    }
}

}  // namespace vad_toolbar
