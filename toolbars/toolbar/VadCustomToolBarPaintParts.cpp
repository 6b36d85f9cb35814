// The toolbar's drag grip, popup indicator (right handle) with its chevron
// and option arrow, and the floating caption's buttons.
#include <algorithm>
#include <span>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// Where the grip's lines lie across it: kept static, as a temporary list chosen by a condition
// would not outlive the choice.
constexpr int kSingleLine[] = {4};
constexpr int kDoubleLine[] = {2, 5};

// Offsets from the origin passed to Lines. The second point is one past the last pixel drawn: {2,
// 4, 5, 4} covers x 2, 3 and 4.
struct TLine {
  int X1, Y1, X2, Y2;
};

// Lines relative to a corner, drawn in one colour with the end point left out.
void Lines(TCanvas& c, TColor color, TPoint origin, std::initializer_list<TLine> list) {
  c.Pen()->SetColor(color);
  for (const TLine& l : list) {
    c.MoveTo(origin.X + l.X1, origin.Y + l.Y1);
    c.LineTo(origin.X + l.X2, origin.Y + l.Y2);
  }
}

void Square(TCanvas& c, TColor color, int x, int y) {
  c.Pen()->SetColor(color);
  c.Brush()->SetColor(color);
  // Rectangle leaves out its right and bottom edge, so this fills exactly two by two pixels,
  // outline and inside in one colour.
  c.Rectangle(x, y, x + 2, y + 2);
}

}  // namespace

void TVadCustomToolBar::DrawDragGrip() {
  TDragGripStyle style = FData->FCurrentToolBarStyler->DragGripStyle();
  // In a ribbon page or compact window the toolbar has no grip, whatever its styler says. As style
  // is settled first, this holds for a grip image too.
  if (OnRibbonPage() || InCompactWindow()) style = dsNone;
  if (style == dsNone || FData->FToolBarState == tsFloating) return;
  const bool horizontal = IsHorizontalToolBar();
  // FDragGripWidth is used as the far edge, not as a width added to 1, so the grip is one pixel
  // narrower than the field.
  const TRect g = horizontal ? Rect(1, 1, FData->FDragGripWidth, Height()) : Rect(1, 1, Width(), FData->FDragGripWidth);
  TCanvas& c = *Canvas();
  TBitmap* image = FData->FCurrentToolBarStyler->DragGripImage();
  // An image replaces the drawn styles altogether and is stretched over the whole grip.
  if (image && !image->Empty()) {
    c.StretchDraw(g, image);
    return;
  }
  const int length = horizontal ? g.Bottom : g.Right;
  switch (style) {
    case dsDots:
      // One dot every 4 pixels, with 8 kept back for the ends. A toolbar 26 high gets (26 - 8) / 4
      // = 4 dots, at y 5, 9, 13 and 17; a length below 12 gets none.
      for (int i = 0; i < (length - 8) / 4; ++i) {
        const int x = horizontal ? g.Left + 3 : g.Left + 4 + 4 * i;
        const int y = horizontal ? g.Top + 4 + 4 * i : g.Top + 3;
        // White goes first, one pixel down and right. The shadow square then covers part of it and
        // leaves a light edge at the lower right.
        Square(c, clWhite, x + 1, y + 1);
        Square(c, clBtnShadow, x, y);
      }
      break;
    case dsSingleLine:
    case dsDoubleLine:
      // The loop holds one line or two by the style. Both choices become spans because the two
      // arrays differ in length and so in type.
      for (int offset : style == dsSingleLine ? std::span<const int>(kSingleLine) : std::span<const int>(kDoubleLine)) {
        if (horizontal)
          DrawBevelLines(&c, TPoint(g.Left + offset, g.Bottom - 4), TPoint(g.Left + offset, g.Top + 3), true, true);
        else DrawBevelLines(&c, TPoint(g.Left + 3, g.Top + offset), TPoint(g.Right - 5, g.Top + offset), true, false);
      }
      break;
    case dsFlatDots:
      // Short strokes of three pixels on every second line: a height of 26 gives 9 of them, at y 5
      // to 21.
      for (int i = 0; i < (length - 8) / 2; ++i) {
        if (horizontal) Lines(c, TColor(0xA5A5A5), {g.Left, g.Top}, {{2, 4 + 2 * i, 5, 4 + 2 * i}});
        else Lines(c, TColor(0xA5A5A5), {g.Left, g.Top}, {{4 + 2 * i, 2, 4 + 2 * i, 5}});
      }
      break;
    default: break;
  }
}

namespace {

// The handle's rectangle at the right or bottom end, trimmed to leave room for the toolbar's edge.
// For a horizontal toolbar 200 by 26 with an indicator width of 12 it is (187, 2, 201, 25), or
// (187, 2, 199, 24) with round edges.
TRect HandleRect(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  const bool horizontal = toolBar.IsHorizontalToolBar();
  const TRect h = horizontal
                      ? Rect(toolBar.Width() - f.FPopupIndicatorWidth, 1, toolBar.Width() + 1, toolBar.Height() + 1)
                      : Rect(0, toolBar.Height() - f.FPopupIndicatorWidth, toolBar.Width(), toolBar.Height());
  if (f.FCurrentToolBarStyler->RoundEdges()) return Rect(h.Left - 1, h.Top + 1, h.Right - 2, h.Bottom - 3);
  if (horizontal) return Rect(h.Left - 1, h.Top + 1, h.Right, h.Bottom - 2);
  return Rect(h.Left + 1, h.Top, h.Right - 1, h.Bottom - 1);
}

// The toolbar's own corners at the handle end take the dock panel's kept
// background; the handle's inner corners its own colours.
void PaintHandleCorners(TVadCustomToolBar& toolBar, TToolBarFields& fields, const TRect& h, TColor color,
                        TColor colorTo) {
  TCanvas& c = *toolBar.Canvas();
  const int l = h.Left, t = h.Top, r = h.Right, b = h.Bottom;
  // The panel's points just right of and below the toolbar.
  const int x = toolBar.Left(), xr = toolBar.Left() + toolBar.Width() - 1, yt = toolBar.Top(),
            yb = toolBar.Top() + toolBar.Height();
  const auto px = [&c](std::initializer_list<TPoint> points, TColor col) {
    for (TPoint p : points) c.SetPixels(p.X, p.Y, col);
  };
  TBitmap* back =
      fields.FToolBarState == tsDocked && fields.FCurrentDock ? fields.FCurrentDock->GetBackgroundImage() : nullptr;
  // Points are paired by position and the first list sets the count, so both lists must be equally
  // long. Without a kept background these corners stay as painted, while the inner ones below
  // still get their colours.
  const auto copy = [&](std::initializer_list<TPoint> to, std::initializer_list<TPoint> from) {
    if (!back || back->Empty()) return;
    for (auto p = to.begin(), f = from.begin(); p != to.end(); ++p, ++f)
      c.SetPixels(p->X, p->Y, back->Canvas()->Pixels(f->X, f->Y));
  };
  if (toolBar.IsHorizontalToolBar()) {
    copy({{r - 2, t}, {r - 3, t}, {r - 2, t + 1}}, {{xr, yt}, {xr - 1, yt}, {xr, yt}});
    copy({{r - 2, b - 2}, {r - 3, b - 2}, {r - 2, b - 3}}, {{xr, yb}, {xr - 1, yb}, {xr, yb}});
    // These points lie in the 3-pixel strip that DrawPopupIndicator leaves unfilled, and make the
    // handle's inner edge curve out at its ends. The gradient runs downward here, so the bottom
    // takes colorTo and the top color.
    px({{l + 1, b - 2}, {l + 2, b - 2}, {l + 2, b - 3}}, colorTo);
    px({{l + 1, t}, {l + 2, t}, {l + 2, t + 1}}, color);
    return;
  }
  copy({{l, b - 1}, {l + 1, b - 1}, {l, b - 2}}, {{x + 1, yb}, {x + 2, yb}, {x + 1, yb}});
  copy({{r - 1, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}}, {{xr, yb}, {xr - 1, yb}, {xr, yb}});
  // On a vertical toolbar the handle's gradient runs from left to right, so the left corner takes
  // color and the right one colorTo.
  px({{l, t + 2}, {l + 1, t + 2}, {l, t + 1}}, color);
  px({{r - 1, t + 2}, {r - 2, t + 2}, {r - 1, t + 1}}, colorTo);
}

void PaintChevron(TVadCustomToolBar& toolBar, const TRect& h, bool roundEdges, TColor glyph) {
  TCanvas& c = *toolBar.Canvas();
  const int l = h.Left, t = h.Top, rt = h.Right;
  // With square edges the two arrowheads are drawn in the glyph colour, pointing right on a
  // horizontal toolbar and down on a vertical one, two pixels apart.
  if (!roundEdges) {
    if (toolBar.IsHorizontalToolBar())
      Lines(c, glyph, {l, t}, {{8, 3, 11, 6}, {11, 6, 7, 10}, {6, 3, 9, 6}, {9, 6, 5, 10}});
    else Lines(c, glyph, {l, t}, {{3, 6, 5, 8}, {5, 8, 8, 5}, {3, 8, 5, 10}, {5, 10, 8, 7}});
    return;
  }
  if (toolBar.IsHorizontalToolBar()) {
    // With round edges the signs are black with a white copy set off beside them, and the glyph
    // colour is not used. White is drawn second, so it wins where the two meet.
    Lines(c, clBlack, {rt, t}, {{-6, 5, -6, 8}, {-6, 6, -4, 6}, {-10, 5, -10, 8}, {-10, 6, -8, 6}});
    Lines(c, clWhite, {rt, t}, {{-5, 7, -5, 9}, {-5, 7, -3, 7}, {-9, 7, -9, 9}, {-9, 7, -7, 7}});
  } else {
    Lines(c, clBlack, {l, t}, {{5, 5, 8, 5}, {6, 5, 6, 7}, {5, 9, 8, 9}, {6, 9, 6, 11}});
    Lines(c, clWhite, {l, t}, {{7, 6, 9, 6}, {7, 6, 7, 8}, {7, 10, 9, 10}, {7, 10, 7, 12}});
  }
}

void PaintOptionArrow(TVadCustomToolBar& toolBar, const TRect& h, bool roundEdges, TColor glyph) {
  TCanvas& c = *toolBar.Canvas();
  const int t = h.Top, rt = h.Right, b = h.Bottom;
  const bool horizontal = toolBar.IsHorizontalToolBar();
  if (!roundEdges) {
    if (horizontal) {
      // A bar 5 pixels wide, a gap, then rows of 5 and 3; the single pixel set next is the tip.
      // Measuring from the bottom right corner keeps the arrow at the handle's lower end at any
      // height.
      Lines(c, glyph, {rt, b}, {{-9, -9, -4, -9}, {-9, -7, -4, -7}, {-8, -6, -5, -6}});
      c.SetPixels(rt - 7, b - 5, clBlack);
    } else {
      // The same sign turned to point right: the bar becomes a column, and the rows narrow towards
      // the right edge. It is placed from the top right corner.
      Lines(c, glyph, {rt, t}, {{-9, 6, -9, 11}, {-6, 6, -6, 11}, {-5, 7, -5, 10}});
      c.SetPixels(rt - 4, t + 8, clBlack);
    }
    return;
  }
  if (horizontal) {
    Lines(c, clBlack, {rt, b}, {{-9, -11, -4, -11}, {-9, -8, -4, -8}, {-8, -7, -5, -7}});
    c.SetPixels(rt - 7, b - 6, clBlack);
    Lines(c, clWhite, {rt, b}, {{-8, -10, -3, -10}, {-5, -7, -3, -7}, {-6, -6, -4, -6}});
    c.SetPixels(rt - 6, b - 5, clWhite);
  } else {
    Lines(c, clBlack, {rt, t}, {{-9, 5, -9, 10}, {-6, 5, -6, 10}, {-5, 6, -5, 9}});
    c.SetPixels(rt - 4, t + 7, clBlack);
    Lines(c, clWhite, {rt, t}, {{-8, 6, -8, 11}, {-5, 9, -5, 11}, {-4, 8, -2, 8}});
    c.SetPixels(rt - 4, t + 9, clWhite);
  }
}

// Pressed, hot or fading, a glow face behind the option picture; otherwise the picture alone.
void PaintCaptionOptionIndicator(TVadCustomToolBar& toolBar, TToolBarFields& fields) {
  const TRect r = toolBar.GetCapOptIndicatorRect();
  TCanvas& c = *toolBar.Canvas();
  TVadCustomToolBar::TOptionFace f;
  // f is filled only when the call answers true, so nothing reads it otherwise.
  if (OptionIndicatorFace(fields, f))
    DrawVistaGradient(&c, r, f.Color, f.ColorTo, f.Mirror, f.MirrorTo, f.Border, f.Gradient, f.GradientMirror, String(),
                      toolBar.Font(), toolBar.Enabled(), false, fields.FAntiAlias, false);
  TGDIPPicture* picture = fields.FIOptionPicture.get();
  // The disabled picture is optional; without one a disabled toolbar keeps the normal picture.
  if (!toolBar.Enabled() && !fields.FIOptionDisabledPicture->Empty()) picture = fields.FIOptionDisabledPicture.get();
  if (picture->Empty()) return;
  // Centred, but never starting before the rectangle: in a width of 12 a picture 8 wide is moved
  // in by 2, while one 16 wide would give -2 and is held at 0.
  const int x = r.Left + std::max(0, (r.Width() - picture->Width()) / 2);
  const int y = r.Top + std::max(0, (r.Height() - picture->Height()) / 2);
  c.Draw(x, y, picture);
}

// The face of a floating caption button; `glyph` gets the colour its sign takes.
void PaintCaptionButtonFace(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& r, bool down, bool hot,
                            TColor& glyph) {
  const TCaptionAppearance& a = *f.FCurrentToolBarStyler->CaptionAppearance();
  const TButtonAppearance& ba = *f.FCurrentToolBarStyler->ButtonAppearance();
  TCanvas& c = *toolBar.Canvas();
  // Pressed wins over hot when both are set. At rest, pen and brush both take the caption's
  // colour, so the button shows no outline of its own on the band.
  if (down || hot) {
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(down ? ba.ColorDown() : ba.ColorHot());
    glyph = down ? clWhite : clBlack;
  } else {
    c.Pen()->SetColor(a.CaptionColor());
    c.Brush()->SetColor(a.CaptionColor());
    glyph = clWhite;
  }
  c.Rectangle(r);
}

}  // namespace

void TVadCustomToolBar::DrawPopupIndicator() {
  // The option sign in the caption is for toolbars without a right handle. With a handle the sign
  // is the arrow drawn on it at the end of this method, so the two do not appear together.
  if (FData->FShowOptionIndicator && !FData->FShowRightHandle && FData->FToolBarState != tsFloating &&
      FData->FShowCaption && IsHorizontalToolBar())
    PaintCaptionOptionIndicator(*this, *FData);
  if (!FData->FShowPopupIndicator || !FData->FShowRightHandle || FData->FToolBarState == tsFloating || FData->FFullSize)
    return;
  const TCustomVadToolBarStyler& s = *FData->FCurrentToolBarStyler;
  const TButtonAppearance& ba = *s.ButtonAppearance();
  TColor color = s.RightHandleColor(), colorTo = s.RightHandleColorTo(), border = ba.BorderColor();
  TColor glyph = ba.CaptionTextColor();
  // Fill, border and glyph change together for each state, and pressed is tested before hot
  // because the pointer is usually over a pressed handle.
  if (FData->FDownPopupIndicator) {
    color = s.RightHandleColorDown(), colorTo = s.RightHandleColorDownTo(), border = ba.BorderDownColor();
    glyph = ba.CaptionTextColorDown();
  } else if (FData->FHotPopupIndicator) {
    color = s.RightHandleColorHot(), colorTo = s.RightHandleColorHotTo(), border = ba.BorderHotColor();
    glyph = ba.CaptionTextColorHot();
  }
  const TRect h = HandleRect(*this, *FData);
  TCanvas& c = *Canvas();
  TBitmap* image = s.RightHandleImage();
  // An image stands for the whole handle: corners, border, chevron and arrow are left out with it.
  if (image && !image->Empty()) {
    c.StretchDraw(h, image);
    return;
  }
  const bool horizontal = IsHorizontalToolBar();
  // The first 3 pixels on the inner side stay unfilled, so the toolbar's background shows there.
  // The border below starts at the same offset, and PaintHandleCorners shapes its curve within
  // this strip.
  TRect fill = h;
  (horizontal ? fill.Left : fill.Top) += 3;
  if (color == clNone || colorTo == clNone) {
    const TColor solid = color == clNone ? colorTo : color;
    c.Pen()->SetColor(solid);
    c.Brush()->SetColor(solid);
    c.Rectangle(fill);
  } else {
    // The gradient runs across the toolbar, not along it: top to bottom when horizontal, left to
    // right when vertical. PaintHandleCorners picks its corner colours to match.
    DrawGradient(&c, color, colorTo, 16, fill, !horizontal);
  }
  if (s.RoundEdges()) {
    // When colorTo is not set the fill was solid in color, so the corners take color too.
    PaintHandleCorners(*this, *FData, h, color, colorTo == clNone ? color : colorTo);
  } else if (border != clNone) {
    c.Pen()->SetColor(border);
    c.Brush()->SetStyle(bsClear);
    if (horizontal) c.Rectangle(h.Left + 3, h.Top, h.Right - 1, h.Bottom - 1);
    else c.Rectangle(h.Left, h.Top + 3, h.Right, h.Bottom);
    c.Brush()->SetStyle(bsSolid);
  }
  // Both signs go on last, since the fill and border would cover them. The chevron depends on the
  // growable length at this moment, so it can come and go between paints.
  if (GetGrowableLength() > 0) PaintChevron(*this, h, s.RoundEdges(), glyph);
  if (FData->FShowOptionIndicator) PaintOptionArrow(*this, h, s.RoundEdges(), glyph);
}

void TVadCustomToolBar::DrawCloseButton() {
  if (FData->FToolBarState != tsFloating || !FData->FShowClose) return;
  const TRect r = GetCloseButtonRect();
  // Only a starting value: PaintCaptionButtonFace sets the glyph colour to suit the face it has
  // just painted, so the face must come before the lines.
  TColor glyph = clWhite;
  PaintCaptionButtonFace(*this, *FData, r, FData->FDownCloseBtn, FData->FHotCloseBtn, glyph);
  // Each stroke of the cross is drawn twice, with its ends shifted by a pixel, to make it thicker.
  Lines(*Canvas(), glyph, {r.Left + 4, r.Top + 4}, {{0, 7, 8, 0}, {1, 7, 7, 0}, {0, 1, 8, 8}, {1, 1, 7, 8}});
}

void TVadCustomToolBar::DrawCustomizeButton() {
  if (FData->FToolBarState != tsFloating || !FData->FShowOptionIndicator) return;
  const TRect r = GetCustomizeButtonRect();
  TColor glyph = clWhite;
  PaintCaptionButtonFace(*this, *FData, r, FData->FDownCustomizedBtn, FData->FHotCustomizedBtn, glyph);
  // A triangle pointing down, in rows of 7, 5, 3 and 1 pixels. It is placed from the bottom left
  // corner, hence the negative heights.
  Lines(*Canvas(), glyph, {r.Left, r.Bottom}, {{5, -10, 12, -10}, {6, -9, 11, -9}, {7, -8, 10, -8}, {8, -7, 9, -7}});
}

}  // namespace vad_toolbar
