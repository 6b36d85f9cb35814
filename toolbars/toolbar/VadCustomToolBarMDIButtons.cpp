// The minimise, restore and close buttons a full-size menu bar draws at its
// far end for the maximised child of its multi-document frame, and performs
// when clicked. A procedure in front of the form's own repaints the toolbar
// after every position change of the form; each toolbar's is its own entry
// in the form's hook chain, removed with the toolbar.
#include <algorithm>
#include <vector>

#include "platform/win/Messages.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// Places, paints and runs three window buttons for the active child form. PaintMDIButtons decides
// whether they show and records it in FMDIButtonsVisible, which the mouse handling and the
// commands test, so they do nothing until a paint has shown the buttons. MDIRect is the one source
// of their places, for painting and hit tests alike. FMDIChildForm is read afresh from the form by
// each of these paths rather than kept from an earlier one.
constexpr int kSize = 18;
constexpr TColor kGreyGlyph = TColor(0x808080);

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void DrawClose(TCanvas& c, int x, int y) {
  // Each diagonal is drawn twice, its start shifted by a pixel, to make the strokes thicker.
  Line(c, x, y + 7, x + 8, y);
  Line(c, x + 1, y + 7, x + 7, y);
  Line(c, x, y + 1, x + 8, y + 8);
  Line(c, x + 1, y + 1, x + 7, y + 8);
}

void DrawRestore(TCanvas& c, int x, int y, int r, bool horizontal) {
  // Two overlapping windows with doubled title lines. On a vertical toolbar the same picture is
  // turned a quarter clockwise, so the titles stand on the right, and it is measured from the
  // button's right edge `r` instead of `x`.
  if (horizontal) {
    Line(c, x + 2, y, x + 8, y);
    Line(c, x + 2, y + 1, x + 8, y + 1);
    Line(c, x + 8, y, x + 8, y + 6);
    Line(c, x, y + 3, x + 7, y + 3);
    Line(c, x, y + 4, x + 7, y + 4);
    const std::vector<TPoint> p = {{x, y + 4}, {x, y + 8}, {x + 6, y + 8}, {x + 6, y + 4}};
    c.Polyline(p);
    return;
  }
  Line(c, r - 5, y + 2, r - 5, y + 8);
  Line(c, r - 6, y + 2, r - 6, y + 8);
  Line(c, r - 5, y + 8, r - 11, y + 8);
  Line(c, r - 8, y, r - 8, y + 7);
  Line(c, r - 9, y, r - 9, y + 7);
  const std::vector<TPoint> p = {{r - 9, y}, {r - 13, y}, {r - 13, y + 6}, {r - 9, y + 6}};
  c.Polyline(p);
}

void DrawMinimize(TCanvas& c, const TRect& r, bool horizontal) {
  if (horizontal) {
    // A bar 6 long and 2 thick, centred along the toolbar: in a button from 100 to 118 it starts
    // at 106. Upright toolbars get it near the left edge, matching the quarter turn of the restore
    // glyph.
    const int x = r.Left + (r.Width() - 6) / 2, y = r.Bottom - 6;
    Line(c, x, y, x + 6, y);
    Line(c, x, y + 1, x + 6, y + 1);
    return;
  }
  const int y = r.Top + (r.Height() - 6) / 2, x = r.Left + 5;
  Line(c, x, y, x, y + 6);
  Line(c, x + 1, y, x + 1, y + 6);
}

}  // namespace

void TVadCustomToolBar::SetAutoMDIButtons(bool value) {
  if (value == FData->FAutoMDIButtons) return;
  if (value && dynamic_cast<TToolBarStylerPager*>(Parent())) return;
  FData->FAutoMDIButtons = value;
  // While designing or loading only the flag is stored; no form is hooked or unhooked.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  // At run time the setting stays on only if the toolbar is already full size, has a menu and
  // stands on a form. Otherwise control falls through to the end, which unhooks a hooked form and
  // leaves the flag false.
  if (value && FData->FFullSize && FData->FMenu) {
    if (!GetToolBarForm()) {
      FData->FAutoMDIButtons = false;
    } else if (FData->FHookedForm != GetToolBarForm()) {
      FData->FMDIChildForm = nullptr;
      HookParentForm();
    }
    return;
  }
  if (FData->FHookedForm) {
    UnhookParentForm();
    FData->FMDIChildForm = nullptr;
    Invalidate();
  }
  FData->FAutoMDIButtons = false;
}

namespace {

// `back` 0: the close button; 1: maximise (restore); 2: minimise.
TRect MDIRect(TVadCustomToolBar& toolBar, TToolBarFields& f, int back) {
  TCustomForm* form = toolBar.GetToolBarForm();
  // Besides giving the rectangle, this refreshes FMDIChildForm, which the hit tests read straight
  // afterwards.
  f.FMDIChildForm = form ? form->ActiveMDIChild() : nullptr;
  if (!f.FMDIChildForm || !f.FMDIChildForm->BorderIcons().Contains(biSystemMenu)) return {};
  if (back > 0 && f.FToolBarState == tsFloating) return {};
  const int cut = f.FShowOptionIndicator && !f.FFullSize ? f.FPopupIndicatorWidth : 0;
  if (toolBar.IsHorizontalToolBar()) {
    // Buttons are 18 wide at a step of 19, so one pixel parts them. On a toolbar 400 wide and 26
    // high with no cut, close starts at 379, restore at 360 and minimise at 341, all at y = 4.
    const int x = toolBar.Width() - 21 - cut - 19 * back, y = std::max(2, (toolBar.Height() - kSize) / 2);
    return Rect(x, y, x + kSize, y + kSize);
  }
  const int y = toolBar.Height() - 21 - cut - 19 * back, x = std::max(2, (toolBar.Width() - kSize) / 2);
  return Rect(x, y, x + kSize, y + kSize);
}

// Checked again at the moment of acting, since the active child or its window state may have
// changed since the last paint.
bool MDIButtonsUsable(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  TCustomForm* form = toolBar.GetToolBarForm();
  f.FMDIChildForm = form ? form->ActiveMDIChild() : nullptr;
  return f.FAutoMDIButtons && f.FMDIChildForm && f.FMDIChildForm->WindowState() == wsMaximized &&
         f.FMDIButtonsVisible && f.FToolBarState != tsFloating;
}

void PaintMDIButton(TVadCustomToolBar& toolBar, TToolBarFields& f, const TRect& r, bool down, bool hot) {
  const TButtonAppearance& a = *f.FCurrentToolBarStyler->ButtonAppearance();
  // A button neither down nor hot keeps clNone throughout and gets no background or border. Down
  // wins over hot.
  TColor from = clNone, to = clNone, border = clNone;
  TGradientDirection dir = a.GradientDirection();
  if (down) {
    from = a.ColorDown(), to = a.ColorDownTo(), border = a.BorderDownColor(), dir = a.GradientDirectionDown();
  } else if (hot) {
    from = a.ColorHot(), to = a.ColorHotTo(), border = a.BorderHotColor(), dir = a.GradientDirectionHot();
  }
  TCanvas& c = *toolBar.Canvas();
  if (from != clNone && to != clNone) {
    DrawGradient(&c, from, to, 40, r, dir == gdHorizontal);
  } else if (from != clNone) {
    c.Brush()->SetColor(from);
    c.Pen()->SetColor(from);
    c.Rectangle(r);
  }
  if (border == clNone) return;
  // The clear brush keeps the border's rectangle from filling over the background just painted;
  // the solid style is put back for later drawing.
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(border);
  c.Rectangle(r);
  c.Brush()->SetStyle(bsSolid);
}

}  // namespace

TRect TVadCustomToolBar::GetMDICloseRect() { return MDIRect(*this, *FData, 0); }

TRect TVadCustomToolBar::GetMDIMaxRect() { return MDIRect(*this, *FData, 1); }

TRect TVadCustomToolBar::GetMDIMinRect() { return MDIRect(*this, *FData, 2); }

bool TVadCustomToolBar::PtInMDIClose(TPoint p) { return PtInRect(GetMDICloseRect(), p); }

bool TVadCustomToolBar::PtInMDIMax(TPoint p) {
  // The rectangle is tested first: without a child it is empty and holds no point, so the child is
  // not read when null. A child lacking the icon gives no hit, which keeps its grey button from
  // turning hot or down.
  return PtInRect(GetMDIMaxRect(), p) && FData->FMDIChildForm->BorderIcons().Contains(biMaximize);
}

bool TVadCustomToolBar::PtInMDIMin(TPoint p) {
  return PtInRect(GetMDIMinRect(), p) && FData->FMDIChildForm->BorderIcons().Contains(biMinimize);
}

void TVadCustomToolBar::MDIClose() {
  if (MDIButtonsUsable(*this, *FData)) FData->FMDIChildForm->Close();
}

void TVadCustomToolBar::MDIRestore() {
  if (MDIButtonsUsable(*this, *FData) && FData->FMDIChildForm->BorderIcons().Contains(biMaximize))
    FData->FMDIChildForm->SetWindowState(wsNormal);
}

void TVadCustomToolBar::MDIMinimize() {
  if (MDIButtonsUsable(*this, *FData) && FData->FMDIChildForm->BorderIcons().Contains(biMinimize))
    FData->FMDIChildForm->SetWindowState(wsMinimized);
}

void TVadCustomToolBar::PaintMDIButtons() {
  TCustomForm* form = GetToolBarForm();
  FData->FMDIChildForm = form ? form->ActiveMDIChild() : nullptr;
  if (!FData->FAutoMDIButtons || !FData->FMDIChildForm || FData->FMDIChildForm->WindowState() != wsMaximized ||
      FData->FToolBarState == tsFloating) {
    FData->FMDIButtonsVisible = false;
    return;
  }
  FData->FMDIButtonsVisible = true;
  const bool horizontal = IsHorizontalToolBar();
  const TBorderIcons icons = FData->FMDIChildForm->BorderIcons();
  TCanvas& c = *Canvas();
  // Sets the glyph's pen colour and answers the corner of an 8-pixel box centred in the button:
  // 379 to 397 gives 384. It must run after PaintMDIButton, which may leave the pen in another
  // colour.
  const auto glyph = [&c](const TRect& r, bool grey) {
    c.Pen()->SetColor(grey ? kGreyGlyph : clBlack);
    return TPoint(r.Left + (r.Width() - 8) / 2, r.Top + (r.Height() - 8) / 2);
  };
  const TRect close = GetMDICloseRect(), max = GetMDIMaxRect(), min = GetMDIMinRect();
  PaintMDIButton(*this, *FData, close, FData->FMDIDownCloseBtn, FData->FMDIHotCloseBtn);
  TPoint p = glyph(close, false);
  DrawClose(c, p.X, p.Y);
  PaintMDIButton(*this, *FData, max, FData->FMDIDownMaxBtn, FData->FMDIHotMaxBtn);
  p = glyph(max, !icons.Contains(biMaximize));
  DrawRestore(c, p.X, p.Y, max.Right, horizontal);
  PaintMDIButton(*this, *FData, min, FData->FMDIDownMinBtn, FData->FMDIHotMinBtn);
  // Called for the pen colour alone; DrawMinimize works out its place from the button's rectangle.
  glyph(min, !icons.Contains(biMinimize));
  DrawMinimize(c, min, horizontal);
}

// Hot while under the mouse, down from a press over it; the release over the
// pressed button performs it.
void MDIButtonsMouse(TVadCustomToolBar& toolBar, TToolBarFields& f, UINT msg, TPoint p) {
  if (!f.FAutoMDIButtons || !f.FMDIButtonsVisible) return;
  const bool inClose = toolBar.PtInMDIClose(p), inMax = toolBar.PtInMDIMax(p), inMin = toolBar.PtInMDIMin(p);
  // The six flags are kept so that a mouse move repaints the toolbar only when one of them
  // changes.
  const bool was[] = {f.FMDIHotCloseBtn,  f.FMDIHotMaxBtn,  f.FMDIHotMinBtn,
                      f.FMDIDownCloseBtn, f.FMDIDownMaxBtn, f.FMDIDownMinBtn};
  f.FMDIHotCloseBtn = inClose, f.FMDIHotMaxBtn = inMax, f.FMDIHotMinBtn = inMin;
  // Only a press sets the down flags and only a release clears them, so moving off the button and
  // back before releasing still performs it.
  if (msg == WM_LBUTTONDOWN) f.FMDIDownCloseBtn = inClose, f.FMDIDownMaxBtn = inMax, f.FMDIDownMinBtn = inMin;
  if (msg == WM_LBUTTONUP) {
    // Worked out before the flags are cleared, and the command runs last, so the pressed state is
    // already gone when the child closes or changes its window state.
    const bool close = f.FMDIDownCloseBtn && inClose, max = f.FMDIDownMaxBtn && inMax, min = f.FMDIDownMinBtn && inMin;
    f.FMDIDownCloseBtn = f.FMDIDownMaxBtn = f.FMDIDownMinBtn = false;
    toolBar.Invalidate();
    if (close) toolBar.MDIClose();
    else if (max) toolBar.MDIRestore();
    else if (min) toolBar.MDIMinimize();
    return;
  }
  const bool now[] = {f.FMDIHotCloseBtn,  f.FMDIHotMaxBtn,  f.FMDIHotMinBtn,
                      f.FMDIDownCloseBtn, f.FMDIDownMaxBtn, f.FMDIDownMinBtn};
  if (!std::equal(std::begin(was), std::end(was), std::begin(now))) toolBar.Invalidate();
}

}  // namespace vad_toolbar
