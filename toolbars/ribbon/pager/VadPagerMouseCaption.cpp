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
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
// SC_MOVE with HTCAPTION: the system moves the window as from its caption.
constexpr WPARAM kCaptionMove = 0xF012;

}  // namespace

// True means the click is used up and the caller must stop, even if the menu was dismissed or the
// pager went while it was open.
bool TVadToolBarPager::ShowSystemMenuAt(int x, int y) {
  if (!FData->FCaption->Visible()) return false;
  const TPoint p(x, y);
  bool onCaption = CaptionRect().Contains(p);
  if (GetScenicRibbonFlag()) {
    // Here the free part of the tab row belongs to the caption too, while tabs and tab groups keep
    // their right clicks.
    TRect extended = CaptionRect();
    extended.Bottom += FData->FTabSettings->Height();
    onCaption = extended.Contains(p) && TabGroupAtPos(x, y) < 0 && TabAtPos(x, y) < 0;
  }
  TCustomForm* form = GetParentForm(this);
  if (!onCaption || !form) return false;
  const TPoint screen = ClientToScreen(p);
  HMENU menu = GetSystemMenu(form->Handle(), false);
  int command = 0;
  const HWND owner = form->Handle();
  // The menu runs a message loop of its own, in which the pager or the form may go; when Serve
  // returns false, neither is touched again.
  if (!Serve(
          [&] {
            command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0, owner, nullptr);
          },
          this, form))
    return true;
  // TPM_RETURNCMD hands the choice back instead of posting it, so it is sent on to the form here;
  // 0 means nothing was chosen.
  if (command != 0) SendMessage(form->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
  return true;
}

// A group of 0 or more means the press hit something clickable, and no move starts. True means the
// press is used up, whether or not the form moved.
bool TVadToolBarPager::StartCaptionMove(int x, int y, int group) {
  TRect drag = CaptionRect();
  if (IsGlassActive(true) && group < 0) {
    drag.Bottom += FData->FTabSettings->Height();
    // On glass the drag area takes in the tab row, so a tab under the cursor must block the move
    // as well: a press on tab 2 makes group 2 and returns false.
    group = TabAtPos(x, y);
  }
  TCustomForm* form = GetParentForm(this);
  if (!FData->FCaption->Visible() || !drag.Contains(TPoint(x, y)) || !FData->FCanMove || group >= 0 || !form)
    return false;
  const TRect work = WorkAreaAt(ClientToScreen(TPoint(x, y)));
  // A maximised form at least as wide as the work area less 10 pixels is not moved at once: with a
  // work area of 1920, a width of 1900 moves and 1910 does not. Its press point is kept for
  // DragToRestore instead.
  if (form->WindowState() != wsMaximized || form->Width() < work.Width() - 10) {
    // The press has captured the mouse; the system's move loop needs it released first.
    ReleaseCapture();
    SendMessage(form->Handle(), WM_SYSCOMMAND, kCaptionMove, 0);
  } else if (HasOfficeTones()) {
    FData->FCaptionClickXY = TPoint(x, y);
  }
  return true;
}

// A maximised form whose caption is pressed and dragged is restored under the cursor.
void TVadToolBarPager::DragToRestore(TShiftState shift, int x, int y) {
  TCustomForm* form = GetParentForm(this);
  if (!shift.Contains(ssLeft) || FData->FCaptionClickXY == TPoint(-1, -1) || !form ||
      form->WindowState() != wsMaximized)
    return;
  // Small jitters do not restore the form: from a press at (100, 8), a move to (102, 10) does
  // nothing, while (103, 8) restores it.
  if (std::abs(x - FData->FCaptionClickXY.X) <= 2 && std::abs(y - FData->FCaptionClickXY.Y) < 3) return;
  // Taken before the restore, which changes where the form's client area lies on the screen.
  const TPoint p = form->ClientToScreen(TPoint(x, y));
  form->SetWindowState(wsNormal);
  if (FData->FGroupStyle == gsClassic) return;
  // Puts the cursor 10 pixels below the form's top and halfway across the pager at its restored
  // width; the press repeated below uses that same spot.
  form->SetTop(p.Y - 10);
  form->SetLeft(p.X - Width() / 2);
  MouseDown(mbLeft, shift, Width() / 2, 10);
}

// Turns the layer's coordinates into the pager's: with the layer at Left 4, an x of 30 becomes 34.
// A sender that is not a control passes through unchanged.
TPoint TVadToolBarPager::FromCaptionLayer(TPersistent* sender, int x, int y) const {
  auto* layer = dynamic_cast<TControl*>(sender);
  return layer ? TPoint(x + layer->Left(), y + layer->Top()) : TPoint(x, y);
}

bool TVadToolBarPager::CaptionLayerInForce(TPersistent* sender) const {
  auto* layer = dynamic_cast<TControl*>(sender);
  return OnGlass() && !Designing() && layer && layer->Parent() == this;
}

void TVadToolBarPager::CaptionLayerDblClick(TPersistent* sender, int x, int y) {
  if (!CaptionLayerInForce(sender)) return;
  const TPoint p = FromCaptionLayer(sender, x, y);
  DblClickAt(p.X, p.Y);
}

// The window menu is offered before the layer is checked, so a right click works off glass too;
// only the move needs the layer in force.
void TVadToolBarPager::CaptionLayerMouseDown(TPersistent* sender, TMouseButton button, TShiftState, int x, int y) {
  const TPoint p = FromCaptionLayer(sender, x, y);
  FData->FCaptionClickXY = TPoint(-1, -1);
  FData->FDownPageIndex = -1;
  if (button == mbRight && ShowSystemMenuAt(p.X, p.Y)) return;
  if (CaptionLayerInForce(sender)) StartCaptionMove(p.X, p.Y, TabGroupAtPos(p.X, p.Y));
}

// A press on a tab group starts no move, so the group is selected here, on release.
void TVadToolBarPager::CaptionLayerMouseUp(TPersistent* sender, TMouseButton, TShiftState, int x, int y) {
  if (!CaptionLayerInForce(sender)) return;
  const TPoint p = FromCaptionLayer(sender, x, y);
  if (const int group = TabGroupAtPos(p.X, p.Y); group >= 0) SelectTabGroup(group);
}

}  // namespace vad_toolbar
