// The toolbar's option popup: the window below the popup indicator that
// lists the controls hidden for lack of room and the two entries, placed on
// the screen, and the hidden controls given back when it closes.
#include <utility>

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
  const TButtonAppearance& a = *FData->FCurrentToolBarStyler->ButtonAppearance();
  FData->FOptionWindowPanel->TakeItemColours(a);
  FData->FOptionWindowPanel->SetItemTextFontSize(a.CaptionFont()->Size());
}

// The hidden controls in toolbar order; a separator passed since the last
// listed control is listed once, as a copy, between two listed controls.
void TVadCustomToolBar::ListHiddenControls() {
  FData->FOptionWindowPanel->ClearControls();
  std::erase_if(FData->FSizesBeforeListing,
                [this](const auto& kept) { return FData->FVTBControls->IndexOf(kept.first) < 0; });
  FData->FInternalControlUpdation = true;
  TVadToolBarSeparator* passed = nullptr;
  int listed = 0;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = GetToolBarControls(i);
    auto* separator = dynamic_cast<TVadToolBarSeparator*>(c);
    if (separator) passed = separator;
    if (!HiddenForRoom(c)) continue;
    if (separator) {
      if (listed == 0 || listed + 1 == FData->FLUHidedControls->Count()) continue;
    } else if (passed && listed > 0) {
      FData->FOptionWindowPanel->AddSeparator(passed);
      ++listed;
    }
    if (c->Align() != alNone && c->Parent() == this)
      FData->FSizesBeforeListing.emplace(c, TSize{c->Width(), c->Height()});
    FData->FOptionWindowPanel->AddControl(c);
    ++listed;
    passed = nullptr;
  }
  FData->FInternalControlUpdation = false;
}

void TVadCustomToolBar::BuildOptionWindow() {
  if (ComponentState().Contains(csDesigning)) return;
  if (!FData->FOptionWindow) CreateOptionWindow();
  TControlSelectorPanel& p = *FData->FOptionWindowPanel;
  p.SetShowAddAndRemoveBtn(FData->FAutoOptionMenu);
  if (auto* styled = dynamic_cast<TVadPopupMenu*>(FData->FOptionMenu))
    styled->SetMenuStyler(FData->FCurrentToolBarStyler->CurrentVadMenuStyler());
  p.SetOptionsMenu(FData->FOptionMenu);
  p.SetCustomizer(FData->FCustomizer);
  // The font size first, so that the texts are measured in it.
  SetOptionItemColours();
  p.SetTextAutoOptionMenu(FData->FTextAutoOptionMenu);
  p.SetTextOptionMenu(FData->FTextOptionMenu);
  p.SetVadToolBar(this);
  FData->FOptionWindow->SetOptionsPanel(&p);
  ListHiddenControls();
  p.ArrangeControls();
  FData->FOptionWindow->SetWindowSize();
}

// Below the popup indicator, kept inside the work area and the monitor; a
// floating toolbar opens it from its caption.
TPoint TVadCustomToolBar::OptionWindowPlace() const {
  const int w = FData->FOptionWindow->Width(), h = FData->FOptionWindow->Height();
  if (FData->FToolBarState == tsFloating)
    return ClientToScreen(TPoint(Width() - (FData->FShowClose ? 40 : 20), FData->FCaptionHeight - 2));
  TWinControl* above = Parent();
  const auto onScreen = [above](TPoint p) { return above ? above->ClientToScreen(p) : p; };
  TPoint p = onScreen(TPoint(Left() + Width() - 12, Top() + Height() + 1));
  const TRect area = PopupWorkArea();
  if (h + p.Y + 2 > area.Bottom) p.Y = area.Bottom - h - 2;
  const TRect monitor = NearestMonitorBounds(p);
  if (w + p.X > monitor.Right)
    p.X = FData->FPosition == daRight ? onScreen(TPoint(Left() - w, Top() + Height() + 1)).X : monitor.Right - w;
  return p;
}

void TVadCustomToolBar::ShowOptionWindow(int x, int y, bool atPoint) {
  BuildOptionWindow();
  if (!FData->FOptionWindow || FData->FOptionWindowPanel->IsEmpty()) return;
  const TPoint p = atPoint ? TPoint(x, y) : OptionWindowPlace();
  // Shown at no size first so that it does not flash at its old place.
  const int w = FData->FOptionWindow->Width(), h = FData->FOptionWindow->Height();
  FData->FOptionWindow->SetBounds(FData->FOptionWindow->Left(), FData->FOptionWindow->Top(), 0, 0);
  FData->FOptionWindow->SetVisible(true);
  FData->FOptionWindow->SetBounds(p.X, p.Y, 0, 0);
  FData->FOptionWindow->Show();
  FData->FOptionWindow->SetBounds(p.X, p.Y, w, h);
}

void TVadCustomToolBar::HideOptionWindow() {
  if (FData->FOptionWindow && FData->FOptionWindow->Visible()) FData->FOptionWindow->Hide();
}

// Every control of the toolbar in the panel (listed, or left there by a
// rebuild) goes back to the toolbar, which hides again what does not fit.
// Each comes back after the control before it, so that the places a text is
// written with keep the toolbar's order.
void TVadCustomToolBar::GiveBackOptionControls() {
  const bool positioning = std::exchange(FData->FInternalControlPositioning, true);
  const bool horizontal = IsHorizontalToolBar();
  TControl* before = nullptr;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = GetToolBarControls(i);
    if (c->Parent() == FData->FOptionWindowPanel) {
      ReparentToToolBar(c);
      if (before && horizontal) c->SetLeft(before->Left() + before->Width());
      else if (before) c->SetTop(before->Top() + before->Height());
    }
    before = c;
  }
  FData->FInternalControlPositioning = positioning;
  FitControls();
  PositionControls(false);
  Invalidate();
}

// Empty where no button's hint applies.
String TVadCustomToolBar::OptionHintAt(TPoint p) const {
  if (!ShowHint()) return String();
  if (FData->FToolBarState == tsFloating) {
    if (FData->FShowClose && !FData->FHintCloseButton.empty() && GetCloseButtonRect().Contains(p))
      return FData->FHintCloseButton;
    if (FData->FShowOptionIndicator && !FData->FHintOptionButton.empty() && GetCustomizeButtonRect().Contains(p))
      return FData->FHintOptionButton;
    return String();
  }
  if (FData->FHintOptionButton.empty() || !FData->FShowPopupIndicator || !FData->FShowRightHandle) return String();
  const TRect indicator = IsHorizontalToolBar() ? Rect(Width() - FData->FPopupIndicatorWidth, 0, Width(), Height())
                                                : Rect(0, Height() - FData->FPopupIndicatorWidth, Width(), Height());
  return indicator.Contains(p) ? FData->FHintOptionButton : String();
}

void TVadCustomToolBar::CMHintShow(TMessage& message) {
  TCustomControl::CMHintShow(message);
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  if (!info) return;
  const String hint = OptionHintAt(info->CursorPos);
  if (!hint.empty()) info->HintStr = hint;
}

}  // namespace vad_toolbar
