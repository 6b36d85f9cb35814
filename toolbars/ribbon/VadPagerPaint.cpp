// The ribbon's painting order: background picture, tab row, scroll arrows,
// page shadow and the ribbon form's corners.
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"

namespace vad_toolbar {

void PaintGradientBackground(TCanvas* Canvas, const TGradientBackground& Back, const TRect& R) {
  if (IsSet(Back.Color()) && IsSet(Back.ColorTo())) {
    DrawGradient(Canvas, Back.Color(), Back.ColorTo(), Back.Steps(), R, Back.Direction() == gdHorizontal);
  } else if (IsSet(Back.Color())) {
    // Pen and brush take the same colour so that the outline does not show as a frame. With the
    // first colour unset, nothing is drawn at all.
    Canvas->Brush()->SetColor(Back.Color());
    Canvas->Pen()->SetColor(Back.Color());
    Canvas->Rectangle(R);
  }
}

TCustomTabAppearance* TVadToolBarPager::TabAppearanceInForce() const {
  // The pager's own appearance counts only while FItones is set; otherwise the current styler
  // decides, even if an own appearance is assigned.
  if (FData->FTabAppearance && FData->FItones) return FData->FTabAppearance;
  return CurrentStyler()->TabAppearance();
}

bool TVadToolBarPager::Show3D() const { return FData->FItones ? FData->FShow3D : CurrentStyler()->Show3D(); }

bool TVadToolBarPager::ShowShadow() const { return FData->FItones ? FData->FShadow : CurrentStyler()->ShowShadow(); }

void TVadToolBarPager::PaintPager() {
  // Painting is skipped inside an update bracket; the outermost EndUpdate invalidates the pager,
  // which brings the skipped painting back.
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
  TBitmap* Picture = CurrentStyler()->BackGround();
  if (!Picture || Picture->Empty()) return;
  TCanvas* C = Canvas();
  const int W = Picture->Width(), H = Picture->Height();
  switch (CurrentStyler()->BackGroundDisplay()) {
    case bdTile:
      for (int Y = 1; Y < Height() - 2; Y += H)
        for (int X = 1; X < Width() - 2; X += W) C->Draw(X, Y, Picture);
      break;
    // A picture larger than the pager gets a negative offset and loses both sides equally: 300
    // wide in 200 starts at -50.
    case bdCenter: C->Draw((Width() - W) / 2, (Height() - H) / 2, Picture); break;
    case bdStretch: C->StretchDraw(TRect(2, 2, Width() - 2, Height() - 2), Picture); break;
  }
}

void TVadToolBarPager::DrawTabScrollArrows() {
  if (!FData->FTabScroller->Visible()) return;
  const TCustomTabAppearance* A = TabAppearanceInForce();
  const TRect S = ScrollerRect();
  auto Arrow = [&](int Left, bool Back, bool Down, bool Hover, bool CanMove) {
    // The order of the tests sets the precedence: an arrow that cannot move is grey even when
    // pressed or hovered, and pressed wins over hovered.
    const TColor Color = !CanMove ? TColor(0x808080)
                                  : (Down ? A->ColorSelected() : (Hover ? A->ColorMirrorHotTo() : A->TextColor()));
    const int Y0 = S.Top + (S.Height() - 12) / 2;
    TCanvas* C = Canvas();
    // The right arrow mirrors the left one about x = 6.
    auto X = [&](int Offset) { return Left + (Back ? Offset : 12 - Offset); };
    PenLine(C, Color, X(9), Y0, X(9), Y0 + 8);
    PenLine(C, Color, X(9), Y0, X(5), Y0 + 4);
    PenLine(C, Color, X(9), Y0 + 8, X(4), Y0 + 3);
    PenLine(C, Color, X(8), Y0 + 2, X(8), Y0 + 7);
    PenLine(C, Color, X(7), Y0 + 3, X(7), Y0 + 6);
    C->SetPixels(Left + 6, Y0 + 4, Color);
  };
  Arrow(S.Left, true, FData->FScrollerDownLeftBtn, FData->FScrollerHoverLeftBtn, FData->FTabScroller->CanGoBack());
  Arrow(S.Left + 16, false, FData->FScrollerDownRightBtn, FData->FScrollerHoverRightBtn,
        FData->FTabScroller->CanGoForward());
}

void TVadToolBarPager::DrawPageShadow() {
  TVadPage* Page = ActivePage();
  const TColor Shadow = CurrentStyler()->PageAppearance()->ShadowColor();
  if (!Page || !IsSet(Shadow) || !ShowShadow()) return;
  if (FData->FIsAeroVista && IsGlassActive(true) && GetScenicRibbonFlag()) return;
  TCanvas* C = Canvas();
  const TRect P = Page->BoundsRect();
  // The colour is read back from the canvas, so the background must already be painted when the
  // shadow is drawn.
  const TColor Below = C->Pixels(P.Left, P.Bottom + 1);
  PenLine(C, DarkenColor(Shadow, -15), P.Left + 4, P.Bottom, P.Right, P.Bottom);
  C->Pen()->SetColor(DarkenColor(Below, 10));
  // This continues from where PenLine left the pen, the page's lower right corner, and runs up the
  // right edge. Moving the pen in between would bend the shadow.
  C->LineTo(P.Right, P.Top + 4);
  PenLine(C, DarkenColor(Shadow, -20), P.Left + 5, P.Bottom + 1, P.Right + 1, P.Bottom + 1);
  C->Pen()->SetColor(DarkenColor(Below, 5));
  C->LineTo(P.Right + 1, P.Top + 5);
}

void TVadToolBarPager::DrawFormCorners() {
  auto* Form = dynamic_cast<TVadToolBarForm*>(Parent());
  if (!Form || IsVistaOrLater() || Form->WindowState() == wsMaximized) return;
  TCanvas* C = Canvas();
  const TColor Border = CurrentStyler()->FormBorderColor();
  // As a line leaves out its end point, each pair of calls colours three pixels. On the left these
  // are (0, 1), then (0, 0) and (1, 0), which make a small angle in the corner.
  PenLine(C, Border, 0, 1, 0, 0);
  PenLine(C, Border, 0, 0, 2, 0);
  PenLine(C, Border, Width() - 2, 0, Width() - 1, 0);
  PenLine(C, Border, Width() - 1, 0, Width() - 1, 2);
}

}  // namespace vad_toolbar
