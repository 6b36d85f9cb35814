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

namespace {

// Every control of the toolbar in the panel (listed, or left there by a
// rebuild) goes back to the toolbar, which hides again what does not fit.
// Each comes back after the control before it, so that the places a text is
// written with keep the toolbar's order.
void GiveBackOptionControls(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const bool positioning = std::exchange(f.FInternalControlPositioning, true);
  const bool horizontal = toolBar.IsHorizontalToolBar();
  TControl* before = nullptr;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = toolBar.GetToolBarControls(i);
    if (c->Parent() == f.FOptionWindowPanel) {
      ReparentToToolBar(toolBar, f, c);
      if (before && horizontal) c->SetLeft(before->Left() + before->Width());
      else if (before) c->SetTop(before->Top() + before->Height());
    }
    before = c;
  }
  f.FInternalControlPositioning = positioning;
  toolBar.FitControls();
  toolBar.PositionControls(false);
  toolBar.Invalidate();
}

void CreateOptionWindow(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  // Owned by the toolbar but not its child: a child form would count among
  // the toolbar's controls (its thickness, its control list).
  f.FOptionWindow = new TOptionSelectorWindow(&toolBar);
  f.FOptionWindow->SetUpAsPopup();
  f.FOptionWindow->OnHide = [&toolBar, &f](TPersistent*) { GiveBackOptionControls(toolBar, f); };
  f.FOptionWindow->SetVadToolBar(&toolBar);
  f.FOptionWindowPanel = new TControlSelectorPanel(f.FOptionWindow);
  f.FOptionWindowPanel->SetParent(f.FOptionWindow);
}

void SetOptionItemColours(TToolBarFields& f) {
  const TButtonAppearance& a = *f.FCurrentToolBarStyler->ButtonAppearance();
  f.FOptionWindowPanel->TakeItemColours(a);
  f.FOptionWindowPanel->SetItemTextFontSize(a.CaptionFont()->Size());
}

// The hidden controls in toolbar order; a separator passed since the last
// listed control is listed once, as a copy, between two listed controls.
void ListHiddenControls(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FOptionWindowPanel->ClearControls();
  std::erase_if(f.FSizesBeforeListing,
                [&toolBar, &f](const auto& kept) { return f.FVTBControls->IndexOf(kept.first) < 0; });
  f.FInternalControlUpdation = true;
  TVadToolBarSeparator* passed = nullptr;
  int listed = 0;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = toolBar.GetToolBarControls(i);
    auto* separator = dynamic_cast<TVadToolBarSeparator*>(c);
    if (separator) passed = separator;
    if (!HiddenForRoom(f, c)) continue;
    if (separator) {
      if (listed == 0 || listed + 1 == f.FLUHidedControls->Count()) continue;
    } else if (passed && listed > 0) {
      f.FOptionWindowPanel->AddSeparator(passed);
      ++listed;
    }
    if (c->Align() != alNone && c->Parent() == &toolBar)
      f.FSizesBeforeListing.emplace(c, TSize{c->Width(), c->Height()});
    f.FOptionWindowPanel->AddControl(c);
    ++listed;
    passed = nullptr;
  }
  f.FInternalControlUpdation = false;
}

// Below the popup indicator, kept inside the work area and the monitor; a
// floating toolbar opens it from its caption.
TPoint OptionWindowPlace(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  const int w = f.FOptionWindow->Width(), h = f.FOptionWindow->Height();
  if (f.FToolBarState == tsFloating)
    return toolBar.ClientToScreen(TPoint(toolBar.Width() - (f.FShowClose ? 40 : 20), f.FCaptionHeight - 2));
  TWinControl* above = toolBar.Parent();
  const auto onScreen = [above](TPoint p) { return above ? above->ClientToScreen(p) : p; };
  TPoint p = onScreen(TPoint(toolBar.Left() + toolBar.Width() - 12, toolBar.Top() + toolBar.Height() + 1));
  const TRect area = PopupWorkArea();
  if (h + p.Y + 2 > area.Bottom) p.Y = area.Bottom - h - 2;
  const TRect monitor = NearestMonitorBounds(p);
  if (w + p.X > monitor.Right)
    p.X = f.FPosition == daRight ? onScreen(TPoint(toolBar.Left() - w, toolBar.Top() + toolBar.Height() + 1)).X
                                 : monitor.Right - w;
  return p;
}

// Empty where no button's hint applies.
String OptionHintAt(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TPoint p) {
  if (!toolBar.ShowHint()) return String();
  if (f.FToolBarState == tsFloating) {
    if (f.FShowClose && !f.FHintCloseButton.empty() && toolBar.GetCloseButtonRect().Contains(p))
      return f.FHintCloseButton;
    if (f.FShowOptionIndicator && !f.FHintOptionButton.empty() && toolBar.GetCustomizeButtonRect().Contains(p))
      return f.FHintOptionButton;
    return String();
  }
  if (f.FHintOptionButton.empty() || !f.FShowPopupIndicator || !f.FShowRightHandle) return String();
  const TRect indicator = toolBar.IsHorizontalToolBar()
                              ? Rect(toolBar.Width() - f.FPopupIndicatorWidth, 0, toolBar.Width(), toolBar.Height())
                              : Rect(0, toolBar.Height() - f.FPopupIndicatorWidth, toolBar.Width(), toolBar.Height());
  return indicator.Contains(p) ? f.FHintOptionButton : String();
}

}  // namespace

void TVadCustomToolBar::BuildOptionWindow() {
  if (ComponentState().Contains(csDesigning)) return;
  if (!FData->FOptionWindow) CreateOptionWindow(*this, *FData);
  TControlSelectorPanel& p = *FData->FOptionWindowPanel;
  p.SetShowAddAndRemoveBtn(FData->FAutoOptionMenu);
  if (auto* styled = dynamic_cast<TVadPopupMenu*>(FData->FOptionMenu))
    styled->SetMenuStyler(FData->FCurrentToolBarStyler->CurrentVadMenuStyler());
  p.SetOptionsMenu(FData->FOptionMenu);
  p.SetCustomizer(FData->FCustomizer);
  // The font size first, so that the texts are measured in it.
  SetOptionItemColours(*FData);
  p.SetTextAutoOptionMenu(FData->FTextAutoOptionMenu);
  p.SetTextOptionMenu(FData->FTextOptionMenu);
  p.SetVadToolBar(this);
  FData->FOptionWindow->SetOptionsPanel(&p);
  ListHiddenControls(*this, *FData);
  p.ArrangeControls();
  FData->FOptionWindow->SetWindowSize();
}

void TVadCustomToolBar::ShowOptionWindow(int x, int y, bool atPoint) {
  BuildOptionWindow();
  if (!FData->FOptionWindow || FData->FOptionWindowPanel->IsEmpty()) return;
  const TPoint p = atPoint ? TPoint(x, y) : OptionWindowPlace(*this, *FData);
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

void TVadCustomToolBar::CMHintShow(TMessage& message) {
  TCustomControl::CMHintShow(message);
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  if (!info) return;
  const String hint = OptionHintAt(*this, *FData, info->CursorPos);
  if (!hint.empty()) info->HintStr = hint;
}

}  // namespace vad_toolbar
