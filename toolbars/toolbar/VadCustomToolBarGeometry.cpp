// The rectangles of the caption band, the control area and the caption's
// buttons, in client coordinates.
#include "graphics/VadGDIP.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

TRect TVadCustomToolBar::GetCaptionRect() const {
  TRect R = ClientRect();
  if (FData->FToolBarState == tsFloating) {
    R.Bottom = R.Top + FData->FCaptionHeight;
    return R;
  }
  if (!FData->FShowCaption) return TRect{};
  const bool Top = FData->FCaptionPosition == cpTop;
  if (IsHorizontalToolBar()) {
    if (Top) R.Bottom = R.Top + FData->FCaptionHeight;
    else R.Top = R.Bottom - FData->FCaptionHeight;
  } else {
    if (Top) R.Right = R.Left + FData->FCaptionHeight;
    else R.Left = R.Right - FData->FCaptionHeight;
  }
  return R;
}

TRect TVadCustomToolBar::GetControlAreaRect() const {
  TRect R = ClientRect();
  const TRect C = GetCaptionRect();
  if (FData->FToolBarState == tsFloating) {
    R.Top = C.Bottom;
    return R;
  }
  if (!FData->FShowCaption) return R;
  const bool Top = FData->FCaptionPosition == cpTop;
  if (IsHorizontalToolBar()) {
    if (Top) R.Top = C.Bottom;
    else R.Bottom = C.Top;
  } else {
    if (Top) R.Left = C.Right;
    else R.Right = C.Left;
  }
  return R;
}

TRect TVadCustomToolBar::GetCloseButtonRect() const {
  if (FData->FToolBarState != tsFloating || !FData->FShowClose) return TRect{};
  const TRect R = GetCaptionRect();
  return Rect(R.Right - FData->FCaptionHeight - 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

TRect TVadCustomToolBar::GetCustomizeButtonRect() const {
  if (FData->FToolBarState != tsFloating || !FData->FShowOptionIndicator) return TRect{};
  if (FData->FShowClose) {
    const TRect Close = GetCloseButtonRect();
    return Rect(Close.Left - FData->FCaptionHeight - 2, Close.Top, Close.Left - 2, Close.Bottom);
  }
  const TRect R = GetCaptionRect();
  return Rect(R.Right - FData->FCaptionHeight - 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

TRect TVadCustomToolBar::GetCapOptIndicatorRect() const {
  if (!IsHorizontalToolBar() || FData->FToolBarState == tsFloating || !FData->FShowCaption ||
      !FData->FShowOptionIndicator || FData->FShowRightHandle)
    return Rect(-1, -1, -1, -1);
  const TRect R = GetCaptionRect();
  TRect Result = Rect(R.Right - FData->FCaptionHeight + 1, R.Top + 2, R.Right - 1, R.Bottom - 1);
  if (GetScenicRibbonFlag()) Result.Right -= 2;
  return Result;
}

}  // namespace vad_toolbar
