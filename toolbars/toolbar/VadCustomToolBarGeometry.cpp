// The rectangles of the caption band, the control area and the caption's
// buttons, in client coordinates.
#include "graphics/VadGDIP.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

TRect TVadCustomToolBar::GetCaptionRect() const {
  TRect r = ClientRect();
  // A floating toolbar has its caption across the top, whatever FShowCaption and FCaptionPosition
  // say.
  if (FData->FToolBarState == tsFloating) {
    r.Bottom = r.Top + FData->FCaptionHeight;
    return r;
  }
  if (!FData->FShowCaption) return TRect{};
  const bool top = FData->FCaptionPosition == cpTop;
  if (IsHorizontalToolBar()) {
    if (top) r.Bottom = r.Top + FData->FCaptionHeight;
    else r.Top = r.Bottom - FData->FCaptionHeight;
  } else {
    // On a vertical toolbar the band stands upright: cpTop means the left edge, and FCaptionHeight
    // is its width.
    if (top) r.Right = r.Left + FData->FCaptionHeight;
    else r.Left = r.Right - FData->FCaptionHeight;
  }
  return r;
}

TRect TVadCustomToolBar::GetControlAreaRect() const {
  TRect r = ClientRect();
  const TRect c = GetCaptionRect();
  if (FData->FToolBarState == tsFloating) {
    r.Top = c.Bottom;
    return r;
  }
  // Without a caption its rectangle is all zeros, and cutting by it would collapse the area.
  if (!FData->FShowCaption) return r;
  const bool top = FData->FCaptionPosition == cpTop;
  if (IsHorizontalToolBar()) {
    if (top) r.Top = c.Bottom;
    else r.Bottom = c.Top;
  } else {
    if (top) r.Left = c.Right;
    else r.Right = c.Left;
  }
  return r;
}

TRect TVadCustomToolBar::GetCloseButtonRect() const {
  if (FData->FToolBarState != tsFloating || !FData->FShowClose) return TRect{};
  const TRect r = GetCaptionRect();
  // A caption of 200 by 20 at the origin gives 179 to 199 across and 1 to 19 down. Hidden, the
  // button answers an empty rectangle, which PtInFloatingCaption relies on.
  return Rect(r.Right - FData->FCaptionHeight - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

TRect TVadCustomToolBar::GetCustomizeButtonRect() const {
  if (FData->FToolBarState != tsFloating || !FData->FShowOptionIndicator) return TRect{};
  if (FData->FShowClose) {
    const TRect close = GetCloseButtonRect();
    // Keeps a gap of 2 to the close button: with that one starting at 179, this spans 157 to 177.
    return Rect(close.Left - FData->FCaptionHeight - 2, close.Top, close.Left - 2, close.Bottom);
  }
  // With no close button, this one takes its place at the right end.
  const TRect r = GetCaptionRect();
  return Rect(r.Right - FData->FCaptionHeight - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

TRect TVadCustomToolBar::GetCapOptIndicatorRect() const {
  // The rectangle answered here has no area, so no point tests as inside it.
  if (!IsHorizontalToolBar() || FData->FToolBarState == tsFloating || !FData->FShowCaption ||
      !FData->FShowOptionIndicator || FData->FShowRightHandle)
    return Rect(-1, -1, -1, -1);
  const TRect r = GetCaptionRect();
  // A caption of 200 by 20 at the origin gives 181 to 199 across and 2 to 19 down; the scenic
  // ribbon flag moves the right edge to 197.
  TRect result = Rect(r.Right - FData->FCaptionHeight + 1, r.Top + 2, r.Right - 1, r.Bottom - 1);
  if (GetScenicRibbonFlag()) result.Right -= 2;
  return result;
}

}  // namespace vad_toolbar
