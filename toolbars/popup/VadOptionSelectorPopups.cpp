// The control selector panel under the mouse: hovering its entries opens the
// check list of the toolbar's controls or the toolbar's options menu.
#include <algorithm>

#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/VadCustomizeOption.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TControlSelectorPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TOptionSelectorPanel::MouseMove(Shift, X, Y);
  const bool LeftUp = !Shift.Contains(ssLeft);
  Hover(FAddAndRemoveBtn, FAddAndRemoveBtnHot, FAddAndRemoveBtnDown, TPoint(X, Y), LeftUp,
        &TControlSelectorPanel::ShowAddAndRemovePopup);
  Hover(FOptionsBtn, FOptionsBtnHot, FOptionsBtnDown, TPoint(X, Y), LeftUp, &TControlSelectorPanel::ShowOptions);
  if (FAddAndRemoveBtnHot || Y < FOptionsBtn.FBRect.Top - 4) HideCustomizeOption();
}

// Entering an entry with the left button up makes it hot and down and opens
// what it opens; leaving it clears both.
void TControlSelectorPanel::Hover(const TSelectorItem& Item, bool& Hot, bool& Down, TPoint P, bool LeftUp,
                                  void (TControlSelectorPanel::*Open)()) {
  if (Item.FBRect.Contains(P)) {
    if (Hot || !LeftUp) return;
    Hot = Down = true;
    Invalidate();
    (this->*Open)();
  } else if (Hot) {
    Hot = Down = false;
    Invalidate();
  }
}

void TControlSelectorPanel::CMMouseLeave(TMessage& Message) {
  TOptionSelectorPanel::CMMouseLeave(Message);
  const bool PopupOpen = FAddAndRemovePopup && FAddAndRemovePopup->Visible();
  FAddAndRemoveBtnHot = false;
  FAddAndRemoveBtnDown = PopupOpen && FAddAndRemoveBtnDown;
  FOptionsBtnHot = FOptionsBtnDown = false;
  Invalidate();
}

void TControlSelectorPanel::CreateAddAndRemovePopup() {
  FAddAndRemovePopup = new TVTBPopupWindow(this);
  FAddAndRemovePopup->SetUpAsPopup();
  FAddAndRemovePopup->CreateItems();
  FAddAndRemovePopup->OnHide = [this](TPersistent*) {
    if (TOptionSelectorWindow* Window = OwnWindow()) Window->SetHideOnDeActivate(true);
    FAddAndRemoveBtnDown = false;
    Invalidate();
  };
  FAddAndRemovePopup->OnDeActivateHide = [this](TPersistent*) {
    if (TOptionSelectorWindow* Window = OwnWindow()) Window->Hide();
    FAddAndRemoveBtnDown = FAddAndRemoveBtnHot = false;
  };
}

// One row with the toolbar's caption whose children are its controls, separators excepted.
void TControlSelectorPanel::FillAddAndRemoveItems() {
  TVTBPopupPanel& List = *FAddAndRemovePopup->PopupPanel();
  TVTBMenuItem& Root = *FAddAndRemovePopup->RootItems();
  Root.Clear();
  List.SetShowIconBar(true);
  TVadCustomToolBar* ToolBar = VadToolBar();
  if (!ToolBar) return;
  List.SetVadMenuStyler(ToolBar->CurrentToolBarStyler()->CurrentVadMenuStyler());
  TVTBMenuItem& Top = *Root.Add();
  Top.Caption = ToolBar->Caption();
  for (int I = 0; I < ToolBar->ToolBarControlCount(); ++I) {
    TControl* Control = ToolBar->GetToolBarControls(I);
    if (dynamic_cast<TVadToolBarSeparator*>(Control)) continue;
    TVTBMenuItem& Entry = *Top.Add();
    Entry.AutoCheck = true;
    Entry.Checked = Control->Visible();
    Entry.Objects = Control;
    Entry.Caption = Control->Caption().empty() ? Control->Name() : Control->Caption();
  }
}

void TControlSelectorPanel::ShowAddAndRemovePopup() {
  if (!ShowAddAndRemoveBtn || (FAddAndRemovePopup && FAddAndRemovePopup->Visible())) return;
  if (!FAddAndRemovePopup) CreateAddAndRemovePopup();
  FAddAndRemovePopup->SetVadToolBar(OwnWindow() ? OwnWindow()->VadToolBar() : VadToolBar());
  FillAddAndRemoveItems();
  FAddAndRemovePopup->PopupPanel()->ArrangeItems();
  FAddAndRemovePopup->SetWindowSize();
  if (TOptionSelectorWindow* Window = OwnWindow()) Window->SetHideOnDeActivate(false);
  const TRect& R = FAddAndRemoveBtn.FBRect;
  const TPoint At = PlacePopupBeside(ClientToScreen(TPoint(R.Right, R.Top)), ClientToScreen(TPoint(R.Left, 0)).X,
                                     FAddAndRemovePopup->Width(), FAddAndRemovePopup->Height());
  FAddAndRemovePopup->SetBounds(At.X, At.Y, FAddAndRemovePopup->Width(), FAddAndRemovePopup->Height());
  FAddAndRemovePopup->Show();
}

void TControlSelectorPanel::HideAddAndRemovePopup() {
  if (FAddAndRemovePopup && FAddAndRemovePopup->Visible()) FAddAndRemovePopup->Hide();
}

// The width of the options menu's widest item, as its measuring gives it.
int TControlSelectorPanel::OptionsMenuWidth() {
  TMenuItem* Items = OptionsMenu->Items();
  TMenuItem* Widest = nullptr;
  int WidestText = -1;
  for (int I = 0; I < Items->Count(); ++I) {
    const int W = CaptionWidth(Font(), Items->Items(I)->Caption());
    if (W > WidestText) WidestText = W, Widest = Items->Items(I);
  }
  if (!Widest) return 0;
  int Width = 10, Height = 10;
  TBitmap Measure(1, 1);
  Measure.Canvas()->SetFont(Font());
  Widest->MeasureItem(Measure.Canvas(), Width, Height);
  return Width;
}

void TControlSelectorPanel::ShowOptions() {
  if (!VadToolBar() || !ShowOptionsBtn()) return;
  if (ShowAddAndRemoveBtn) {
    HideAddAndRemovePopup();
    FTimer->SetEnabled(OptionsMenu != nullptr);
  }
  const int W = OptionsMenu ? OptionsMenuWidth() : PrepareCustomizeOption();
  const TRect& R = FOptionsBtn.FBRect;
  TPoint At = ClientToScreen(TPoint(R.Right, R.Top));
  const TRect Monitor = NearestMonitorBounds(At);
  if (At.X + W > Monitor.Right) At = ClientToScreen(TPoint(R.Left - W, R.Top));
  TOptionSelectorWindow* Window = OwnWindow();
  if (Window) Window->SetHideOnDeActivate(false);
  if (!OptionsMenu) {
    // The option window stays while the entry is shown; the entry's hiding gives that back.
    FCustomizeOptionWindow->SetBounds(At.X, At.Y, FCustomizeOptionWindow->Width(), FCustomizeOptionWindow->Height());
    FCustomizeOptionWindow->Show();
    return Invalidate();
  }
  OptionsMenu->Popup(At.X, At.Y);
  FOptionsBtnHot = FOptionsBtnDown = false;
  FTimer->SetEnabled(false);
  POINT Cursor{};
  GetCursorPos(Cursor);
  const bool OverAddAndRemove = ShowAddAndRemoveBtn && FAddAndRemoveBtn.FBRect.Contains(ScreenToClient(TPoint(Cursor.x, Cursor.y)));
  if (Window && !OverAddAndRemove) Window->Hide();
  if (Window) Window->SetHideOnDeActivate(true);
  Invalidate();
}

void TControlSelectorPanel::SelectorTimerTick() {
  POINT Cursor{};
  GetCursorPos(Cursor);
  const TPoint P = ScreenToClient(TPoint(Cursor.x, Cursor.y));
  if (!FAddAndRemoveBtn.FBRect.Contains(P)) return;
  FTimer->SetEnabled(false);
  PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
  PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
}

// The "Customize" entry's window, made on first use: the customizer's word and
// the toolbar's caption, sized to the text. Its hiding hides the option window
// unless the panel hides it itself.
int TControlSelectorPanel::PrepareCustomizeOption() {
  if (!FCustomizeOptionWindow) {
    FCustomizeOptionWindow = new TOptionSelectorWindow(this);
    FCustomizeOptionWindow->SetUpAsPopup(100, 40);
    FCustomizeOptionWindow->OnHide = [this](TPersistent*) {
      TOptionSelectorWindow* Window = OwnWindow();
      if (Window) Window->SetHideOnDeActivate(true);
      if (Window && !FInternalHiding) Window->Hide();
    };
    FCustomizeOptionPanel = new TCustomizeOption(FCustomizeOptionWindow);
    FCustomizeOptionPanel->SetParent(FCustomizeOptionWindow);
  }
  TVadCustomToolBar* Bar = VadToolBar();
  FCustomizeOptionWindow->SetVadToolBar(Bar);
  FCustomizeOptionPanel->SetVadToolBar(Bar);
  FCustomizeOptionPanel->SetCustomizeText(Customizer->DialogSettings()->Customize + u" " + Bar->Caption());
  FCustomizeOptionPanel->SizeToText();
  FCustomizeOptionWindow->SetOptionsPanel(FCustomizeOptionPanel);
  FCustomizeOptionWindow->SetWindowSize();
  return FCustomizeOptionWindow->Width();
}

void TControlSelectorPanel::HideCustomizeOption() {
  if (!FCustomizeOptionWindow || !FCustomizeOptionWindow->Visible()) return;
  FInternalHiding = true;
  FCustomizeOptionWindow->Hide();
  FInternalHiding = false;
}

}  // namespace vad_toolbar
