// The caption band as the form's caption: a press moves the form through
// the system, a right click opens the form's window menu, a drag restores a
// maximised form, and the caption layer's clicks arrive here on glass.
#include <cstdlib>

#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

namespace {
// SC_MOVE with HTCAPTION: the system moves the window as from its caption.
constexpr WPARAM kCaptionMove = 0xF012;

}  // namespace

bool TVadToolBarPager::ShowSystemMenuAt(int X, int Y) {
  if (!FData->FCaption->Visible()) return false;
  const TPoint P(X, Y);
  bool OnCaption = CaptionRect().Contains(P);
  // Here the tab row counts as caption too, except where a tab or a tab group lies.
  if (GetScenicRibbonFlag()) {
    TRect Extended = CaptionRect();
    Extended.Bottom += FData->FTabSettings->Height();
    OnCaption = Extended.Contains(P) && TabGroupAtPos(X, Y) < 0 && TabAtPos(X, Y) < 0;
  }
  TCustomForm* Form = GetParentForm(this);
  if (!OnCaption || !Form) return false;
  const TPoint Screen = ClientToScreen(P);
  HMENU Menu = GetSystemMenu(Form->Handle(), false);
  // With TPM_RETURNCMD the menu returns the chosen command instead of sending it, so it is passed
  // to the form below. Zero means that nothing was chosen.
  const int Command =
      TrackPopupMenu(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, Screen.X, Screen.Y, 0, Form->Handle(), nullptr);
  if (Command != 0) SendMessage(Form->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(Command), 0);
  // The click is used up even if the menu was dismissed, and the callers then stop handling the
  // press.
  return true;
}

bool TVadToolBarPager::StartCaptionMove(int X, int Y, int Group) {
  TRect Drag = CaptionRect();
  // On glass the empty part of the tab row moves the form as well. Group then holds the tab under
  // the cursor, so the test below refuses a press on a tab just as it does one on a group.
  if (IsGlassActive(true) && Group < 0) {
    Drag.Bottom += FData->FTabSettings->Height();
    Group = TabAtPos(X, Y);
  }
  TCustomForm* Form = GetParentForm(this);
  if (!FData->FCaption->Visible() || !Drag.Contains(TPoint(X, Y)) || !FData->FCanMove || Group >= 0 || !Form)
    return false;
  const TRect Work = WorkAreaAt(ClientToScreen(TPoint(X, Y)));
  // A maximised form narrower than the work area by more than 10 pixels is still moved: with a
  // work area 1920 wide, 1909 moves and 1910 does not.
  if (Form->WindowState() != wsMaximized || Form->Width() < Work.Width() - 10) {
    // The mouse must be free before the system's move loop can follow it.
    ReleaseCapture();
    SendMessage(Form->Handle(), WM_SYSCOMMAND, kCaptionMove, 0);
  } else if (HasOfficeTones()) {
    // A form that fills the work area is not moved yet. The point is kept for DragToRestore, which
    // acts once the mouse has gone far enough.
    FData->FCaptionClickXY = TPoint(X, Y);
  }
  return true;
}

// A maximised form whose caption is pressed and dragged is restored under the cursor.
void TVadToolBarPager::DragToRestore(TShiftState Shift, int X, int Y) {
  TCustomForm* Form = GetParentForm(this);
  if (!Shift.Contains(ssLeft) || FData->FCaptionClickXY == TPoint(-1, -1) || !Form ||
      Form->WindowState() != wsMaximized)
    return;
  // A drag begins at 3 pixels in either direction, so a slightly shaky click does not restore the
  // form.
  if (std::abs(X - FData->FCaptionClickXY.X) <= 2 && std::abs(Y - FData->FCaptionClickXY.Y) < 3) return;
  // Taken before the restore, which moves the form and would make X and Y mean another place on
  // the screen.
  const TPoint P = Form->ClientToScreen(TPoint(X, Y));
  Form->SetWindowState(wsNormal);
  if (FData->FGroupStyle == gsClassic) return;
  Form->SetTop(P.Y - 10);
  // Width is now the restored one. With the cursor at screen X 800 and a pager 1000 wide, the
  // form's left goes to 300.
  Form->SetLeft(P.X - Width() / 2);
  // The press is replayed at the middle of the caption, about where the cursor now is, so the drag
  // can go on as a move of a normal form.
  MouseDown(mbLeft, Shift, Width() / 2, 10);
}

TPoint TVadToolBarPager::FromCaptionLayer(TPersistent* Sender, int X, int Y) const {
  auto* Layer = dynamic_cast<TControl*>(Sender);
  // Adding the layer's own position turns its coordinates into the pager's. A sender that is no
  // control leaves them unchanged.
  return Layer ? TPoint(X + Layer->Left(), Y + Layer->Top()) : TPoint(X, Y);
}

bool TVadToolBarPager::CaptionLayerInForce(TPersistent* Sender) const {
  auto* Layer = dynamic_cast<TControl*>(Sender);
  // The layer moves the form, takes double clicks and selects groups only on glass, at run time
  // and while it sits directly on this pager.
  return OnGlass() && !Designing() && Layer && Layer->Parent() == this;
}

void TVadToolBarPager::CaptionLayerDblClick(TPersistent* Sender, int X, int Y) {
  if (!CaptionLayerInForce(Sender)) return;
  const TPoint P = FromCaptionLayer(Sender, X, Y);
  DblClickAt(P.X, P.Y);
}

void TVadToolBarPager::CaptionLayerMouseDown(TPersistent* Sender, TMouseButton Button, TShiftState, int X, int Y) {
  const TPoint P = FromCaptionLayer(Sender, X, Y);
  FData->FCaptionClickXY = TPoint(-1, -1);
  FData->FDownPageIndex = -1;
  // The window menu is tried before that check, so a right click opens it even when the layer is
  // not in force.
  if (Button == mbRight && ShowSystemMenuAt(P.X, P.Y)) return;
  if (CaptionLayerInForce(Sender)) StartCaptionMove(P.X, P.Y, TabGroupAtPos(P.X, P.Y));
}

void TVadToolBarPager::CaptionLayerMouseUp(TPersistent* Sender, TMouseButton, TShiftState, int X, int Y) {
  if (!CaptionLayerInForce(Sender)) return;
  const TPoint P = FromCaptionLayer(Sender, X, Y);
  if (const int Group = TabGroupAtPos(P.X, P.Y); Group >= 0) SelectTabGroup(Group);
}

}  // namespace vad_toolbar
