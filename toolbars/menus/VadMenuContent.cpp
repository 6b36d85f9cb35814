/*
 * Paints one menu item, on the menu bar or in a popup, in the colours of the menu's current
 * styler. DrawMenuItemContent works from back to front: highlight or band, then picture or check
 * glyph, then sub-menu arrow, then caption and short cut. Bar items take their own path for the
 * background, picture position and alignment. The helpers keep no state between calls, so
 * everything they need arrives as arguments.
 */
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

// WM_MDIGETACTIVE returns the active child and writes its maximised flag through the last
// parameter, so both are tested. No client window, no child or a child that is not maximised each
// give false.
bool HasMaximisedMdiChild(IVadMenu& menu) {
  const HWND client = GetMDIClientWindow(menu);
  BOOL maximised = FALSE;
  return client && SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)) && maximised;
}

// Walks from the chosen end past hidden items, and the first visible one decides. With a hidden
// item followed by A and B, A is the first and B the last. The item must have a parent, which is
// dereferenced at once.
bool IsEdgeBarItem(const TMenuItem& item, bool last) {
  const TMenuItem& root = *item.Parent();
  for (int i = 0; i < root.Count(); ++i) {
    const TMenuItem* edge = root.Items(last ? root.Count() - 1 - i : i);
    if (edge->Visible()) return edge == &item;
  }
  return false;
}

// The band's share for a bar item: the last one's runs to the strip's end, short of a maximised
// MDI child's caption buttons; the first one's runs under such a child's icon.
TRect BandClip(const TMenuItem& item, IVadMenu& menu, TCanvas& canvas, const TRect& r) {
  TRect clip = r;
  const bool child = HasMaximisedMdiChild(menu);
  if (child && IsEdgeBarItem(item, false)) clip.Left = std::min(clip.Left, 4);
  RECT strip{};
  // A strip 800 wide with a menu button width of 20 gives 800 - 60 = 740 under a maximised child.
  // The maximum keeps an item that already reaches further at its own edge, and a canvas without a
  // window leaves the clip as it was.
  if (IsEdgeBarItem(item, true) && GetClientRect(WindowFromDC(canvas.Handle()), &strip))
    clip.Right = std::max(clip.Right, strip.right - (child ? GetSystemMetrics(SM_CXMENUSIZE) * 3 : 0));
  return clip;
}

void DrawBarHighlight(TCanvas& canvas, const TRootItem& root, TOwnerDrawState state, const TRect& r,
                      const TMenuItem& item, TColor lineColor, IVadMenu& menu) {
  // Selected wins when both states are set, as every colour below is chosen by that one flag.
  if (state.Contains(odSelected) || state.Contains(odHotLight)) {
    const bool selected = state.Contains(odSelected);
    // Indices are handed over from 3 down to 0 because the box takes its mirror colours first, as
    // the popup highlight's call shows.
    auto colour = [&](int i) { return selected ? root.SelectedColor(i) : root.HoverColor(i); };
    DrawMenuMirrorBox(canvas, r, true, selected ? root.SelectedBorderColor() : root.HoverBorderColor(),
                      selected ? root.SelectedGradientDirection() : root.HoverGradientDirection(), colour(3), colour(2),
                      colour(1), colour(0));
    // Paints over the box's bottom edge, so it must come after the box. LineTo leaves out its end
    // point: for an item from 10 to 60 the line covers 10 to 58, and the right border's pixel at
    // 59 survives.
    if (selected && item.Count() > 0) {
      canvas.Pen()->SetColor(lineColor);
      canvas.MoveTo(r.Left, r.Bottom - 1);
      canvas.LineTo(r.Right - 1, r.Bottom - 1);
    }
  } else if (root.Color() != clNone) {
    // The gradient is measured from the strip's left end and not from the item's, so an item's
    // shade depends on where it stands. With the clip ending at 200 the gradient spans 0 to 300.
    const TRect clip = BandClip(item, menu, canvas, r);
    FillMenuGradientPart(canvas, Rect(0, r.Top, clip.Right + 100, r.Bottom), root.GradientDirection(), root.ColorTo(),
                         root.Color(), clip);
  }
}

// Covers a missing list, a negative index and an index beyond the list, so callers can draw
// without further tests.
bool HasImage(const TCustomImageList* list, int index) { return list && index >= 0 && index < list->Count(); }

// Takes the largest square that fits the icon column, with a pixel spared above and below. An item
// of 200 by 22 at the origin with icon size 24 leaves 24 by 20, hence a square from (2, 1) to (22,
// 21).
TRect SquareGlyphCell(const TRect& r, int iconSize) {
  TRect g = Rect(r.Left, r.Top + 1, r.Left + iconSize, r.Bottom - 1);
  const int side = std::min(g.Width(), g.Height());
  const int x = g.Left + (g.Width() - side) / 2, y = g.Top + (g.Height() - side) / 2;
  return Rect(x, y, x + side, y + side);
}

// A picture larger than the cell overhangs evenly: 24 wide in a cell of 20 starts 2 pixels to its
// left.
TRect CentredIn(const TRect& g, int w, int h) {
  const int x = g.Left + (g.Width() - w) / 2, y = g.Top + (g.Height() - h) / 2;
  return Rect(x, y, x + w, y + h);
}

// The styler's check or radio glyph in its box, centred in `g`.
void DrawMenuCheckGlyph(TCanvas& canvas, const TCustomVadMenuStyler& s, const TMenuItem& item, TOwnerDrawState state,
                        const TRect& g) {
  const bool selected = state.Contains(odSelected);
  const TMarkColours& marks = selected ? s.SelectedItem()->Marks() : s.IconBar()->Marks();
  const bool fill = !state.Contains(odDisabled);
  if (item.RadioItem())
    DrawMenuBox(canvas, g, fill, marks.RadioBorder, marks.RadioGradientDirection, marks.RadioColorTo, marks.RadioColor);
  else
    DrawMenuBox(canvas, g, fill, marks.CheckBorder, marks.CheckGradientDirection, marks.CheckColorTo, marks.CheckColor);
  // Adds the selection's frame without a fill, so the mark's box stays visible beneath; the glyph
  // is drawn last to lie on top.
  if (selected) DrawMenuBox(canvas, g, false, s.SelectedItem()->BorderColor(), gdVertical, clNone, clNone);
  TBitmap* glyph = item.RadioItem() ? s.Glyphs()->Radio() : s.Glyphs()->Check();
  const TRect at = CentredIn(g, glyph->Width(), glyph->Height());
  canvas.Draw(at.Left, at.Top, glyph);
}

void DrawPicture(TMenuItem& item, IVadMenu& menu, TCanvas& canvas, TOwnerDrawState state, TRect g, const TRect& r,
                 bool bar) {
  const TCustomVadMenuStyler& s = *menu.GetCurrentMenuStyler();
  TCustomImageList* list = item.GetImageList();
  const bool hasImage = HasImage(list, item.ImageIndex());
  // The image list takes precedence over the item's own bitmap, and HasBitmap is asked before
  // Bitmap is touched.
  const bool hasBitmap = !hasImage && item.HasBitmap() && !item.Bitmap()->Empty();
  // A checked item with a picture shows its state by this box instead of a check glyph, so the box
  // has to be drawn before the picture.
  if (item.Checked() && (hasImage || hasBitmap)) {
    const TMarkColours& marks = state.Contains(odSelected) ? s.SelectedItem()->Marks() : s.IconBar()->Marks();
    DrawMenuBox(canvas, g, !state.Contains(odDisabled), marks.CheckBorder, marks.CheckGradientDirection,
                marks.CheckColorTo, marks.CheckColor);
  }
  if (bar) g = Rect(r.Left + 6, g.Top, r.Left + 6 + g.Width(), g.Bottom);
  if (hasImage) {
    TCustomImageList* disabled = MenuDisabledImages(menu.GetMenu());
    // The disabled list is used only if it has this index; otherwise the normal list draws with
    // its enabled flag false. With the disabled list the flag is true, so its image is not greyed
    // a second time.
    const bool useDisabled = !item.Enabled() && HasImage(disabled, item.ImageIndex());
    const TRect at = CentredIn(g, list->Width(), list->Height());
    (useDisabled ? disabled : list)->Draw(&canvas, at.Left, at.Top, item.ImageIndex(), item.Enabled() || useDisabled);
  } else if (hasBitmap) {
    TBitmap* bitmap = item.Bitmap();
    bitmap->SetTransparent(true);
    const TRect at = CentredIn(g, bitmap->Width(), bitmap->Height());
    canvas.Draw(at.Left, at.Top, bitmap);
  } else if (item.Checked() && !bar) {
    // Reached only without any picture; a checked bar item in that case shows no mark.
    DrawMenuCheckGlyph(canvas, s, item, state, g);
  }
}

// The styler's sub-menu glyph in its cell near the item's edge.
void DrawSubMenuArrow(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& r, bool rightAligned) {
  // For an item from 0 to 22 high and 200 wide, the cell is 3 by 6 pixels at (192, 8).
  const int y = (r.Top + r.Bottom - 5) / 2;
  const int x = rightAligned ? r.Left + 5 : r.Right - 8;
  TBitmap* glyph = s.Glyphs()->SubMenu();
  const TRect at = CentredIn(Rect(x, y, x + 3, y + 6), glyph->Width(), glyph->Height());
  canvas.Draw(at.Left, at.Top, glyph);
}

TPopupAlignment AlignmentOf(const TMenuItem& item, bool bar) {
  if (bar) return paCenter;
  // The cast yields null for an item whose menu is not a popup menu, and such items align left.
  const auto* popup = dynamic_cast<const TPopupMenu*>(item.GetParentMenu());
  return popup ? popup->Alignment() : paLeft;
}

}  // namespace

void DrawMenuItemContent(TMenuItem& item, IVadMenu& menu, TCanvas& canvas, TOwnerDrawState state, const TRect& r,
                         bool bar) {
  // The styler is dereferenced unchecked here and in DrawPicture, so the menu must have a current
  // one.
  const TCustomVadMenuStyler& s = *menu.GetCurrentMenuStyler();
  if (bar) {
    DrawBarHighlight(canvas, *s.RootItem(), state, r, item, s.Background()->Color(), menu);
  } else if (state.Contains(odSelected)) {
    const TSelectedItem& sel = *s.SelectedItem();
    DrawMenuMirrorBox(canvas, r, true, sel.BorderColor(), sel.GradientDirection(), sel.ColorMirrorTo(),
                      sel.ColorMirror(), sel.ColorTo(), sel.Color());
  }
  const TPopupAlignment align = AlignmentOf(item, bar);
  const TRect g = SquareGlyphCell(r, s.IconBar()->Size());
  DrawPicture(item, menu, canvas, state, g, r, bar);
  // Right-to-left menus get no arrow from this code.
  if (!bar && item.Count() > 0 && !item.GetParentMenu()->IsRightToLeft())
    DrawSubMenuArrow(canvas, s, r, align == paRight);
  TRect text = r;
  // Popup captions keep this inset with or without a picture, so they line up in a column.
  if (!bar) text.Left = r.Left + s.IconBar()->Size() + 8;
  else if (HasImage(item.GetImageList(), item.ImageIndex())) text.Left = r.Left + g.Width();
  const UINT format = (align == paRight ? DT_RIGHT : align == paCenter ? DT_CENTER : 0) | DT_SINGLELINE | DT_EXPANDTABS;
  const std::vector<String> parts = MenuCaptionParts(item.Caption(), menu.GetShowNotes());
  // DT_CALCRECT writes the size into the rectangle it is given, hence the copy: text keeps its
  // left and right edges for the real drawing.
  TRect measured = text;
  DrawMenuItemText(item, menu, canvas, item.Caption(), format | DT_CALCRECT | DT_NOCLIP, state, measured, bar);
  // A caption of several parts starts 2 pixels from the top; a single one is centred, so 14 in a
  // height of 22 starts at 4.
  const int offset = parts.size() > 1 ? 2 : (r.Height() - measured.Height()) / 2;
  // On the bar the rectangle spans the whole item, so DT_CENTER centres across its full width.
  text = Rect(bar ? r.Left : text.Left, r.Top + offset, bar ? r.Right : text.Right, r.Top + offset + measured.Height());
  DrawMenuItemText(item, menu, canvas, item.Caption(), format, state, text, bar);
  if (bar || item.ShortCut() == scNone) return;
  // Shares the caption's top and bottom, which puts the short cut on the same line, and ends 10
  // pixels before the right edge.
  TRect keys = Rect(r.Left, text.Top, r.Right - 10, text.Bottom);
  DrawMenuItemText(item, menu, canvas, MenuShortCutText(item.ShortCut(), menu.GetIntlKeybShortCuts()),
                   DT_RIGHT | DT_SINGLELINE, state, keys, bar);
}

}  // namespace vad_toolbar
