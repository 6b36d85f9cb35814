// The quick access toolbar's two small buttons: the overflow button that
// opens the window of the controls that did not fit, and the customize
// button that opens the application's drop-down menu.
#include "platform/vcl/forms/Forms.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

// The bar is both owner and parent, so it frees the button. The width comes from FButtonWidth and
// the height from the bar; the caller places the button.
TVadVistaButton* TVadCustomQuickAccessToolBar::MakeSmallButton(TScrollArrow Arrow, TArrowStyle Style) {
  auto* B = new TVadVistaButton(this);
  B->SetParent(this);
  B->SetArrowStyle(Style);
  B->SetScrollArrow(Arrow);
  B->SetBounds(B->Left(), B->Top(), FButtonWidth, Height());
  return B;
}

// The button is made when it is first needed and afterwards only shown or hidden. Asking to hide a
// button that was never made does nothing.
void TVadCustomQuickAccessToolBar::SetOverflowButtonVisible(bool Value) {
  if (FScrollButton && FScrollButton->Visible() == Value) return;
  if (!Value) {
    if (FScrollButton) FScrollButton->SetVisible(false);
    return;
  }
  if (!FScrollButton) {
    FScrollButton = MakeSmallButton(saRight, asDouble);
    // The window opens on the press of the mouse button, not on the completed click.
    FScrollButton->OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int) { OverflowButtonDown(); };
  }
  // Only the corner of the rectangle is used; the button keeps its own width and height.
  const TRect B = GetButtonRect();
  FScrollButton->SetBounds(B.Left, B.Top, FScrollButton->Width(), FScrollButton->Height());
  // ApplyStylerToControls skips this button, so a styler that changed while it was hidden is
  // picked up here.
  if (TCustomVadToolBarStyler* S = GetStyler()) FScrollButton->SetAppearance(S->GlowButtonAppearance());
  FScrollButton->SetVisible(true);
}

// The button stays pressed while the window is open; the window's OnHide handler releases it.
void TVadCustomQuickAccessToolBar::OverflowButtonDown() {
  FScrollButton->SetDown(true);
  ShowOverflowWindow();
}

// FOverflowWindowPanel must exist. The colours are read anew at each opening, so the window
// follows a changed styler, and both ends of the panel's gradient get the same colour, which makes
// it plain.
void TVadCustomQuickAccessToolBar::TakeOverflowColours() {
  TCustomVadToolBarStyler* S = GetStyler();
  if (!S) return;
  TControlSelectorPanel& P = *FOverflowWindowPanel;
  P.TakeItemColours(*S->ButtonAppearance());
  P.SetWindowBorderColor(S->QATAppearance()->FullSizeBorderColor());
  P.SetColor(S->TabAppearance()->BackGround()->Color());
  P.SetColorTo(S->TabAppearance()->BackGround()->Color());
}

void TVadCustomQuickAccessToolBar::PrepareOverflowWindow() {
  if (Designing()) return;
  // Window and panel are made once and kept; the steps after this block run at each opening and
  // fill the panel from the current FHiddenCtrlList.
  if (!FOverflowWindow) {
    // Owned but not parented: a child form would count among the bar's controls.
    FOverflowWindow = new TOptionSelectorWindow(this);
    FOverflowWindow->SetUpAsPopup();
    FOverflowWindow->OnHide = [this](TPersistent*) {
      if (FScrollButton) FScrollButton->SetDown(false);
    };
    FOverflowWindowPanel = new TControlSelectorPanel(FOverflowWindow);
    FOverflowWindowPanel->SetParent(FOverflowWindow);
    FOverflowWindowPanel->ShowAddAndRemoveBtn = false;
    FOverflowWindowPanel->OptionsMenu = nullptr;
    FOverflowWindowPanel->SetTextAutoOptionMenu(String());
    FOverflowWindowPanel->SetTextOptionMenu(String());
    FOverflowWindowPanel->SetVadQuickAccessToolBar(static_cast<TVadQuickAccessToolBar*>(this));
    FOverflowWindow->SetOptionsPanel(FOverflowWindowPanel);
  }
  TakeOverflowColours();
  FOverflowWindowPanel->ClearControls();
  // While the flag is set, ControlChanged and AlignControls do not start a Relayout. Without it, a
  // control that leaves the bar for the panel could set off a new layout in the middle of the loop
  // over FHiddenCtrlList.
  FInternalUpdatingControlPos = true;
  for (TControl* C : FHiddenCtrlList) FOverflowWindowPanel->AddControl(C);
  // The customize button goes in last, after the hidden controls. SetShowCustomizeOption takes it
  // back to the bar when its parent is no longer the bar.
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
  // The point is 12 pixels left of the bar's right end and 1 below it, in the parent's
  // coordinates: a bar at (50, 0) sized 200 by 26 gives (238, 27). The parent turns it into screen
  // coordinates; without a parent it is used as it is.
  const TPoint Below(Left() + Width() - 12, Top() + Height() + 1);
  const TPoint P = Parent() ? Parent()->ClientToScreen(Below) : Below;
  return PlacePopupBeside(P, PopupWorkArea().Right, FOverflowWindow->Width(), FOverflowWindow->Height());
}

void TVadCustomQuickAccessToolBar::ShowOverflowWindow(int X, int Y, bool AtPoint) {
  PrepareOverflowWindow();
  // There is no window at design time, and an empty panel is not worth opening.
  if (!FOverflowWindow || FOverflowWindowPanel->IsEmpty()) return;
  const TPoint P = AtPoint ? TPoint(X, Y) : OverflowWindowPlace();
  // Shown at no size first so that it does not flash at its old place.
  const int W = FOverflowWindow->Width(), H = FOverflowWindow->Height();
  // W and H have to be read before this call, which sets the size that PrepareOverflowWindow
  // worked out to zero.
  FOverflowWindow->SetBounds(P.X, P.Y, 0, 0);
  FOverflowWindow->Show();
  FOverflowWindow->SetBounds(P.X, P.Y, W, H);
}

void TVadCustomQuickAccessToolBar::SetShowCustomizeOption(bool Value) {
  if (Value == FShowCustomizeOption) return;
  FShowCustomizeOption = Value;
  if (Value) {
    if (!FCustomizeButton) {
      FCustomizeButton = MakeSmallButton(saBottom, asWithLine);
      FCustomizeButton->OnClick = [this](TPersistent*) { CustomizeClick(); };
      FCustomizeButton->SetHint(FCustomizeHint);
    } else {
      // The button is hidden while it gets its size back, as switching the option off had shrunk
      // it to nothing.
      FCustomizeButton->SetVisible(false);
      FCustomizeButton->SetBounds(FCustomizeButton->Left(), FCustomizeButton->Top(), FButtonWidth, Height());
    }
    // The button may still sit in the overflow panel from the last time that window was filled.
    if (FCustomizeButton->Parent() != this) FCustomizeButton->SetParent(this);
    if (TCustomVadToolBarStyler* S = GetStyler()) FCustomizeButton->SetAppearance(S->GlowButtonAppearance());
    FCustomizeButton->SetVisible(true);
  } else if (FCustomizeButton) {
    FCustomizeButton->SetVisible(false);
    // A size of zero as well as hiding it leaves no width behind for code that measures the
    // button.
    FCustomizeButton->SetBounds(FCustomizeButton->Left(), FCustomizeButton->Top(), 0, 0);
  }
  UpdateSize();
  ArrangeControls();
  UpdateHiddenControls();
}

// The menu opens below the button's left edge while the button shows pressed.
void TVadCustomQuickAccessToolBar::CustomizeClick() {
  // The event comes before the menu is tested, so a handler can still fill the menu or assign
  // another one.
  if (OnCustomizeClick) OnCustomizeClick(this);
  if (!FDropDownPopupMenu || !FCustomizeButton) return;
  TVadVistaButton& B = *FCustomizeButton;
  // The button's parent may be the bar or the overflow panel, so the position is converted through
  // whichever it is at the moment.
  const TPoint P = B.Parent()->ClientToScreen(TPoint(B.Left(), B.Top() + B.Height()));
  B.SetDown(true);
  // Popup returns when the menu has closed, so the lines below it undo the pressed look only then.
  FDropDownPopupMenu->Popup(P.X, P.Y);
  if (!FCustomizeButton) return;
  B.SetDown(false);
  B.ResetHover();
  if (B.Enabled()) B.Invalidate();
}

}  // namespace vad_toolbar
