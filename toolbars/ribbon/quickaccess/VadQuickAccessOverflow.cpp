// The quick access toolbar's two small buttons: the overflow button that
// opens the window of the controls that did not fit, and the customize
// button that opens the application's drop-down menu.
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// The bar is both owner and parent, so the button is freed with the bar's other components. The
// click handler, appearance and visibility are left to the caller.
TVadVistaButton* TVadCustomQuickAccessToolBar::MakeSmallButton(TScrollArrow arrow, TArrowStyle style) {
  auto* b = new TVadVistaButton(this);
  b->SetParent(this);
  b->SetArrowStyle(style);
  b->SetScrollArrow(arrow);
  b->SetBounds(b->Left(), b->Top(), FButtonWidth, Height());
  return b;
}

// Creates the button at the first need and afterwards just hides or shows it. A call that matches
// the present state returns at once, and hiding before any button exists does nothing.
void TVadCustomQuickAccessToolBar::SetOverflowButtonVisible(bool value) {
  if (FScrollButton && FScrollButton->Visible() == value) return;
  if (!value) {
    if (FScrollButton) FScrollButton->SetVisible(false);
    return;
  }
  if (!FScrollButton) {
    FScrollButton = MakeSmallButton(saRight, asDouble);
    FScrollButton->OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int) { OverflowButtonDown(); };
  }
  // Only the place comes from GetButtonRect; the button keeps the width and height it already has.
  const TRect b = GetButtonRect();
  FScrollButton->SetBounds(b.Left, b.Top, FScrollButton->Width(), FScrollButton->Height());
  if (TCustomVadToolBarStyler* s = GetStyler()) FScrollButton->SetAppearance(s->GlowButtonAppearance());
  FScrollButton->SetVisible(true);
}

// The button is set down here and let up by the OnHide handler that PrepareOverflowWindow
// installs, so it looks pressed for as long as the window is open.
void TVadCustomQuickAccessToolBar::OverflowButtonDown() {
  FScrollButton->SetDown(true);
  ShowOverflowWindow();
}

// Needs FOverflowWindowPanel to exist, which PrepareOverflowWindow sees to before it calls this.
// It runs at each opening, so a changed styler shows the next time; without a styler the panel
// keeps its colours.
void TVadCustomQuickAccessToolBar::TakeOverflowColours() {
  TCustomVadToolBarStyler* s = GetStyler();
  if (!s) return;
  TControlSelectorPanel& p = *FOverflowWindowPanel;
  p.TakeItemColours(*s->ButtonAppearance());
  p.SetWindowBorderColor(s->QATAppearance()->FullSizeBorderColor());
  p.SetColor(s->TabAppearance()->BackGround()->Color());
  p.SetColorTo(s->TabAppearance()->BackGround()->Color());
}

// Builds the window and its panel once, then recolours, refills and sizes them at each call. In
// the designer it leaves FOverflowWindow null, which ShowOverflowWindow tests for.
void TVadCustomQuickAccessToolBar::PrepareOverflowWindow() {
  if (Designing()) return;
  if (!FOverflowWindow) {
    // Owned but not parented: a child form would count among the bar's controls.
    FOverflowWindow = new TOptionSelectorWindow(this);
    FOverflowWindow->SetUpAsPopup();
    // The button is tested because ShowOverflowWindow is public and can open the window before any
    // overflow button was made.
    FOverflowWindow->OnHide = [this](TPersistent*) {
      if (FScrollButton) FScrollButton->SetDown(false);
    };
    FOverflowWindowPanel = new TControlSelectorPanel(FOverflowWindow);
    FOverflowWindowPanel->SetParent(FOverflowWindow);
    FOverflowWindowPanel->SetShowAddAndRemoveBtn(false);
    FOverflowWindowPanel->SetOptionsMenu(nullptr);
    FOverflowWindowPanel->SetTextAutoOptionMenu(String());
    FOverflowWindowPanel->SetTextOptionMenu(String());
    // The cast is unchecked: it holds as long as the bar is created as a TVadQuickAccessToolBar
    // and not as the bare custom class.
    FOverflowWindowPanel->SetVadQuickAccessToolBar(static_cast<TVadQuickAccessToolBar*>(this));
    FOverflowWindow->SetOptionsPanel(FOverflowWindowPanel);
  }
  TakeOverflowColours();
  FOverflowWindowPanel->ClearControls();
  // Moving a control to the panel changes the bar's children. With the flag set, ControlChanged
  // and AlignControls do not call Relayout, which could alter FHiddenCtrlList while the loop walks
  // it.
  FInternalUpdatingControlPos = true;
  for (TControl* c : FHiddenCtrlList) FOverflowWindowPanel->AddControl(c);
  // The customize button follows the hidden controls, so the window can open for it alone.
  // SetShowCustomizeOption puts it back on the bar if it finds it under another parent.
  if (FShowCustomizeOption && FCustomizeButton) {
    FOverflowWindowPanel->AddControl(FCustomizeButton);
    FCustomizeButton->SetVisible(true);
  }
  FInternalUpdatingControlPos = false;
  FOverflowWindowPanel->ArrangeControls();
  FOverflowWindow->SetWindowSize();
}

// Below the bar's right end, kept inside the work area.
TPoint TVadCustomQuickAccessToolBar::OverflowWindowPlace() const {
  // In the parent's coordinates, as Left and Top are. A bar at 10, 0 with size 200 by 26 gives
  // 198, 27: 12 pixels inside the right end and 1 below the bottom.
  const TPoint below(Left() + Width() - 12, Top() + Height() + 1);
  const TPoint p = Parent() ? Parent()->ClientToScreen(below) : below;
  // The window must exist and have its final size by now, so ShowOverflowWindow asks for the place
  // after PrepareOverflowWindow.
  return PlacePopupBeside(p, PopupWorkArea().Right, FOverflowWindow->Width(), FOverflowWindow->Height());
}

// x and y count only when atPoint is true and are then screen coordinates. Nothing opens in the
// designer or when the panel has no controls.
void TVadCustomQuickAccessToolBar::ShowOverflowWindow(int x, int y, bool atPoint) {
  PrepareOverflowWindow();
  if (!FOverflowWindow || FOverflowWindowPanel->IsEmpty()) return;
  const TPoint p = atPoint ? TPoint(x, y) : OverflowWindowPlace();
  // Shown at no size first so that it does not flash at its old place.
  const int w = FOverflowWindow->Width(), h = FOverflowWindow->Height();
  // The width and height had to be read before this call, which sets both to 0; the last SetBounds
  // restores them.
  FOverflowWindow->SetBounds(p.X, p.Y, 0, 0);
  FOverflowWindow->Show();
  FOverflowWindow->SetBounds(p.X, p.Y, w, h);
}

// An unchanged value returns early, which is why Clear resets the field before it calls this to
// set the button up again. Switching off keeps the button, hidden and at no size, for the next
// time.
void TVadCustomQuickAccessToolBar::SetShowCustomizeOption(bool value) {
  if (value == FShowCustomizeOption) return;
  FShowCustomizeOption = value;
  if (value) {
    if (!FCustomizeButton) {
      FCustomizeButton = MakeSmallButton(saBottom, asWithLine);
      FCustomizeButton->OnClick = [this](TPersistent*) { CustomizeClick(); };
      FCustomizeButton->SetHint(FCustomizeHint);
    } else {
      // Hidden while it gets back the size that switching off took away; it is shown further down,
      // once its parent and appearance are right.
      FCustomizeButton->SetVisible(false);
      FCustomizeButton->SetBounds(FCustomizeButton->Left(), FCustomizeButton->Top(), FButtonWidth, Height());
    }
    // PrepareOverflowWindow may have moved the button into the overflow panel.
    if (FCustomizeButton->Parent() != this) FCustomizeButton->SetParent(this);
    if (TCustomVadToolBarStyler* s = GetStyler()) FCustomizeButton->SetAppearance(s->GlowButtonAppearance());
    FCustomizeButton->SetVisible(true);
  } else if (FCustomizeButton) {
    FCustomizeButton->SetVisible(false);
    FCustomizeButton->SetBounds(FCustomizeButton->Left(), FCustomizeButton->Top(), 0, 0);
  }
  UpdateSize();
  ArrangeControls();
  UpdateHiddenControls();
}

// The menu opens below the button's left edge while the button shows pressed.
// The handler and the menu's chosen item may free the toolbar or its button.
void TVadCustomQuickAccessToolBar::CustomizeClick() {
  // The guard tells after the event whether the bar still exists. The menu and the button are
  // tested after the event too, since the handler may have changed either of them.
  const TGuard<TVadCustomQuickAccessToolBar> self(this);
  Fire(OnCustomizeClick, this);
  if (!self || !FDropDownPopupMenu || !FCustomizeButton) return;
  const TGuard<TVadVistaButton> button(FCustomizeButton);
  TVadVistaButton& b = *FCustomizeButton;
  // Converted through the button's own parent and not the bar, because the button may be standing
  // in the overflow panel.
  const TPoint p = b.Parent()->ClientToScreen(TPoint(b.Left(), b.Top() + b.Height()));
  b.SetDown(true);
  // b is a plain reference, so once the menu has closed it may be used only if both the bar and
  // the button are still there.
  if (!Serve([&] { FDropDownPopupMenu->Popup(p.X, p.Y); }, this) || !button) return;
  b.SetDown(false);
  b.ResetHover();
  if (b.Enabled()) b.Invalidate();
}

}  // namespace vad_toolbar
