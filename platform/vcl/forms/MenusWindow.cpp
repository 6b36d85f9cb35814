// The popup windows of an open menu: one frameless window per level, the
// first holding the mouse capture so that every mouse message reaches the
// menu, wherever it happens. A click outside every level cancels the menu.
#include "platform/vcl/forms/MenusWindow.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/NonClient.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr int kBorder = 2;
constexpr int kSeparatorHeight = 9;
constexpr int kBarGap = 6;

class TMenuSession;

// One level of an open menu.
class TMenuWindow : public TCustomForm {
 public:
  TMenuWindow(TMenuSession& session, TMenu& menu, TMenuItem& root)
      : TCustomForm(nullptr), FSession(session), FMenu(menu), FRoot(root), FRootLeft(&root) {
    SetBorderStyle(bsNone);
    SetColor(clMenu);
    Canvas()->SetFont(Screen->MenuFont());
    Layout();
  }

  TMenuItem& Root() const { return FRoot; }
  bool RootGone() const { return !FRootLeft; }
  void Refresh();
  int Selected() const { return FSelected; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // nullptr once a handler freed the row's item; the row stays until the level is laid out again.
  TMenuItem* RowItem(int row) const { return FRows[static_cast<size_t>(row)].left.Get(); }
  TRect RowRect(int row) const { return FRows[static_cast<size_t>(row)].rect; }
  int RowAt(TPoint point) const {
    for (int row = 0; row < RowCount(); ++row)
      if (PtInRect(RowRect(row), point)) return row;
    return -1;
  }
  void Select(int row) {
    if (row == FSelected) return;
    FSelected = row;
    Invalidate();
  }
  // The next selectable row from the selection in a direction, wrapping.
  int NextRow(int step) const {
    for (int i = 1; i <= RowCount(); ++i) {
      const int row = ((FSelected < 0 && step < 0 ? 0 : FSelected) + step * i + RowCount() * 2) % RowCount();
      if (RowItem(row) && !RowItem(row)->IsLine()) return row;
    }
    return -1;
  }

  void WndProc(TMessage& message) override;

 protected:
  // A row's drawing handler may free its item or a later one: the rows left are painted.
  void Paint() override {
    Canvas()->Brush()->SetColor(clMenu);
    Canvas()->FillRect(ClientRect());
    for (int row = 0; row < RowCount(); ++row) PaintRow(row);
    Canvas()->Brush()->SetColor(clGrayText);
    for (int row = 0; row < RowCount(); ++row)
      if (RowItem(row) && RowItem(row)->Break() == mbBarBreak && RowRect(row).Left > kBorder) {
        const int x = RowRect(row).Left - kBarGap / 2 - 1;
        Canvas()->FillRect(Rect(x, kBorder, x + 1, ClientHeight() - kBorder));
      }
    Canvas()->FrameRect(ClientRect());
  }

 private:
  struct TRow {
    TMenuItem* item;
    TRect rect;
    TGuard<TMenuItem> left;
  };

  void Layout();
  bool RowsChanged() const;
  TSize DefaultSize(TMenuItem& item, TCanvas& canvas);
  TSize MeasuredSize(TMenuItem& item, TCanvas& canvas);
  void PaintRow(int row);

  TMenuSession& FSession;
  TMenu& FMenu;
  TMenuItem& FRoot;
  const TGuard<TMenuItem> FRootLeft;
  std::vector<TRow> FRows;
  int FSelected = -1;
};

// The levels of one open menu and its outcome.
class TMenuSession {
 public:
  TMenuSession(TMenu& menu, const TMenuLoopOptions& options) : FMenu(menu), FOptions(options) {}
  ~TMenuSession() {
    if (!FLevels.empty() && GetCapture() == FLevels.front()->Handle()) ReleaseCapture();
    gSessions.erase(std::find(gSessions.begin(), gSessions.end(), this));
  }

  void Open(TMenuItem& root, TPoint at, TPopupAlignment alignment) {
    gSessions.push_back(this);
    SetModeCanceller(EndLoopsOf);
    const TGuard<TMenuItem> rootLeft(&root);
    if (!FOptions.FromStrip) {
      Notify(WM_ENTERMENULOOP, FOptions.TrackPopup, 0);
      const HMENU initialised = FOptions.StripMenu ? FOptions.StripMenu : MenuHandleOf(&root);
      if (rootLeft) Notify(WM_INITMENU, reinterpret_cast<WPARAM>(initialised), 0);
      if (rootLeft && FOptions.StripMenu && !FOptions.SelectFirst) NameClickedStripItem(root);
    }
    auto* level = rootLeft && !FDone ? OpenLevel(root, at) : nullptr;
    if (!level) {
      Finish(nullptr);
      return;
    }
    if (alignment == paRight) level->SetLeft(at.X - level->Width());
    if (alignment == paCenter) level->SetLeft(at.X - level->Width() / 2);
    SetCapture(level->Handle());
    if (FOptions.SelectFirst) Select(0, level->NextRow(1), false);
  }
  bool Done() const { return FDone; }
  // Items made owner-drawn through the flat menu functions are measured and
  // drawn by the loop's owner, the others by the popup list window.
  UINT IdOf(const TMenuItem& item) const { return FOptions.IdOf ? FOptions.IdOf(item) : item.Command(); }
  HWND OwnerDrawWindow(const TMenuItem& item) const {
    return item.OwnerDrawFlag() && FOptions.Owner ? FOptions.Owner : PopupListWindow();
  }
  TMenuItem* Chosen() const { return FChosen.Get(); }
  TMenuWindow* Innermost() const { return FLevels.empty() ? nullptr : FLevels.back().get(); }
  const std::vector<std::unique_ptr<TMenuWindow>>& Levels() const { return FLevels; }

  void Finish(TMenuItem* chosen) {
    if (FDone) return;
    FChosen = TGuard<TMenuItem>(chosen);
    FDone = true;
    for (auto& level : FLevels) level->Hide();
  }

  // The owner hears that the loop is over, before the choice runs.
  void Close() {
    if (FOptions.FromStrip) return;
    Notify(WM_MENUSELECT, MAKELPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, FOptions.TrackPopup, 0);
  }
  TStripExit StripExit() const { return FStripExit; }

  // The owner's handlers may free the owner, a level's item or its items: the menu ends
  // when its owner or first level's item went, a deeper level whose item went closes with
  // the levels below it, and the others lay their rows out again.
  void Revise() {
    if (FOptions.Owner && !IsWindow(FOptions.Owner)) Finish(nullptr);
    for (size_t depth = 0; depth < FLevels.size(); ++depth) {
      if (FLevels[depth]->RootGone()) {
        if (depth == 0) Finish(nullptr);
        else CloseBelow(depth - 1);
        return;
      }
      FLevels[depth]->Refresh();
    }
  }

  // Mouse messages arrive at the first level, in its client coordinates.
  void Mouse(UINT message, TPoint point) {
    const TPoint screen = FLevels.front()->ClientToScreen(point);
    for (size_t i = FLevels.size(); i-- > 0;) {
      TMenuWindow& level = *FLevels[i];
      if (!PtInRect(level.BoundsRect(), screen)) continue;
      const int row = level.RowAt(level.ScreenToClient(screen));
      if (message == WM_MOUSEMOVE) Hover(i, row);
      if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) Activate(i, row, false);
      return;
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) Finish(nullptr);
  }

  void Key(WORD key) {
    TMenuWindow& level = *FLevels.back();
    const size_t depth = FLevels.size() - 1;
    switch (key) {
      case VK_DOWN:
      case VK_UP: Select(depth, level.NextRow(key == VK_DOWN ? 1 : -1), false); break;
      case VK_RIGHT:
        if (level.Selected() >= 0 && level.RowItem(level.Selected()) && level.RowItem(level.Selected())->Count() > 0)
          Activate(depth, level.Selected(), true);
        else if (FOptions.FromStrip) LeaveToStrip(TStripExit::Next);
        break;
      case VK_LEFT:
      case VK_ESCAPE:
        if (depth > 0) CloseBelow(depth - 1);
        else if (key == VK_ESCAPE) LeaveToStrip(TStripExit::Escaped);
        else if (FOptions.FromStrip) LeaveToStrip(TStripExit::Previous);
        break;
      case VK_RETURN: Activate(depth, level.Selected(), true); break;
      case VK_MENU:
      case VK_F10: Finish(nullptr); break;
      default:
        // A letter or digit key whose character is not queued behind it (a key-down
        // posted alone) chooses as the character it would type.
        if (((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) && !CharacterQueued())
          Typed(static_cast<char16_t>(key >= u'A' ? key + 32 : key));
    }
  }

  // Keys belong to the menu while it is open, whichever window has the focus.
  // Access keys come from the characters typed, whatever keys typed them.
  bool TakeKey(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) Key(static_cast<WORD>(msg.wParam));
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) Typed(static_cast<char16_t>(msg.wParam));
    return true;
  }

  void Typed(char16_t typed) {
    if (!Done()) Mnemonic(FLevels.size() - 1, typed);
  }

  static bool CharacterQueued() {
    MSG next;
    return PeekMessage(next, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) ||
           PeekMessage(next, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_NOREMOVE);
  }

  static TMenuSession* Current() { return gSessions.empty() ? nullptr : gSessions.back(); }

  // The window a loop belongs to was told to cancel its modes.
  static void EndLoopsOf(HWND window) {
    bool ended = false;
    for (TMenuSession* session : gSessions)
      if (!session->FDone && (window == session->FOptions.Owner || window == session->FOptions.Window)) {
        session->Finish(nullptr);
        ended = true;
      }
    // Wakes the loop should it be waiting.
    if (ended) PostMessage(nullptr, WM_NULL, 0, 0);
  }

 private:
  void LeaveToStrip(TStripExit exit) {
    FStripExit = exit;
    Finish(nullptr);
  }

  LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!FOptions.Owner) return 0;
    const LRESULT result = SendMessage(FOptions.Owner, message, wParam, lParam);
    Revise();
    return result;
  }

  // The level of root's items; nullptr when the owner's handler freed root or ended the menu.
  TMenuWindow* OpenLevel(TMenuItem& root, TPoint at) {
    const TGuard<TMenuItem> rootLeft(&root);
    const int index = root.Parent() ? root.MenuIndex() : 0;
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(MenuHandleOf(&root)), MAKELPARAM(index, 0));
    if (!rootLeft || FDone) return nullptr;
    auto opened = std::make_unique<TMenuWindow>(*this, FMenu, root);
    // Measuring its rows may have freed root, with the menu.
    if (opened->RootGone()) {
      FClosed.push_back(std::move(opened));
      return nullptr;
    }
    FLevels.push_back(std::move(opened));
    TMenuWindow* level = FLevels.back().get();
    const TRect screen = Screen->WorkAreaRect();
    const int left = std::max(screen.Left, std::min(at.X, screen.Right - level->Width()));
    const int top = std::max(screen.Top, std::min(at.Y, screen.Bottom - level->Height()));
    level->SetBounds(left, top, level->Width(), level->Height());
    // Every menu level appears at once: menus here never animate, whatever SPI_GETMENUANIMATION reports.
    ShowWindow(level->Handle(), SW_SHOWNOACTIVATE);
    level->SetVisible(true);
    return level;
  }

  // The strip item a click opened is named by its place in its own menu, as the strip's keys name it.
  void NameClickedStripItem(const TMenuItem& item) {
    Notify(WM_MENUSELECT, MAKELPARAM(item.MenuIndex(), MF_POPUP | MF_HILITE | MF_MOUSESELECT),
           reinterpret_cast<LPARAM>(MenuHandleOf(item.Parent())));
  }

  // Moves the selection of a level and tells the owner which item it is on.
  void Select(size_t depth, int row, bool byMouse) {
    if (!LevelOpen(depth)) return;
    TMenuWindow& level = *FLevels[depth];
    if (row < 0 || row == level.Selected() || !level.RowItem(row)) return;
    level.Select(row);
    const TMenuItem& item = *level.RowItem(row);
    UINT flags = MF_HILITE | (byMouse ? MF_MOUSESELECT : 0) | (item.Checked() ? MF_CHECKED : 0) |
                 (item.Enabled() ? 0 : MF_GRAYED | MF_DISABLED) | (IsOwnerDrawn(item) ? MF_OWNERDRAW : 0) |
                 (item.IsLine() ? MF_SEPARATOR : 0);
    UINT id = IdOf(item);
    if (item.Count() > 0) {
      flags |= MF_POPUP;
      id = static_cast<UINT>(item.MenuIndex());
    }
    Notify(WM_MENUSELECT, MAKELPARAM(id, flags), reinterpret_cast<LPARAM>(MenuHandleOf(&level.Root())));
  }

  // A level still open while the menu runs.
  bool LevelOpen(size_t depth) const { return !FDone && depth < FLevels.size(); }
  bool HasRow(size_t depth, int row) const { return LevelOpen(depth) && row >= 0 && row < FLevels[depth]->RowCount(); }
  int SelectedRow(size_t depth) const { return LevelOpen(depth) ? FLevels[depth]->Selected() : -1; }

  // Closes the levels deeper than depth; they are freed with the session,
  // as a message of theirs may still be running.
  void CloseBelow(size_t depth) {
    while (FLevels.size() > depth + 1) {
      FLevels.back()->Hide();
      FClosed.push_back(std::move(FLevels.back()));
      FLevels.pop_back();
    }
  }

  void OpenSubMenu(size_t depth, int row) {
    if (!HasRow(depth, row)) return;
    TMenuWindow& level = *FLevels[depth];
    TMenuItem* item = level.RowItem(row);
    CloseBelow(depth);
    if (!item || !item->Enabled() || item->Count() == 0) return;
    const TRect rect = level.RowRect(row);
    OpenLevel(*item, level.ClientToScreen(Point(rect.Right - kBorder, rect.Top - kBorder)));
  }

  void Hover(size_t depth, int row) {
    TMenuWindow& level = *FLevels[depth];
    if (row < 0 || row == level.Selected()) return;
    Select(depth, row, true);
    OpenSubMenu(depth, SelectedRow(depth));
  }

  // A sub-menu opened by a key starts with its first item selected.
  void Activate(size_t depth, int row, bool byKey) {
    if (!HasRow(depth, row)) return;
    TMenuItem* item = FLevels[depth]->RowItem(row);
    if (!item || !item->Enabled() || item->IsLine()) return;
    if (item->Count() == 0) {
      Finish(item);
      return;
    }
    OpenSubMenu(depth, row);
    if (byKey && FLevels.size() > depth + 1) Select(depth + 1, FLevels.back()->NextRow(1), false);
  }

  // A character typed at the level: an item's access key, else the owner is asked (WM_MENUCHAR).
  void Mnemonic(size_t depth, char16_t typed) {
    TMenuWindow& level = *FLevels[depth];
    for (int row = 0; row < level.RowCount(); ++row) {
      if (!level.RowItem(row) || !IsHotkey(typed, level.RowItem(row)->Caption())) continue;
      Select(depth, row, false);
      Activate(depth, SelectedRow(depth), true);
      return;
    }
    const LRESULT answer =
        Notify(WM_MENUCHAR, MAKELPARAM(typed, MF_POPUP), reinterpret_cast<LPARAM>(MenuHandleOf(&level.Root())));
    const int row = LOWORD(static_cast<uintptr_t>(answer));
    switch (HIWORD(static_cast<uintptr_t>(answer))) {
      case MNC_CLOSE: Finish(nullptr); break;
      case MNC_EXECUTE:
        if (row < level.RowCount()) {
          Select(depth, row, false);
          Activate(depth, SelectedRow(depth), true);
        }
        break;
      case MNC_SELECT:
        if (row < level.RowCount()) Select(depth, row, false);
        break;
      default: break;
    }
  }

  static inline std::vector<TMenuSession*> gSessions;
  TMenu& FMenu;
  TMenuLoopOptions FOptions;
  std::vector<std::unique_ptr<TMenuWindow>> FLevels;
  std::vector<std::unique_ptr<TMenuWindow>> FClosed;
  TGuard<TMenuItem> FChosen;
  bool FDone = false;
  TStripExit FStripExit = TStripExit::Cancelled;
};

void TMenuWindow::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      FSession.Mouse(message.Msg,
                     Point(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
      return;
    case WM_KEYDOWN: FSession.Key(static_cast<WORD>(message.WParam)); return;
    case WM_CHAR:
    case WM_SYSCHAR: FSession.Typed(static_cast<char16_t>(message.WParam)); return;
    case WM_CANCELMODE: FSession.Finish(nullptr); return;
    case WM_CAPTURECHANGED:
      if (!FSession.Done() && FSession.Levels().front().get() == this &&
          reinterpret_cast<HWND>(message.LParam) != Handle())
        FSession.Finish(nullptr);
      return;
    default: TCustomForm::WndProc(message);
  }
}

TSize TMenuWindow::DefaultSize(TMenuItem& item, TCanvas& canvas) {
  if (item.IsLine()) return TSize{kMenuGutter, kSeparatorHeight};
  const String shortCut = ShortCutToText(item.ShortCut());
  const int text = canvas.TextWidth(StripHotkey(item.Caption()));
  const int keys = shortCut.empty() ? 0 : canvas.TextWidth(shortCut) + 24;
  return TSize{kMenuGutter + text + keys + 24, std::max(canvas.TextHeight(u"Wg") + 8, 22)};
}

TSize TMenuWindow::MeasuredSize(TMenuItem& item, TCanvas& canvas) {
  const TSize size = DefaultSize(item, canvas);
  if (!IsOwnerDrawn(item)) return size;
  MEASUREITEMSTRUCT measure;
  measure.itemID = FSession.IdOf(item);
  measure.itemWidth = static_cast<UINT>(size.cx);
  measure.itemHeight = static_cast<UINT>(size.cy);
  measure.itemData = OwnerDrawData(item);
  SendMessage(FSession.OwnerDrawWindow(item), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  return TSize{static_cast<int>(measure.itemWidth), static_cast<int>(measure.itemHeight)};
}

// Rows go down a column; an item with a break starts the next column.
void TMenuWindow::Layout() {
  int left = kBorder, top = kBorder, bottom = kBorder, width = 80;
  size_t columnStart = 0;
  auto closeColumn = [&] {
    for (size_t i = columnStart; i < FRows.size(); ++i) FRows[i].rect.Right = left + width;
  };
  TMeasureCanvas canvas(MenuFont());
  std::vector<TMenuItem*> items;
  for (int i = 0; i < FRoot.Count(); ++i) items.push_back(FRoot.Items(i));
  // A measuring handler may free its item, a later one or the whole menu: the items left are laid out.
  ForEachLeft(this, items, [&](TMenuItem* item) {
    if (!item->Visible()) return;
    const TMenuBreak itemBreak = item->Break();
    const TGuard<TMenuItem> measured(item);
    const TSize size = MeasuredSize(*item, canvas);
    if (!measured) return;
    if (itemBreak != mbNone && !FRows.empty()) {
      closeColumn();
      left += width + (itemBreak == mbBarBreak ? kBarGap : 0);
      top = kBorder;
      width = 80;
      columnStart = FRows.size();
    }
    FRows.push_back(TRow{item, Rect(left, top, left, top + size.cy), TGuard<TMenuItem>(item)});
    width = std::max(width, size.cx);
    top += size.cy;
    bottom = std::max(bottom, top);
  });
  closeColumn();
  SetBounds(Left(), Top(), left + width + kBorder, bottom + kBorder);
}

bool TMenuWindow::RowsChanged() const {
  size_t row = 0;
  for (int i = 0; i < FRoot.Count(); ++i) {
    TMenuItem* item = FRoot.Items(i);
    if (!item->Visible()) continue;
    if (row == FRows.size() || !FRows[row].left || FRows[row].item != item) return true;
    ++row;
  }
  return row != FRows.size();
}

// The rows again after a handler changed the root's items; the selection stays on its item,
// or on its place when the item went.
void TMenuWindow::Refresh() {
  if (RootGone() || !RowsChanged()) return;
  TMenuItem* selected = FSelected >= 0 ? FRows[static_cast<size_t>(FSelected)].left.Get() : nullptr;
  FRows.clear();
  Layout();
  FSelected = std::min(FSelected, RowCount() - 1);
  for (int row = 0; selected && row < RowCount(); ++row)
    if (RowItem(row) == selected) FSelected = row;
  Invalidate();
}

void TMenuWindow::PaintRow(int row) {
  if (!RowItem(row)) return;
  TMenuItem& item = *RowItem(row);
  const bool selected = row == FSelected;
  if (!IsOwnerDrawn(item)) {
    DrawMenuItem(item, *Canvas(), RowRect(row), selected);
    return;
  }
  DRAWITEMSTRUCT draw;
  draw.itemID = FSession.IdOf(item);
  draw.itemState = (selected ? ODS_SELECTED : 0) | (item.Enabled() ? 0 : ODS_GRAYED | ODS_DISABLED) |
                   (item.Checked() ? ODS_CHECKED : 0) | (item.Default() ? ODS_DEFAULT : 0);
  draw.hwndItem = Handle();
  draw.hDC = Canvas()->Handle();
  const TRect rect = RowRect(row);
  draw.rcItem = RECT{rect.Left, rect.Top, rect.Right, rect.Bottom};
  draw.itemData = OwnerDrawData(item);
  SendMessage(FSession.OwnerDrawWindow(item), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
}

TMenuItem* RunMenuWindows(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment,
                          const TMenuLoopOptions& options, TStripExit* stripExit) {
  TMessageLoopMark loop;
  menu.RethinkHotkeys();
  TMenuSession session(menu, options);
  session.Open(root, at, alignment);
  MSG msg;
  while (!session.Done()) {
    if (!GetMessage(msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      session.Finish(nullptr);
      break;
    }
    if (!CallMsgFilter(&msg, MSGF_MENU) && !session.TakeKey(msg)) {
      try {
        DispatchMessage(msg);
      } catch (...) {
        HandleLoopException(std::current_exception());
      }
    }
    session.Revise();
  }
  session.Close();
  if (stripExit) *stripExit = session.StripExit();
  return session.Chosen();
}

bool EndInnermost() {
  TMenuSession* session = TMenuSession::Current();
  if (!session) return false;
  session->Finish(nullptr);
  // Wakes the menu's loop should it be waiting.
  PostMessage(nullptr, WM_NULL, 0, 0);
  return true;
}

std::optional<TRect> OpenItemRect(const TMenuItem* item) {
  TMenuSession* session = TMenuSession::Current();
  if (!session) return std::nullopt;
  for (const auto& level : session->Levels()) {
    for (int row = 0; row < level->RowCount(); ++row) {
      if (!item || level->RowItem(row) != item) continue;
      const TRect rect = level->RowRect(row);
      const TPoint origin = level->ClientToScreen(Point(rect.Left, rect.Top));
      return Bounds(origin.X, origin.Y, rect.Width(), rect.Height());
    }
  }
  return std::nullopt;
}

TMenuItem* OpenItemOfCommand(UINT command) {
  if (TMenuSession* session = TMenuSession::Current())
    for (const auto& level : session->Levels())
      for (int row = 0; row < level->RowCount(); ++row)
        if (level->RowItem(row) && level->RowItem(row)->Command() == command) return level->RowItem(row);
  return nullptr;
}

}  // namespace

void InstallMenuWindows() {
  SetMenuWindowSupport({RunMenuWindows, EndInnermost, OpenItemRect, OpenItemOfCommand,
                        [] { return Screen ? Screen->MenuFont() : nullptr; }});
}

TCustomForm* ActiveMenuWindow() {
  TMenuSession* session = TMenuSession::Current();
  return session ? session->Innermost() : nullptr;
}
