/*
 * Works out how much room an owner-drawn item needs before it is painted. MeasureMenuItem starts
 * from the picture column, adds the caption with its short cut, then side bar and notes for popup
 * items, and finally takes the larger of picture and text height. The caption and column helpers
 * also serve the painting code, so measuring and painting split captions and find columns by the
 * same rules.
 */
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/SystemParameters.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbars/menus/VadMenuIntf.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/menus/VadMenuSideBarPaint.h"

namespace vad_toolbar {
namespace {

// Two characters, a backslash and an n, not a line break. MenuCaptionParts skips exactly these two
// with `at + 2`.
constexpr char16_t kNoteSeparator[] = u"\\n";
constexpr uint16_t kWinFlag = 0x200;

TSize CalcText(TCanvas& canvas, const String& text) {
  RECT r{0, 0, 0, 0};
  DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return TSize{r.right - r.left, r.bottom - r.top};
}

// Where the styler asks for the system font, the canvas keeps the font it came with. In a popup
// the styler's own font comes first, and the selected item's font counts only if the styler has
// none of its own.
void SelectItemFont(TCanvas& canvas, const TCustomVadMenuStyler& s, bool bar) {
  if (bar) {
    if (!s.RootItem()->UseSystemFont()) canvas.SetFont(s.RootItem()->Font());
  } else if (!s.UseSystemFont()) {
    canvas.SetFont(s.Font());
  } else if (!s.SelectedItem()->UseSystemFont()) {
    canvas.SetFont(s.SelectedItem()->Font());
  }
}

// A bar item starts as large as the desktop's menu-bar buttons; without an
// answer it keeps what the menu passed.
void StartAsMenuBarButton(int& width, int& height) {
  NONCLIENTMETRICS metrics;
  // SystemParametersInfo needs the structure's size filled in before the call.
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return;
  width = metrics.iMenuWidth;
  height = metrics.iMenuHeight;
}

// Width and height of the picture column before the text.
void MeasurePicture(const TMenuItem& item, bool bar, int& width, int& height) {
  TCustomImageList* list = item.GetImageList();
  // In a popup the image list counts even for an item without an image, so that such rows are as
  // tall as their neighbours.
  if (list && (item.ImageIndex() >= 0 || !bar)) {
    if (bar) width = list->Width();
    else height = std::max(height, list->Height());
  } else if (item.HasBitmap() && !item.Bitmap()->Empty()) {
    if (bar) width = item.Bitmap()->Width();
    else height = std::max(height, item.Bitmap()->Height());
  } else if (bar) {
    // Cancels the 7 that MeasureMenuItem adds to the text, so a bar item without a picture is
    // exactly as wide as its text.
    width = -7;
  } else {
    height -= 3;
  }
}

// Every part before the last adds a line of the note font's height; all count
// for width, beside the icon bar and clear of the strip the region cuts away.
void MeasureNotes(TCanvas& canvas, const TCustomVadMenuStyler& s, const std::vector<String>& parts, int& width,
                  int& textH) {
  canvas.SetFont(s.NotesFont());
  const int line = canvas.TextHeight(u"gh");
  int widest = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The caller has already counted the caption's line, so n parts add n - 1 lines: a caption
    // with two notes adds two.
    if (i + 1 < parts.size()) textH += line;
    widest = std::max(widest, canvas.TextWidth(parts[i]));
  }
  if (widest > 0) width = std::max(width, widest + s.IconBar()->Size() + 25 + 17);
}

}  // namespace

// Returns at least one part, even for an empty caption, so callers may use front() without a
// check. The caption Open\nLoads a file gives "Open" and "Loads a file"; a separator at the very
// end gives an empty last part.
std::vector<String> MenuCaptionParts(const String& caption, bool showNotes) {
  std::vector<String> parts;
  if (!showNotes) return {caption};
  size_t start = 0;
  for (size_t at; (at = caption.find(kNoteSeparator, start)) != String::npos; start = at + 2)
    parts.push_back(caption.substr(start, at - start));
  parts.push_back(caption.substr(start));
  return parts;
}

bool IsMenuBarItem(const TMenuItem& item) {
  return item.Parent() && !item.Parent()->Parent() && dynamic_cast<TMainMenu*>(item.GetParentMenu());
}

bool IsInFirstMenuColumn(const TMenuItem& item) {
  const TMenuItem* parent = item.Parent();
  if (!parent) return true;
  // The loop includes the item itself, so an item that starts a new column is already outside the
  // first one. Breaks on hidden items do not count.
  for (int i = 0; i <= item.MenuIndex(); ++i)
    if (parent->Items(i)->Visible() && parent->Items(i)->Break() != mbNone) return false;
  return true;
}

void MeasureMenuItem(TMenuItem& item, TCanvas& canvas, int& width, int& height) {
  if (!item.Visible()) {
    width = height = 0;
    return;
  }
  IVadMenu* menu = VadMenuOf(item);
  // Items of other menus keep the size they were passed in with.
  if (!menu) return;
  const TCustomVadMenuStyler& s = *menu->GetCurrentMenuStyler();
  const bool bar = IsMenuBarItem(item);
  if (bar) StartAsMenuBarButton(width, height);
  if (item.IsLine()) {
    height = s.Separator()->Width() + 2;
    width = -2;
    return;
  }
  if (!bar) width = s.IconBar()->Size();
  MeasurePicture(item, bar, width, height);
  if (!bar) {
    width += 15;
    height += 2;
  }
  const std::vector<String> parts = MenuCaptionParts(item.Caption(), menu->GetShowNotes());
  String text = parts.front();
  // The short cut joins the caption before measuring, so one text extent covers both.
  if (item.ShortCut() != scNone) text += MenuShortCutText(item.ShortCut(), menu->GetIntlKeybShortCuts());
  SelectItemFont(canvas, s, bar);
  const TSize extent = CalcText(canvas, text);
  width += extent.cx + 7;
  int textH = extent.cy + 6;
  if (!bar) {
    if (item.ShortCut() & kWinFlag) width += CalcText(canvas, u"Win+").cx;
    // Only the first column makes room for the side bar, matching the shift DrawMenuItem gives
    // those same items.
    if (ShowSideBar(item) && IsInFirstMenuColumn(item)) width += s.SideBar()->Size() + s.SideBar()->SplitterWidth();
    // Rounds an odd picture height up, 21 to 22. The text height is compared later and may still
    // make the result odd.
    height += height & 1;
    // The strip outside the painted area. With an icon bar of 24 and a text of 80, the width is 24
    // + 15 + 80 + 7 + 17 = 143, of which 126 are painted.
    width += 17;
    if (parts.size() > 1) MeasureNotes(canvas, s, parts, width, textH);
  }
  height = std::max(height, textH);
}

}  // namespace vad_toolbar
