#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/SystemParameters.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbars/menus/VadMenuIntf.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "toolbars/menus/VadMenuSideBarPaint.h"

namespace vad_toolbar {
namespace {

constexpr char16_t kNoteSeparator[] = u"\\n";
constexpr uint16_t kWinFlag = 0x200;

TSize CalcText(TCanvas& Canvas, const String& Text) {
  RECT r{0, 0, 0, 0};
  DrawText(Canvas.Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return TSize{r.right - r.left, r.bottom - r.top};
}

void SelectItemFont(TCanvas& Canvas, const TCustomVadMenuStyler& S, bool Bar) {
  if (Bar) {
    if (!S.RootItem()->UseSystemFont()) Canvas.SetFont(S.RootItem()->Font());
  } else if (!S.UseSystemFont) {
    Canvas.SetFont(S.Font());
  } else if (!S.SelectedItem()->UseSystemFont) {
    Canvas.SetFont(S.SelectedItem()->Font());
  }
}

// A bar item starts as large as the desktop's menu-bar buttons; without an
// answer it keeps what the menu passed.
void StartAsMenuBarButton(int& Width, int& Height) {
  NONCLIENTMETRICS metrics;
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return;
  Width = metrics.iMenuWidth;
  Height = metrics.iMenuHeight;
}

// Width and height of the picture column before the text.
void MeasurePicture(const TMenuItem& Item, bool Bar, int& Width, int& Height) {
  TCustomImageList* list = Item.GetImageList();
  if (list && (Item.ImageIndex() >= 0 || !Bar)) {
    if (Bar) Width = list->Width();
    else Height = std::max(Height, list->Height());
  } else if (Item.HasBitmap() && !Item.Bitmap()->Empty()) {
    if (Bar) Width = Item.Bitmap()->Width();
    else Height = std::max(Height, Item.Bitmap()->Height());
  } else if (Bar) {
    Width = -7;
  } else {
    Height -= 3;
  }
}

// Every part before the last adds a line of the note font's height; all count
// for width, beside the icon bar and clear of the strip the region cuts away.
void MeasureNotes(TCanvas& Canvas, const TCustomVadMenuStyler& S, const std::vector<String>& Parts, int& Width,
                  int& TextH) {
  Canvas.SetFont(S.NotesFont());
  const int line = Canvas.TextHeight(u"gh");
  int widest = 0;
  for (size_t i = 0; i < Parts.size(); ++i) {
    if (i + 1 < Parts.size()) TextH += line;
    widest = std::max(widest, Canvas.TextWidth(Parts[i]));
  }
  if (widest > 0) Width = std::max(Width, widest + S.IconBar()->Size() + 25 + 17);
}

}  // namespace

std::vector<String> MenuCaptionParts(const String& Caption, bool ShowNotes) {
  std::vector<String> parts;
  if (!ShowNotes) return {Caption};
  size_t start = 0;
  for (size_t at; (at = Caption.find(kNoteSeparator, start)) != String::npos; start = at + 2)
    parts.push_back(Caption.substr(start, at - start));
  parts.push_back(Caption.substr(start));
  return parts;
}

bool IsMenuBarItem(const TMenuItem& Item) {
  return Item.Parent() && !Item.Parent()->Parent() && dynamic_cast<TMainMenu*>(Item.GetParentMenu());
}

bool IsInFirstMenuColumn(const TMenuItem& Item) {
  const TMenuItem* parent = Item.Parent();
  if (!parent) return true;
  for (int i = 0; i <= Item.MenuIndex(); ++i)
    if (parent->Items(i)->Visible() && parent->Items(i)->Break() != mbNone) return false;
  return true;
}

void MeasureMenuItem(TMenuItem& Item, TCanvas& Canvas, int& Width, int& Height) {
  if (!Item.Visible()) {
    Width = Height = 0;
    return;
  }
  IVadMenu* menu = VadMenuOf(Item);
  if (!menu) return;
  const TCustomVadMenuStyler& S = *menu->GetCurrentMenuStyler();
  const bool bar = IsMenuBarItem(Item);
  if (bar) StartAsMenuBarButton(Width, Height);
  if (Item.IsLine()) {
    Height = S.Separator()->Width + 2;
    Width = -2;
    return;
  }
  if (!bar) Width = S.IconBar()->Size();
  MeasurePicture(Item, bar, Width, Height);
  if (!bar) {
    Width += 15;
    Height += 2;
  }
  const std::vector<String> parts = MenuCaptionParts(Item.Caption(), menu->GetShowNotes());
  String text = parts.front();
  if (Item.ShortCut() != scNone) text += MenuShortCutText(Item.ShortCut(), menu->GetIntlKeybShortCuts());
  SelectItemFont(Canvas, S, bar);
  const TSize extent = CalcText(Canvas, text);
  Width += extent.cx + 7;
  int textH = extent.cy + 6;
  if (!bar) {
    if (Item.ShortCut() & kWinFlag) Width += CalcText(Canvas, u"Win+").cx;
    if (ShowSideBar(Item) && IsInFirstMenuColumn(Item)) Width += S.SideBar()->Size + S.SideBar()->SplitterWidth;
    Height += Height & 1;
    Width += 17;
    if (parts.size() > 1) MeasureNotes(Canvas, S, parts, Width, textH);
  }
  Height = std::max(Height, textH);
}

}  // namespace vad_toolbar
