/*
 * Paints one menu item in layers, from the back to the front. For popup items DrawMenuItem first
 * finds the bounds of the whole popup, then draws side bar, icon bar and background as slices of
 * that area, so that separately painted items look like one surface. The separator or the item's
 * content follows, and the popup frame comes last. Items of the menu bar get only the separator or
 * content step.
 */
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
TRect PopupBounds(const TMenuItem& item, const TRect& rect) {
  const TRect own = GetMenuItemRect(&item);
  if (own.Width() <= 0) return rect;
  TRect bounds = own;
  const TMenuItem& parent = *item.Parent();
  for (int i = 0; i < parent.Count(); ++i) {
    const TRect r = GetMenuItemRect(parent.Items(i));
    // Items without a rectangle are left out, as they would pull the bounds towards wrong
    // coordinates.
    if (r.Width() <= 0) continue;
    bounds = Rect(std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top), std::max(bounds.Right, r.Right),
                  std::max(bounds.Bottom, r.Bottom));
  }
  // The item is known in both coordinate systems, so its offset moves the whole popup. If the item
  // is reported at 500, 340 and drawn at 0, 40, the offset is -500, -300, and a popup top of 300
  // becomes 0.
  const int dx = rect.Left - own.Left, dy = rect.Top - own.Top;
  return Rect(bounds.Left + dx, bounds.Top + dy, bounds.Right + dx - 17, bounds.Bottom + dy);
}

void DrawIconBar(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& r, const TRect& bounds) {
  const TIconBar& bar = *s.IconBar();
  // The column is as tall as the popup while `r` limits the painting to this item, which makes the
  // gradient continue from row to row.
  const TRect column = Rect(r.Left, bounds.Top, r.Left + bar.Size(), bounds.Bottom);
  FillMenuGradientPart(canvas, column, bar.GradientDirection(), bar.ColorTo(), bar.Color(), r);
  if (bar.SeparatorColor() == clNone) return;
  canvas.Pen()->SetColor(bar.SeparatorColor());
  // The separator takes the bar's last pixel column: a bar of 24 starting at 0 has it at 23.
  canvas.MoveTo(column.Right - 1, r.Top);
  canvas.LineTo(column.Right - 1, r.Bottom);
}

// The picture is laid out once per popup size and picture in the styler's cache and copied per item.
void CopyBackgroundPicture(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& d, const TRect& bounds) {
  TBitmap& cache = *s.BackgroundBitmap();
  const TRect area = Rect(0, 0, bounds.Width(), bounds.Height());
  const int stamp = s.Background()->PictureStamp();
  // The styler holds a single cached picture, so a popup of another size or a changed picture
  // stamp replaces it. Without the stamp test, a new picture of the same layout size would not
  // show.
  if (cache.Width() != area.Width() || cache.Height() != area.Height() || s.BackgroundBitmapStamp() != stamp) {
    s.BackgroundBitmapStamp() = stamp;
    cache.SetSize(area.Width(), area.Height());
    DrawMenuBackground(*cache.Canvas(), area, *s.Background(), false);
  }
  // The cache starts at 0, 0, so the popup's origin is taken off to find the item's share.
  const TRect from = Rect(d.Left - bounds.Left, d.Top - bounds.Top, d.Right - bounds.Left, d.Bottom - bounds.Top);
  canvas.CopyRect(d, cache.Canvas(), from);
}

void DrawBackground(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& r, const TRect& bounds) {
  TBackground& back = *s.Background();
  const int left = r.Left + s.IconBar()->Size();
  TRect d = Rect(left, r.Top, r.Right, r.Bottom);
  if (back.MarginX() > 0 || back.MarginY() > 0) {
    // Lays the plain colour under the whole item first, because the gradient and picture below
    // cover only the area inside the margins.
    FillMenuGradient(canvas, d, gdVertical, clNone, back.Color());
    d = Rect(d.Left + back.MarginX(), d.Top + back.MarginY(), d.Right - back.MarginX(), d.Bottom - back.MarginY());
  }
  // Again the popup's full height, so that the gradient does not start anew in each item; `d` is
  // the clip.
  const TRect area = Rect(left, bounds.Top, r.Right, bounds.Bottom);
  FillMenuGradientPart(canvas, area, back.GradientDirection(), back.ColorTo(), back.Color(), d);
  if (back.HasPicture()) CopyBackgroundPicture(canvas, s, d, bounds);
}

void DrawMenuSeparator(TCanvas& canvas, const TCustomVadMenuStyler& s, TRect r) {
  const TSeparator& line = *s.Separator();
  r.Left += s.IconBar()->Size();
  const int y = r.Top + r.Height() / 2;
  // An odd width puts its extra row below the middle: width 3 covers y - 1 to y + 1, and width 1
  // covers just y.
  const TRect band = Rect(r.Left, y - line.Width() / 2, r.Right, y + (line.Width() + 1) / 2);
  DrawMenuGradientLine(canvas, band, line.Margin(), line.GradientWidth(), line.GradientType(), line.GradientDirection(),
                       line.ColorTo(), line.Color());
}

}  // namespace

void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) {
  IVadMenu* menu = VadMenuOf(item);
  if (!menu) return;
  const TCustomVadMenuStyler& s = *menu->GetCurrentMenuStyler();
  const bool bar = IsMenuBarItem(item);
  const bool sideBar = !bar && ShowSideBar(item) && IsInFirstMenuColumn(item);
  TRect r = rect;
  if (sideBar) {
    const int width = s.SideBar()->Size() + s.SideBar()->SplitterWidth();
    r.Left += width;
    // Undoes the shift for a bar on the right and takes the width off the other side. With a bar
    // of 30, an item from 0 to 200 becomes 30 to 200 for a left bar and 0 to 170 for a right one.
    if (s.SideBar()->Position() == spRight) r = Rect(r.Left - width, r.Top, r.Right - width, r.Bottom);
  }
  if (!bar) {
    // Uses `rect`, not the shifted `r`, since the offset is found by comparing it with the item's
    // full rectangle.
    const TRect bounds = PopupBounds(item, rect);
    // The side bar spans the popup, so the first visible item draws it on behalf of the others.
    if (sideBar && IsFirstVisibleItem(item)) DrawSideBar(canvas, s, bounds);
    DrawIconBar(canvas, s, r, bounds);
    DrawBackground(canvas, s, r, bounds);
  }
  if (item.IsLine()) DrawMenuSeparator(canvas, s, r);
  else DrawMenuItemContent(item, *menu, canvas, state, r, bar);
  // The frame has to follow the item's own layers, which would paint over it.
  if (!bar) DrawPopupFrame(item, canvas);
}

}  // namespace vad_toolbar
