// The toolbar's face: caption band, background, bevel, round corners copied
// from the parent, and the border. The grip and the handle are in
// VadCustomToolBarPaintParts.cpp.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// Worked out once per paint by BackgroundColors, then read by PaintBackground, PaintBorder and the
// corner test in Paint, so all of them agree. clNone in ColorTo asks for a flat fill, and in
// Border for no border.
struct TBackColors {
  TColor Color, ColorTo, Border;
  int Steps;
  bool Horizontal, RoundEdges;
};

// A gradient, a solid fill when one end is not set, nothing when neither is.
void FillBand(TCanvas& c, const TRect& r, TColor from, TColor to, int steps, bool horizontal) {
  if (from == clNone && to == clNone) return;
  if (from == clNone || to == clNone) {
    const TColor solid = from == clNone ? to : from;
    // Rectangle outlines with the pen and fills with the brush, so both need the same colour or an
    // edge would show.
    c.Pen()->SetColor(solid);
    c.Brush()->SetColor(solid);
    c.Rectangle(r);
    return;
  }
  DrawGradient(&c, from, to, steps, r, horizontal);
}

// Outlines without touching the inside. The brush goes back to solid at the end because the fills
// that follow set only its colour.
void Frame(TCanvas& c, const TRect& r, TColor color) {
  c.Pen()->SetColor(color);
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(r);
  c.Brush()->SetStyle(bsSolid);
}

// The list needs at least one point, as the first is read without a check. LineTo leaves out its
// end pixel, so a line meant to reach an edge must be given a point one past it.
void Polyline(TCanvas& c, TColor color, std::initializer_list<TPoint> points) {
  c.Pen()->SetColor(color);
  const TPoint* p = points.begin();
  c.MoveTo(p->X, p->Y);
  for (++p; p != points.end(); ++p) c.LineTo(p->X, p->Y);
}

void PaintCaptionText(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& t, TColor textColor) {
  // The wide caption is used only when the plain one is empty. With both empty the canvas is left
  // as it was.
  const String text = toolBar.Caption().empty() ? f.FWideCaption : toolBar.Caption();
  if (text.empty()) return;
  TCanvas& cv = *toolBar.Canvas();
  cv.Font()->SetColor(textColor);
  cv.Brush()->SetStyle(bsClear);
  // DT_VCENTER works only together with DT_SINGLELINE. Left alignment needs no flag of its own.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (f.FCaptionAlignment == taRightJustify) flags |= DT_RIGHT;
  if (f.FCaptionAlignment == taCenter) flags |= DT_CENTER;
  RECT r{t.Left, t.Top, t.Right, t.Bottom};
  DrawText(cv.Handle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
  cv.Brush()->SetStyle(bsSolid);
}

void PaintFloatingCaption(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& c) {
  const TCaptionAppearance& a = *f.FCurrentToolBarStyler->CaptionAppearance();
  TCanvas& cv = *toolBar.Canvas();
  FillBand(cv, c, a.CaptionColor(), a.CaptionColorTo(), 80, false);
  if (a.CaptionBorderColor() != clNone) Frame(cv, c, a.CaptionBorderColor());
  TRect t = c;
  t.Left += 3;
  // The text ends at the first button shown. The customize button is asked first, which relies on
  // it standing to the left of the close button.
  if (f.FShowOptionIndicator) t.Right = toolBar.GetCustomizeButtonRect().Left;
  else if (f.FShowClose) t.Right = toolBar.GetCloseButtonRect().Left;
  cv.Font()->Assign(f.FParentStyler ? *f.FCurrentToolBarStyler->CaptionFont() : *f.FCaptionFont);
  PaintCaptionText(toolBar, f, t, a.CaptionTextColor());
  // The buttons come after the band, which would otherwise cover them. Each call checks for itself
  // whether its button is shown.
  toolBar.DrawCustomizeButton();
  toolBar.DrawCloseButton();
}

// The caption turned to read up the band (docked left) or down it (right).
void PaintVerticalCaption(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& t, TColor textColor) {
  TCanvas& cv = *toolBar.Canvas();
  cv.Font()->SetColor(textColor);
  cv.Brush()->SetStyle(bsClear);
  const int w = cv.TextWidth(toolBar.Caption());
  // The room left over, halved to centre the text. In a band from 0 to 100 with text 40 long, free
  // is 60: docked left the text starts at 70 and reads up to 30, docked right it starts at 30 and
  // reads down to 70.
  const int free = t.Bottom - t.Top - w;
  const bool left = f.FPosition == daLeft;
  TPoint p = left ? TPoint(t.Left, t.Bottom - free / 2) : TPoint(t.Right, t.Top + free / 2);
  // Left justified means where reading starts: the bottom of the band when docked left, the top
  // when docked right.
  if (f.FCaptionAlignment == taLeftJustify) p = left ? TPoint(t.Left, t.Bottom - 2) : TPoint(t.Right, t.Top);
  if (f.FCaptionAlignment == taRightJustify)
    p = left ? TPoint(t.Left, t.Top + w + 2) : TPoint(t.Right, t.Bottom - w - 5);
  // Orientation is in tenths of a degree, counter-clockwise: 900 reads upward and 2700 downward.
  // It is set back to 0 below so that later text on this canvas is level again.
  cv.Font()->SetOrientation(left ? 900 : 2700);
  DrawVerticalHotKeyText(&cv, toolBar.Caption(), p);
  cv.Font()->SetOrientation(0);
  cv.Brush()->SetStyle(bsSolid);
}

void PaintCaptionBand(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& c) {
  const TCaptionAppearance& a = *f.FCurrentToolBarStyler->CaptionAppearance();
  const bool hot = f.FHot || ((toolBar.OnRibbonPage() || toolBar.InCompactWindow()) && f.FActive && toolBar.Enabled());
  // While the hover glow runs the hot colours fade in and out.
  const bool glow = f.FGlowTimer && (!toolBar.OnRibbonPage() || !f.FActive);
  // A hot colour that is not set leaves the normal one in place, even during the fade, so clNone
  // is never blended in as the hot end.
  const auto pick = [&](TColor normal, TColor hotColor) {
    if (hotColor == clNone) return normal;
    if (glow) return BlendColor(hotColor, normal, f.FStepHover);
    return hot ? hotColor : normal;
  };
  // The pager's tones stand in for the normal colours; the styler's hot ones still apply.
  const TToolBarAppearance* tones = toolBar.PagerToolBarTones();
  // With the pager's tones both ends of the band rest on one colour, and the resting border is
  // clNone, so a frame appears only through the styler's hot border colour.
  const TColor back = tones ? tones->Color()->Color() : clNone;
  const TColor color = pick(tones ? back : a.CaptionColor(), a.CaptionColorHot());
  const TColor colorTo = pick(tones ? back : a.CaptionColorTo(), a.CaptionColorHotTo());
  const TColor border = pick(tones ? clNone : a.CaptionBorderColor(), a.CaptionBorderColorHot());
  const TColor text =
      pick(tones ? toolBar.GetPager()->ToolBarCaptionTextColor() : a.CaptionTextColor(), a.CaptionTextColorHot());
  TCanvas& cv = *toolBar.Canvas();
  FillBand(cv, c, color, colorTo, 80, false);
  if (border != clNone) Frame(cv, c, border);
  const bool horizontal = toolBar.IsHorizontalToolBar();
  TRect t = c;
  // Text starts 3 pixels in, and past the grip where there is one: with a grip width of 7 it
  // starts at 10.
  const int start =
      f.FCurrentToolBarStyler->DragGripStyle() != dsNone && !toolBar.OnRibbonPage() ? f.FDragGripWidth + 3 : 3;
  (horizontal ? t.Left : t.Top) += start;
  // The right handle is painted later over this end of the caption, so the text gives up the
  // handle's width and 2 pixels more.
  if (f.FShowPopupIndicator && f.FShowRightHandle && !f.FFullSize)
    (horizontal ? t.Right : t.Bottom) -= f.FPopupIndicatorWidth + 2;
  const float factor = GetDPIScale(nullptr);
  cv.Font()->Assign(*f.FCurrentToolBarStyler->CaptionFont());
  // The size is scaled on the canvas font right after it is assigned from the styler's, so each
  // paint starts from the unscaled size and the factor does not build up. At a factor of 1.5 a
  // size of 8 becomes 12.
  cv.Font()->SetSize(static_cast<int>(std::lround(cv.Font()->Size() * factor)));
  if (!horizontal) {
    PaintVerticalCaption(toolBar, f, t, text);
    return;
  }
  // Raises the top of the text rectangle on scaled displays: by 0 at a factor of 1, by 2 at 1.5
  // and by 3 at 2. As the text is centred vertically, it moves up by about half of that.
  t.Top -= static_cast<int>(std::lround((factor - 1) * 3));
  if (f.FShowOptionIndicator && !f.FShowRightHandle) t.Right = toolBar.GetCapOptIndicatorRect().Left;
  PaintCaptionText(toolBar, f, t, text);
}

// The colours are settled in layers, each overriding the one before: the styler's normal or hot
// colours, then the pager's tones, then the dock colours of a full-size toolbar. The order of
// these steps decides which wins.
TBackColors BackgroundColors(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  const TCustomVadToolBarStyler& s = *f.FCurrentToolBarStyler;
  const TVistaGradientBackground& color = *s.Color();
  TBackColors b{};
  b.Horizontal = color.Direction() == gdHorizontal;
  // The gradient turns with a vertical toolbar, except when the toolbar follows its parent's
  // styler; then the styler's direction is taken as it stands.
  if (!toolBar.IsHorizontalToolBar() && !f.FParentStyler) b.Horizontal = !b.Horizontal;
  b.RoundEdges = s.RoundEdges();
  const bool group = toolBar.OnRibbonPage() || toolBar.InCompactWindow();
  const bool hot = f.FHot || (group && f.FActive && toolBar.Enabled());
  const TVistaGradientBackground& back = hot ? *s.ColorHot() : color;
  b.Steps = back.Steps();
  b.Color = group ? back.Mirror()->Color() : back.Color();
  b.ColorTo = group ? back.Mirror()->ColorTo() : back.ColorTo();
  // Each hot end that is not set falls back on its own to the normal colour, so a styler may give
  // just one of the two.
  if (hot && b.Color == clNone) b.Color = group ? color.Mirror()->Color() : color.Color();
  if (hot && b.ColorTo == clNone) b.ColorTo = group ? color.Mirror()->ColorTo() : color.ColorTo();
  b.Border = hot && (s.BorderColorHot() != clNone || s.BorderColor() != clNone) ? s.BorderColorHot() : s.BorderColor();
  if (const TToolBarAppearance* tones = toolBar.PagerToolBarTones(); tones && f.FToolBarState != tsFloating) {
    b.Color = tones->Color()->Color();
    b.ColorTo = tones->Color()->ColorTo();
    b.Border = tones->BorderColor();
  }
  // A full-size toolbar takes the dock's look. Floating, both ends get the same colour, which
  // makes the gradient flat; otherwise the border goes. Clearing RoundEdges also keeps Paint from
  // calling PaintCorners.
  if (f.FFullSize) {
    b.Steps = 256;
    b.Color = s.DockColor()->Color();
    b.ColorTo = f.FToolBarState == tsFloating ? b.Color : s.DockColor()->ColorTo();
    b.Horizontal = s.DockColor()->Direction() == gdHorizontal;
    if (f.FToolBarState != tsFloating) b.Border = clNone;
    b.RoundEdges = false;
  }
  return b;
}

void PaintBackground(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& br, const TBackColors& b) {
  TCanvas& cv = *toolBar.Canvas();
  if (b.ColorTo == clNone) {
    cv.Pen()->SetColor(b.Color);
    cv.Brush()->SetColor(b.Color);
    cv.Rectangle(br);
  } else if (f.FToolBarState == tsFloating && f.FFloatingRows > 1) {
    // Each row gets the whole gradient again instead of one stretched over all rows. With two rows
    // of 26 the bands start at br.Top and br.Top + 26.
    for (int row = 0; row < f.FFloatingRows; ++row) {
      const int top = br.Top + row * f.FSizeAtDock;
      DrawGradient(&cv, b.Color, b.ColorTo, b.Steps, Rect(br.Left, top, br.Right, top + f.FSizeAtDock), b.Horizontal);
    }
  } else {
    DrawGradient(&cv, b.Color, b.ColorTo, b.Steps, br, b.Horizontal);
  }
  TBitmap* picture = f.FCurrentToolBarStyler->BackGround();
  // The size test also guards the tiling below: a picture with no width or height would never
  // advance the loops.
  if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) return;
  switch (f.FCurrentToolBarStyler->BackGroundDisplay()) {
    case bdTile:
      // Tiles are laid from the toolbar's own corner, not from br. A picture 40 wide on a toolbar
      // 100 wide is drawn at 0, 40 and 80; the canvas cuts off the rest.
      for (int y = 0; y < toolBar.Height() - 1; y += picture->Height())
        for (int x = 0; x < toolBar.Width() - 1; x += picture->Width()) cv.Draw(x, y, picture);
      break;
    case bdCenter:
      cv.Draw((toolBar.Width() - picture->Width()) / 2, (toolBar.Height() - picture->Height()) / 2, picture);
      break;
    case bdStretch: cv.StretchDraw(Rect(br.Left + 2, br.Top + 2, br.Right - 2, br.Bottom - 2), picture); break;
  }
}

void PaintBevel(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (!f.FCurrentToolBarStyler->UseBevel() || f.FToolBarState == tsFloating) return;
  TCanvas& cv = *toolBar.Canvas();
  const int w = toolBar.Width(), h = toolBar.Height();
  switch (f.FCurrentToolBarStyler->Bevel()) {
    case bvLowered:
      // Shadow on the top and left with light on the bottom and right looks sunken; the raised
      // case swaps the two. Points at w and h lie one past the edge because the end pixel is not
      // drawn.
      Polyline(cv, clBtnShadow, {TPoint(1, h), TPoint(1, 1), TPoint(w, 1)});
      Polyline(cv, clWhite, {TPoint(w - 1, 1), TPoint(w - 1, h - 1), TPoint(1, h - 1)});
      break;
    case bvRaised:
    case bvSpace:
      Polyline(cv, clWhite, {TPoint(0, h), TPoint(0, 0), TPoint(w, 0)});
      Polyline(cv, clBtnShadow, {TPoint(w - 1, 0), TPoint(w - 1, h - 1), TPoint(0, h - 1)});
      break;
    default: break;
  }
}

// Three pixels at each corner take the colour of what lies just outside the
// toolbar there, read from the dock panel's kept background.
void PaintCorners(TVadCustomToolBar& toolBar, TToolBarFields& f, TRect br) {
  // The rounded corners belong to the toolbar with its caption, so br grows to take the caption
  // in. The far side gets one pixel more, as br has on its other far edges.
  if (f.FShowCaption && f.FToolBarState != tsFloating) {
    const TRect client = toolBar.ClientRect();
    const bool horizontal = toolBar.IsHorizontalToolBar();
    if (f.FCaptionPosition == cpTop) (horizontal ? br.Top : br.Left) = horizontal ? client.Top : client.Left;
    else (horizontal ? br.Bottom : br.Right) = (horizontal ? client.Bottom : client.Right) + 1;
  }
  TBitmap* back = f.FToolBarState == tsDocked && f.FCurrentDock ? f.FCurrentDock->GetBackgroundImage() : nullptr;
  if (!back || back->Empty()) return;
  TCanvas& cv = *toolBar.Canvas();
  TCanvas& bk = *back->Canvas();
  const int x = toolBar.Left(), y = toolBar.Top(), w = toolBar.Width(), h = toolBar.Height();
  const int l = br.Left, t = br.Top, r = br.Right, b = br.Bottom;
  // The target is in the toolbar's coordinates and the source in the dock panel's, which is why
  // the sources are built from the toolbar's Left and Top.
  const auto copy = [&](TPoint to, TPoint from) { cv.SetPixels(to.X, to.Y, bk.Pixels(from.X, from.Y)); };
  const auto pattern = [&](TPoint p1, TPoint p2, TPoint p3, TPoint f1, TPoint f2, TPoint f3) {
    copy(p1, f1);
    copy(p2, f2);
    copy(p3, f3);
  };
  // The corners at the handle's end are done here only without a right handle; where
  // DrawPopupIndicator paints that handle, PaintHandleCorners does them.
  const bool conditional = !f.FShowRightHandle && !f.FFullSize;
  // For a toolbar at (10, 5) and br starting at (0, 0), pixel (0, 0) is read from the panel at (9,
  // 4), (1, 0) from (11, 4) and (0, 1) from (9, 5).
  pattern({l, t}, {l + 1, t}, {l, t + 1}, {x - 1, y - 1}, {x + 1, y - 1}, {x - 1, y});
  if (toolBar.IsHorizontalToolBar()) {
    pattern({l, b - 2}, {l + 1, b - 2}, {l, b - 3}, {x - 1, y + h}, {x - 1, y + h}, {x - 1, y + h});
    if (!conditional) return;
    pattern({r - 2, t}, {r - 3, t}, {r - 2, t + 1}, {x + w - 1, y}, {x + w - 2, y}, {x + w - 1, y});
    pattern({r - 2, b - 2}, {r - 3, b - 2}, {r - 2, b - 3}, {x + w - 1, y + h}, {x + w - 2, y + h}, {x + w - 1, y + h});
    return;
  }
  pattern({r - 1, t}, {r - 2, t}, {r - 1, t + 1}, {x + w, y}, {x + w - 1, y}, {x + w, y + 1});
  if (!conditional) return;
  pattern({l, b - 2}, {l + 1, b - 2}, {l, b - 3}, {x + 1, y + h}, {x + 2, y + h}, {x + 1, y + h});
  pattern({r - 2, b - 2}, {r - 3, b - 2}, {r - 2, b - 3}, {x + w - 1, y + h}, {x + w - 2, y + h}, {x + w - 1, y + h});
}

void PaintBorder(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& br, const TBackColors& b) {
  if (b.Border == clNone || f.FToolBarState == tsFloating) return;
  TCanvas& cv = *toolBar.Canvas();
  // With the pager's tones a line at the right end parts the toolbars of a page.
  if (toolBar.PagerToolBarTones() && !f.FCompact) {
    cv.Pen()->SetColor(b.Border);
    cv.MoveTo(br.Right - 2, br.Top);
    cv.LineTo(br.Right - 2, br.Bottom);
  }
  // With the pager's tones the line above is the whole border, and the scenic ribbon has no frame
  // at all.
  if (GetScenicRibbonFlag() || toolBar.PagerToolBarTones()) return;
  cv.Pen()->SetColor(b.Border);
  cv.Brush()->SetStyle(bsClear);
  // A bevel has square corners, so it forces a square border even where round edges are asked for.
  if (!b.RoundEdges || f.FCurrentToolBarStyler->Bevel() != bvNone) cv.Rectangle(br);
  else cv.RoundRect(br.Left, br.Top, br.Right - 1, br.Bottom - 1, 6, 6);
  cv.Brush()->SetStyle(bsSolid);
}

}  // namespace

void TVadCustomToolBar::Paint() {
  // While updates are being held back nothing is painted, not even the inherited part.
  if (FData->FUpdateCount > 0) return;
  Inherited::Paint();
  if (FData->FFirstRun) {
    // The flag drops before the call, so a paint set off by the restoring does not start it again.
    // The rectangles below are read afterwards, as restoring may change the layout.
    FData->FFirstRun = false;
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock) RestoreFittingControls();
  }
  const TRect a = GetControlAreaRect();
  const TRect cap = GetCaptionRect();
  if (FData->FToolBarState == tsFloating) PaintFloatingCaption(*this, *FData, cap);
  else if (FData->FShowCaption) PaintCaptionBand(*this, *FData, cap);
  // One pixel is added at the right and bottom, and the helpers count on it: br.Right - 2 is the
  // last column inside the control area.
  const TRect br = Rect(a.Left, a.Top, a.Right + 1, a.Bottom + 1);
  const TBackColors b = BackgroundColors(*this, *FData);
  // Transparent leaves out only the background; the bevel, grip, handle and border are still
  // painted.
  if (!FData->FCurrentToolBarStyler->Transparent()) PaintBackground(*this, *FData, br, b);
  PaintBevel(*this, *FData);
  DrawDragGrip();
  DrawPopupIndicator();
  // Corners come after everything that fills the toolbar's face, or it would cover them, and the
  // border then goes on top. A bevel rules out rounding.
  if (b.RoundEdges && FData->FCurrentToolBarStyler->Bevel() == bvNone) PaintCorners(*this, *FData, br);
  PaintBorder(*this, *FData, br, b);
  PaintMDIButtons();
}

}  // namespace vad_toolbar
