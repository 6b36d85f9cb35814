// The toolbar's face under the mouse: the drag grip, the popup indicator, the
// floating caption and its buttons, and the caption option indicator.
#include "platform/vcl/forms/Application.h"
#include "platform/win/Messages.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"

namespace vad_toolbar {

using namespace toolbar_internal;

bool TVadCustomToolBar::PtInDragGrip(TPoint P) const {
  if (!GripShows() || FToolBarState == tsFloating) return false;
  const TRect R = IsHorizontalToolBar() ? TRect(0, 0, FDragGripWidth, Height()) : TRect(0, 0, Width(), FDragGripWidth);
  return PtInRect(R, P);
}

bool TVadCustomToolBar::PtInPopupIndicator(TPoint P) const {
  if (!FShowPopupIndicator || !FShowRightHandle || FToolBarState == tsFloating) return false;
  const TRect R = IsHorizontalToolBar() ? TRect(Width() - FPopupIndicatorWidth, 0, Width(), Height())
                                        : TRect(0, Height() - FPopupIndicatorWidth, Width(), Height());
  return PtInRect(R, P);
}

// The caption band up to the first of its buttons.
bool TVadCustomToolBar::PtInFloatingCaption(TPoint P) const {
  if (FToolBarState != tsFloating) return false;
  TRect R = GetCaptionRect();
  if (!GetCustomizeButtonRect().IsEmpty()) R.Right = GetCustomizeButtonRect().Left;
  else if (!GetCloseButtonRect().IsEmpty()) R.Right = GetCloseButtonRect().Left;
  return PtInRect(R, P);
}

void TVadCustomToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) MDIButtonsMouse(WM_LBUTTONDOWN, TPoint(X, Y));
  // The drag loop ends with the left button's release, so only that button starts one.
  if (FDragging || Button != mbLeft) return;
  const TPoint P(X, Y);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (FToolBarState == tsDocked && PtInDragGrip(P)) {
    if (!FLocked) TrackDrag(Shift, X, Y);
    return;
  }
  if (FToolBarState == tsDocked && !Designing && PtInPopupIndicator(P)) {
    FDownPopupIndicator = true;
    Invalidate();
    PopupIndicatorClick();
  } else if (FToolBarState == tsFloating) {
    if (PtInFloatingCaption(P)) {
      if (Screen->Cursor() != crSizeAll) Screen->SetCursor(crSizeAll);
      TrackDrag(Shift, X, Y);
    } else if (PtInRect(GetCustomizeButtonRect(), P) && !FDownCustomizedBtn) {
      FDownCustomizedBtn = true;
      Invalidate();
      PopupIndicatorClick();
    } else if (PtInRect(GetCloseButtonRect(), P) && !FDownCloseBtn) {
      FDownCloseBtn = true;
      Invalidate();
    }
    return;
  }
  if (OptionIndicatorShows() && !Designing && PtInRect(GetCapOptIndicatorRect(), P)) {
    StartOptionGlow(20, gsPush);
    FCapOptIndicatorDown = true;
    InvalidateOptionIndicator();
    CapOptIndicatorClick();
  }
}

void TVadCustomToolBar::MouseMove(TShiftState Shift, int X, int Y) {
  Inherited::MouseMove(Shift, X, Y);
  MDIButtonsMouse(WM_MOUSEMOVE, TPoint(X, Y));
  if (FDragging) return;
  const TPoint P(X, Y);
  if (!Shift.Contains(ssLeft) && !FLocked) {
    if (PtInDragGrip(P)) {
      if (Cursor() != crSizeAll) SetCursor(crSizeAll);
    } else if (Cursor() == crSizeAll) {
      SetCursor(FOldCursor);
    }
  }
  if (ComponentState().Contains(csDesigning)) return;
  const auto Track = [this](bool& Flag, bool Now) {
    if (Flag == Now) return;
    Flag = Now;
    Invalidate();
  };
  Track(FHotPopupIndicator, PtInPopupIndicator(P));
  if (FToolBarState == tsFloating) {
    Track(FHotCustomizedBtn, PtInRect(GetCustomizeButtonRect(), P));
    Track(FHotCloseBtn, PtInRect(GetCloseButtonRect(), P));
  } else if (OptionIndicatorShows()) {
    TrackOptionIndicator(PtInRect(GetCapOptIndicatorRect(), P));
  }
}

// Entering the caption option indicator fades its face in, leaving fades it out.
void TVadCustomToolBar::TrackOptionIndicator(bool Inside) {
  if (Inside == FCapOptIndicatorHot) return;
  StartOptionGlow(Inside ? 20 : -20, gsHover);
  FCapOptIndicatorHot = Inside;
  InvalidateOptionIndicator();
}

void TVadCustomToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) MDIButtonsMouse(WM_LBUTTONUP, TPoint(X, Y));
  if (FCapOptIndicatorDown && OptionIndicatorShows()) {
    if (!ComponentState().Contains(csDesigning)) StartOptionGlow(-20, gsPush);
    FCapOptIndicatorDown = false;
    InvalidateOptionIndicator();
  }
  if (FDownPopupIndicator || FCapOptIndicatorDown || FDownCustomizedBtn) {
    FDownPopupIndicator = FCapOptIndicatorDown = FDownCustomizedBtn = false;
    Invalidate();
  }
  if (FToolBarState != tsFloating || !FDownCloseBtn) return;
  FDownCloseBtn = FHotCloseBtn = false;
  Invalidate();
  CloseFloating();
}

// A release on the grip or a caption button is no click on the toolbar.
void TVadCustomToolBar::WMLButtonUp(TMessage& Message) {
  const TPoint P(static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam)));
  if (FToolBarState == tsFloating)
    FSupressClick =
        PtInFloatingCaption(P) || PtInRect(GetCustomizeButtonRect(), P) || PtInRect(GetCloseButtonRect(), P);
  else if (FToolBarState == tsDocked)
    FSupressClick = PtInDragGrip(P) || PtInPopupIndicator(P);
  Inherited::WMLButtonUp(Message);
}

void TVadCustomToolBar::CMMouseLeave(TMessage& Message) {
  Inherited::CMMouseLeave(Message);
  FTimeInc = -20;
  if (!FDragging && Cursor() == crSizeAll) SetCursor(FOldCursor);
  FHotPopupIndicator = FDownPopupIndicator = false;
  if (FToolBarState == tsFloating) FHotCustomizedBtn = FDownCustomizedBtn = FHotCloseBtn = FDownCloseBtn = false;
  else FCapOptIndicatorHot = FCapOptIndicatorDown = false;
  Invalidate();
}

void TVadCustomToolBar::PopupIndicatorClick() {
  if (!Parent()) return;
  if (!OnOptionClick && !FOptionMenu) return ShowOptionWindow(0, 0, false);
  TPoint Client;
  TPoint ScreenPoint;
  if (FToolBarState == tsFloating) {
    Client = TPoint(Left() + Width() - (FShowClose ? 40 : 20), Top() + FCaptionHeight - 2);
    ScreenPoint = ClientToScreen(Client);
  } else {
    Client = TPoint(Left() + Width() - 12, Top() + Height() + 1);
    ScreenPoint = Parent()->ClientToScreen(Client);
  }
  if (OnOptionClick) OnOptionClick(this, Client, ScreenPoint);
  ShowOptionWindow(0, 0, false);
  FDownPopupIndicator = FHotPopupIndicator = false;
  Invalidate();
}

void TVadCustomToolBar::CapOptIndicatorClick() {
  if (FToolBarState == tsFloating || !Parent()) return;
  const TPoint Client(Left() + Width() - 12, Top() + Height() + 1);
  const TPoint ScreenPoint = Parent()->ClientToScreen(Client);
  if (OnOptionClick) OnOptionClick(this, Client, ScreenPoint);
  else if (FOptionMenu) FOptionMenu->Popup(ScreenPoint.X, ScreenPoint.Y);
}

TVadCustomToolBarButton* TVadCustomToolBar::ButtonAtPos(int X, int Y) const {
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadCustomToolBarButton*>(At(*FVTBControls, I));
    if (!B || !B->Visible() || !B->Enabled()) continue;
    if (FToolBarState == tsDocked && HiddenForRoom(B)) continue;
    const TRect R = B->BoundsRect();
    if (X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom) return B;
  }
  return nullptr;
}

}  // namespace vad_toolbar
