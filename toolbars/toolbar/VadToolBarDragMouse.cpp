// The toolbar's face under the mouse: the drag grip, the popup indicator, the
// floating caption and its buttons, and the caption option indicator.
#include "platform/vcl/forms/Application.h"
#include "platform/win/Messages.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

// The grip is a strip FDragGripWidth deep at the leading edge: the left end of a horizontal
// toolbar, the top of a vertical one. A floating toolbar answers false because it is dragged by
// its caption instead.
bool TVadCustomToolBar::PtInDragGrip(TPoint P) const {
  if (!GripShows() || FData->FToolBarState == tsFloating) return false;
  const TRect R = IsHorizontalToolBar() ? TRect(0, 0, FData->FDragGripWidth, Height())
                                        : TRect(0, 0, Width(), FData->FDragGripWidth);
  return PtInRect(R, P);
}

bool TVadCustomToolBar::PtInPopupIndicator(TPoint P) const {
  if (!FData->FShowPopupIndicator || !FData->FShowRightHandle || FData->FToolBarState == tsFloating) return false;
  // The indicator sits at the far end, opposite the grip. With Width() 200 and
  // FPopupIndicatorWidth 12 a horizontal toolbar takes the hit from X = 188 on.
  const TRect R = IsHorizontalToolBar() ? TRect(Width() - FData->FPopupIndicatorWidth, 0, Width(), Height())
                                        : TRect(0, Height() - FData->FPopupIndicatorWidth, Width(), Height());
  return PtInRect(R, P);
}

// The caption band up to the first of its buttons.
bool TVadCustomToolBar::PtInFloatingCaption(TPoint P) const {
  if (FData->FToolBarState != tsFloating) return false;
  TRect R = GetCaptionRect();
  // MouseDown tests the caption before the buttons, so their area has to be cut off here or a
  // press on a button would start a drag. The customize button is asked first, which relies on it
  // lying left of the close button.
  if (!GetCustomizeButtonRect().IsEmpty()) R.Right = GetCustomizeButtonRect().Left;
  else if (!GetCloseButtonRect().IsEmpty()) R.Right = GetCloseButtonRect().Left;
  return PtInRect(R, P);
}

void TVadCustomToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) MDIButtonsMouse(WM_LBUTTONDOWN, TPoint(X, Y));
  // The drag loop ends with the left button's release, so only that button starts one.
  if (FData->FDragging || Button != mbLeft) return;
  const TPoint P(X, Y);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (FData->FToolBarState == tsDocked && PtInDragGrip(P)) {
    // TrackDrag runs its own message loop and returns only when the drag is over. That loop takes
    // the WM_LBUTTONUP without dispatching it, so MouseUp does not run for this press and nothing
    // may be left for it to clear.
    if (!FData->FLocked) TrackDrag(Shift, X, Y);
    return;
  }
  if (FData->FToolBarState == tsDocked && !Designing && PtInPopupIndicator(P)) {
    // Raised before the click is handled: PopupIndicatorClick lowers this flag again when a
    // handler or an option menu is set, so raising it afterwards would leave the indicator drawn
    // as pressed.
    FData->FDownPopupIndicator = true;
    Invalidate();
    PopupIndicatorClick();
  } else if (FData->FToolBarState == tsFloating) {
    if (PtInFloatingCaption(P)) {
      // Set on Screen, not on the toolbar, so it holds wherever the pointer goes during the drag;
      // StopDrag puts crDefault back.
      if (Screen->Cursor() != crSizeAll) Screen->SetCursor(crSizeAll);
      TrackDrag(Shift, X, Y);
    } else if (PtInRect(GetCustomizeButtonRect(), P) && !FData->FDownCustomizedBtn) {
      FData->FDownCustomizedBtn = true;
      Invalidate();
      PopupIndicatorClick();
    } else if (PtInRect(GetCloseButtonRect(), P) && !FData->FDownCloseBtn) {
      // Only armed here. MouseUp does the closing, and CMMouseLeave drops the flag, so a press
      // that slides off the toolbar closes nothing.
      FData->FDownCloseBtn = true;
      Invalidate();
    }
    return;
  }
  if (OptionIndicatorShows() && !Designing && PtInRect(GetCapOptIndicatorRect(), P)) {
    StartOptionGlow(20, gsPush);
    FData->FCapOptIndicatorDown = true;
    InvalidateOptionIndicator();
    CapOptIndicatorClick();
  }
}

void TVadCustomToolBar::MouseMove(TShiftState Shift, int X, int Y) {
  Inherited::MouseMove(Shift, X, Y);
  MDIButtonsMouse(WM_MOUSEMOVE, TPoint(X, Y));
  if (FData->FDragging) return;
  const TPoint P(X, Y);
  // While the left button is held the cursor stays as it is; a locked toolbar cannot be dragged by
  // its grip and so does not show the sizing cursor there.
  if (!Shift.Contains(ssLeft) && !FData->FLocked) {
    if (PtInDragGrip(P)) {
      if (Cursor() != crSizeAll) SetCursor(crSizeAll);
    } else if (Cursor() == crSizeAll) {
      SetCursor(FData->FOldCursor);
    }
  }
  if (ComponentState().Contains(csDesigning)) return;
  // Repaints only when a hot state changes; otherwise every mouse move would invalidate the whole
  // toolbar.
  const auto Track = [this](bool& Flag, bool Now) {
    if (Flag == Now) return;
    Flag = Now;
    Invalidate();
  };
  Track(FData->FHotPopupIndicator, PtInPopupIndicator(P));
  if (FData->FToolBarState == tsFloating) {
    Track(FData->FHotCustomizedBtn, PtInRect(GetCustomizeButtonRect(), P));
    Track(FData->FHotCloseBtn, PtInRect(GetCloseButtonRect(), P));
  } else if (OptionIndicatorShows()) {
    TrackOptionIndicator(PtInRect(GetCapOptIndicatorRect(), P));
  }
}

// Entering the caption option indicator fades its face in, leaving fades it out.
void TVadCustomToolBar::TrackOptionIndicator(bool Inside) {
  // The glow starts only when the pointer crosses the indicator's edge, not on each move within
  // it.
  if (Inside == FData->FCapOptIndicatorHot) return;
  StartOptionGlow(Inside ? 20 : -20, gsHover);
  FData->FCapOptIndicatorHot = Inside;
  InvalidateOptionIndicator();
}

void TVadCustomToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) MDIButtonsMouse(WM_LBUTTONUP, TPoint(X, Y));
  if (FData->FCapOptIndicatorDown && OptionIndicatorShows()) {
    if (!ComponentState().Contains(csDesigning)) StartOptionGlow(-20, gsPush);
    FData->FCapOptIndicatorDown = false;
    InvalidateOptionIndicator();
  }
  if (FData->FDownPopupIndicator || FData->FCapOptIndicatorDown || FData->FDownCustomizedBtn) {
    FData->FDownPopupIndicator = FData->FCapOptIndicatorDown = FData->FDownCustomizedBtn = false;
    Invalidate();
  }
  if (FData->FToolBarState != tsFloating || !FData->FDownCloseBtn) return;
  // The flags go down before CloseFloating, which may dock the toolbar again or run OnClose; the
  // button would otherwise still count as hot and pressed in the new state.
  FData->FDownCloseBtn = FData->FHotCloseBtn = false;
  Invalidate();
  CloseFloating();
}

// A release on the grip or a caption button is no click on the toolbar.
void TVadCustomToolBar::WMLButtonUp(TMessage& Message) {
  // The coordinates are signed 16-bit halves, since a captured mouse can be released left of or
  // above the toolbar: 0xFFFB must read as -5, not 65531.
  const TPoint P(static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam)));
  // Decided before the inherited handler, because that is where the VCL raises the click. In a
  // state other than floating or docked the flag keeps its former value.
  if (FData->FToolBarState == tsFloating)
    FData->FSupressClick =
        PtInFloatingCaption(P) || PtInRect(GetCustomizeButtonRect(), P) || PtInRect(GetCloseButtonRect(), P);
  else if (FData->FToolBarState == tsDocked)
    FData->FSupressClick = PtInDragGrip(P) || PtInPopupIndicator(P);
  Inherited::WMLButtonUp(Message);
}

void TVadCustomToolBar::CMMouseLeave(TMessage& Message) {
  Inherited::CMMouseLeave(Message);
  FData->FTimeInc = -20;
  // During a drag the pointer may well leave the toolbar, and the sizing cursor has to survive
  // that.
  if (!FData->FDragging && Cursor() == crSizeAll) SetCursor(FData->FOldCursor);
  FData->FHotPopupIndicator = FData->FDownPopupIndicator = false;
  if (FData->FToolBarState == tsFloating)
    FData->FHotCustomizedBtn = FData->FDownCustomizedBtn = FData->FHotCloseBtn = FData->FDownCloseBtn = false;
  else FData->FCapOptIndicatorHot = FData->FCapOptIndicatorDown = false;
  Invalidate();
}

void TVadCustomToolBar::PopupIndicatorClick() {
  if (!Parent()) return;
  // With neither a handler nor a menu no anchor point is needed, so the option window opens at
  // once.
  if (!OnOptionClick && !FData->FOptionMenu) return ShowOptionWindow(0, 0, false);
  TPoint Client;
  TPoint ScreenPoint;
  if (FData->FToolBarState == tsFloating) {
    Client = TPoint(Left() + Width() - (FData->FShowClose ? 40 : 20), Top() + FData->FCaptionHeight - 2);
    ScreenPoint = ClientToScreen(Client);
  } else {
    // The anchor is in the parent's coordinates, one pixel below the toolbar: Left 10, Top 0,
    // Width 300 and Height 26 give (298, 27). Hence the parent, not the toolbar, converts it to
    // the screen.
    Client = TPoint(Left() + Width() - 12, Top() + Height() + 1);
    ScreenPoint = Parent()->ClientToScreen(Client);
  }
  if (OnOptionClick) OnOptionClick(this, Client, ScreenPoint);
  ShowOptionWindow(0, 0, false);
  FData->FDownPopupIndicator = FData->FHotPopupIndicator = false;
  Invalidate();
}

void TVadCustomToolBar::CapOptIndicatorClick() {
  if (FData->FToolBarState == tsFloating || !Parent()) return;
  const TPoint Client(Left() + Width() - 12, Top() + Height() + 1);
  const TPoint ScreenPoint = Parent()->ClientToScreen(Client);
  // A handler takes precedence over the menu; with neither, the click does nothing.
  if (OnOptionClick) OnOptionClick(this, Client, ScreenPoint);
  else if (FData->FOptionMenu) FData->FOptionMenu->Popup(ScreenPoint.X, ScreenPoint.Y);
}

TVadCustomToolBarButton* TVadCustomToolBar::ButtonAtPos(int X, int Y) const {
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, I));
    if (!B || !B->Visible() || !B->Enabled()) continue;
    // HideForRoom only lists a control as hidden and leaves Visible() alone, so the list needs its
    // own test.
    if (FData->FToolBarState == tsDocked && HiddenForRoom(B)) continue;
    const TRect R = B->BoundsRect();
    // All four edges count as inside. Where two buttons share an edge, say 2 to 25 and 25 to 48, X
    // = 25 goes to the one earlier in FVTBControls.
    if (X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom) return B;
  }
  return nullptr;
}

}  // namespace vad_toolbar
