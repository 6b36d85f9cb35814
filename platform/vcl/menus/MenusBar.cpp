// The strip of a form's main menu. Sub-menus open through the main menu's
// popup windows, below the item.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

constexpr int kItemPadding = 8;

std::vector<TMenuBar*> gBars;

}  // namespace

TMenuBar::TMenuBar(TWinControl& form, TMainMenu& menu) : TCustomControl(nullptr), FMenu(menu) {
  SetTabStop(false);
  SetBounds(0, 0, form.Width(), BarHeight());
  SetParent(&form);
  gBars.push_back(this);
  menu.SetWindowHandle(form.Handle());
  menu.RethinkHotkeys();
}

TMenuBar::~TMenuBar() { std::erase(gBars, this); }

int TMenuBar::BarHeight() {
  TMeasureCanvas canvas(MenuFont());
  return std::max(canvas.TextHeight(u"Wg") + 8, 22);
}

std::vector<TMenuItem*> TMenuBar::VisibleItems() const {
  std::vector<TMenuItem*> items = FMenu.StripItems();
  std::erase_if(items, [](const TMenuItem* item) { return !item->Visible(); });
  return items;
}

void RepaintMenuBars(const TMainMenu& menu) {
  for (TMenuBar* bar : gBars)
    if (bar->ShowsMenu(menu)) bar->Invalidate();
}

TMenuBar* MenuBarOfWindow(HWND window) {
  for (TMenuBar* bar : gBars)
    if (bar->Parent() && bar->Parent()->HandleAllocated() && bar->Parent()->Handle() == window) return bar;
  return nullptr;
}

// Items of an owner-drawn menu measure themselves, as the desktop's bar asks its MFT_OWNERDRAW items.
// The item's OnMeasureItem may free an item, the menu (and so this strip) or the form: nothing but
// the width is touched after it.
int TMenuBar::ItemWidth(TCanvas& canvas, TMenuItem& item) {
  const int plain = canvas.TextWidth(StripHotkey(item.Caption())) + 2 * kItemPadding;
  if (!FMenu.OwnerDraw()) return plain;
  int width = plain, height = Height();
  item.MeasureItem(&canvas, width, height);
  return std::max(width, 0) + 2 * kItemPadding;
}

// Empty once a measuring handler freed the strip.
TRect TMenuBar::ItemRect(const TMenuItem* item) {
  TMeasureCanvas canvas(MenuFont());
  canvas.SetFont(MenuFont());
  TRect found{};
  const int height = Height();
  int left = StripLeft();
  const bool shown = ForEachLeft(this, VisibleItems(), [&](TMenuItem* candidate) {
    const int width = ItemWidth(canvas, *candidate);
    if (candidate == item) found = Rect(left, 0, left + width, height);
    left += width;
  });
  return shown ? found : TRect{};
}

// An owner-drawn item's OnMeasureItem or OnDrawItem may free an item, the menu (and so this strip
// and its canvas) or the form: the items left are painted, and painting stops with the strip.
void TMenuBar::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.SetFont(MenuFont());
  canvas.Brush()->SetColor(clMenu);
  canvas.FillRect(ClientRect());
  const TGuard<TMenuBar> self(this);
  const int height = Height();
  int left = StripLeft();
  const bool shown = ForEachLeft(this, VisibleItems(), [&](TMenuItem* item) {
    const TGuard<TMenuItem> measured(item);
    const TRect rect = Rect(left, 0, left + ItemWidth(canvas, *item), height);
    if (!self || !measured) return;
    left = rect.Right;
    if (FMenu.OwnerDraw()) {
      TOwnerDrawState state;
      if (item == FOpen) state.Include(odSelected);
      if (!item->Enabled()) state.Include(odDisabled);
      item->AdvancedDrawItem(&canvas, rect, state, true);
      if (self) canvas.SetFont(MenuFont());
      return;
    }
    const String text = StripHotkey(item->Caption());
    const bool open = item == FOpen;
    canvas.Brush()->SetColor(open ? clHighlight : clMenu);
    canvas.FillRect(rect);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(!item->Enabled() ? clGrayText : open ? clHighlightText : clMenuText);
    canvas.TextOut(rect.Left + kItemPadding, (height - canvas.TextHeight(text)) / 2, text);
    canvas.Brush()->SetStyle(bsSolid);
  });
  // Over an owner-drawn band that runs to the strip's end.
  if (!shown) return;
  if (HWND child = MaximisedChild()) PaintChildButtons(canvas, child);
}

void TMenuBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TMenuBar> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || ChildButtonPressed(x, y)) return;
  TGuard<TMenuItem> pressed(ItemAt(Point(x, y)));
  if (self && pressed && pressed->Enabled()) Open(*pressed.Get(), false);
}

// Each ItemRect measures, and a measuring handler may free later items or the strip.
TMenuItem* TMenuBar::ItemAt(const TPoint& point) {
  TMenuItem* found = nullptr;
  const bool shown = ForEachLeft(this, VisibleItems(), [&](TMenuItem* item) {
    if (found) return;
    const TGuard<TMenuItem> measured(item);
    if (PtInRect(ItemRect(item), point) && measured) found = item;
  });
  return shown ? found : nullptr;
}

bool TMenuBar::OpenByHotkey(char16_t typed) {
  for (TMenuItem* item : VisibleItems()) {
    if (!item->Enabled() || !IsHotkey(typed, item->Caption())) continue;
    Open(*item, true);
    return true;
  }
  return false;
}

HWND TMenuBar::Owner() const { return Parent() ? Parent()->Handle() : nullptr; }

void TMenuBar::Hot(TMenuItem* item) {
  FOpen = item;
  Invalidate();
  Update();
}

// The item's sub-menu below it, in a loop that the form hears of; inside the
// strip's keyboard loop (stripExit given) the strip speaks for the loop.
TMenuItem* TMenuBar::PopupBelow(TMenuItem& item, bool byKey, TStripExit* stripExit) {
  const TGuard<TMenuBar> self(this);
  const TGuard<TMenuItem> below(&item);
  const TRect rect = ItemRect(&item);
  // Measuring may have freed the item or the strip.
  if (!self || !below) return nullptr;
  TMenuLoopOptions options;
  options.Owner = Owner();
  options.TrackPopup = false;
  options.FromStrip = stripExit != nullptr;
  options.SelectFirst = byKey;
  if (!stripExit) options.StripMenu = MenuHandleOf(FMenu.Items());
  TMenu& menu = item.GetParentMenu() ? *item.GetParentMenu() : FMenu;
  return RunMenu(menu, item, ClientToScreen(Point(rect.Left, rect.Bottom)), paLeft, options, stripExit);
}

// The chosen item reaches the form as WM_COMMAND. Drawing the item open or closed runs its
// drawing handler, and the sub-menu's loop serves other messages: their handlers may free the
// strip, the item or the chosen item. An item that went is not opened; a choice made after the
// form took its menu off (and the strip with it) still reaches the form.
void TMenuBar::Open(TMenuItem& item, bool byKey) {
  if (item.Count() == 0) {
    item.Click();
    return;
  }
  const TGuard<TMenuBar> self(this);
  const TGuard<TMenuItem> opened(&item);
  Hot(&item);
  if (self && !opened) Hot(nullptr);
  if (!self || !opened) return;
  const HWND owner = Owner();
  const TGuard<TMenuItem> chosen(PopupBelow(item, byKey, nullptr));
  if (self) Hot(nullptr);
  if (chosen && IsWindow(owner)) SendMessage(owner, WM_COMMAND, chosen->Command(), 0);
}

TMenuItem* TMenuBar::OpenFromStrip(TMenuItem& item, TStripExit& exit) {
  exit = TStripExit::Cancelled;
  if (item.Count() == 0) return &item;
  return PopupBelow(item, true, &exit);
}

void TMenuBar::TrackKeyboard() {
  if (VisibleItems().empty()) return;
  const HWND owner = Owner();
  // The form's handlers and the loop's messages may free the bar or the chosen item.
  TGuard<TMenuBar> self(this);
  SendMessage(owner, WM_ENTERMENULOOP, FALSE, 0);
  if (self) SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(MenuHandleOf(FMenu.Items())), 0);
  TGuard<TMenuItem> chosen;
  if (self) {
    // The capture tells the input that a loop of its own takes it.
    SetCapture(Handle());
    chosen = TGuard<TMenuItem>(KeyboardLoop(0));
  }
  if (self) {
    if (GetCapture() == Handle()) ReleaseCapture();
    Hot(nullptr);
  }
  // The form hears the loop end, also when a handler replaced its menu and the strip with it.
  if (!IsWindow(owner)) return;
  SendMessage(owner, WM_MENUSELECT, MAKELPARAM(0, 0xFFFF), 0);
  SendMessage(owner, WM_EXITMENULOOP, FALSE, 0);
  if (chosen) SendMessage(owner, WM_COMMAND, chosen->Command(), 0);
}

namespace {

// The strip's answer to a key of its keyboard loop.
enum class TStripKey { None, Leave, Open, Move };

TStripKey StripKey(const MSG& msg, int& step) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return TStripKey::None;
  switch (msg.wParam) {
    case VK_LEFT: step = -1; return TStripKey::Move;
    case VK_RIGHT: step = 1; return TStripKey::Move;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN: return TStripKey::Open;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: return TStripKey::Leave;
    default: return TStripKey::None;
  }
}

// A press anywhere leaves the loop and then acts as it would without it.
bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN;
}

// The enabled item whose access key a typed character is; items.size() when none has it.
size_t ItemOfHotkey(const std::vector<TMenuItem*>& items, WPARAM typed) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->Enabled() && IsHotkey(static_cast<char16_t>(typed), items[i]->Caption())) return i;
  return items.size();
}

}  // namespace

// Keys move along the strip until an item is chosen or the loop is left. The messages the
// loop sends and serves run handlers that may rebuild the menu or free the strip: after each,
// the loop stops when the strip is gone and reads the items again, staying on the selected one.
TMenuItem* TMenuBar::KeyboardLoop(size_t index) {
  TMessageLoopMark loop;
  const TGuard<TMenuBar> self(this);
  std::vector<TMenuItem*> items;
  // The strip stays on the item selected wherever the handlers moved it; the place when it went.
  TGuard<TMenuItem> current;
  const auto reread = [&] {
    items = VisibleItems();
    const auto at = std::find(items.begin(), items.end(), current.Get());
    if (current && at != items.end()) index = static_cast<size_t>(at - items.begin());
    return !items.empty();
  };
  const auto neighbour = [&](int step) {
    return (index + items.size() + (step > 0 ? 1 : items.size() - 1)) % items.size();
  };
  const auto select = [&](size_t at) {
    index = at;
    current = TGuard<TMenuItem>(items[index]);
    Hot(items[index]);
    if (!self) return false;
    // An item freed by its own drawing is neither shown selected nor named, and the loop stays
    // at its place without opening what moved into it.
    if (!current) Hot(nullptr);
    // The item is named by its place in its own menu, as the strip's hidden and merged items
    // leave the places along the strip to no one menu.
    if (self && current) {
      const TMenuItem& item = *current.Get();
      SendMessage(Owner(), WM_MENUSELECT, MAKELPARAM(item.MenuIndex(), MF_POPUP | MF_HILITE),
                  reinterpret_cast<LPARAM>(MenuHandleOf(item.Parent())));
    }
    return self && reread();
  };
  if (!reread() || !select(std::min(index, items.size() - 1))) return nullptr;
  bool open = false;
  MSG msg;
  for (;;) {
    index = std::min(index, items.size() - 1);
    if (open && items[index]->Enabled()) {
      TStripExit exit;
      TMenuItem* chosen = OpenFromStrip(*items[index], exit);
      // A form that took its menu off meanwhile still hears the choice.
      if (!self) return chosen;
      SetCapture(Handle());
      if (chosen) return chosen;
      if (exit == TStripExit::Cancelled || !reread()) return nullptr;
      open = exit != TStripExit::Escaped;
      if (open && !select(neighbour(exit == TStripExit::Next ? 1 : -1))) return nullptr;
      open = open && current;
      continue;
    }
    open = false;
    bool got = false;
    // Waiting serves calls from other threads and frees what handlers released: the strip may go.
    const bool left = Serve([&] { got = GetMessage(msg, nullptr, 0, 0); }, this);
    if (!got) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return nullptr;
    }
    // The message taken for a strip gone meanwhile goes where it would have gone without the loop.
    if (!left) {
      Serve([&] { DispatchMessage(msg); });
      return nullptr;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) {
      if (!self || !reread()) return nullptr;
      continue;
    }
    int step = 0;
    switch (StripKey(msg, step)) {
      case TStripKey::Leave: return nullptr;
      case TStripKey::Open: open = static_cast<bool>(current); continue;
      case TStripKey::Move:
        if (!select(neighbour(step))) return nullptr;
        continue;
      case TStripKey::None: break;
    }
    if (msg.message == WM_SYSCHAR || msg.message == WM_CHAR) {
      const size_t found = ItemOfHotkey(items, msg.wParam);
      if (found < items.size()) {
        if (!select(found)) return nullptr;
        open = static_cast<bool>(current);
      }
      continue;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    if (msg.message == WM_CANCELMODE) return nullptr;
    if (IsPress(msg.message)) {
      PostInputMessage(msg);
      return nullptr;
    }
    if (!Serve([&] { DispatchMessage(msg); }, this) || !reread()) return nullptr;
  }
}

// Measuring may free any bar, or the item asked about.
TRect MenuBarItemRect(const TMenuItem* item) {
  const TGuard<const TMenuItem> asked(item);
  const std::vector<TGuard<TMenuBar>> bars(gBars.begin(), gBars.end());
  for (const TGuard<TMenuBar>& bar : bars) {
    if (!asked) return TRect{};
    if (!bar) continue;
    const TRect rect = bar->ItemRect(item);
    if (!bar || !asked || rect.IsEmpty() || !bar->Showing()) continue;
    const TPoint origin = bar->ClientToScreen(Point(rect.Left, rect.Top));
    return Bounds(origin.X, origin.Y, rect.Width(), rect.Height());
  }
  return TRect{};
}
