// Compact mode: a ribbon toolbar collapses into one compact button, its
// controls moving into a clone that lives in a popup window, and expands
// again with every control back in its former order and state.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/Messages.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

std::vector<TControl*> OrderOf(const TList& list) {
  std::vector<TControl*> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(At(list, i));
  return order;
}

// A list holding the same number of controls takes the remembered order.
void TakeOrder(TList& list, const std::vector<TControl*>& order) {
  if (static_cast<size_t>(list.Count()) != order.size()) return;
  list.Clear();
  for (TControl* c : order) list.Add(c);
}

// Moves a control between the toolbar and its clone where it stood; a glow
// button takes the assigned styler's font and keeps its Down state.
void MoveControl(TControl& c, TVadCustomToolBar& to, TCustomVadToolBarStyler* styler, bool toggle) {
  const int l = c.Left(), t = c.Top();
  c.SetParent(&to);
  c.SetBounds(l, t, c.Width(), c.Height());
  auto* glow = dynamic_cast<TVadGlowButton*>(&c);
  if (!glow) return;
  const bool down = glow->Down();
  if (styler) {
    const bool systemFont = styler->GlowButtonAppearance()->SystemFont();
    glow->Appearance()->SetSystemFont(systemFont);
    glow->Font()->SetColor(systemFont ? clWindowText : styler->GlowButtonAppearance()->TextColor());
  }
  if (toggle) glow->SetDown(false);
  glow->SetDown(down);
}

IVadCompactPage* CompactPageOf(const TControl* toolBar) { return dynamic_cast<IVadCompactPage*>(toolBar->Parent()); }

}  // namespace

void TVadCustomToolBar::SetCompact(bool value) {
  // A stored Compact is applied once loading is over.
  if (ComponentState().Contains(csLoading)) {
    FData->FCompactMode = value;
    return;
  }
  if (!OnRibbonPage() || value == FData->FCompact) return;
  if (value) {
    SetCompactState(true);
    FData->FCompactMode = true;
  } else {
    FData->FCompactMode = false;
    SetCompactState(false);
  }
  if (IVadCompactPage* page = CompactPageOf(this)) page->UpdateAllToolBars();
}

void TVadCustomToolBar::CompactLoaded() {
  if (!FData->FCompactMode) return;
  FData->FCompactMode = false;
  SetCompact(true);
}

void TVadCustomToolBar::SetCompactState(bool value) {
  if (value == FData->FCompact || !OnRibbonPage() || !FData->FPropertiesLoaded || FData->FCompactMode) return;
  if (value) CompactOn();
  else CompactOff();
}

void TVadCustomToolBar::CompactOn() {
  FData->FCompactChanging = true;
  // The clone is filled at the controls' present sizes.
  FData->FCompactSmallest = false;
  FData->FOldAutoPosition = FData->FAutoPositionControls;
  FData->FOldAutoSize = FData->FAutoSize;
  FData->FOldAutoArrangeButtons = FData->FAutoArrangeButtons;
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  if (!FData->FCompactWindow) CreateCompactWindow();
  if (!FData->FSelfClone) CreateSelfClone();
  FData->FCompactWindow->SetVadToolBar(FData->FSelfClone);
  FData->FCompactWindow->SetWindowSize();
  CopyToClone(true);
  SetWidth(GetCompactWidth());
  CreateCompactButton();
  SetWidth(GetCompactWidth());
  FData->FCompactChanging = false;
  FData->FCompact = true;
}

void TVadCustomToolBar::CreateCompactWindow() {
  auto* window = new TCompactWindow(this);
  if (!Name().empty()) window->SetName(Name() + u"_CompactWindow");
  window->SetBorderStyle(bsNone);
  window->SetFormStyle(fsStayOnTop);
  window->SetPosition(poDesigned);
  window->SetBounds(0, 0, 30, 30);
  window->SetAutoScroll(false);
  window->OnCloseQuery = FData->FOnCompactCloseQuery;
  if (TCustomForm* form = GetToolBarForm()) window->Font()->Assign(*form->Font());
  window->FreeNotification(this);
  FData->FCompactWindow = window;
}

void TVadCustomToolBar::CreateSelfClone() {
  auto* clone = new TVadCustomToolBar(FData->FCompactWindow);
  if (!Name().empty()) clone->SetName(Name() + u"_SelfClone");
  clone->SetParent(FData->FCompactWindow);
  clone->FData->FSelfClone = this;
  clone->FData->FPropertiesLoaded = true;
  if (OnDblClick) clone->OnDblClick = OnDblClick;
  if (OnKeyPress) clone->OnKeyPress = OnKeyPress;
  if (OnKeyDown) clone->OnKeyDown = OnKeyDown;
  if (OnKeyUp) clone->OnKeyUp = OnKeyUp;
  clone->FreeNotification(this);
  FData->FSelfClone = clone;
}

void TVadCustomToolBar::CompactOff() {
  FData->FCompactWindow->Hide();
  FData->FCompactChanging = true;
  const std::vector<TControl*> order = OrderOf(*FData->FSelfClone->FData->FVTBControls);
  SetWidth(GetExpandedWidth());
  SetShowCaption(FData->FSelfClone->ShowCaption());
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  delete FData->FCompactBtn;
  FData->FCompactBtn = nullptr;
  MoveControlsBack();
  TakeOrder(*FData->FVTBControls, order);
  FData->FSelfClone->SetToolBarStyler(nullptr);
  delete FData->FCompactWindow;
  FData->FCompact = false;
  SetAutoPositionControls(FData->FOldAutoPosition);
  SetAutoSize(FData->FOldAutoSize);
  SetAutoArrangeButtons(FData->FOldAutoArrangeButtons);
  FData->FCompactChanging = false;
}

void TVadCustomToolBar::MoveControlsBack() {
  TCustomVadToolBarStyler* styler =
      FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr;
  while (FData->FSelfClone->ControlCount() > 0) MoveControl(*FData->FSelfClone->Controls(0), *this, styler, true);
}

void TVadCustomToolBar::MoveControlsToClone() {
  TVadCustomToolBar& clone = *FData->FSelfClone;
  const std::vector<TControl*> order = OrderOf(*FData->FVTBControls);
  clone.SetBounds(clone.Left(), clone.Top(), Width(), Height());
  clone.SetShowCaption(FData->FShowCaption);
  SetShowCaption(false);
  TCustomVadToolBarStyler* styler =
      FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr;
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  for (TControl* c : children)
    if (c->ClassName() != u"TCompactWindow" && c != FData->FCompactBtn) MoveControl(*c, clone, styler, false);
  TakeOrder(*clone.FData->FVTBControls, order);
  clone.RefillCtrlVisList();
}

void TVadCustomToolBar::RefillCtrlVisList() {
  FData->FCtrlVisList.clear();
  for (int i = 0; i < FData->FVTBControls->Count(); ++i)
    FData->FCtrlVisList.push_back(At(*FData->FVTBControls, i)->Visible() ? 1 : 0);
}

bool TVadCustomToolBar::CtrlVisListChanged() const {
  if (FData->FCtrlVisList.size() != static_cast<size_t>(FData->FVTBControls->Count())) return true;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i)
    if ((FData->FCtrlVisList[i] == 1) != At(*FData->FVTBControls, i)->Visible()) return true;
  return false;
}

void TVadCustomToolBar::CopyToClone(bool moveControls) {
  if (!FData->FSelfClone) return;
  CopyPropertiesToClone();
  if (moveControls) MoveControlsToClone();
}

void TVadCustomToolBar::CopyPropertiesToClone() {
  TVadCustomToolBar& clone = *FData->FSelfClone;
  clone.SetToolBarStyler(FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr);
  clone.FData->FAutoPositionControls = false;
  clone.FData->FAutoSize = false;
  clone.SetAutoArrangeButtons(false);
  clone.SetAllowFloating(FData->FAllowFloating);
  clone.SetAutoOptionMenu(FData->FAutoOptionMenu);
  clone.SetText(Text());
  clone.SetCaptionFont(FData->FCaptionFont.get());
  clone.SetCaptionHeight(FData->FCaptionHeight);
  clone.SetCaptionPosition(FData->FCaptionPosition);
  clone.SetCaptionAlignment(FData->FCaptionAlignment);
  clone.SetShowRightHandle(FData->FShowRightHandle);
  clone.SetShowClose(FData->FShowClose);
  clone.SetShowOptionIndicator(FData->FShowOptionIndicator);
  clone.SetEnabled(Enabled());
  clone.SetImages(FData->FImages);
  clone.SetDisabledImages(FData->FDisabledImages);
  clone.SetShowHint(ShowHint());
  clone.Font()->Assign(*Font());
  clone.SetOptionMenu(FData->FOptionMenu);
  const IVadCompactPage* page = CompactPageOf(this);
  const IVadCompactPager* pager = page ? page->CompactPager() : nullptr;
  const bool fromPager = FData->FParentOptionPicture && pager && pager->PagerOptionPicture();
  clone.SetOptionPicture(fromPager ? pager->PagerOptionPicture() : FData->FIOptionPicture.get());
  clone.SetOptionDisabledPicture(fromPager && pager->PagerOptionDisabledPicture()
                                     ? pager->PagerOptionDisabledPicture()
                                     : FData->FIOptionDisabledPicture.get());
  clone.SetParentOptionPicture(false);
  clone.OnOptionClick = OnOptionClick;
}

int TVadCustomToolBar::GetCompactWidth() const {
  if (!OnRibbonPage()) return Width();
  if (!FData->FCompactBtn || FData->FCompactCaption.empty()) return FData->FCompactMinWidth;
  int w = 0, h = 0;
  FData->FCompactBtn->GetSizeForState(bsLarge, w, h);
  return std::max(FData->FCompactMinWidth, w);
}

int TVadCustomToolBar::GetExpandedWidth() {
  if (!FData->FCompact || !OnRibbonPage() || !FData->FSelfClone) return Width();
  if (FData->FOldAutoPosition && FData->FOldAutoSize && !FData->FCompactSmallest) {
    // The clone steps only while it positions and sizes itself.
    FData->FSelfClone->FData->FAutoPositionControls = true;
    FData->FSelfClone->FData->FAutoSize = true;
    FData->FSelfClone->ShrinkToSmallest();
    FData->FCompactSmallest = true;
  }
  return FData->FSelfClone->Width();
}

void TVadCustomToolBar::UpdateControlsVisibility() {
  const TComponentState state = ComponentState();
  if (!FData->FCompact || !OnRibbonPage() || state.Contains(csLoading) || state.Contains(csDesigning)) return;
  if (FData->FCompactChanging || !FData->FSelfClone || FData->FSelfClone->FData->FCompactChanging) return;
  if (!FData->FOldAutoPosition || !FData->FOldAutoSize || !FData->FCompactSmallest ||
      FData->FInternalControlPositioning)
    return;
  FData->FSelfClone->GetSortedControls(*FData->FSelfClone->FData->FSeqControlList, true);
  FData->FSelfClone->FData->FAutoPositionControls = FData->FOldAutoPosition;
  FData->FSelfClone->FData->FAutoSize = FData->FOldAutoSize;
  Parent()->Perform(WM_SIZE, 0, MAKELPARAM(Parent()->Width(), Parent()->Height()));
}

void TVadCustomToolBar::CompactNotification(TComponent* component) {
  if (component == FData->FCompactWindow) FData->FCompactWindow = nullptr;
  if (component == FData->FSelfClone) FData->FSelfClone = nullptr;
  if (component == FData->FCompactBtn) FData->FCompactBtn = nullptr;
}

void TVadCustomToolBar::HideCompactWindow() {
  if (FData->FCompactWindow && FData->FCompact && FData->FCompactWindow->Visible()) FData->FCompactWindow->Hide();
}

void TVadCustomToolBar::SetOnCompactCloseQuery(TCloseQueryEvent value) {
  FData->FOnCompactCloseQuery = std::move(value);
  if (FData->FCompact && FData->FCompactWindow) FData->FCompactWindow->OnCloseQuery = FData->FOnCompactCloseQuery;
}

}  // namespace vad_toolbar
