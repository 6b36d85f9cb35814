// Page controls with their tab sheets, and the plain status bar.
#include <QPainter>
#include <QTabBar>
#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/DcInternal.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"
#include "platform/win/Environment.h"

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csSetCaption, csParentBackground};
  // A sheet starts hidden and becomes visible only when ShowActivePage finds it is the active one,
  // so a sheet added behind another stays out of sight.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Marked first: the page control's handlers may free it, which must not free this page again.
  SetState(csDestroying, true);
  if (FPageControl) FPageControl->RemovePage(this);
}

// A parent that is no page control gives a null pages, so the sheet just leaves its old control.
// Setting the same page control again returns early and the sheet keeps its place among the tabs.
void TTabSheet::SetParent(TWinControl* parent) {
  TWinControl::SetParent(parent);
  auto* pages = dynamic_cast<TPageControl*>(parent);
  if (pages == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  if (pages) pages->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) { SetParent(value); }

void TTabSheet::SetAlignFromText(TAlign value) {
  if (!FPageControl) SetAlign(value);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& pages = FPageControl->FPages;
  // InsertPage and RemovePage change FPages and FPageControl together, so a sheet with a page
  // control is found in its list.
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (FPageControl) FPageControl->MovePage(this, value);
}

// Counts only the visible tabs before this one: with sheets A, B (tab hidden) and C, C has
// TabIndex 1 but PageIndex 2.
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool value) {
  FTabVisible = value;
  if (!FPageControl) return;
  // Hiding the active tab turns the page as a user would, so OnChanging may refuse. Then, or when
  // no other tab is visible, the sheet stays the active page without a tab.
  if (!value && FPageControl->ActivePage() == this) FPageControl->SelectNextPage(true);
  FPageControl->RefreshWidget();
}

void TTabSheet::SetImageIndex(int value) {
  FImageIndex = value;
  if (FPageControl) FPageControl->RefreshWidget();
}

void TTabSheet::CMTextChanged(TMessage& message) {
  TWinControl::CMTextChanged(message);
  if (FPageControl) FPageControl->RefreshWidget();
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* owner) : TWidgetControl(owner) {
  FControlStyle = TControlStyle{csDoubleClicks, csOpaque};
  SetBounds(0, 0, 289, 193);
  SetParentColor(false);
  SetColor(clBtnFace);
}

TPageControl::~TPageControl() {
  // A sheet may be destroyed after its page control; with the pointer cleared its destructor does
  // not call RemovePage on an object that is gone.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  // An index out of range throws here, whereas SetActivePageIndex takes it to mean no page.
  if (index < 0 || index >= PageCount()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FPages[static_cast<size_t>(index)];
}

namespace {

// The tab row; while the page control has the focus, a dotted focus rectangle on the active
// tab, as the desktop's tab control shows.
class TFocusTabBar : public QTabBar {
 public:
  void ShowFocus(bool on) {
    FFocus = on;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QTabBar::paintEvent(event);
    // Qt reports a current index of -1 when the bar has no tabs, and then there is no rectangle to
    // draw around.
    if (!FFocus || currentIndex() < 0) return;
    QPainter painter(this);
    DrawFocusDots(painter, tabRect(currentIndex()).adjusted(3, 3, -3, -3), palette().color(QPalette::WindowText));
  }

 private:
  bool FFocus = false;
};

}  // namespace

// The height of a tab row in the control's font, the same before and after the window is made:
// the display rectangle, and the controls anchored in the sheets, must not move when it is.
int TPageControl::TabHeight() const {
  static QTabBar* probe = [] {
    auto* bar = new QTabBar;
    bar->addTab(QStringLiteral("Wg"));
    return bar;
  }();
  // One probe bar serves every page control, so this control's font is set again before each
  // measurement.
  probe->setFont(FontOfHandle(Font()->Handle()));
  return probe->sizeHint().height();
}

void TPageControl::AdjustClientRect(TRect& rect) {
  TWidgetControl::AdjustClientRect(rect);
  // The 4 pixels on each side leave room for the frame PaintWindow draws. With a tab row 24 high,
  // a rectangle of 0, 0, 289, 193 becomes 4, 28, 285, 189.
  rect = Rect(rect.Left + 4, rect.Top + TabHeight() + 4, rect.Right - 4, rect.Bottom - 4);
}

void TPageControl::BuildWidget() {
  auto* tabs = new TFocusTabBar;
  tabs->setDrawBase(true);
  tabs->setExpanding(false);
  EmbedWidget(*this, tabs, false);
  QObject::connect(tabs, &QTabBar::currentChanged, [this, tabs](int index) {
    TWidgetBusy busy(*tabs);
    // Rebuilding the tabs in UpdateWidget also emits currentChanged; without this check those
    // signals would count as the user's choices and fire OnChanging.
    if (!Updating()) UserChoseTab(index);
  });
}

void TPageControl::UpdateWidget() {
  auto* tabs = InnerOf<QTabBar>(*this);
  if (!tabs) return;
  while (tabs->count() > 0) tabs->removeTab(0);
  for (TTabSheet* page : FPages) {
    // Pages with hidden tabs get a tab too, so a tab's index in the widget equals the page's index
    // in FPages, as UserChoseTab expects.
    int index = tabs->addTab(ToQ(page->Caption()));
    tabs->setTabVisible(index, page->TabVisible());
  }
  // QTabBar makes the first tab added to an empty bar current by itself, so the active page is
  // selected after all tabs are in.
  tabs->setCurrentIndex(ActivePageIndex());
  tabs->setGeometry(0, 0, Width(), TabHeight());
  Realign();
}

void TPageControl::InsertPage(TTabSheet* page) {
  FPages.push_back(page);
  // Must come before SetActivePage, which ignores a sheet whose FPageControl is not this control;
  // the first sheet would otherwise not become active.
  page->FPageControl = this;
  page->SetAlign(alClient);
  if (!FActivePage) SetActivePage(page);
  RefreshWidget();
}

// The sheet leaves the list and loses its pointer before any handler can run, so handlers no
// longer meet it here. If it was active, the first remaining page takes over: with A, B, C and C
// removed, A is shown.
void TPageControl::RemovePage(TTabSheet* page) {
  auto found = std::find(FPages.begin(), FPages.end(), page);
  if (found == FPages.end()) return;
  FPages.erase(found);
  page->FPageControl = nullptr;
  if (FActivePage == page) {
    FActivePage = nullptr;
    TGuard<TPageControl> self(this);
    if (!FPages.empty()) SetActivePage(FPages.front());
    if (!self) return;
  }
  RefreshWidget();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  auto found = std::find(FPages.begin(), FPages.end(), page);
  if (found == FPages.end()) return;
  FPages.erase(found);
  // PageCount is already one less here, so the index means the final place. Moving A to 2 in A, B,
  // C, D leaves B, C, D and gives B, C, A, D; an index of 9 is cut to 3, the end.
  index = std::clamp(index, 0, PageCount());
  FPages.insert(FPages.begin() + index, page);
  RefreshWidget();
}

// Turning the page from code fires neither OnChanging nor OnChange; those belong to UserChoseTab.
// A null value leaves no page active, and a sheet of another page control is ignored.
void TPageControl::SetActivePage(TTabSheet* value) {
  if (value && value->FPageControl != this) return;
  FActivePage = value;
  if (ShowActivePage()) RefreshWidget();
}

void TPageControl::SetActivePageIndex(int value) {
  SetActivePage(value >= 0 && value < PageCount() ? FPages[static_cast<size_t>(value)] : nullptr);
}

bool TPageControl::FocusOnHiddenPage() const {
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  return std::any_of(FPages.begin(), FPages.end(),
                     [&](TTabSheet* page) { return page != FActivePage && page->ContainsControl(focused); });
}

// The focus does not stay on a page that is hidden: it goes to the page shown instead, or to
// the tabs. The pages are held by themselves and the active page is read again after each
// handler: a page's OnShow or OnHide may free a page, this control or its form, or turn it to
// another page, which then is the one shown.
bool TPageControl::ShowActivePage() {
  TGuard<TPageControl> self(this);
  // FActivePage is already the new page, so a focus still on the page being left counts as hidden.
  // It is read first because showing and hiding pages may move the focus.
  bool focusOnHiddenPage = FocusOnHiddenPage();
  if (TGuard<TTabSheet> shown(FActivePage); shown) {
    shown->SetVisible(true);
    if (!self) return false;
    // If OnShow turned to another page, that page has been brought to the front by its own call
    // and must not be covered by this one.
    if (shown && shown.Get() == FActivePage) shown->BringToFront();
  }
  if (focusOnHiddenPage) {
    TWinControl* next = FActivePage ? FActivePage->FindNextControl(nullptr, true, true, false) : nullptr;
    if (next) next->SetFocus();
    else if (CanFocus()) SetFocus();
    if (!self) return false;
  }
  // A copy of the list, since a handler run by SetVisible may insert or erase pages and invalidate
  // an iterator over FPages.
  const std::vector<TGuard<TTabSheet>> pages(FPages.begin(), FPages.end());
  for (const TGuard<TTabSheet>& page : pages) {
    if (!self) return false;
    if (page && page->FPageControl == this && page.Get() != FActivePage) page->SetVisible(false);
  }
  return static_cast<bool>(self);
}

void TPageControl::AlignControls(TControl* control, TRect& rect) {
  TGuard<TPageControl> self(this);
  TWidgetControl::AlignControls(control, rect);
  if (!self) return;  // a child's OnResize freed it
  // The area is worked out anew from ClientRect, because the base class received rect by reference
  // and may have changed it.
  TRect area = ClientRect();
  AdjustClientRect(area);
  // A hidden sheet's OnResize may free another sheet, this control or its form.
  ForEachLeft(this, FPages, [&](TTabSheet* page) {
    if (page->FPageControl == this && !page->Visible()) page->SetBoundsRect(area);
  });
}

// True for a focus on the tabs as well as on a control inside a sheet, so Ctrl+Tab turns pages
// from within a page.
bool TPageControl::HasFocusWithin() const {
  TWinControl* focused = FindControl(GetFocus());
  return focused && ContainsControl(focused);
}

void TPageControl::KeyDown(WORD& key, TShiftState shift) {
  TGuard<TPageControl> self(this);
  TWidgetControl::KeyDown(key, shift);
  if (!self) return;  // its OnKeyDown freed it
  // Read after the inherited call, so an OnKeyDown handler that sets key to 0 keeps the page from
  // turning.
  if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
    SelectNextPage(key == VK_RIGHT || key == VK_DOWN);
    key = 0;
  }
}

void TPageControl::CMDialogKey(TMessage& message) {
  if (message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HasFocusWithin()) {
    // GetKeyState is negative while a key is down, so without Shift this goes forward and with
    // Shift backward.
    SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
    message.Result = 1;
    return;
  }
  TWidgetControl::CMDialogKey(message);
}

void TPageControl::CMDialogChar(TMessage& message) {
  for (int index = 0; index < PageCount(); ++index) {
    TTabSheet& page = *FPages[static_cast<size_t>(index)];
    if (page.TabVisible() && IsAccel(static_cast<WORD>(message.WParam), page.Caption()) && CanFocus()) {
      // Nothing of the control is touched after this call, as the handlers it fires may free it;
      // only the caller's message is written.
      UserChoseTab(index);
      message.Result = 1;
      return;
    }
  }
  TWidgetControl::CMDialogChar(message);
}

// Asks for the arrow keys, which a dialog would otherwise use to move the focus, so that they
// reach KeyDown.
void TPageControl::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

// The raised frame around the pages, below the tabs.
void TPageControl::PaintWindow(HDC dc) {
  TWidgetControl::PaintWindow(dc);
  RECT frame{0, TabHeight(), Width(), Height()};
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void TPageControl::WMSetFocus(TMessage& message) {
  TWidgetControl::WMSetFocus(message);
  if (auto* tabs = dynamic_cast<TFocusTabBar*>(InnerOf<QTabBar>(*this))) tabs->ShowFocus(true);
}

void TPageControl::WMKillFocus(TMessage& message) {
  TWidgetControl::WMKillFocus(message);
  if (auto* tabs = dynamic_cast<TFocusTabBar*>(InnerOf<QTabBar>(*this))) tabs->ShowFocus(false);
}

void TPageControl::SelectNextPage(bool goForward) {
  if (FPages.empty()) return;
  int count = PageCount();
  int start = std::max(0, ActivePageIndex());
  for (int step = 1; step <= count; ++step) {
    // Adding count - step steps backward without a negative operand for the remainder. With 4
    // pages and start 1, going back tries 0, 3, 2 and then 1 itself; going forward from 3 wraps to
    // 0.
    int index = (start + (goForward ? step : count - step)) % count;
    if (FPages[static_cast<size_t>(index)]->TabVisible()) {
      UserChoseTab(index);
      return;
    }
  }
}

// The common path for clicks, accelerators and keys: OnChanging is asked, the page is shown, then
// OnChange is told. Choosing the page already active does nothing.
void TPageControl::UserChoseTab(int index) {
  if (index == ActivePageIndex()) return;
  // The chosen page is held by itself, not by its place: OnChanging may free or move pages.
  TGuard<TPageControl> self(this);
  TGuard<TTabSheet> chosen(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
  bool allow = true;
  if (!Fire(OnChanging, this, allow)) return;
  if (!allow || !chosen || chosen->PageControl() != this) {
    // After a click the tab bar already stands on the new tab; refreshing puts it back on the page
    // that is still active.
    RefreshWidget();
    return;
  }
  SetActivePage(chosen.Get());
  if (self) Fire(OnChange, this);
}

void TPageControl::Loaded() {
  TWidgetControl::Loaded();
  if (ShowActivePage()) RefreshWidget();
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
  TWidgetControl::Notification(component, operation);
  // Keeps FActivePage from pointing at a component that is being destroyed.
  if (operation == opRemove && component == FActivePage) FActivePage = nullptr;
}

// ---- TStatusBar ----

void TStatusPanel::SetText(const String& value) {
  FText = value;
  Changed(false);
}

void TStatusPanel::SetWidth(int value) {
  FWidth = value;
  Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Changed(false);
}

// The whole bar is repainted whichever panel changed, since a new width also shifts the panels
// after it.
void TStatusPanels::Update(TCollectionItem*) { FControl->Invalidate(); }

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner), FPanels(std::make_unique<TStatusPanels>(this)) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 200, 19);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool value) {
  FSimplePanel = value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const String& value) {
  FSimpleText = value;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool value) {
  FSizeGrip = value;
  Invalidate();
}

// The last panel takes the rest of the bar.
TRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += FPanels->Items(i)->Width();
  // With widths 50, 80, 50 and a client width of 200, the panels span 0 to 50, 50 to 130 and 130
  // to 200.
  int right = index == FPanels->Count() - 1 ? ClientWidth() : left + FPanels->Items(index)->Width();
  return Rect(left, 0, right, ClientHeight());
}

void TStatusBar::Paint() {
  TCanvas& canvas = *Canvas();
  FillWith(canvas, ClientRect(), Color());
  PaintPanels(canvas);
  if (FSizeGrip) {
    // The grip is a square no taller than the bar: at a height of 19 and a scroll bar width of 17
    // it is 17 by 17, in the bottom right corner over the last panel.
    int side = std::min(ClientHeight(), GetSystemMetrics(SM_CXVSCROLL));
    RECT grip{ClientWidth() - side, ClientHeight() - side, ClientWidth(), ClientHeight()};
    DrawFrameControl(canvas.Handle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP | DFCS_TRANSPARENT);
  }
}

void TStatusBar::PaintPanels(TCanvas& canvas) {
  TColor textColor = Font()->Color();
  // A bar without panels shows the simple text even when SimplePanel is off.
  if (FSimplePanel || FPanels->Count() == 0) {
    TRect rect = ClientRect();
    DrawTextIn(canvas, FSimpleText, Rect(rect.Left + 4, rect.Top, rect.Right, rect.Bottom),
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, textColor);
    return;
  }
  for (int i = 0; i < FPanels->Count(); ++i) {
    TStatusPanel& panel = *FPanels->Items(i);
    TRect rect = PanelRect(i);
    TRect inner = rect;
    DrawEdgeAround(canvas, inner, BDR_SUNKENOUTER);
    UINT align = panel.Alignment() == taRightJustify ? DT_RIGHT : panel.Alignment() == taCenter ? DT_CENTER : DT_LEFT;
    DrawTextIn(canvas, panel.Text(), Rect(inner.Left + 2, inner.Top, inner.Right - 2, inner.Bottom),
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align, textColor);
  }
}

void RegisterComControls() {
  RegisterClasses<TListView, TTreeView, TProgressBar, TTrackBar, TUpDown, TDateTimePicker, TTabSheet, TPageControl,
                  TStatusBar, TComboBoxEx>();
}
