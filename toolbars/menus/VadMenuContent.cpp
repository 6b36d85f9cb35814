#include "toolbars/menus/VadMenuContent.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbars/menus/VadMenuGradients.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/menus/VadMenuMDI.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {
namespace {

using namespace menus;

bool HasMaximisedMdiChild(IVadMenu& Menu) {
  const HWND client = GetMDIClientWindow(Menu);
  BOOL maximised = FALSE;
  return client && SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)) && maximised;
}

bool IsEdgeBarItem(const TMenuItem& Item, bool Last) {
  const TMenuItem& root = *Item.Parent();
  for (int i = 0; i < root.Count(); ++i) {
    const TMenuItem* edge = root.Items(Last ? root.Count() - 1 - i : i);
    if (edge->Visible()) return edge == &Item;
  }
  return false;
}

// The band's share for a bar item: the last one's runs to the strip's end, short of a maximised
// MDI child's caption buttons; the first one's runs under such a child's icon.
TRect BandClip(const TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, const TRect& R) {
  TRect clip = R;
  const bool child = HasMaximisedMdiChild(Menu);
  if (child && IsEdgeBarItem(Item, false)) clip.Left = std::min(clip.Left, 4);
  RECT strip{};
  if (IsEdgeBarItem(Item, true) && GetClientRect(WindowFromDC(Canvas.Handle()), &strip))
    clip.Right = std::max(clip.Right, strip.right - (child ? GetSystemMetrics(SM_CXMENUSIZE) * 3 : 0));
  return clip;
}

void DrawBarHighlight(TCanvas& Canvas, const TRootItem& Root, TOwnerDrawState State, const TRect& R,
                      const TMenuItem& Item, TColor LineColor, IVadMenu& Menu) {
  if (State.Contains(odSelected) || State.Contains(odHotLight)) {
    const bool selected = State.Contains(odSelected);
    auto colour = [&](int i) { return selected ? Root.SelectedColor(i) : Root.HoverColor(i); };
    DrawMenuMirrorBox(Canvas, R, true, selected ? Root.SelectedBorderColor : Root.HoverBorderColor,
                      selected ? Root.SelectedGradientDirection : Root.HoverGradientDirection, colour(3), colour(2),
                      colour(1), colour(0));
    if (selected && Item.Count() > 0) {
      Canvas.Pen()->SetColor(LineColor);
      Canvas.MoveTo(R.Left, R.Bottom - 1);
      Canvas.LineTo(R.Right - 1, R.Bottom - 1);
    }
  } else if (Root.Color() != clNone) {
    const TRect clip = BandClip(Item, Menu, Canvas, R);
    FillMenuGradientPart(Canvas, Rect(0, R.Top, clip.Right + 100, R.Bottom), Root.GradientDirection(), Root.ColorTo(),
                         Root.Color(), clip);
  }
}

bool HasImage(const TCustomImageList* List, int Index) { return List && Index >= 0 && Index < List->Count(); }

TRect SquareGlyphCell(const TRect& R, int IconSize) {
  TRect g = Rect(R.Left, R.Top + 1, R.Left + IconSize, R.Bottom - 1);
  const int side = std::min(g.Width(), g.Height());
  const int x = g.Left + (g.Width() - side) / 2, y = g.Top + (g.Height() - side) / 2;
  return Rect(x, y, x + side, y + side);
}

TRect CentredIn(const TRect& G, int W, int H) {
  const int x = G.Left + (G.Width() - W) / 2, y = G.Top + (G.Height() - H) / 2;
  return Rect(x, y, x + W, y + H);
}

// The styler's check or radio glyph in its box, centred in G.
void DrawMenuCheckGlyph(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TMenuItem& Item,
                        TOwnerDrawState State, const TRect& G) {
  const bool selected = State.Contains(odSelected);
  const TMarkColours& marks = selected ? S.SelectedItem()->Marks : S.IconBar()->Marks;
  const bool fill = !State.Contains(odDisabled);
  if (Item.RadioItem())
    DrawMenuBox(Canvas, G, fill, marks.RadioBorder, marks.RadioGradientDirection, marks.RadioColorTo, marks.RadioColor);
  else
    DrawMenuBox(Canvas, G, fill, marks.CheckBorder, marks.CheckGradientDirection, marks.CheckColorTo, marks.CheckColor);
  if (selected) DrawMenuBox(Canvas, G, false, S.SelectedItem()->BorderColor, gdVertical, clNone, clNone);
  TBitmap* glyph = Item.RadioItem() ? S.Glyphs()->Radio() : S.Glyphs()->Check();
  const TRect at = CentredIn(G, glyph->Width(), glyph->Height());
  Canvas.Draw(at.Left, at.Top, glyph);
}

void DrawPicture(TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, TOwnerDrawState State, TRect G, const TRect& R,
                 bool Bar) {
  const TCustomVadMenuStyler& S = *Menu.GetCurrentMenuStyler();
  TCustomImageList* list = Item.GetImageList();
  const bool hasImage = HasImage(list, Item.ImageIndex());
  const bool hasBitmap = !hasImage && Item.HasBitmap() && !Item.Bitmap()->Empty();
  if (Item.Checked() && (hasImage || hasBitmap)) {
    const TMarkColours& marks = State.Contains(odSelected) ? S.SelectedItem()->Marks : S.IconBar()->Marks;
    DrawMenuBox(Canvas, G, !State.Contains(odDisabled), marks.CheckBorder, marks.CheckGradientDirection,
                marks.CheckColorTo, marks.CheckColor);
  }
  if (Bar) G = Rect(R.Left + 6, G.Top, R.Left + 6 + G.Width(), G.Bottom);
  if (hasImage) {
    TCustomImageList* disabled = MenuDisabledImages(Menu.GetMenu());
    const bool useDisabled = !Item.Enabled() && HasImage(disabled, Item.ImageIndex());
    const TRect at = CentredIn(G, list->Width(), list->Height());
    (useDisabled ? disabled : list)->Draw(&Canvas, at.Left, at.Top, Item.ImageIndex(), Item.Enabled() || useDisabled);
  } else if (hasBitmap) {
    TBitmap* bitmap = Item.Bitmap();
    bitmap->SetTransparent(true);
    const TRect at = CentredIn(G, bitmap->Width(), bitmap->Height());
    Canvas.Draw(at.Left, at.Top, bitmap);
  } else if (Item.Checked() && !Bar) {
    DrawMenuCheckGlyph(Canvas, S, Item, State, G);
  }
}

// The styler's sub-menu glyph in its cell near the item's edge.
void DrawSubMenuArrow(TCanvas& Canvas, const TCustomVadMenuStyler& S, const TRect& R, bool RightAligned) {
  const int y = (R.Top + R.Bottom - 5) / 2;
  const int x = RightAligned ? R.Left + 5 : R.Right - 8;
  TBitmap* glyph = S.Glyphs()->SubMenu();
  const TRect at = CentredIn(Rect(x, y, x + 3, y + 6), glyph->Width(), glyph->Height());
  Canvas.Draw(at.Left, at.Top, glyph);
}

TPopupAlignment AlignmentOf(const TMenuItem& Item, bool Bar) {
  if (Bar) return paCenter;
  const auto* popup = dynamic_cast<const TPopupMenu*>(Item.GetParentMenu());
  return popup ? popup->Alignment() : paLeft;
}

}  // namespace

void DrawMenuItemContent(TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, TOwnerDrawState State, const TRect& R,
                         bool Bar) {
  const TCustomVadMenuStyler& S = *Menu.GetCurrentMenuStyler();
  if (Bar) {
    DrawBarHighlight(Canvas, *S.RootItem(), State, R, Item, S.Background()->Color(), Menu);
  } else if (State.Contains(odSelected)) {
    const TSelectedItem& sel = *S.SelectedItem();
    DrawMenuMirrorBox(Canvas, R, true, sel.BorderColor, sel.GradientDirection(), sel.ColorMirrorTo, sel.ColorMirror,
                      sel.ColorTo(), sel.Color());
  }
  const TPopupAlignment align = AlignmentOf(Item, Bar);
  const TRect g = SquareGlyphCell(R, S.IconBar()->Size());
  DrawPicture(Item, Menu, Canvas, State, g, R, Bar);
  if (!Bar && Item.Count() > 0 && !Item.GetParentMenu()->IsRightToLeft())
    DrawSubMenuArrow(Canvas, S, R, align == paRight);
  TRect text = R;
  if (!Bar) text.Left = R.Left + S.IconBar()->Size() + 8;
  else if (HasImage(Item.GetImageList(), Item.ImageIndex())) text.Left = R.Left + g.Width();
  const UINT format = (align == paRight ? DT_RIGHT : align == paCenter ? DT_CENTER : 0) | DT_SINGLELINE | DT_EXPANDTABS;
  const std::vector<String> parts = MenuCaptionParts(Item.Caption(), Menu.GetShowNotes());
  TRect measured = text;
  DrawMenuItemText(Item, Menu, Canvas, Item.Caption(), format | DT_CALCRECT | DT_NOCLIP, State, measured, Bar);
  const int offset = parts.size() > 1 ? 2 : (R.Height() - measured.Height()) / 2;
  text = Rect(Bar ? R.Left : text.Left, R.Top + offset, Bar ? R.Right : text.Right, R.Top + offset + measured.Height());
  DrawMenuItemText(Item, Menu, Canvas, Item.Caption(), format, State, text, Bar);
  if (Bar || Item.ShortCut() == scNone) return;
  TRect keys = Rect(R.Left, text.Top, R.Right - 10, text.Bottom);
  DrawMenuItemText(Item, Menu, Canvas, MenuShortCutText(Item.ShortCut(), Menu.GetIntlKeybShortCuts()),
                   DT_RIGHT | DT_SINGLELINE, State, keys, Bar);
}

}  // namespace vad_toolbar
