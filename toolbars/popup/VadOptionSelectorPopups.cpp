// The control selector panel under the mouse: hovering its entries opens the
// check list of the toolbar's controls or the toolbar's options menu.
#include <algorithm>

#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/popup/VadCustomizeOption.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

void TControlSelectorPanel::MouseMove(TShiftState shift, int x, int y) {
  TOptionSelectorPanel::MouseMove(shift, x, y);
  const bool leftUp = !shift.Contains(ssLeft);
  // What an entry opens may free the toolbar, its window and this panel.
  if (!Hover(FAddAndRemoveBtn, FAddAndRemoveBtnHot, FAddAndRemoveBtnDown, TPoint(x, y), leftUp,
             &TControlSelectorPanel::ShowAddAndRemovePopup))
    return;
  if (!Hover(FOptionsBtn, FOptionsBtnHot, FOptionsBtnDown, TPoint(x, y), leftUp, &TControlSelectorPanel::ShowOptions))
    return;
  if (FAddAndRemoveBtnHot || y < FOptionsBtn.FBRect.Top - 4) HideCustomizeOption();
}

// Entering an entry with the left button up makes it hot and down and opens
// what it opens; leaving it clears both. Tells whether this panel still lives.
bool TControlSelectorPanel::Hover(const TSelectorItem& item, bool& hot, bool& down, TPoint p, bool leftUp,
                                  void (TControlSelectorPanel::*open)()) {
  if (item.FBRect.Contains(p)) {
    if (hot || !leftUp) return true;
    hot = down = true;
    Invalidate();
    return Serve([&] { (this->*open)(); }, this);
  }
  if (hot) {
    hot = down = false;
    Invalidate();
  }
  return true;
}

void TControlSelectorPanel::CMMouseLeave(TMessage& message) {
  TOptionSelectorPanel::CMMouseLeave(message);
  const bool popupOpen = FAddAndRemovePopup && FAddAndRemovePopup->Visible();
  FAddAndRemoveBtnHot = false;
  FAddAndRemoveBtnDown = popupOpen && FAddAndRemoveBtnDown;
  FOptionsBtnHot = FOptionsBtnDown = false;
  Invalidate();
}

void TControlSelectorPanel::CreateAddAndRemovePopup() {
  FAddAndRemovePopup = new TVTBPopupWindow(this);
  FAddAndRemovePopup->SetUpAsPopup();
  FAddAndRemovePopup->CreateItems();
  FAddAndRemovePopup->OnHide = [this](TPersistent*) {
    if (TOptionSelectorWindow* window = OwnWindow()) window->SetHideOnDeActivate(true);
    FAddAndRemoveBtnDown = false;
    Invalidate();
  };
  FAddAndRemovePopup->OnDeActivateHide = [this](TPersistent*) {
    if (TOptionSelectorWindow* window = OwnWindow()) window->Hide();
    FAddAndRemoveBtnDown = FAddAndRemoveBtnHot = false;
  };
}

// One row with the toolbar's caption whose children are its controls, separators excepted.
void TControlSelectorPanel::FillAddAndRemoveItems() {
  TVTBPopupPanel& list = *FAddAndRemovePopup->PopupPanel();
  TVTBMenuItem& root = *FAddAndRemovePopup->RootItems();
  root.Clear();
  list.SetShowIconBar(true);
  TVadAbstractToolBar* toolBar = VadToolBar();
  if (!toolBar) return;
  list.SetVadMenuStyler(toolBar->CurrentToolBarStyler()->CurrentVadMenuStyler());
  TVTBMenuItem& top = *root.Add();
  top.SetCaption(toolBar->Caption());
  for (int i = 0; i < toolBar->ToolBarControlCount(); ++i) {
    TControl* control = toolBar->GetToolBarControls(i);
    if (dynamic_cast<TVadToolBarSeparator*>(control)) continue;
    TVTBMenuItem& entry = *top.Add();
    entry.SetAutoCheck(true);
    entry.SetChecked(control->Visible());
    entry.SetObjects(control);
    entry.SetCaption(control->Caption().empty() ? control->Name() : control->Caption());
  }
}

void TControlSelectorPanel::ShowAddAndRemovePopup() {
  if (!FShowAddAndRemoveBtn || (FAddAndRemovePopup && FAddAndRemovePopup->Visible())) return;
  if (!FAddAndRemovePopup) CreateAddAndRemovePopup();
  FAddAndRemovePopup->SetVadToolBar(OwnWindow() ? OwnWindow()->VadToolBar() : VadToolBar());
  FillAddAndRemoveItems();
  FAddAndRemovePopup->PopupPanel()->ArrangeItems();
  FAddAndRemovePopup->SetWindowSize();
  if (TOptionSelectorWindow* window = OwnWindow()) window->SetHideOnDeActivate(false);
  const TRect& r = FAddAndRemoveBtn.FBRect;
  const TPoint at = PlacePopupBeside(ClientToScreen(TPoint(r.Right, r.Top)), ClientToScreen(TPoint(r.Left, 0)).X,
                                     FAddAndRemovePopup->Width(), FAddAndRemovePopup->Height());
  FAddAndRemovePopup->SetBounds(at.X, at.Y, FAddAndRemovePopup->Width(), FAddAndRemovePopup->Height());
  FAddAndRemovePopup->Show();
}

void TControlSelectorPanel::HideAddAndRemovePopup() {
  if (FAddAndRemovePopup && FAddAndRemovePopup->Visible()) FAddAndRemovePopup->Hide();
}

// The width of the options menu's widest item, as its measuring gives it.
int TControlSelectorPanel::OptionsMenuWidth() {
  TMenuItem* items = FOptionsMenu->Items();
  TMenuItem* widest = nullptr;
  int widestText = -1;
  for (int i = 0; i < items->Count(); ++i) {
    const int w = CaptionWidth(Font(), items->Items(i)->Caption());
    if (w > widestText) widestText = w, widest = items->Items(i);
  }
  if (!widest) return 0;
  int width = 10, height = 10;
  TBitmap measure(1, 1);
  measure.Canvas()->SetFont(Font());
  widest->MeasureItem(measure.Canvas(), width, height);
  return width;
}

void TControlSelectorPanel::ShowOptions() {
  if (!VadToolBar() || !ShowOptionsBtn()) return;
  if (FShowAddAndRemoveBtn) {
    HideAddAndRemovePopup();
    FTimer->SetEnabled(FOptionsMenu != nullptr);
  }
  const int w = FOptionsMenu ? OptionsMenuWidth() : PrepareCustomizeOption();
  const TRect& r = FOptionsBtn.FBRect;
  TPoint at = ClientToScreen(TPoint(r.Right, r.Top));
  const TRect monitor = NearestMonitorBounds(at);
  if (at.X + w > monitor.Right) at = ClientToScreen(TPoint(r.Left - w, r.Top));
  TOptionSelectorWindow* window = OwnWindow();
  if (window) window->SetHideOnDeActivate(false);
  if (!FOptionsMenu) {
    // The option window stays while the entry is shown; the entry's hiding gives that back.
    FCustomizeOptionWindow->SetBounds(at.X, at.Y, FCustomizeOptionWindow->Width(), FCustomizeOptionWindow->Height());
    FCustomizeOptionWindow->Show();
    return Invalidate();
  }
  // An item chosen may free the toolbar, its window and this panel.
  if (!Serve([&] { FOptionsMenu->Popup(at.X, at.Y); }, this)) return;
  FOptionsBtnHot = FOptionsBtnDown = false;
  FTimer->SetEnabled(false);
  POINT cursor{};
  GetCursorPos(cursor);
  const bool overAddAndRemove =
      FShowAddAndRemoveBtn && FAddAndRemoveBtn.FBRect.Contains(ScreenToClient(TPoint(cursor.x, cursor.y)));
  if (window && !overAddAndRemove) window->Hide();
  if (window) window->SetHideOnDeActivate(true);
  Invalidate();
}

void TControlSelectorPanel::SelectorTimerTick() {
  POINT cursor{};
  GetCursorPos(cursor);
  const TPoint p = ScreenToClient(TPoint(cursor.x, cursor.y));
  if (!FAddAndRemoveBtn.FBRect.Contains(p)) return;
  FTimer->SetEnabled(false);
  PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
  PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
}

// The "Customize" entry's window, made on first use: the customizer's word and
// the toolbar's caption, sized to the text. Its hiding hides the option window
// unless the panel hides it itself.
int TControlSelectorPanel::PrepareCustomizeOption() {
  if (!FCustomizeOptionWindow) {
    FCustomizeOptionWindow = new TOptionSelectorWindow(this);
    FCustomizeOptionWindow->SetUpAsPopup(100, 40);
    FCustomizeOptionWindow->OnHide = [this](TPersistent*) {
      TOptionSelectorWindow* window = OwnWindow();
      if (window) window->SetHideOnDeActivate(true);
      if (window && !FInternalHiding) window->Hide();
    };
    FCustomizeOptionPanel = new TCustomizeOption(FCustomizeOptionWindow);
    FCustomizeOptionPanel->SetParent(FCustomizeOptionWindow);
  }
  TVadAbstractToolBar* bar = VadToolBar();
  FCustomizeOptionWindow->SetVadToolBar(bar);
  FCustomizeOptionPanel->SetVadToolBar(bar);
  FCustomizeOptionPanel->SetCustomizeText(bar->CustomizeWord() + u" " + bar->Caption());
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
