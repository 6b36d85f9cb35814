// The toolbar's face under the mouse: the drag grip, the popup indicator, the
// floating caption and its buttons, and the caption option indicator.
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Messages.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// The grip is a strip FDragGripWidth wide at the toolbar's start: along the left edge when
// horizontal, along the top when vertical. A floating toolbar answers false, since there the
// caption takes over the dragging.
bool PtInDragGrip(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TPoint p) {
  if (!toolBar.GripShows() || f.FToolBarState == tsFloating) return false;
  const TRect r = toolBar.IsHorizontalToolBar() ? TRect(0, 0, f.FDragGripWidth, toolBar.Height())
                                                : TRect(0, 0, toolBar.Width(), f.FDragGripWidth);
  return PtInRect(r, p);
}

// The indicator fills the far end of the toolbar, the right edge when horizontal and the bottom
// when vertical. With a width of 200 and an FPopupIndicatorWidth of 12, a horizontal toolbar
// answers for x from 188 to 199.
bool PtInPopupIndicator(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TPoint p) {
  if (!f.FShowPopupIndicator || !f.FShowRightHandle || f.FToolBarState == tsFloating) return false;
  const TRect r = toolBar.IsHorizontalToolBar()
                      ? TRect(toolBar.Width() - f.FPopupIndicatorWidth, 0, toolBar.Width(), toolBar.Height())
                      : TRect(0, toolBar.Height() - f.FPopupIndicatorWidth, toolBar.Width(), toolBar.Height());
  return PtInRect(r, p);
}

// The caption band up to the first of its buttons.
bool PtInFloatingCaption(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TPoint p) {
  if (f.FToolBarState != tsFloating) return false;
  TRect r = toolBar.GetCaptionRect();
  // The customize button stands left of the close button, so it bounds the band when both show. A
  // button that does not show answers an empty rectangle and leaves the band its full width.
  if (!toolBar.GetCustomizeButtonRect().IsEmpty()) r.Right = toolBar.GetCustomizeButtonRect().Left;
  else if (!toolBar.GetCloseButtonRect().IsEmpty()) r.Right = toolBar.GetCloseButtonRect().Left;
  return PtInRect(r, p);
}

// Entering the caption option indicator fades its face in, leaving fades it out.
void TrackOptionIndicator(TVadCustomToolBar& toolBar, TToolBarFields& f, bool inside) {
  // Mouse moves come in a stream; without this return each one would start the glow over again.
  if (inside == f.FCapOptIndicatorHot) return;
  StartOptionGlow(toolBar, f, inside ? 20 : -20, gsHover);
  f.FCapOptIndicatorHot = inside;
  InvalidateOptionIndicator(toolBar);
}

}  // namespace

// OnMouseDown, OnMouseMove and OnMouseUp may free the toolbar.
void TVadCustomToolBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBar> self(this);
  Inherited::MouseDown(button, shift, x, y);
  if (!self) return;
  if (button == mbLeft) MDIButtonsMouse(*this, *FData, WM_LBUTTONDOWN, TPoint(x, y));
  // The drag loop ends with the left button's release, so only that button starts one.
  if (FData->FDragging || button != mbLeft) return;
  const TPoint p(x, y);
  const bool designing = ComponentState().Contains(csDesigning);
  // A press on the grip of a locked toolbar starts no drag but is still used up here, so nothing
  // further down answers it.
  if (FData->FToolBarState == tsDocked && PtInDragGrip(*this, *FData, p)) {
    if (!FData->FLocked) TrackDrag(shift, x, y);
    return;
  }
  if (FData->FToolBarState == tsDocked && !designing && PtInPopupIndicator(*this, *FData, p)) {
    FData->FDownPopupIndicator = true;
    Invalidate();
    PopupIndicatorClick();
  } else if (FData->FToolBarState == tsFloating) {
    if (PtInFloatingCaption(*this, *FData, p)) {
      if (Screen->Cursor() != crSizeAll) Screen->SetCursor(crSizeAll);
      TrackDrag(shift, x, y);
    } else if (PtInRect(GetCustomizeButtonRect(), p) && !FData->FDownCustomizedBtn) {
      // The flag is set before the click runs, so a second press finds it set and opens nothing
      // until MouseUp, CMMouseLeave or the click itself clears it.
      FData->FDownCustomizedBtn = true;
      Invalidate();
      PopupIndicatorClick();
    } else if (PtInRect(GetCloseButtonRect(), p) && !FData->FDownCloseBtn) {
      // The press just marks the button. MouseUp closes the window if the mark is still there, and
      // CMMouseLeave takes it off when the mouse leaves in between.
      FData->FDownCloseBtn = true;
      Invalidate();
    }
    return;
  }
  // The popup indicator needs FShowRightHandle and this rectangle is empty when that flag is set,
  // so one press cannot land on both.
  if (OptionIndicatorShows(*this, *FData) && !designing && PtInRect(GetCapOptIndicatorRect(), p)) {
    StartOptionGlow(*this, *FData, 20, gsPush);
    FData->FCapOptIndicatorDown = true;
    InvalidateOptionIndicator(*this);
    CapOptIndicatorClick();
  }
}

void TVadCustomToolBar::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBar> self(this);
  Inherited::MouseMove(shift, x, y);
  if (!self) return;
  MDIButtonsMouse(*this, *FData, WM_MOUSEMOVE, TPoint(x, y));
  // During a drag the cursor and the hot flags stay as they are; TrackDrag has the mouse then.
  if (FData->FDragging) return;
  const TPoint p(x, y);
  if (!shift.Contains(ssLeft) && !FData->FLocked) {
    if (PtInDragGrip(*this, *FData, p)) {
      if (Cursor() != crSizeAll) SetCursor(crSizeAll);
    } else if (Cursor() == crSizeAll) {
      // The cursor is put back only from crSizeAll, so one set for another reason is left alone.
      SetCursor(FData->FOldCursor);
    }
  }
  if (ComponentState().Contains(csDesigning)) return;
  // Repaints on a change of the flag and not on every move, which would flicker and waste
  // painting.
  const auto track = [this](bool& flag, bool now) {
    if (flag == now) return;
    flag = now;
    Invalidate();
  };
  track(FData->FHotPopupIndicator, PtInPopupIndicator(*this, *FData, p));
  if (FData->FToolBarState == tsFloating) {
    track(FData->FHotCustomizedBtn, PtInRect(GetCustomizeButtonRect(), p));
    track(FData->FHotCloseBtn, PtInRect(GetCloseButtonRect(), p));
  } else if (OptionIndicatorShows(*this, *FData)) {
    TrackOptionIndicator(*this, *FData, PtInRect(GetCapOptIndicatorRect(), p));
  }
}

void TVadCustomToolBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBar> self(this);
  Inherited::MouseUp(button, shift, x, y);
  if (!self) return;
  if (button == mbLeft) MDIButtonsMouse(*this, *FData, WM_LBUTTONUP, TPoint(x, y));
  // The MDI button's action can free the toolbar as well, so the guard is asked a second time
  // before FData is read.
  if (!self) return;
  if (FData->FCapOptIndicatorDown && OptionIndicatorShows(*this, *FData)) {
    if (!ComponentState().Contains(csDesigning)) StartOptionGlow(*this, *FData, -20, gsPush);
    FData->FCapOptIndicatorDown = false;
    InvalidateOptionIndicator(*this);
  }
  // FCapOptIndicatorDown is still set here when the indicator stopped showing between press and
  // release, as the block above was then passed over.
  if (FData->FDownPopupIndicator || FData->FCapOptIndicatorDown || FData->FDownCustomizedBtn) {
    FData->FDownPopupIndicator = FData->FCapOptIndicatorDown = FData->FDownCustomizedBtn = false;
    Invalidate();
  }
  if (FData->FToolBarState != tsFloating || !FData->FDownCloseBtn) return;
  // The flags go and the repaint is asked for before CloseFloating, which may dock the toolbar or
  // fire OnClose, whose handler may free it. Keep that call last.
  FData->FDownCloseBtn = FData->FHotCloseBtn = false;
  Invalidate();
  CloseFloating();
}

// A release on the grip or a caption button is no click on the toolbar.
void TVadCustomToolBar::WMLButtonUp(TMessage& message) {
  // The halves of LParam are signed: with the mouse captured, a release left of or above the
  // toolbar has negative coordinates. 0xFFFB must read as -5, not as 65531, which would lie far to
  // the right.
  const TPoint p(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam)));
  if (FData->FToolBarState == tsFloating)
    FData->FSupressClick = PtInFloatingCaption(*this, *FData, p) || PtInRect(GetCustomizeButtonRect(), p) ||
                           PtInRect(GetCloseButtonRect(), p);
  else if (FData->FToolBarState == tsDocked)
    FData->FSupressClick = PtInDragGrip(*this, *FData, p) || PtInPopupIndicator(*this, *FData, p);
  // FSupressClick has to be set by now, since the inherited handler is what turns the release into
  // a click.
  Inherited::WMLButtonUp(message);
}

void TVadCustomToolBar::CMMouseLeave(TMessage& message) {
  const TGuard<TVadCustomToolBar> self(this);
  Inherited::CMMouseLeave(message);
  if (!self) return;
  FData->FTimeInc = -20;
  // A drag keeps its cursor although the mouse has left the toolbar.
  if (!FData->FDragging && Cursor() == crSizeAll) SetCursor(FData->FOldCursor);
  // The pressed flags go along with the hot ones, so a release after the mouse has left acts on no
  // button.
  FData->FHotPopupIndicator = FData->FDownPopupIndicator = false;
  if (FData->FToolBarState == tsFloating)
    FData->FHotCustomizedBtn = FData->FDownCustomizedBtn = FData->FHotCloseBtn = FData->FDownCloseBtn = false;
  else FData->FCapOptIndicatorHot = FData->FCapOptIndicatorDown = false;
  Invalidate();
}

// With neither a handler nor a menu the option window opens at once. Otherwise OnOptionClick fires
// first, with the point in client and in screen coordinates, and ShowOptionWindow follows. Either
// may free the toolbar, so the guard is asked after both.
void TVadCustomToolBar::PopupIndicatorClick() {
  if (!Parent()) return;
  if (!OnOptionClick && !FData->FOptionMenu) return ShowOptionWindow(0, 0, false);
  TPoint client;
  TPoint screenPoint;
  if (FData->FToolBarState == tsFloating) {
    client = TPoint(Left() + Width() - (FData->FShowClose ? 40 : 20), Top() + FData->FCaptionHeight - 2);
    screenPoint = ClientToScreen(client);
  } else {
    // Left and Top count in the parent's coordinates, hence the parent converts the point. A
    // toolbar at (100, 0) sized 200 by 26 gives (288, 27), just below its right end.
    client = TPoint(Left() + Width() - 12, Top() + Height() + 1);
    screenPoint = Parent()->ClientToScreen(client);
  }
  const TGuard<TVadCustomToolBar> self(this);
  Fire(OnOptionClick, this, client, screenPoint);
  if (!self) return;
  ShowOptionWindow(0, 0, false);
  if (!self) return;
  FData->FDownPopupIndicator = FData->FHotPopupIndicator = false;
  Invalidate();
}

// Here a handler takes the place of the menu, whereas PopupIndicatorClick goes on to
// ShowOptionWindow after the handler. With neither set, nothing happens.
void TVadCustomToolBar::CapOptIndicatorClick() {
  if (FData->FToolBarState == tsFloating || !Parent()) return;
  const TPoint client(Left() + Width() - 12, Top() + Height() + 1);
  const TPoint screenPoint = Parent()->ClientToScreen(client);
  if (OnOptionClick) Fire(OnOptionClick, this, client, screenPoint);
  else if (FData->FOptionMenu) Serve([&] { FData->FOptionMenu->Popup(screenPoint.X, screenPoint.Y); }, this);
}

TVadCustomToolBarButton* TVadCustomToolBar::ButtonAtPos(int x, int y) const {
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* b = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, i));
    if (!b || !b->Visible() || !b->Enabled()) continue;
    // Hiding for room puts a button on a list and leaves Visible() as it was, so the list has to
    // be asked too. That hiding belongs to docked toolbars.
    if (FData->FToolBarState == tsDocked && HiddenForRoom(*FData, b)) continue;
    const TRect r = b->BoundsRect();
    // Right and bottom edges count as inside, unlike in PtInRect. Of two buttons spanning 0 to 23
    // and 23 to 46, x = 23 finds the one earlier in FVTBControls.
    if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return b;
  }
  return nullptr;
}

}  // namespace vad_toolbar
