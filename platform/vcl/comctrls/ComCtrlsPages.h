#pragma once
// The page control with its tab sheets.
#include <functional>
#include <vector>

#include "platform/vcl/stdctrls/StdCtrlsWidget.h"

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
  KES_CLASS(TTabSheet, TWinControl)

 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  int PageIndex() const;
  void SetPageIndex(int value);
  // The tab's index among the visible tabs, -1 when hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // A page control as parent takes the sheet as its last page.
  void SetParent(TWinControl* parent) override;
  // The alignment a text sets: a sheet in a page control keeps filling it.
  void SetAlignFromText(TAlign value);
  bool IsAlignStored() const { return !FPageControl; }
  bool IsVisibleStored() const { return !FPageControl; }

 protected:
  void CMTextChanged(TMessage& message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TPersistent* sender, bool& allowChange)>;

// Tabs over a stack of pages; a tab chosen by the user shows its page and
// fires OnChanging (which may refuse) and OnChange. The user turns pages with
// the mouse, a tab's accelerator, Ctrl+Tab and Ctrl+Shift+Tab, and the arrow
// keys while the tabs have the focus.
class TPageControl : public TWidgetControl {
  KES_CLASS(TPageControl, TWidgetControl)

 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* value);
  int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int value);
  void AdjustClientRect(TRect& rect) override;
  // Hidden pages are sized with the shown one, so their controls follow.
  void AlignControls(TControl* control, TRect& rect) override;
  void SelectNextPage(bool goForward);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;
  void PaintWindow(HDC dc) override;
  void WMSetFocus(TMessage& message) override;
  void WMKillFocus(TMessage& message) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // False when a handler it fired (a sheet's child's OnShow or OnHide) freed the page control.
  bool ShowActivePage();
  bool FocusOnHiddenPage() const;
  void UserChoseTab(int index);
  int TabHeight() const;
  bool HasFocusWithin() const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};
