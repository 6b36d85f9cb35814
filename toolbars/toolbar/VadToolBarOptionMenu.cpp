// The toolbar's option popup: the window below the popup indicator that
// lists the controls hidden for lack of room and the two entries, placed on
// the screen, and the hidden controls given back when it closes.
#include "platform/vcl/forms/Application.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::CreateOptionWindow() {
  // Owned by the toolbar but not its child: a child form would count among
  // the toolbar's controls (its thickness, its control list).
  FData->FOptionWindow = new TOptionSelectorWindow(this);
  FData->FOptionWindow->SetUpAsPopup();
  FData->FOptionWindow->OnHide = [this](TPersistent*) { GiveBackOptionControls(); };
  FData->FOptionWindow->SetVadToolBar(this);
  FData->FOptionWindowPanel = new TControlSelectorPanel(FData->FOptionWindow);
  FData->FOptionWindowPanel->SetParent(FData->FOptionWindow);
}

void TVadCustomToolBar::SetOptionItemColours() {
  const TButtonAppearance& A = *FData->FCurrentToolBarStyler->ButtonAppearance();
  FData->FOptionWindowPanel->TakeItemColours(A);
  FData->FOptionWindowPanel->ItemTextFontSize = A.CaptionFont()->Size();
}

// The hidden controls in toolbar order; a separator passed since the last
// listed control is listed once, as a copy, between two listed controls.
void TVadCustomToolBar::ListHiddenControls() {
  FData->FOptionWindowPanel->ClearControls();
  FData->FInternalControlUpdation = true;
  TVadToolBarSeparator* Passed = nullptr;
  int Listed = 0;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = GetToolBarControls(I);
    auto* Separator = dynamic_cast<TVadToolBarSeparator*>(C);
    if (Separator) Passed = Separator;
    if (!HiddenForRoom(C)) continue;
    if (Separator) {
      if (Listed == 0 || Listed + 1 == FData->FLUHidedControls->Count()) continue;
    } else if (Passed && Listed > 0) {
      FData->FOptionWindowPanel->AddSeparator(Passed);
      ++Listed;
    }
    FData->FOptionWindowPanel->AddControl(C);
    ++Listed;
    Passed = nullptr;
  }
  FData->FInternalControlUpdation = false;
}

void TVadCustomToolBar::BuildOptionWindow() {
  if (ComponentState().Contains(csDesigning)) return;
  if (!FData->FOptionWindow) CreateOptionWindow();
  TControlSelectorPanel& P = *FData->FOptionWindowPanel;
  P.ShowAddAndRemoveBtn = FData->FAutoOptionMenu;
  if (auto* Styled = dynamic_cast<TVadPopupMenu*>(FData->FOptionMenu))
    Styled->SetMenuStyler(FData->FCurrentToolBarStyler->CurrentVadMenuStyler());
  P.OptionsMenu = FData->FOptionMenu;
  P.Customizer = FData->FCustomizer;
  // The font size first, so that the texts are measured in it.
  SetOptionItemColours();
  P.SetTextAutoOptionMenu(FData->FTextAutoOptionMenu);
  P.SetTextOptionMenu(FData->FTextOptionMenu);
  P.SetVadToolBar(this);
  FData->FOptionWindow->SetOptionsPanel(&P);
  ListHiddenControls();
  P.ArrangeControls();
  FData->FOptionWindow->SetWindowSize();
}

// Below the popup indicator, kept inside the work area and the monitor; a
// floating toolbar opens it from its caption.
TPoint TVadCustomToolBar::OptionWindowPlace() const {
  const int W = FData->FOptionWindow->Width(), H = FData->FOptionWindow->Height();
  if (FData->FToolBarState == tsFloating)
    return ClientToScreen(TPoint(Width() - (FData->FShowClose ? 40 : 20), FData->FCaptionHeight - 2));
  TWinControl* Above = Parent();
  const auto OnScreen = [Above](TPoint P) { return Above ? Above->ClientToScreen(P) : P; };
  TPoint P = OnScreen(TPoint(Left() + Width() - 12, Top() + Height() + 1));
  const TRect Area = PopupWorkArea();
  if (H + P.Y + 2 > Area.Bottom) P.Y = Area.Bottom - H - 2;
  const TRect Monitor = NearestMonitorBounds(P);
  if (W + P.X > Monitor.Right)
    P.X = FData->FPosition == daRight ? OnScreen(TPoint(Left() - W, Top() + Height() + 1)).X : Monitor.Right - W;
  return P;
}

void TVadCustomToolBar::ShowOptionWindow(int X, int Y, bool AtPoint) {
  BuildOptionWindow();
  if (!FData->FOptionWindow || FData->FOptionWindowPanel->IsEmpty()) return;
  const TPoint P = AtPoint ? TPoint(X, Y) : OptionWindowPlace();
  // Shown at no size first so that it does not flash at its old place.
  const int W = FData->FOptionWindow->Width(), H = FData->FOptionWindow->Height();
  FData->FOptionWindow->SetBounds(FData->FOptionWindow->Left(), FData->FOptionWindow->Top(), 0, 0);
  FData->FOptionWindow->SetVisible(true);
  FData->FOptionWindow->SetBounds(P.X, P.Y, 0, 0);
  FData->FOptionWindow->Show();
  FData->FOptionWindow->SetBounds(P.X, P.Y, W, H);
}

void TVadCustomToolBar::HideOptionWindow() {
  if (FData->FOptionWindow && FData->FOptionWindow->Visible()) FData->FOptionWindow->Hide();
}

// Every control of the toolbar in the panel (listed, or left there by a
// rebuild) goes back to the toolbar, which hides again what does not fit.
void TVadCustomToolBar::GiveBackOptionControls() {
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = GetToolBarControls(I);
    if (C->Parent() == FData->FOptionWindowPanel) ReparentToToolBar(C);
  }
  FitControls();
  PositionControls(false);
  Invalidate();
}

// Empty where no button's hint applies.
String TVadCustomToolBar::OptionHintAt(TPoint P) const {
  if (!ShowHint()) return String();
  if (FData->FToolBarState == tsFloating) {
    if (FData->FShowClose && !FData->FHintCloseButton.empty() && GetCloseButtonRect().Contains(P))
      return FData->FHintCloseButton;
    if (FData->FShowOptionIndicator && !FData->FHintOptionButton.empty() && GetCustomizeButtonRect().Contains(P))
      return FData->FHintOptionButton;
    return String();
  }
  if (FData->FHintOptionButton.empty() || !FData->FShowPopupIndicator || !FData->FShowRightHandle) return String();
  const TRect Indicator = IsHorizontalToolBar() ? Rect(Width() - FData->FPopupIndicatorWidth, 0, Width(), Height())
                                                : Rect(0, Height() - FData->FPopupIndicatorWidth, Width(), Height());
  return Indicator.Contains(P) ? FData->FHintOptionButton : String();
}

void TVadCustomToolBar::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (!Info) return;
  const String Hint = OptionHintAt(Info->CursorPos);
  if (!Hint.empty()) Info->HintStr = Hint;
}

}  // namespace vad_toolbar
