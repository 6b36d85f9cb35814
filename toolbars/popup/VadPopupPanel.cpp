/*
 * Lays a menu item's children out as rows, tracks the hot row and opens a further window for a row
 * that has children. SetItems runs ArrangeItems, whose rectangles then serve hit testing,
 * repainting and sub-menu placing. MouseMove sets the hot row and calls ShowSubMenu, which fills a
 * nested window holding a panel of the same class. An open sub-menu switches off its parent
 * window's hiding on deactivation, its OnHide switches that back on, and OnDeActivateHide passes
 * the closing up from window to window.
 */
#include "toolbars/popup/VadPopupPanel.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ActnList.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

bool ActionHasImage(TControl& control) {
  auto* action = dynamic_cast<TCustomAction*>(control.Action());
  return action && action->ActionList() && action->ImageIndex() >= 0;
}

// A null control fails both casts and counts as having no image.
bool HasImage(TControl* control) {
  if (auto* button = dynamic_cast<TVadCustomToolBarButton*>(control))
    return button->ImageIndex() >= 0 || !button->Glyph()->Empty();
  if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(control))
    return glow->ImageIndex() >= 0 || !glow->Picture()->Empty() || ActionHasImage(*glow);
  return false;
}

}  // namespace

TVTBPopupPanel::TVTBPopupPanel(TComponent* owner) : TVTBCustomPopupPanel(owner) {}

void TVTBPopupPanel::SetItems(TVTBMenuItem* value) {
  FItems = value;
  ArrangeItems();
}

bool TVTBPopupPanel::AnyItemHasImage() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (HasImage(Item(i)->Objects())) return true;
  return false;
}

void TVTBPopupPanel::ArrangeItems() {
  int a = 0;
  for (int i = 0; i < ItemCount(); ++i) {
    // Captions 60 and 50 wide, the second with children, give 67 and then 67 + 30 = 97; in the
    // opposite order the result is 87.
    a = std::max(a, CaptionWidth(Font(), Item(i)->Caption()) + 7);
    // Each item with children widens the row again, as the rows are measured.
    if (Item(i)->HasChildren()) a += 30;
  }
  // Once switched on here, the image bar stays on for later item lists.
  if (!FShowImageBar && AnyItemHasImage()) FShowImageBar = true;
  if (FVadMenuStyler && FShowIconBar) a += FVadMenuStyler->IconBar()->Size();
  if (FShowImageBar) a += FImageBarSize;
  a = std::max(a, 70);
  // With margin 2 and rows 24 high, two items start at 2 and 28 and the panel becomes 54 high.
  int y = FMarginY;
  for (int i = 0; i < ItemCount(); ++i) {
    Item(i)->SetBoundRect(Rect(FMarginX, y, FMarginX + a, y + FItemHeight));
    y += FItemHeight + FMarginY;
  }
  SetBounds(Left(), Top(), a + 2 * FMarginX, y);
}

int TVTBPopupPanel::IndexOfItemAt(int x, int y) const {
  for (int i = 0; i < ItemCount(); ++i) {
    const TRect& r = Item(i)->BoundRect();
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
  }
  return -1;
}

void TVTBPopupPanel::ToggleCheck(int index) {
  if (index < 0 || index >= ItemCount() || !Item(index)->Objects()) return;
  TControl* control = Item(index)->Objects();
  control->SetVisible(!control->Visible());
  // The check copies the control's resulting visibility, so the two agree even if they were out of
  // step before.
  Item(index)->SetChecked(control->Visible());
  InvalidateItem(index);
}

void TVTBPopupPanel::InvalidateItem(int index) {
  // Asking for Handle would create the window, so a panel without one is left alone.
  if (index < 0 || index >= ItemCount() || !HandleAllocated()) return;
  const TRect& r = Item(index)->BoundRect();
  RECT area{r.Left, r.Top, r.Right, r.Bottom};
  InvalidateRect(Handle(), &area, TRUE);
}

void TVTBPopupPanel::SetHotItem(int value) {
  if (value == FHotItem) return;
  if (FHotItem >= 0) {
    HideSubMenu();
    const int old = FHotItem;
    FHotItem = -1;
    InvalidateItem(old);
  }
  FHotItem = value;
  if (value >= 0) InvalidateItem(value);
}

void TVTBPopupPanel::MouseMove(TShiftState shift, int x, int y) {
  TVTBCustomPopupPanel::MouseMove(shift, x, y);
  const int index = IndexOfItemAt(x, y);
  // The gaps between rows give -1 and leave the hot row as it is, and so does a drag with the left
  // button.
  if (index >= 0 && index != FHotItem && !shift.Contains(ssLeft)) {
    SetHotItem(index);
    ShowSubMenu();
  }
}

void TVTBPopupPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TVTBCustomPopupPanel::MouseUp(button, shift, x, y);
  const int index = IndexOfItemAt(x, y);
  if (index >= 0 && Item(index)->AutoCheck()) ToggleCheck(index);
}

void TVTBPopupPanel::CMMouseLeave(TMessage& message) {
  TVTBCustomPopupPanel::CMMouseLeave(message);
  // With a sub-menu open the pointer may be on its way there, so the row stays highlighted.
  if (FPopupItem < 0) SetHotItem(-1);
}

TVTBPopupWindow* TVTBPopupPanel::OwnWindow() const { return dynamic_cast<TVTBPopupWindow*>(Parent()); }

void TVTBPopupPanel::CreateItemPopup() {
  FItemPopup = new TVTBPopupWindow(this);
  FItemPopup->SetUpAsPopup();
  TVTBPopupWindow* own = OwnWindow();
  FItemPopup->SetVadToolBar(own ? own->VadToolBar() : nullptr);
  FItemPopup->OnHide = [this](TPersistent*) {
    if (TVTBPopupWindow* window = OwnWindow()) window->SetHideOnDeActivate(true);
    FPopupItem = -1;
  };
  // Deactivation closes the whole chain of windows. The window's OnHide may free it, and
  // this panel and sub-menu with it.
  FItemPopup->OnDeActivateHide = [this](TPersistent*) {
    const TGuard<TVTBPopupWindow> window(OwnWindow());
    if (!window) return;
    window->Hide();
    if (window) Fire(window->OnDeActivateHide, window.Get());
  };
}

void TVTBPopupPanel::ShowSubMenu() {
  if (FHotItem == FPopupItem || FHotItem < 0) return;
  HideSubMenu();
  TVTBMenuItem* hot = Item(FHotItem);
  if (!hot->HasChildren()) return;
  if (!FItemPopup) CreateItemPopup();
  TVTBPopupPanel* sub = FItemPopup->PopupPanel();
  // The icon bar and styler come before SetItems because ArrangeItems adds the bar's size to the
  // width; SetWindowSize below then takes over the finished panel size.
  sub->SetShowIconBar(true);
  sub->SetVadMenuStyler(FVadMenuStyler);
  sub->SetItems(hot);
  FPopupItem = FHotItem;
  FItemPopup->SetWindowSize();
  // Must precede Show, which takes the activation from this window and would otherwise start its
  // hide timer.
  if (TVTBPopupWindow* window = OwnWindow()) window->SetHideOnDeActivate(false);
  const TPoint topRight = ClientToScreen(TPoint(hot->BoundRect().Right + 2, hot->BoundRect().Top));
  const int anchorLeft = ClientToScreen(TPoint(hot->BoundRect().Left, 0)).X;
  const TPoint at = PlacePopupBeside(topRight, anchorLeft, FItemPopup->Width(), FItemPopup->Height());
  FItemPopup->SetBounds(at.X, at.Y, FItemPopup->Width(), FItemPopup->Height());
  FItemPopup->Show();
}

void TVTBPopupPanel::HideSubMenu() {
  if (FItemPopup && FItemPopup->Visible()) FItemPopup->Hide();
}

void TVTBPopupPanel::ResetHot() {
  HideSubMenu();
  FHotItem = -1;
  FPopupItem = -1;
}

TVTBPopupWindow::TVTBPopupWindow(TComponent* owner) : TPopupPanelForm(owner), FPopupPanel(new TVTBPopupPanel(this)) {
  FPopupPanel->SetParent(this);
  SetPanel(FPopupPanel);
}

void TVTBPopupWindow::CreateItems() {
  FItems = std::make_unique<TVTBMenuItem>();
  // The assignment above frees any earlier root, so the panel must get the new one at once.
  FPopupPanel->SetItems(FItems.get());
}

void TVTBPopupWindow::Hide() {
  // Closes the sub-menu first; it is a separate window and has to go before its parent does.
  FPopupPanel->ResetHot();
  TPopupPanelForm::Hide();
}

}  // namespace vad_toolbar

using vad_toolbar::TVTBCustomPopupPanel;
using vad_toolbar::TVTBPopupPanel;
using vad_toolbar::TVTBPopupWindow;

KES_PUBLISHED_CPP(TVTBCustomPopupPanel) {}
KES_PUBLISHED_CPP(TVTBPopupPanel) {}
KES_PUBLISHED_CPP(TVTBPopupWindow) {
  using T = TVTBPopupWindow;
  b.Property(u"VadToolBar", &T::VadToolBar, &T::SetVadToolBar);
  b.Property(u"PopupPanel", &T::PopupPanel, &T::SetPopupPanel);
  b.Property(u"OnDeActivateHide", &T::OnDeActivateHide, &T::OnDeActivateHide);
}
