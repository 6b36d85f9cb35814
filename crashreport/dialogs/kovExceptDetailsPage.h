#pragma once
// The details tab control of the crash dialog: one page per piece of the bug
// report, each a list drawn by the page or, where no table fits, a read-only
// edit field. The same page can sit in any other window.
#include <functional>
#include <memory>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/dialogs/kovExceptDetailsTabs.h"
#include "platform/gdi/Gdi.h"
#include "platform/rawctl/RawCommonControls.h"

using TDetailsSource = std::function<TDetailsReport()>;

TDetailsReport ReadDetailsReport(TIKEException& exc);

class TExceptDetailsPage {
 public:
  // font1 for text, font2 (fixed pitch) for listings; both stay the caller's.
  TExceptDetailsPage(HWND parent, const RECT& place, TDetailsSource source, HFONT font1, HFONT font2);
  ~TExceptDetailsPage();
  TExceptDetailsPage(const TExceptDetailsPage&) = delete;
  TExceptDetailsPage& operator=(const TExceptDetailsPage&) = delete;

  HWND Handle() const { return FTabs; }  // the tab control
  HWND View() const { return FEdit; }    // the list or edit of the selected tab
  const TDetailsView& Content() const { return FView; }
  void CheckTabs();
  void CheckCurrentTab();
  // The report changed (or the host's tab control told it TCN_SELCHANGE).
  void ReportChanged() {
    CheckTabs();
    CheckCurrentTab();
  }
  void ShutDown();  // drops the view while the dialog closes
  // The host passes its WM_NOTIFY here; true when it was the page's tab change.
  bool ParentNotify(const NMHDR& header);

  std::function<void()> OnCopy;                       // Ctrl+C in the page
  std::function<void(const String&)> OnJumpToSource;  // double click on a call-stack row

 private:
  void ListViewWndProc(TMessage& message);
  void EditWndMethod(HWND view, WNDPROC previous, TMessage& message);
  void HandleTabMessage(TMessage& message);
  void DrawRow(const DRAWITEMSTRUCT& draw);
  void DoubleClicked();
  RECT GetTabPageRect() const;
  HWND CreateDetailsList();
  HWND CreateTextView(const String& content);
  void InstallViewProc(HWND view);
  void DropView();
  HFONT ViewFont() const { return FView.mono ? FFont2 : FFont1; }

  TDetailsSource FSource;
  HWND FTabs = nullptr;
  HWND FEdit = nullptr;
  WNDPROC FListViewWndProc = nullptr;
  WNDPROC FOldListViewWndProc = nullptr;
  WNDPROC FEditWndProc = nullptr;
  WNDPROC FPrevEditWndProc = nullptr;
  HFONT FFont1;
  HFONT FFont2;
  std::vector<String> FTabCaptions;
  TDetailsView FView;
  std::vector<std::vector<String>> FCells;  // the list's cells per row
  int32_t FCurrentTab = -2;
  String FCurrentTabContent;
  bool FShuttingDown = false;
};

// The page for an exception's report inside parent, for the crash dialog.
std::unique_ptr<TExceptDetailsPage> CreateDetailsPage(HWND parent, const RECT& place, const IKEException& exc,
                                                      HFONT font1, HFONT font2);
