// How a menu pops up: the forms unit runs the popup windows of an open menu (they are
// forms); the popup list window here measures and draws owner-drawn items and clicks the
// chosen one.
#include <algorithm>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/HiddenWindow.h"

namespace {

// A function-local static: forms may install the support before any other static is made.
TMenuWindowSupport& Support() {
  static TMenuWindowSupport support;
  return support;
}

TOwnerDrawState OwnerDrawState(UINT itemState) {
  TOwnerDrawState state;
  constexpr std::pair<UINT, TOwnerDrawStateItem> kStates[] = {{ODS_SELECTED, odSelected},
                                                              {ODS_GRAYED, odGrayed},
                                                              {ODS_DISABLED, odDisabled},
                                                              {ODS_CHECKED, odChecked},
                                                              {ODS_DEFAULT, odDefault}};
  for (const auto& [bit, item] : kStates)
    if (itemState & bit) state.Include(item);
  return state;
}

// The item an owner-draw request names by its command: the open menu's first,
// then every menu's. The item data is never trusted, as whoever sent the
// request may have set it to anything.
TMenuItem* OwnerDrawItem(UINT command) {
  // The lookup takes 16-bit commands. Without this check the cast below would cut 0x10005 down to
  // 5 and could pick an unrelated item.
  if (command > 0xFFFF) return nullptr;
  if (Support().OpenItemOfCommand)
    if (TMenuItem* item = Support().OpenItemOfCommand(command)) return item;
  return FindMenuItemOfCommand(static_cast<WORD>(command));
}

// Kept for the program's whole life: popup menus freed at exit still leave it.
TPopupList*& CurrentPopupList() {
  static TPopupList* list = nullptr;
  return list;
}

}  // namespace

// Replaces the whole set of hooks at once. A hook left empty makes its caller below fall back: a
// static font, a run that counts as cancelled, the menu bar's rectangle.
void SetMenuWindowSupport(TMenuWindowSupport support) { Support() = std::move(support); }

TFont* MenuFont() {
  if (Support().Font)
    if (TFont* font = Support().Font()) return font;
  static TFont font;
  return &font;
}

TMenuItem* RunMenu(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment, const TMenuLoopOptions& options,
                   TStripExit* stripExit) {
  if (Support().Run) return Support().Run(menu, root, at, alignment, options, stripExit);
  if (stripExit) *stripExit = TStripExit::Cancelled;
  return nullptr;
}

BOOL EndMenu() { return Support().EndInnermost && Support().EndInnermost() ? TRUE : FALSE; }

TRect GetMenuItemRect(const TMenuItem* item) {
  if (item && Support().OpenItemRect)
    if (std::optional<TRect> rect = Support().OpenItemRect(item)) return *rect;
  return MenuBarItemRect(item);
}

// The window's procedure captures this, so the list must stay at one address for as long as the
// window lives; the destructor takes the window down.
TPopupList::TPopupList() : FWindow(AllocateHWnd([this](TMessage& message) { WndProc(message); })) {}

TPopupList::~TPopupList() { DeallocateHWnd(FWindow); }

void TPopupList::Add(TPopupMenu* menu) {
  if (std::find(FMenus.begin(), FMenus.end(), menu) == FMenus.end()) FMenus.push_back(menu);
}

void TPopupList::Remove(TPopupMenu* menu) { std::erase(FMenus, menu); }

TPopupList& PopupList() {
  if (!CurrentPopupList()) CurrentPopupList() = new TPopupList;
  return *CurrentPopupList();
}

void SetPopupList(std::unique_ptr<TPopupList> list) {
  if (!list) return;
  // The new list takes over the registered menus before the old one is deleted, along with its
  // window. Add skips a menu the new list already has.
  if (CurrentPopupList())
    for (int i = 0; i < CurrentPopupList()->Count(); ++i) list->Add(CurrentPopupList()->Items(i));
  delete CurrentPopupList();
  CurrentPopupList() = list.release();
}

void TPopupList::WndProc(TMessage& message) {
  // LParam is zero for a menu command and holds a window handle for a control's notification,
  // which goes on to the last branch instead.
  if (message.Msg == WM_COMMAND && message.LParam == 0) {
    if (TMenuItem* item = FindMenuItemOfCommand(LOWORD(message.WParam))) item->Click();
  } else if (message.Msg == WM_MEASUREITEM) {
    auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
    TMenuItem* item = OwnerDrawItem(measure.itemID);
    if (!item) return;
    TMeasureCanvas canvas(MenuFont());
    // MeasureItem starts from the size already in the request and may change it. The results are
    // clamped because -1 cast to UINT would become 4294967295.
    int width = static_cast<int>(measure.itemWidth), height = static_cast<int>(measure.itemHeight);
    item->MeasureItem(&canvas, width, height);
    measure.itemWidth = static_cast<UINT>(std::max(width, 0));
    measure.itemHeight = static_cast<UINT>(std::max(height, 0));
    message.Result = TRUE;
  } else if (message.Msg == WM_DRAWITEM) {
    auto& draw = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
    TMenuItem* item = OwnerDrawItem(draw.itemID);
    if (!item) return;
    TCanvas canvas;
    canvas.SetHandle(draw.hDC);
    canvas.SetFont(MenuFont());
    const TRect rect = Rect(draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom);
    // The last argument is true for an item directly under a root, that is, one whose parent has
    // no parent of its own.
    item->AdvancedDrawItem(&canvas, rect, OwnerDrawState(draw.itemState), item->Parent() && !item->Parent()->Parent());
    // The device context belongs to the sender, so the canvas lets go of it before it is
    // destroyed.
    canvas.SetHandle(nullptr);
    message.Result = TRUE;
  } else {
    message.Result = DefWindowProc(nullptr, message.Msg, message.WParam, message.LParam);
  }
}

void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
  const bool highlighted = selected && item.Enabled() && !item.IsLine();
  canvas.Brush()->SetColor(highlighted ? clHighlight : clMenu);
  canvas.FillRect(rect);
  if (item.IsLine()) {
    // A line one pixel high: a rect from 0 to 9 gives middle 4, filled from 4 to 5.
    const int middle = (rect.Top + rect.Bottom) / 2;
    canvas.Brush()->SetColor(clGrayText);
    canvas.FillRect(Rect(rect.Left + 4, middle, rect.Right - 4, middle + 1));
    return;
  }
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetColor(!item.Enabled() ? clGrayText : highlighted ? clHighlightText : clMenuText);
  // Measured on fixed letters, one tall and one with a descender, so the texts of a row share one
  // top whatever their characters.
  const int textTop = rect.Top + (rect.Height() - canvas.TextHeight(u"Wg")) / 2;
  // The gutter shows one thing: an image from the list wins over the item's bitmap, and a check
  // mark is drawn only when there is neither. An index outside the list falls through to the
  // bitmap.
  TCustomImageList* images = item.GetImageList();
  if (images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count())
    images->Draw(&canvas, rect.Left + 4, rect.Top + (rect.Height() - images->Height()) / 2, item.ImageIndex(),
                 item.Enabled());
  else if (item.HasBitmap())
    canvas.Draw(rect.Left + 4, rect.Top + (rect.Height() - item.Bitmap()->Height()) / 2, item.Bitmap());
  else if (item.Checked()) canvas.TextOut(rect.Left + 6, textTop, item.RadioItem() ? u"\u25CF" : u"\u2713");
  canvas.TextOut(rect.Left + kMenuGutter, textTop, StripHotkey(item.Caption()));
  const String shortCut = ShortCutToText(item.ShortCut());
  // The shortcut ends where the submenu arrow would start: with Right at 200 and a text width of
  // 40 it runs from 148 to 188.
  if (!shortCut.empty()) canvas.TextOut(rect.Right - 12 - canvas.TextWidth(shortCut), textTop, shortCut);
  if (item.Count() > 0) canvas.TextOut(rect.Right - 12, textTop, u"\u203A");
  canvas.Brush()->SetStyle(bsSolid);
}

// Makes the list if there is none yet. The handle changes when SetPopupList puts in another list,
// as each has its own window.
HWND PopupListWindow() { return PopupList().Window(); }
