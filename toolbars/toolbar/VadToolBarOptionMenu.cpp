// The toolbar's option popup: the window below the popup indicator that
// lists the controls hidden for lack of room and the two entries, placed on
// the screen, and the hidden controls given back when it closes.
#include "platform/vcl/forms/Application.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TVadCustomToolBar::CreateOptionWindow() {
  // Owned by the toolbar but not its child: a child form would count among
  // the toolbar's controls (its thickness, its control list).
  FOptionWindow = new TOptionSelectorWindow(this);
  FOptionWindow->SetUpAsPopup();
  FOptionWindow->OnHide = [this](TPersistent*) { GiveBackOptionControls(); };
  FOptionWindow->SetVadToolBar(this);
  FOptionWindowPanel = new TControlSelectorPanel(FOptionWindow);
  FOptionWindowPanel->SetParent(FOptionWindow);
}

void TVadCustomToolBar::SetOptionItemColours() {
  const TButtonAppearance& A = *FCurrentToolBarStyler->ButtonAppearance();
  FOptionWindowPanel->TakeItemColours(A);
  FOptionWindowPanel->ItemTextFontSize = A.CaptionFont()->Size();
}

// The hidden controls in toolbar order; a separator passed since the last
// listed control is listed once, as a copy, between two listed controls.
void TVadCustomToolBar::ListHiddenControls() {
  FOptionWindowPanel->ClearControls();
  FInternalControlUpdation = true;
  TVadToolBarSeparator* Passed = nullptr;
  int Listed = 0;
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = GetToolBarControls(I);
    auto* Separator = dynamic_cast<TVadToolBarSeparator*>(C);
    if (Separator) Passed = Separator;
    if (!HiddenForRoom(C)) continue;
    if (Separator) {
      if (Listed == 0 || Listed + 1 == FLUHidedControls->Count()) continue;
    } else if (Passed && Listed > 0) {
      FOptionWindowPanel->AddSeparator(Passed);
      ++Listed;
    }
    FOptionWindowPanel->AddControl(C);
    ++Listed;
    Passed = nullptr;
  }
  FInternalControlUpdation = false;
}

void TVadCustomToolBar::BuildOptionWindow() {
  if (ComponentState().Contains(csDesigning)) return;
  if (!FOptionWindow) CreateOptionWindow();
  TControlSelectorPanel& P = *FOptionWindowPanel;
  P.ShowAddAndRemoveBtn = FAutoOptionMenu;
  if (auto* Styled = dynamic_cast<TVadPopupMenu*>(FOptionMenu))
    Styled->SetMenuStyler(FCurrentToolBarStyler->CurrentVadMenuStyler());
  P.OptionsMenu = FOptionMenu;
  P.Customizer = FCustomizer;
  // The font size first, so that the texts are measured in it.
  SetOptionItemColours();
  P.SetTextAutoOptionMenu(FTextAutoOptionMenu);
  P.SetTextOptionMenu(FTextOptionMenu);
  P.SetVadToolBar(this);
  FOptionWindow->SetOptionsPanel(&P);
  ListHiddenControls();
  P.ArrangeControls();
  FOptionWindow->SetWindowSize();
}

// Below the popup indicator, kept inside the work area and the monitor; a
// floating toolbar opens it from its caption.
TPoint TVadCustomToolBar::OptionWindowPlace() const {
  const int W = FOptionWindow->Width(), H = FOptionWindow->Height();
  if (FToolBarState == tsFloating)
    return ClientToScreen(TPoint(Width() - (FShowClose ? 40 : 20), FCaptionHeight - 2));
  TWinControl* Above = Parent();
  const auto OnScreen = [Above](TPoint P) { return Above ? Above->ClientToScreen(P) : P; };
  TPoint P = OnScreen(TPoint(Left() + Width() - 12, Top() + Height() + 1));
  const TRect Area = PopupWorkArea();
  if (H + P.Y + 2 > Area.Bottom) P.Y = Area.Bottom - H - 2;
  const TRect Monitor = NearestMonitorBounds(P);
  if (W + P.X > Monitor.Right)
    P.X = FPosition == daRight ? OnScreen(TPoint(Left() - W, Top() + Height() + 1)).X : Monitor.Right - W;
  return P;
}

void TVadCustomToolBar::ShowOptionWindow(int X, int Y, bool AtPoint) {
  BuildOptionWindow();
  if (!FOptionWindow || FOptionWindowPanel->IsEmpty()) return;
  const TPoint P = AtPoint ? TPoint(X, Y) : OptionWindowPlace();
  // Shown at no size first so that it does not flash at its old place.
  const int W = FOptionWindow->Width(), H = FOptionWindow->Height();
  FOptionWindow->SetBounds(FOptionWindow->Left(), FOptionWindow->Top(), 0, 0);
  FOptionWindow->SetVisible(true);
  FOptionWindow->SetBounds(P.X, P.Y, 0, 0);
  FOptionWindow->Show();
  FOptionWindow->SetBounds(P.X, P.Y, W, H);
}

void TVadCustomToolBar::HideOptionWindow() {
  if (FOptionWindow && FOptionWindow->Visible()) FOptionWindow->Hide();
}

// Every control of the toolbar in the panel (listed, or left there by a
// rebuild) goes back to the toolbar, which hides again what does not fit.
void TVadCustomToolBar::GiveBackOptionControls() {
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = GetToolBarControls(I);
    if (C->Parent() == FOptionWindowPanel) ReparentToToolBar(C);
  }
  FitControls();
  PositionControls(false);
  Invalidate();
}

// Empty where no button's hint applies.
String TVadCustomToolBar::OptionHintAt(TPoint P) const {
  if (!ShowHint()) return String();
  if (FToolBarState == tsFloating) {
    if (FShowClose && !FHintCloseButton.empty() && GetCloseButtonRect().Contains(P)) return FHintCloseButton;
    if (FShowOptionIndicator && !FHintOptionButton.empty() && GetCustomizeButtonRect().Contains(P))
      return FHintOptionButton;
    return String();
  }
  if (FHintOptionButton.empty() || !FShowPopupIndicator || !FShowRightHandle) return String();
  const TRect Indicator = IsHorizontalToolBar() ? Rect(Width() - FPopupIndicatorWidth, 0, Width(), Height())
                                                : Rect(0, Height() - FPopupIndicatorWidth, Width(), Height());
  return Indicator.Contains(P) ? FHintOptionButton : String();
}

void TVadCustomToolBar::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (!Info) return;
  const String Hint = OptionHintAt(Info->CursorPos);
  if (!Hint.empty()) Info->HintStr = Hint;
}

}  // namespace vad_toolbar
