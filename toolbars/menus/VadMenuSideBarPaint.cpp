/*
 * Decides whether an item's popup carries the styler's side bar, and paints that bar as well as
 * gradient and picture backgrounds. ShowSideBar chooses the test by the bar's VisibleIn.
 * DrawSideBar then paints background, picture, caption, border and splitter in that order, each
 * over the one before. Backgrounds are composed in the record's own bitmap and copied to the
 * canvas, so the bitmap is overwritten at the next draw.
 */
#include "toolbars/menus/VadMenuSideBarPaint.h"

#include <cmath>

#include "platform/gdi/Gdi.h"
#include "toolbars/menus/VadMenuGradients.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {
namespace {

using namespace menus;

// The parent of a top item is the menu's root item, which has no parent itself; the menu stands in
// for it here, so callers can test the menu's class. The root gives nullptr.
const TComponent* ParentComponent(const TMenuItem& item) {
  const TMenuItem* parent = item.Parent();
  if (!parent) return nullptr;
  if (!parent->Parent()) return item.GetParentMenu();
  return parent;
}

bool IsTopItemOfPlainMenu(const TMenuItem& item) {
  const TComponent* parent = ParentComponent(item);
  return dynamic_cast<const TMenu*>(parent) && !dynamic_cast<const TVadPopupMenu*>(parent);
}

bool IsFirstLevelItem(const TMenuItem& item) {
  if (dynamic_cast<const TPopupMenu*>(ParentComponent(item))) return true;
  const TMenuItem* parent = item.Parent();
  return parent && IsMenuBarItem(*parent);
}

// In a main menu only the direct children of the first visible bar item pass: with the first bar
// item hidden, those of the second do. Deeper sub-menus fail because their parent is not a bar
// item.
bool IsInFirstVisibleDropDown(const TMenuItem& item) {
  if (!dynamic_cast<TMainMenu*>(item.GetParentMenu())) return IsTopItemOfPlainMenu(item);
  const TMenuItem* parent = item.Parent();
  if (!parent || !IsMenuBarItem(*parent)) return false;
  const TMenuItem& root = *parent->Parent();
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Visible()) return root.Items(i) == parent;
  return false;
}

bool IsPictureAtBottom(const TBackground& image) {
  return image.Position() == bpBottomLeft || image.Position() == bpBottomRight || image.Position() == bpBottomCenter;
}

// GDI measures text as if it were horizontal, so cx is the caption's length along the bar and cy
// its thickness across it. Orientation counts tenths of a degree: 900 reads upwards.
void DrawSideBarCaption(TCanvas& canvas, const TSideBar& bar, TBackground& image, const TRect& sb) {
  if (bar.Caption().empty()) return;
  canvas.SetFont(bar.Font());
  canvas.Font()->SetOrientation(bar.Direction() == dUpToDown ? -900 : 900);
  const TSize extent = canvas.TextExtent(bar.Caption());
  const int cx = extent.cx, cy = extent.cy, height = sb.Height();
  // Centres the text across the bar without its splitter; 8 or 9 spare pixels both give 4.
  int x = static_cast<int>(std::lround((bar.Size() - cy) / 2.0 - 0.5)), y = 0;
  const bool up = bar.Direction() == dDownToUp;
  // Here y is the caption's lower end, where text reading upwards starts. A height of 200 and a
  // length of 80 give 140 when centred, so the text spans 60 to 140. Otherwise it sits at the top
  // for right-justified upward or left-justified downward text, else at the bottom, above a
  // picture placed there.
  if (bar.Alignment() == taCenter) y = static_cast<int>(std::lround((height + cx) / 2.0 - 0.5));
  else if ((bar.Alignment() == taRightJustify) == up) y = bar.OffsetY() + cx;
  else y = height - bar.OffsetY() - (IsPictureAtBottom(image) ? image.Image()->Height() : 0);
  // Text reading downwards starts at its upper end and has the tops of its letters to the right,
  // so the start moves up by the length and right by the thickness.
  if (!up) {
    y -= cx;
    x += cy + 1;
  }
  const int saved = SaveDC(canvas.Handle());
  IntersectClipRect(canvas.Handle(), sb.Left, sb.Top, sb.Right, sb.Bottom + 1);
  canvas.Brush()->SetStyle(bsClear);
  const TColor colour = bar.Font()->Color();
  // The order matters: the caption's own colour comes last and covers both copies. With a Depth of
  // 1 the highlight lies one pixel left and down, the shadow one pixel right and up.
  const std::pair<TColor, int> copies[] = {{bar.HighlightColor(), -1}, {bar.ShadowColor(), 1}, {colour, 0}};
  for (const auto& [tone, shift] : copies) {
    if (tone == clNone) continue;
    canvas.Font()->SetColor(tone);
    canvas.TextOut(sb.Left + x + shift * bar.Depth(), sb.Top + y - shift * bar.Depth(), bar.Caption());
  }
  RestoreDC(canvas.Handle(), saved);
  canvas.Font()->SetOrientation(0);
}

// A vertical bar that fades to ColorTo over GradientWidth pixels at its ends.
void DrawSplitter(TCanvas& canvas, const TSideBar& bar, const TRect& r) {
  const TRect line = Rect(r.Left, r.Top + bar.SplitterMargin(), r.Right, r.Bottom - bar.SplitterMargin());
  if (line.Width() <= 0 || line.Height() <= 0) return;
  // Half the height is the limit, so the two fades can't overlap: a width of 30 on a line of 40
  // becomes 20.
  const int fade = std::min(bar.SplitterGradientWidth(), line.Height() / 2);
  // gtLeft leaves out the upper fade and gtRight the lower one; other types get both.
  const int top = bar.SplitterGradientType() != gtLeft ? fade : 0;
  const int bottom = bar.SplitterGradientType() != gtRight ? fade : 0;
  FillMenuGradient(canvas, Rect(line.Left, line.Top + top, line.Right, line.Bottom - bottom), gdVertical, clNone,
                   bar.SplitterColor());
  if (top)
    FillMenuGradient(canvas, Rect(line.Left, line.Top, line.Right, line.Top + top), gdVertical, bar.SplitterColor(),
                     bar.SplitterColorTo());
  if (bottom)
    FillMenuGradient(canvas, Rect(line.Left, line.Bottom - bottom, line.Right, line.Bottom), gdVertical,
                     bar.SplitterColorTo(), bar.SplitterColor());
}

}  // namespace

bool ShowSideBar(const TMenuItem& item) {
  IVadMenu* menu = VadMenuOf(item);
  if (!menu || !menu->GetCurrentMenuStyler()->SideBar()->Visible()) return false;
  switch (menu->GetCurrentMenuStyler()->SideBar()->VisibleIn()) {
    case viFirstVisible: return IsInFirstVisibleDropDown(item);
    case viFirstLevel: return IsFirstLevelItem(item);
    default: return !IsMenuBarItem(item);
  }
}

bool IsFirstVisibleItem(const TMenuItem& item) {
  const TMenuItem* parent = item.Parent();
  if (!parent) return false;
  for (int i = 0; i < parent->Count(); ++i)
    if (parent->Items(i)->Visible()) return parent->Items(i) == &item;
  return false;
}

void DrawSideBar(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& bounds) {
  TSideBar& bar = *s.SideBar();
  bar.SetPopupHeight(bounds.Height());
  // The splitter takes the side facing the items. With Size 22 and a splitter of 2, a left bar
  // covers 0 to 24 and its splitter 22 to 24; the border leaves the splitter out.
  const int width = bar.Size() + bar.SplitterWidth();
  const bool left = bar.Position() == spLeft;
  const TRect sb = left ? Rect(bounds.Left, bounds.Top, bounds.Left + width, bounds.Bottom)
                        : Rect(bounds.Right - width, bounds.Top, bounds.Right, bounds.Bottom);
  DrawMenuBackground(canvas, sb, *bar.Background(), true);
  if (bar.Image()->Color() != clNone && bar.Image()->HasPicture()) DrawMenuBackground(canvas, sb, *bar.Image(), true);
  DrawSideBarCaption(canvas, bar, *bar.Image(), sb);
  if (bar.BorderColor() != clNone) {
    canvas.Brush()->SetColor(bar.BorderColor());
    canvas.FrameRect(left ? Rect(sb.Left, sb.Top, sb.Right - bar.SplitterWidth(), sb.Bottom)
                          : Rect(sb.Left + bar.SplitterWidth(), sb.Top, sb.Right, sb.Bottom));
  }
  if (bar.SplitterColor() != clNone)
    DrawSplitter(canvas, bar,
                 left ? Rect(sb.Right - bar.SplitterWidth(), sb.Top, sb.Right, sb.Bottom)
                      : Rect(sb.Left, sb.Top, sb.Left + bar.SplitterWidth(), sb.Bottom));
}

void DrawMenuBackground(TCanvas& canvas, const TRect& r, TBackground& back, bool transparent) {
  const TRect area =
      Rect(r.Left + back.MarginX(), r.Top + back.MarginY(), r.Right - back.MarginX(), r.Bottom - back.MarginY());
  if (area.Width() <= 0 || area.Height() <= 0) return;
  TBitmap& bitmap = *back.Bitmap();
  bitmap.SetSize(area.Width(), area.Height());
  TPicture* picture = back.HasPicture() ? back.Image() : nullptr;
  // Only a tiled or stretched picture reaches every pixel, and a transparent one still shows what
  // lies beneath.
  const bool covers =
      picture && (back.Position() == bpTiled || back.Position() == bpStretched) && !picture->Graphic()->Transparent();
  // An opaque cache would otherwise keep the blank bitmap around the picture.
  if (transparent || !covers)
    FillMenuGradient(*bitmap.Canvas(), Rect(0, 0, area.Width(), area.Height()), back.GradientDirection(),
                     back.ColorTo(), back.Color());
  if (picture) {
    TCanvas& c = *bitmap.Canvas();
    const int w = picture->Width(), h = picture->Height();
    if (back.Position() == bpTiled) {
      // The size checks keep an empty picture from looping forever, as neither step would advance.
      for (int y = 0; w > 0 && h > 0 && y < area.Height(); y += h)
        for (int x = 0; x < area.Width(); x += w) c.Draw(x, y, picture->Graphic());
    } else if (back.Position() == bpStretched) {
      c.StretchDraw(Rect(0, 0, area.Width(), area.Height()), picture->Graphic());
    } else if (back.Position() == bpXY) {
      c.Draw(back.OffsetX(), back.OffsetY(), picture->Graphic());
    } else {
      int x = 0, y = 0;
      back.CalcPicturePosition(Rect(0, 0, area.Width(), area.Height()), TSize{w, h}, x, y);
      c.Draw(x, y, picture->Graphic());
    }
  }
  canvas.Draw(area.Left, area.Top, &bitmap);
}

}  // namespace vad_toolbar
