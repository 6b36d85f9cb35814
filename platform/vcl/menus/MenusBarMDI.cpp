// A maximised MDI child hands its icon and caption buttons to the frame's menu
// strip: the icon opens the child's window menu, the buttons act on the child.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr int kItemIndent = 4;

}  // namespace

// Asked of the client window on each call and never cached, so painting and hit testing follow the
// child's present state. WM_MDIGETACTIVE answers the active child and writes the maximised flag
// through lParam; an active child that is not maximised gives nullptr.
HWND TMenuBar::MaximisedChild() const {
  HWND client = FMDIClient ? FMDIClient() : nullptr;
  if (!client) return nullptr;
  BOOL maximised = FALSE;
  HWND child = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
  return maximised ? child : nullptr;
}

// Paint and ItemRect both start here, so items are hit where they are drawn. With a strip 22 high
// the icon ends at 18 and the items begin at 22; without a maximised child they begin at 4.
int TMenuBar::StripLeft() const { return kItemIndent + (MaximisedChild() ? ChildButtonRect(0).Right : 0); }

// Buttons are placed from the right end. For a strip 400 by 22, close spans 380 to 398, restore
// 358 to 376 and minimise 338 to 356: a gap of 4 before close, 2 between the others.
TRect TMenuBar::ChildButtonRect(int index) const {
  const int size = Height() - 6;
  if (index == 0) return Rect(2, 3, 2 + size, 3 + size);
  const int width = size + 2;
  // Close stands apart from the other two.
  const int right = Width() - 2 - (3 - index) * (width + 2) - (index < 3 ? 2 : 0);
  return Rect(right - width, 3, right, 3 + size);
}

void TMenuBar::PaintChildButtons(TCanvas& canvas, HWND child) {
  RECT iconRect = ChildButtonRect(0);
  // Without an icon of its own the child shows a small window glyph.
  if (HICON icon = reinterpret_cast<HICON>(SendMessage(child, WM_GETICON, ICON_SMALL2, 0))) {
    DrawIconEx(canvas.Handle(), iconRect.left, iconRect.top, icon, iconRect.right - iconRect.left,
               iconRect.bottom - iconRect.top, 0, nullptr, DI_NORMAL);
  } else {
    DrawEdge(canvas.Handle(), &iconRect, EDGE_RAISED, BF_RECT);
    canvas.Brush()->SetColor(clActiveCaption);
    canvas.FillRect(Rect(iconRect.left + 2, iconRect.top + 2, iconRect.right - 2, iconRect.top + 5));
    canvas.Brush()->SetColor(clMenu);
  }
  // In the order of places 1 to 3 of ChildButtonRect, as are the commands in ChildButtonPressed;
  // the three must change together.
  const UINT kinds[] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
  for (int i = 1; i <= 3; ++i) {
    RECT rect = ChildButtonRect(i);
    DrawFrameControl(canvas.Handle(), &rect, DFC_CAPTION, kinds[i - 1]);
  }
}

// True means the press is used up, and MouseDown then looks for no item under it.
bool TMenuBar::ChildButtonPressed(int x, int y) {
  HWND child = MaximisedChild();
  if (!child) return false;
  if (PtInRect(ChildButtonRect(0), Point(x, y))) {
    // The window menu opens at the strip's lower left corner, wherever on the icon the press fell.
    const TPoint below = ClientToScreen(Point(0, Height()));
    Serve([&] { TrackPopupMenu(GetSystemMenu(child, FALSE), TPM_LEFTALIGN, below.X, below.Y, 0, child, nullptr); },
          this);
    return true;
  }
  const WPARAM commands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
  for (int i = 1; i <= 3; ++i) {
    if (!PtInRect(ChildButtonRect(i), Point(x, y))) continue;
    // The child's handlers may free the strip, so nothing of it is touched after this call.
    SendMessage(child, WM_SYSCOMMAND, commands[i - 1], 0);
    return true;
  }
  return false;
}
