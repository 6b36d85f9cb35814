#include "toolbars/menus/VadMenuItemPaint.h"

#include <algorithm>

#include "toolbars/menus/VadMenuContent.h"
#include "toolbars/menus/VadMenuGradients.h"
#include "toolbars/menus/VadMenuIntf.h"
#include "toolbars/menus/VadMenuPopupFrame.h"
#include "toolbars/menus/VadMenuSideBarPaint.h"

namespace vad_toolbar {
namespace {

using namespace menus;

// The popup's item area in the canvas's coordinates, so that the columns'
// gradients run unbroken from the first item to the last; the item alone
// when its window is not shown.
TRect PopupBounds(const TMenuItem& Item, const TRect& ARect) {
  const TRect own = GetMenuItemRect(&Item);
  if (own.Width() <= 0) return ARect;
  TRect bounds = own;
  const TMenuItem& parent = *Item.Parent();
  for (int i = 0; i < parent.Count(); ++i) {
    const TRect r = GetMenuItemRect(parent.Items(i));
    if (r.Width() <= 0) continue;
    bounds = Rect(std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top), std::max(bounds.Right, r.Right),
                  std::max(bounds.Bottom, r.Bottom));
  }
  const int dx = ARect.Left - own.Left, dy = ARect.Top - own.Top;
  return Rect(bounds.Left + dx, bounds.Top + dy, bounds.Right + dx - 17, bounds.Bottom + dy);
}

void DrawIconBar(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TRect& R, const TRect& Bounds) {
  const TIconBar& bar = *S.IconBar();
  const TRect column = Rect(R.Left, Bounds.Top, R.Left + bar.Size(), Bounds.Bottom);
  FillMenuGradientPart(Canvas, column, bar.GradientDirection(), bar.ColorTo(), bar.Color(), R);
  if (bar.SeparatorColor == clNone) return;
  Canvas.Pen()->SetColor(bar.SeparatorColor);
  Canvas.MoveTo(column.Right - 1, R.Top);
  Canvas.LineTo(column.Right - 1, R.Bottom);
}

// The picture is laid out once per popup size and picture in the styler's cache and copied per item.
void CopyBackgroundPicture(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TRect& D, const TRect& Bounds) {
  TBitmap& cache = *S.BackgroundBitmap();
  const TRect area = Rect(0, 0, Bounds.Width(), Bounds.Height());
  const int stamp = S.Background()->PictureStamp();
  if (cache.Width() != area.Width() || cache.Height() != area.Height() || S.BackgroundBitmapStamp() != stamp) {
    S.BackgroundBitmapStamp() = stamp;
    cache.SetSize(area.Width(), area.Height());
    DrawMenuBackground(*cache.Canvas(), area, *S.Background(), false);
  }
  const TRect from = Rect(D.Left - Bounds.Left, D.Top - Bounds.Top, D.Right - Bounds.Left, D.Bottom - Bounds.Top);
  Canvas.CopyRect(D, cache.Canvas(), from);
}

void DrawBackground(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TRect& R, const TRect& Bounds) {
  TBackground& back = *S.Background();
  const int left = R.Left + S.IconBar()->Size();
  TRect d = Rect(left, R.Top, R.Right, R.Bottom);
  if (back.MarginX > 0 || back.MarginY > 0) {
    FillMenuGradient(Canvas, d, gdVertical, clNone, back.Color());
    d = Rect(d.Left + back.MarginX, d.Top + back.MarginY, d.Right - back.MarginX, d.Bottom - back.MarginY);
  }
  const TRect area = Rect(left, Bounds.Top, R.Right, Bounds.Bottom);
  FillMenuGradientPart(Canvas, area, back.GradientDirection(), back.ColorTo(), back.Color(), d);
  if (back.HasPicture()) CopyBackgroundPicture(Canvas, S, d, Bounds);
}

void DrawMenuSeparator(TCanvas& Canvas, const TCustomVadMenuStyler& S, TRect R) {
  const TSeparator& line = *S.Separator();
  R.Left += S.IconBar()->Size();
  const int y = R.Top + R.Height() / 2;
  const TRect band = Rect(R.Left, y - line.Width / 2, R.Right, y + (line.Width + 1) / 2);
  DrawMenuGradientLine(Canvas, band, line.Margin, line.GradientWidth, line.GradientType, line.GradientDirection(),
                       line.ColorTo(), line.Color());
}

}  // namespace

void DrawMenuItem(TMenuItem& Item, TCanvas& Canvas, const TRect& ARect, TOwnerDrawState State) {
  IVadMenu* menu = VadMenuOf(Item);
  if (!menu) return;
  const TCustomVadMenuStyler& S = *menu->GetCurrentMenuStyler();
  const bool bar = IsMenuBarItem(Item);
  const bool sideBar = !bar && ShowSideBar(Item) && IsInFirstMenuColumn(Item);
  TRect r = ARect;
  if (sideBar) {
    const int width = S.SideBar()->Size + S.SideBar()->SplitterWidth;
    r.Left += width;
    if (S.SideBar()->FPosition == spRight) r = Rect(r.Left - width, r.Top, r.Right - width, r.Bottom);
  }
  if (!bar) {
    const TRect bounds = PopupBounds(Item, ARect);
    if (sideBar && IsFirstVisibleItem(Item)) DrawSideBar(Canvas, S, bounds);
    DrawIconBar(Canvas, S, r, bounds);
    DrawBackground(Canvas, S, r, bounds);
  }
  if (Item.IsLine()) DrawMenuSeparator(Canvas, S, r);
  else DrawMenuItemContent(Item, *menu, Canvas, State, r, bar);
  if (!bar) DrawPopupFrame(Item, Canvas);
}

}  // namespace vad_toolbar
