#include "toolbars/menus/VadMenuPopupFrame.h"

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Window.h"
#include "toolbars/menus/VadMenuIntf.h"
#include "toolbars/menus/VadMenuItemPaint.h"

namespace vad_toolbar {
namespace {

constexpr int kStrip = 17;

bool DropsFromBarItem(const TMenuItem& Item) {
  const TMenuItem* parent = Item.Parent();
  return parent && IsMenuBarItem(*parent);
}

// The first level moves left over its cut pixel, and a bar item's drop-down up over the bar too.
// A popup menu's first level keeps the top its caller chose: lifted, it would cover the row above
// the point it was opened at, such as a toolbar button's bottom edge.
void Subclass(HWND Window, const TRect& R, int Level, bool OpensRight, bool FromBarItem) {
  SetWindowLongPtr(Window, GWLP_USERDATA, GetWindowLongPtr(Window, GWLP_WNDPROC));
  SetWindowLongPtr(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupWindowProc));
  SetWindowRgn(Window, CreateRectRgn(1, 1, R.Width() - 1 - kStrip, R.Height() - 1), TRUE);
  constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (Level == 1) SetWindowPos(Window, nullptr, R.Left - 1, R.Top - (FromBarItem ? 2 : 0), 0, 0, kMoveOnly);
  else SetWindowPos(Window, nullptr, R.Left + (OpensRight ? -kStrip : kStrip) + 3, R.Top, 0, 0, kMoveOnly);
}

// The drop-down of a bar item stays open towards it: no border under the bar item.
void OpenTowardsBarItem(TCanvas& Frame, const TMenuItem& Item, const TRect& Window, TColor Colour) {
  if (!DropsFromBarItem(Item)) return;
  const TRect bar = GetMenuItemRect(Item.Parent());
  if (bar.Width() <= 0) return;
  Frame.Pen()->SetColor(Colour);
  Frame.MoveTo(bar.Left - Window.Left + 1, 1);
  Frame.LineTo(bar.Right - Window.Left - 1, 1);
}

}  // namespace

LRESULT PopupWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_ERASEBKGND) return 1;
  if ((Msg == WM_SHOWWINDOW && WParam == 0) || Msg == WM_CLOSE || Msg == WM_DESTROY)
    SetWindowRgn(Window, nullptr, FALSE);
  const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Window, GWLP_USERDATA));
  return old ? CallWindowProc(old, Window, Msg, WParam, LParam) : DefWindowProc(Window, Msg, WParam, LParam);
}

int ItemDepth(const TMenuItem& Item) {
  int depth = -1;
  for (const TMenuItem* parent = Item.Parent(); parent; parent = parent->Parent()) ++depth;
  return depth;
}

bool SubMenuOpensRight(const TMenuItem& Item) {
  const TMenuItem* parent = Item.Parent();
  if (!parent || !parent->Parent()) return true;
  TRect first{};
  for (int i = 0; i < parent->Count() && first.Width() <= 0; ++i)
    if (parent->Items(i)->Visible()) first = GetMenuItemRect(parent->Items(i));
  if (first.Width() <= 0) return true;
  if (!parent->Visible()) return false;
  const TRect own = GetMenuItemRect(parent);
  return first.Left > own.Left || (first.Left == own.Left && first.Right > own.Right);
}

void DrawPopupFrame(TMenuItem& Item, TCanvas& Canvas) {
  IVadMenu* menu = VadMenuOf(Item);
  const HWND window = WindowFromDC(Canvas.Handle());
  if (!menu || !window || !IsWindow(window) || IsMenuBarItem(Item)) return;
  TMenu* owner = menu->GetMenu();
  if (window == owner->WindowHandle()) return;
  const int level = ItemDepth(Item) + (dynamic_cast<TPopupMenu*>(owner) ? 1 : 0);
  RECT screen{};
  GetWindowRect(window, &screen);
  const TRect r = Rect(screen.left, screen.top, screen.right, screen.bottom);
  const bool opensRight = level < 2 || SubMenuOpensRight(Item);
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) != &PopupWindowProc)
    Subclass(window, r, level, opensRight, DropsFromBarItem(Item));
  const TCustomVadMenuStyler& S = *menu->GetCurrentMenuStyler();
  const HDC dc = GetWindowDC(window);
  TCanvas frame;
  frame.SetHandle(dc);
  // Every level is framed at the region's edge. The platform's sub-menu windows are as wide as their
  // items, so a frame 17 pixels further in would cross the items, and one at the window's edge is cut away.
  const TRect f = Rect(1, 1, r.Width() - 1 - kStrip, r.Height() - 1);
  frame.Brush()->SetColor(S.MenuBorderColor);
  frame.FrameRect(f);
  if (level == 1) OpenTowardsBarItem(frame, Item, r, S.Background()->Color());
  frame.Brush()->SetColor(S.Background()->Color());
  frame.FrameRect(Rect(f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1));
  frame.SetHandle(nullptr);
  ReleaseDC(window, dc);
}

}  // namespace vad_toolbar
