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

bool DropsFromBarItem(const TMenuItem& item) {
  const TMenuItem* parent = item.Parent();
  return parent && IsMenuBarItem(*parent);
}

// The first level moves left over its cut pixel, and a bar item's drop-down up over the bar too.
// A popup menu's first level keeps the top its caller chose: lifted, it would cover the row above
// the point it was opened at, such as a toolbar button's bottom edge.
void Subclass(HWND window, const TRect& r, int level, bool opensRight, bool fromBarItem) {
  SetWindowLongPtr(window, GWLP_USERDATA, GetWindowLongPtr(window, GWLP_WNDPROC));
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupWindowProc));
  SetWindowRgn(window, CreateRectRgn(1, 1, r.Width() - 1 - kStrip, r.Height() - 1), TRUE);
  constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (level == 1) SetWindowPos(window, nullptr, r.Left - 1, r.Top - (fromBarItem ? 2 : 0), 0, 0, kMoveOnly);
  else SetWindowPos(window, nullptr, r.Left + (opensRight ? -kStrip : kStrip) + 3, r.Top, 0, 0, kMoveOnly);
}

// The drop-down of a bar item stays open towards it: no border under the bar item.
void OpenTowardsBarItem(TCanvas& frame, const TMenuItem& item, const TRect& window, TColor colour) {
  if (!DropsFromBarItem(item)) return;
  const TRect bar = GetMenuItemRect(item.Parent());
  if (bar.Width() <= 0) return;
  frame.Pen()->SetColor(colour);
  frame.MoveTo(bar.Left - window.Left + 1, 1);
  frame.LineTo(bar.Right - window.Left - 1, 1);
}

}  // namespace

LRESULT PopupWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return 1;
  if ((msg == WM_SHOWWINDOW && wParam == 0) || msg == WM_CLOSE || msg == WM_DESTROY)
    SetWindowRgn(window, nullptr, FALSE);
  const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA));
  return old ? CallWindowProc(old, window, msg, wParam, lParam) : DefWindowProc(window, msg, wParam, lParam);
}

int ItemDepth(const TMenuItem& item) {
  int depth = -1;
  for (const TMenuItem* parent = item.Parent(); parent; parent = parent->Parent()) ++depth;
  return depth;
}

bool SubMenuOpensRight(const TMenuItem& item) {
  const TMenuItem* parent = item.Parent();
  if (!parent || !parent->Parent()) return true;
  TRect first{};
  for (int i = 0; i < parent->Count() && first.Width() <= 0; ++i)
    if (parent->Items(i)->Visible()) first = GetMenuItemRect(parent->Items(i));
  if (first.Width() <= 0) return true;
  if (!parent->Visible()) return false;
  const TRect own = GetMenuItemRect(parent);
  return first.Left > own.Left || (first.Left == own.Left && first.Right > own.Right);
}

void DrawPopupFrame(TMenuItem& item, TCanvas& canvas) {
  IVadMenu* menu = VadMenuOf(item);
  const HWND window = WindowFromDC(canvas.Handle());
  if (!menu || !window || !IsWindow(window) || IsMenuBarItem(item)) return;
  TMenu* owner = menu->GetMenu();
  if (window == owner->WindowHandle()) return;
  const int level = ItemDepth(item) + (dynamic_cast<TPopupMenu*>(owner) ? 1 : 0);
  RECT screen{};
  GetWindowRect(window, &screen);
  const TRect r = Rect(screen.left, screen.top, screen.right, screen.bottom);
  const bool opensRight = level < 2 || SubMenuOpensRight(item);
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) != &PopupWindowProc)
    Subclass(window, r, level, opensRight, DropsFromBarItem(item));
  const TCustomVadMenuStyler& s = *menu->GetCurrentMenuStyler();
  const HDC dc = GetWindowDC(window);
  TCanvas frame;
  frame.SetHandle(dc);
  // Every level is framed at the region's edge. The platform's sub-menu windows are as wide as their
  // items, so a frame 17 pixels further in would cross the items, and one at the window's edge is cut away.
  const TRect f = Rect(1, 1, r.Width() - 1 - kStrip, r.Height() - 1);
  frame.Brush()->SetColor(s.MenuBorderColor());
  frame.FrameRect(f);
  if (level == 1) OpenTowardsBarItem(frame, item, r, s.Background()->Color());
  frame.Brush()->SetColor(s.Background()->Color());
  frame.FrameRect(Rect(f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1));
  frame.SetHandle(nullptr);
  ReleaseDC(window, dc);
}

}  // namespace vad_toolbar
