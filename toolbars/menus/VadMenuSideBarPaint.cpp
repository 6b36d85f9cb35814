#include "toolbars/menus/VadMenuSideBarPaint.h"

#include <cmath>

#include "platform/gdi/Gdi.h"
#include "toolbars/menus/VadMenuGradients.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {
namespace {

using namespace menus;

const TComponent* ParentComponent(const TMenuItem& Item) {
  const TMenuItem* parent = Item.Parent();
  if (!parent) return nullptr;
  if (!parent->Parent()) return Item.GetParentMenu();
  return parent;
}

bool IsTopItemOfPlainMenu(const TMenuItem& Item) {
  const TComponent* parent = ParentComponent(Item);
  return dynamic_cast<const TMenu*>(parent) && !dynamic_cast<const TVadPopupMenu*>(parent);
}

bool IsFirstLevelItem(const TMenuItem& Item) {
  if (dynamic_cast<const TPopupMenu*>(ParentComponent(Item))) return true;
  const TMenuItem* parent = Item.Parent();
  return parent && IsMenuBarItem(*parent);
}

bool IsInFirstVisibleDropDown(const TMenuItem& Item) {
  if (!dynamic_cast<TMainMenu*>(Item.GetParentMenu())) return IsTopItemOfPlainMenu(Item);
  const TMenuItem* parent = Item.Parent();
  if (!parent || !IsMenuBarItem(*parent)) return false;
  const TMenuItem& root = *parent->Parent();
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Visible()) return root.Items(i) == parent;
  return false;
}

bool IsPictureAtBottom(const TBackground& Image) {
  return Image.Position == bpBottomLeft || Image.Position == bpBottomRight || Image.Position == bpBottomCenter;
}

void DrawSideBarCaption(TCanvas& Canvas, const TSideBar& Bar, TBackground& Image, const TRect& SB) {
  if (Bar.Caption.empty()) return;
  Canvas.SetFont(Bar.Font());
  Canvas.Font()->SetOrientation(Bar.Direction == dUpToDown ? -900 : 900);
  const TSize extent = Canvas.TextExtent(Bar.Caption);
  const int cx = extent.cx, cy = extent.cy, height = SB.Height();
  int x = static_cast<int>(std::lround((Bar.Size - cy) / 2.0 - 0.5)), y = 0;
  const bool up = Bar.Direction == dDownToUp;
  if (Bar.Alignment == taCenter) y = static_cast<int>(std::lround((height + cx) / 2.0 - 0.5));
  else if ((Bar.Alignment == taRightJustify) == up) y = Bar.FOffsetY + cx;
  else y = height - Bar.FOffsetY - (IsPictureAtBottom(Image) ? Image.Image()->Height() : 0);
  if (!up) {
    y -= cx;
    x += cy + 1;
  }
  const int saved = SaveDC(Canvas.Handle());
  IntersectClipRect(Canvas.Handle(), SB.Left, SB.Top, SB.Right, SB.Bottom + 1);
  Canvas.Brush()->SetStyle(bsClear);
  const TColor colour = Bar.Font()->Color();
  const std::pair<TColor, int> copies[] = {{Bar.HighlightColor, -1}, {Bar.ShadowColor, 1}, {colour, 0}};
  for (const auto& [tone, shift] : copies) {
    if (tone == clNone) continue;
    Canvas.Font()->SetColor(tone);
    Canvas.TextOut(SB.Left + x + shift * Bar.Depth, SB.Top + y - shift * Bar.Depth, Bar.Caption);
  }
  RestoreDC(Canvas.Handle(), saved);
  Canvas.Font()->SetOrientation(0);
}

// A vertical bar that fades to ColorTo over GradientWidth pixels at its ends.
void DrawSplitter(TCanvas& Canvas, const TSideBar& Bar, const TRect& R) {
  const TRect line = Rect(R.Left, R.Top + Bar.SplitterMargin, R.Right, R.Bottom - Bar.SplitterMargin);
  if (line.Width() <= 0 || line.Height() <= 0) return;
  const int fade = std::min(Bar.SplitterGradientWidth, line.Height() / 2);
  const int top = Bar.SplitterGradientType != gtLeft ? fade : 0;
  const int bottom = Bar.SplitterGradientType != gtRight ? fade : 0;
  FillMenuGradient(Canvas, Rect(line.Left, line.Top + top, line.Right, line.Bottom - bottom), gdVertical, clNone,
                   Bar.SplitterColor);
  if (top) FillMenuGradient(Canvas, Rect(line.Left, line.Top, line.Right, line.Top + top), gdVertical,
                            Bar.SplitterColor, Bar.SplitterColorTo);
  if (bottom) FillMenuGradient(Canvas, Rect(line.Left, line.Bottom - bottom, line.Right, line.Bottom), gdVertical,
                               Bar.SplitterColorTo, Bar.SplitterColor);
}

}  // namespace

bool ShowSideBar(const TMenuItem& Item) {
  IVadMenu* menu = VadMenuOf(Item);
  if (!menu || !menu->GetCurrentMenuStyler()->SideBar()->Visible()) return false;
  switch (menu->GetCurrentMenuStyler()->SideBar()->VisibleIn) {
    case viFirstVisible: return IsInFirstVisibleDropDown(Item);
    case viFirstLevel: return IsFirstLevelItem(Item);
    default: return !IsMenuBarItem(Item);
  }
}

bool IsFirstVisibleItem(const TMenuItem& Item) {
  const TMenuItem* parent = Item.Parent();
  if (!parent) return false;
  for (int i = 0; i < parent->Count(); ++i)
    if (parent->Items(i)->Visible()) return parent->Items(i) == &Item;
  return false;
}

void DrawSideBar(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TRect& Bounds) {
  TSideBar& bar = *S.SideBar();
  bar.FPopupHeight = Bounds.Height();
  const int width = bar.Size + bar.SplitterWidth;
  const bool left = bar.FPosition == spLeft;
  const TRect sb = left ? Rect(Bounds.Left, Bounds.Top, Bounds.Left + width, Bounds.Bottom)
                        : Rect(Bounds.Right - width, Bounds.Top, Bounds.Right, Bounds.Bottom);
  DrawMenuBackground(Canvas, sb, *bar.Background(), true);
  if (bar.Image()->Color() != clNone && bar.Image()->HasPicture()) DrawMenuBackground(Canvas, sb, *bar.Image(), true);
  DrawSideBarCaption(Canvas, bar, *bar.Image(), sb);
  if (bar.BorderColor != clNone) {
    Canvas.Brush()->SetColor(bar.BorderColor);
    Canvas.FrameRect(left ? Rect(sb.Left, sb.Top, sb.Right - bar.SplitterWidth, sb.Bottom)
                          : Rect(sb.Left + bar.SplitterWidth, sb.Top, sb.Right, sb.Bottom));
  }
  if (bar.SplitterColor != clNone)
    DrawSplitter(Canvas, bar, left ? Rect(sb.Right - bar.SplitterWidth, sb.Top, sb.Right, sb.Bottom)
                                   : Rect(sb.Left, sb.Top, sb.Left + bar.SplitterWidth, sb.Bottom));
}

void DrawMenuBackground(TCanvas& Canvas, const TRect& R, TBackground& Back, bool Transparent) {
  const TRect area = Rect(R.Left + Back.MarginX, R.Top + Back.MarginY, R.Right - Back.MarginX, R.Bottom - Back.MarginY);
  if (area.Width() <= 0 || area.Height() <= 0) return;
  TBitmap& bitmap = *Back.Bitmap();
  bitmap.SetSize(area.Width(), area.Height());
  TPicture* picture = Back.HasPicture() ? Back.Image() : nullptr;
  const bool covers = picture && (Back.Position == bpTiled || Back.Position == bpStretched) &&
                      !picture->Graphic()->Transparent();
  // An opaque cache would otherwise keep the blank bitmap around the picture.
  if (Transparent || !covers)
    FillMenuGradient(*bitmap.Canvas(), Rect(0, 0, area.Width(), area.Height()), Back.GradientDirection(),
                     Back.ColorTo(), Back.Color());
  if (picture) {
    TCanvas& c = *bitmap.Canvas();
    const int w = picture->Width(), h = picture->Height();
    if (Back.Position == bpTiled) {
      for (int y = 0; w > 0 && h > 0 && y < area.Height(); y += h)
        for (int x = 0; x < area.Width(); x += w) c.Draw(x, y, picture->Graphic());
    } else if (Back.Position == bpStretched) {
      c.StretchDraw(Rect(0, 0, area.Width(), area.Height()), picture->Graphic());
    } else if (Back.Position == bpXY) {
      c.Draw(Back.OffsetX, Back.OffsetY, picture->Graphic());
    } else {
      int x = 0, y = 0;
      Back.CalcPicturePosition(Rect(0, 0, area.Width(), area.Height()), TSize{w, h}, x, y);
      c.Draw(x, y, picture->Graphic());
    }
  }
  Canvas.Draw(area.Left, area.Top, &bitmap);
}

}  // namespace vad_toolbar
