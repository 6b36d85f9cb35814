/*
 * Shows a small popup badge with the button's shortcut text. ShowShortCutHint creates the window
 * on first use, lets a handler choose the position, measures the text, works out the screen origin
 * and activates the window. The window paints its own gradient and frame, and RecolourShortCutHint
 * feeds it the button's appearance colour.
 */
#include "toolbars/glow/GlowButtonKeyTips.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonPainter.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
constexpr DWORD kWindowBorder = 0x00800000;  // WS_BORDER
}  // namespace

TShortCutHintWindow::TShortCutHintWindow(TComponent* owner) : THintWindow(owner) {}

void TShortCutHintWindow::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  // The base call has to come first, as it fills the parameters edited here. The system border
  // goes because Paint draws a rounded frame itself.
  params.Style &= ~kWindowBorder;
  params.WindowClass.style &= ~CS_DROPSHADOW;
  params.ExStyle |= WS_EX_TOPMOST;
}

void TShortCutHintWindow::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  DrawGlowBands(canvas, r, FColor, FColorTo, 16, true);
  canvas->Font()->Assign(*Font());
  // A clear brush keeps the text from wiping the gradient behind it. DT_VCENTER below works only
  // together with DT_SINGLELINE.
  canvas->Brush()->SetStyle(bsClear);
  const String text = Caption();
  RECT target{r.Left, r.Top, r.Right, r.Bottom};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &target,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  canvas->Pen()->SetColor(TColor(0x808080));
  canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 3, 3);
}

int MinShortCutHintWidth(TFont* font) {
  // A one-pixel bitmap supplies a canvas to measure on, so no window is needed. An "O" 9 pixels
  // wide gives 17.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(*font);
  return measure.Canvas()->TextWidth(u"O") + 8;
}

void TShortCutHintWindow::Resize() {
  THintWindow::Resize();
  const int least = MinShortCutHintWidth(Font());
  // Setting the width runs Resize again; that second pass ends here because the width now equals
  // the minimum.
  if (Width() < least) SetWidth(least);
}

// Reports the background as erased, since Paint covers the whole client area; this avoids a flash
// before the gradient.
void TShortCutHintWindow::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// Top and bottom positions straddle the button's edge by half the tip's height, while the above
// and below ones clear it. For a 40 by 22 button at (100, 200) and a 20 by 16 tip, shpTop gives
// (110, 192), shpAboveTop (110, 184) and shpBelowBottom (110, 222).
TPoint ShortCutHintOrigin(TShortCutHintPos pos, TPoint origin, TSize buttonSize, TSize hintSize) {
  const int x0 = origin.X, y0 = origin.Y, bw = buttonSize.cx, bh = buttonSize.cy, hw = hintSize.cx, hh = hintSize.cy;
  const int centreX = x0 + (bw - hw) / 2, leftX = x0 + 6, rightX = x0 + bw - hw + 1;
  const int middleY = y0 + (bh - hh) / 2, topY = y0 - hh / 2, aboveY = y0 - hh, bottomY = y0 + bh - hh / 2;
  const int belowY = y0 + bh;
  switch (pos) {
    case shpLeft: return TPoint(leftX, middleY);
    case shpRight: return TPoint(x0 + bw - hw / 2, middleY);
    case shpBottom: return TPoint(centreX, bottomY);
    case shpCenter: return TPoint(centreX, middleY);
    case shpTopLeft: return TPoint(leftX, topY);
    case shpTopRight: return TPoint(rightX, topY);
    case shpAboveTop: return TPoint(centreX, aboveY);
    case shpAboveTopLeft: return TPoint(leftX, aboveY);
    case shpAboveTopRight: return TPoint(rightX, aboveY);
    case shpBottomLeft: return TPoint(leftX, bottomY);
    case shpBottomRight: return TPoint(rightX, bottomY);
    case shpBelowBottom:
    case shpBelowBottomCenter: return TPoint(centreX, belowY);
    case shpBelowBottomLeft: return TPoint(leftX, belowY);
    case shpBelowBottomRight: return TPoint(rightX, belowY);
    default: return TPoint(centreX, topY);
  }
}

// The badge is a popup owned by the button (freed with it), placed in screen coordinates. The
// handler placing it may free the button, its toolbar, page or ribbon: false then.
bool TVadCustomGlowButton::ShowShortCutHint() {
  if (!FShortCutHintWindow) {
    FShortCutHintWindow = new TShortCutHintWindow(this);
    FShortCutHintWindow->SetVisible(false);
    RecolourShortCutHint();
  }
  TShortCutHintPos pos = FShortCutHintPos;
  if (!Fire(OnGetShortCutHintPos, this, FButtonSizeState, pos)) return false;
  const TRect need = FShortCutHintWindow->CalcHintRect(200, FShortCutHint, nullptr);
  // The minimum width is applied before placing. Left to Resize, the window would widen after its
  // origin was computed and sit off centre.
  const int w = std::max(need.Right - need.Left, MinShortCutHintWidth(FShortCutHintWindow->Font()));
  const TSize hint{w, need.Bottom - need.Top};
  const TPoint at = ShortCutHintOrigin(pos, ClientToScreen(TPoint(0, 0)), TSize{Width(), Height()}, hint);
  FShortCutHintWindow->ActivateHint(TRect(at.X, at.Y, at.X + hint.cx, at.Y + hint.cy), FShortCutHint);
  return true;
}

// Hidden, never freed: showing again reuses the window.
void TVadCustomGlowButton::HideShortCutHint() {
  if (FShortCutHintWindow) FShortCutHintWindow->ReleaseHandle();
}

void TVadCustomGlowButton::RecolourShortCutHint() {
  // Does nothing before the first showing, which calls this itself once the window exists.
  if (!FShortCutHintWindow) return;
  FShortCutHintWindow->SetColor(clWhite);
  FShortCutHintWindow->SetColorTo(FAppearance->Color());
  FShortCutHintWindow->Invalidate();
}

}  // namespace vad_toolbar
