/*
 * Runs a tab control that shows the selected piece of a report as an owner-drawn list or a
 * read-only edit field. The report is read anew from FSource: CheckTabs brings the captions in
 * line with it, then CheckCurrentTab fills FView and builds the child window kept in FEdit. That
 * order matters, because the second step reads the selection the first one sets. Both the tab
 * control and the view are subclassed, which is how drawing requests, Ctrl+C and double clicks
 * reach the page and leave it through OnCopy and OnJumpToSource.
 */
#include "crashreport/dialogs/kovExceptDetailsPage.h"

#include <algorithm>

#include "crashreport/catching/kovHandling.h"
#include "crashreport/dialogs/kovExceptDetailsPaint.h"
#include "crashreport/dialogs/kovExceptDetailsStyles.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/rtl/Fire.h"

namespace {

constexpr UINT_PTR kViewId = 1;
constexpr UINT kRowHeight = 18;  // what a small image list gives a row

std::vector<std::pair<String, String>> FieldsOf(const IKEFields& fields) {
  std::vector<std::pair<String, String>> pairs;
  if (!fields) return pairs;
  for (int32_t i = 0; i < fields->GetItemCount(); ++i) {
    const String name = fields->GetItem(i);
    pairs.emplace_back(name, fields->GetContent(name));
  }
  return pairs;
}

// GetKeyState sets the high bit while a key is down, which makes its result negative.
bool CtrlC(const TMessage& message) {
  return message.Msg == WM_KEYDOWN && message.WParam == 'C' && GetKeyState(VK_CONTROL) < 0;
}

HWND TopLevelOf(HWND window) {
  for (HWND parent = GetParent(window); parent; parent = GetParent(window)) window = parent;
  return window;
}

// Call it only from inside a catch block; elsewhere std::current_exception is null.
void PassToHandling() {
  THandleArgs args;
  args.exceptObject = std::current_exception();
  HandleException(args);
}

}  // namespace

TDetailsReport ReadDetailsReport(TIKEException& exc) {
  TDetailsReport report;
  report.header = FieldsOf(exc.GetBugReportHeader());
  report.sections = FieldsOf(exc.GetBugReportSections());
  return report;
}

// The tab control is subclassed before ReportChanged, because the first view is built there and
// sends its owner-draw messages to the tab control. FSource is already called here, while OnCopy
// and OnJumpToSource are still unset.
TExceptDetailsPage::TExceptDetailsPage(HWND parent, const RECT& place, TDetailsSource source, HFONT font1, HFONT font2)
    : FSource(std::move(source)), FFont1(font1), FFont2(font2) {
  RegisterRawControlClasses();
  FTabs = CreateWindowEx(0, kTabClass, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, parent, 0, nullptr, 0);
  SendMessage(FTabs, WM_SETFONT, reinterpret_cast<WPARAM>(FFont1), FALSE);
  FListViewWndProc = MakeObjectInstance([this](TMessage& message) { ListViewWndProc(message); });
  FOldListViewWndProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(FTabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FListViewWndProc)));
  ReportChanged();
}

// The view goes first, while its parent still exists. The parent window may have destroyed the tab
// control already, hence the IsWindow test. The instance thunks are freed last, when the windows
// no longer call through them.
TExceptDetailsPage::~TExceptDetailsPage() {
  DropView();
  if (IsWindow(FTabs)) {
    SetWindowLongPtr(FTabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldListViewWndProc));
    DestroyWindow(FTabs);
  }
  FreeObjectInstance(FListViewWndProc);
  if (FEditWndProc) FreeObjectInstance(FEditWndProc);
}

void TExceptDetailsPage::CheckTabs() {
  const std::vector<String> tabs = PlanTabs(FTabCaptions, WantedTabs(FSource()));
  // Unchanged captions leave the control untouched, so its selection stays as it is.
  if (tabs == FTabCaptions) return;
  const int selected = static_cast<int>(SendMessage(FTabs, TCM_GETCURSEL, 0, 0));
  const String current = selected >= 0 && static_cast<size_t>(selected) < FTabCaptions.size()
                             ? FTabCaptions[static_cast<size_t>(selected)]
                             : String();
  SendMessage(FTabs, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < tabs.size(); ++i) {
    TCITEM tab;
    tab.mask = TCIF_TEXT;
    tab.pszText = tabs[i].c_str();
    SendMessage(FTabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&tab));
  }
  // The selection follows the caption, not the index: if "disasm" is inserted before a selected
  // "modules" at 2, the selection moves to 3. A caption that is gone selects the first tab.
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so CheckCurrentTab has to be called afterwards.
  const auto kept = std::find(tabs.begin(), tabs.end(), current);
  SendMessage(FTabs, TCM_SETCURSEL, kept == tabs.end() ? 0 : static_cast<WPARAM>(kept - tabs.begin()), 0);
  FTabCaptions = tabs;
  InvalidateRect(FTabs, nullptr, TRUE);
}

void TExceptDetailsPage::CheckCurrentTab() {
  const int selected = static_cast<int>(SendMessage(FTabs, TCM_GETCURSEL, 0, 0));
  const TTabContent content = TabContent(FShuttingDown ? TDetailsReport() : FSource(), selected, FShuttingDown);
  // The view is rebuilt only when the tab index or its text differs. FCurrentTab starts at -2,
  // below the -1 of an empty selection, so the first call gets past this test.
  if (content.index == FCurrentTab && content.text == FCurrentTabContent) return;
  // The old view must go before FView and FCells are reset, since DrawRow paints its rows from
  // them.
  DropView();
  FView = TDetailsView();
  FCells.clear();
  if (content.index >= 0) {
    PrepareTabView(FView, content);
    // Without both columns and rows there is no table to show, and the plain text goes into an
    // edit field.
    FEdit = !FView.columns.empty() && !FView.items.empty() ? CreateDetailsList() : CreateTextView(content.text);
    InstallViewProc(FEdit);
  }
  FCurrentTab = content.index;
  FCurrentTabContent = content.text;
}

void TExceptDetailsPage::ShutDown() {
  // The flag is not reset, so from here on CheckCurrentTab no longer asks FSource.
  FShuttingDown = true;
  CheckCurrentTab();
}

bool TExceptDetailsPage::ParentNotify(const NMHDR& header) {
  if (header.hwndFrom != FTabs || header.code != TCN_SELCHANGE) return false;
  CheckCurrentTab();
  return true;
}

RECT TExceptDetailsPage::GetTabPageRect() const {
  RECT page;
  GetClientRect(FTabs, &page);
  SendMessage(FTabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  // Fine-tunes the display area TCM_ADJUSTRECT returns: {4, 24, 396, 296} becomes {6, 29, 392,
  // 295}.
  return {page.left - 1 + 3, page.top + 2 + 3, page.right - 1 - 3, page.bottom + 2 - 3};
}

HWND TExceptDetailsPage::CreateTextView(const String& content) {
  const RECT page = GetTabPageRect();
  HWND edit =
      CreateWindowEx(0, u"Edit", content,
                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                         ES_READONLY | ES_WANTRETURN,
                     page.left, page.top, page.right - page.left, page.bottom - page.top, FTabs, kViewId, nullptr, 0);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ViewFont()), TRUE);
  return edit;
}

// FEdit must already hold view. One thunk serves all views in turn, because the lambda reads FEdit
// and FPrevEditWndProc at each call.
void TExceptDetailsPage::InstallViewProc(HWND view) {
  if (!view) return;
  if (!FEditWndProc) {
    FEditWndProc = MakeObjectInstance([this](TMessage& message) { EditWndMethod(FEdit, FPrevEditWndProc, message); });
  }
  FPrevEditWndProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditWndProc)));
}

// The previous procedure is put back and the fields cleared before DestroyWindow, so messages sent
// during destruction bypass the page and find no current view.
void TExceptDetailsPage::DropView() {
  if (!FEdit) return;
  HWND view = FEdit;
  SetWindowLongPtr(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevEditWndProc));
  FEdit = nullptr;
  FPrevEditWndProc = nullptr;
  DestroyWindow(view);
}

// Serves the list as well as the edit field. The Ctrl+C key press goes to OnCopy and is not passed
// on to the control.
void TExceptDetailsPage::EditWndMethod(HWND view, WNDPROC previous, TMessage& message) {
  if (CtrlC(message)) {
    Fire(OnCopy);
    message.Result = 0;
    return;
  }
  message.Result = CallWindowProc(previous, view, message.Msg, message.WParam, message.LParam);
}

// Installed on the tab control. An exception must not escape into the system code that calls a
// window procedure, so it is handed to HandleException here.
void TExceptDetailsPage::ListViewWndProc(TMessage& message) {
  try {
    HandleTabMessage(message);
  } catch (...) {
    PassToHandling();
    message.Result = 0;
  }
}

void TExceptDetailsPage::HandleTabMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
      message.Result = TRUE;
      return;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->itemHeight = kRowHeight;
      message.Result = TRUE;
      return;
    // A read-only edit field asks its parent for its background with this message; the stock brush
    // needs no deleting.
    case WM_CTLCOLORSTATIC: message.Result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)); return;
    default: break;
  }
  if (CtrlC(message)) {
    Fire(OnCopy);
    message.Result = 0;
    return;
  }
  message.Result = CallWindowProc(FOldListViewWndProc, FTabs, message.Msg, message.WParam, message.LParam);
  if (message.Msg == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NMHDR*>(message.LParam);
    // The control's own procedure has seen the notification by now. Index 1 is the call stack tab,
    // also for a leak report, where TabContent adds 1 to the selection.
    if (header.code == NM_DBLCLK && header.hwndFrom == FEdit && FCurrentTab == 1) DoubleClicked();
  }
}

void TExceptDetailsPage::DoubleClicked() {
  const auto row = static_cast<int>(SendMessage(FEdit, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  // Row -1 means no selection. Row 0 is left out too: in the text ThreadStacksText builds, it is
  // the thread's title line.
  if (row <= 0 || static_cast<size_t>(row) >= FView.items.size()) return;
  String line = FView.items[static_cast<size_t>(row)].captions;
  if (line.empty() || line == u">") return;
  std::replace(line.begin(), line.end(), u'\t', u' ');
  // A topmost dialog would stay above any ordinary window the handler brings forward.
  SetWindowZOrder(TopLevelOf(FTabs), HWND_NOTOPMOST);
  Fire(OnJumpToSource, line);
}

void TExceptDetailsPage::DrawRow(const DRAWITEMSTRUCT& draw) {
  const size_t index = draw.itemID;
  // An itemID of -1 turns into a huge unsigned index and is rejected here too.
  if (draw.CtlType != ODT_LISTVIEW || index >= FView.items.size() || index >= FCells.size()) return;
  const TItem& item = FView.items[index];
  TDetailsRow row{&item, &FCells[index], &FView.columns, {}, false, true};
  for (size_t column = 0; column < FView.columns.size(); ++column) {
    row.widths.push_back(static_cast<int>(SendMessage(draw.hwndItem, LVM_GETCOLUMNWIDTH, column, 0)));
  }
  // Rows forced to white, such as the call stack's title and empty lines, are not drawn as
  // selected.
  row.selected = item.forceColor != kWhite && SendMessage(draw.hwndItem, LVM_GETITEMSTATE, index, LVIS_SELECTED) != 0;
  row.lastOrBeforeData = index + 1 >= FView.items.size() || !FView.items[index + 1].title;
  PaintDetailsRow(draw, row);
}

std::unique_ptr<TExceptDetailsPage> CreateDetailsPage(HWND parent, const RECT& place, const IKEException& exc,
                                                      HFONT font1, HFONT font2) {
  // The lambda keeps its own copy of exc, and the report is read again at each call.
  return std::make_unique<TExceptDetailsPage>(
      parent, place, [exc] { return ReadDetailsReport(*exc); }, font1, font2);
}
