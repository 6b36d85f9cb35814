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
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

std::vector<TControl*> OrderOf(const TList& List) {
  std::vector<TControl*> Order;
  for (int I = 0; I < List.Count(); ++I) Order.push_back(At(List, I));
  return Order;
}

// A list holding the same number of controls takes the remembered order.
void TakeOrder(TList& List, const std::vector<TControl*>& Order) {
  if (static_cast<size_t>(List.Count()) != Order.size()) return;
  List.Clear();
  for (TControl* C : Order) List.Add(C);
}

// Moves a control between the toolbar and its clone where it stood; a glow
// button takes the assigned styler's font and keeps its Down state.
void MoveControl(TControl& C, TVadCustomToolBar& To, TCustomVadToolBarStyler* Styler, bool Toggle) {
  const int L = C.Left(), T = C.Top();
  C.SetParent(&To);
  C.SetBounds(L, T, C.Width(), C.Height());
  auto* Glow = dynamic_cast<TVadGlowButton*>(&C);
  if (!Glow) return;
  const bool Down = Glow->Down();
  if (Styler) {
    const bool SystemFont = Styler->GlowButtonAppearance()->SystemFont();
    Glow->Appearance()->SetSystemFont(SystemFont);
    Glow->Font()->SetColor(SystemFont ? clWindowText : Styler->GlowButtonAppearance()->TextColor());
  }
  if (Toggle) Glow->SetDown(false);
  Glow->SetDown(Down);
}

IVadCompactPage* CompactPageOf(const TControl* ToolBar) { return dynamic_cast<IVadCompactPage*>(ToolBar->Parent()); }

}  // namespace

void TVadCustomToolBar::SetCompact(bool Value) {
  // A stored Compact is applied once loading is over.
  if (ComponentState().Contains(csLoading)) {
    FCompactMode = Value;
    return;
  }
  if (!OnRibbonPage() || Value == FCompact) return;
  if (Value) {
    SetCompactState(true);
    FCompactMode = true;
  } else {
    FCompactMode = false;
    SetCompactState(false);
  }
  if (IVadCompactPage* Page = CompactPageOf(this)) Page->UpdateAllToolBars();
}

void TVadCustomToolBar::CompactLoaded() {
  if (!FCompactMode) return;
  FCompactMode = false;
  SetCompact(true);
}

void TVadCustomToolBar::SetCompactState(bool Value) {
  if (Value == FCompact || !OnRibbonPage() || !FPropertiesLoaded || FCompactMode) return;
  if (Value) CompactOn();
  else CompactOff();
}

void TVadCustomToolBar::CompactOn() {
  FCompactChanging = true;
  // The clone is filled at the controls' present sizes.
  FCompactSmallest = false;
  FOldAutoPosition = FAutoPositionControls;
  FOldAutoSize = FAutoSize;
  FOldAutoArrangeButtons = FAutoArrangeButtons;
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  if (!FCompactWindow) CreateCompactWindow();
  if (!FSelfClone) CreateSelfClone();
  FCompactWindow->SetVadToolBar(FSelfClone);
  FCompactWindow->SetWindowSize();
  CopyToClone(true);
  SetWidth(GetCompactWidth());
  CreateCompactButton();
  SetWidth(GetCompactWidth());
  FCompactChanging = false;
  FCompact = true;
}

void TVadCustomToolBar::CreateCompactWindow() {
  auto* Window = new TCompactWindow(this);
  if (!Name().empty()) Window->SetName(Name() + u"_CompactWindow");
  Window->SetBorderStyle(bsNone);
  Window->SetFormStyle(fsStayOnTop);
  Window->SetPosition(poDesigned);
  Window->SetBounds(0, 0, 30, 30);
  Window->SetAutoScroll(false);
  Window->OnCloseQuery = FOnCompactCloseQuery;
  if (TCustomForm* Form = GetToolBarForm()) Window->Font()->Assign(*Form->Font());
  Window->FreeNotification(this);
  FCompactWindow = Window;
}

void TVadCustomToolBar::CreateSelfClone() {
  auto* Clone = new TVadCustomToolBar(FCompactWindow);
  if (!Name().empty()) Clone->SetName(Name() + u"_SelfClone");
  Clone->SetParent(FCompactWindow);
  Clone->FSelfClone = this;
  Clone->FPropertiesLoaded = true;
  if (OnDblClick) Clone->OnDblClick = OnDblClick;
  if (OnKeyPress) Clone->OnKeyPress = OnKeyPress;
  if (OnKeyDown) Clone->OnKeyDown = OnKeyDown;
  if (OnKeyUp) Clone->OnKeyUp = OnKeyUp;
  Clone->FreeNotification(this);
  FSelfClone = Clone;
}

void TVadCustomToolBar::CompactOff() {
  FCompactWindow->Hide();
  FCompactChanging = true;
  const std::vector<TControl*> Order = OrderOf(*FSelfClone->FVTBControls);
  SetWidth(GetExpandedWidth());
  SetShowCaption(FSelfClone->ShowCaption());
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  delete FCompactBtn;
  FCompactBtn = nullptr;
  MoveControlsBack();
  TakeOrder(*FVTBControls, Order);
  FSelfClone->SetToolBarStyler(nullptr);
  delete FCompactWindow;
  FCompact = false;
  SetAutoPositionControls(FOldAutoPosition);
  SetAutoSize(FOldAutoSize);
  SetAutoArrangeButtons(FOldAutoArrangeButtons);
  FCompactChanging = false;
}

void TVadCustomToolBar::MoveControlsBack() {
  TCustomVadToolBarStyler* Styler = FToolBarStyler != FInternalToolBarStyler ? FToolBarStyler : nullptr;
  while (FSelfClone->ControlCount() > 0) MoveControl(*FSelfClone->Controls(0), *this, Styler, true);
}

void TVadCustomToolBar::MoveControlsToClone() {
  TVadCustomToolBar& Clone = *FSelfClone;
  const std::vector<TControl*> Order = OrderOf(*FVTBControls);
  Clone.SetBounds(Clone.Left(), Clone.Top(), Width(), Height());
  Clone.SetShowCaption(FShowCaption);
  SetShowCaption(false);
  TCustomVadToolBarStyler* Styler = FToolBarStyler != FInternalToolBarStyler ? FToolBarStyler : nullptr;
  std::vector<TControl*> Children;
  for (int I = 0; I < ControlCount(); ++I) Children.push_back(Controls(I));
  for (TControl* C : Children)
    if (C->ClassName() != u"TCompactWindow" && C != FCompactBtn) MoveControl(*C, Clone, Styler, false);
  TakeOrder(*Clone.FVTBControls, Order);
  Clone.RefillCtrlVisList();
}

void TVadCustomToolBar::RefillCtrlVisList() {
  FCtrlVisList.clear();
  for (int I = 0; I < FVTBControls->Count(); ++I) FCtrlVisList.push_back(At(*FVTBControls, I)->Visible() ? 1 : 0);
}

bool TVadCustomToolBar::CtrlVisListChanged() const {
  if (FCtrlVisList.size() != static_cast<size_t>(FVTBControls->Count())) return true;
  for (int I = 0; I < FVTBControls->Count(); ++I)
    if ((FCtrlVisList[I] == 1) != At(*FVTBControls, I)->Visible()) return true;
  return false;
}

void TVadCustomToolBar::CopyToClone(bool MoveControls) {
  if (!FSelfClone) return;
  CopyPropertiesToClone();
  if (MoveControls) MoveControlsToClone();
}

void TVadCustomToolBar::CopyPropertiesToClone() {
  TVadCustomToolBar& Clone = *FSelfClone;
  Clone.SetToolBarStyler(FToolBarStyler != FInternalToolBarStyler ? FToolBarStyler : nullptr);
  Clone.FAutoPositionControls = false;
  Clone.FAutoSize = false;
  Clone.SetAutoArrangeButtons(false);
  Clone.SetAllowFloating(FAllowFloating);
  Clone.SetAutoOptionMenu(FAutoOptionMenu);
  Clone.SetText(Text());
  Clone.SetCaptionFont(FCaptionFont.get());
  Clone.SetCaptionHeight(FCaptionHeight);
  Clone.SetCaptionPosition(FCaptionPosition);
  Clone.SetCaptionAlignment(FCaptionAlignment);
  Clone.SetShowRightHandle(FShowRightHandle);
  Clone.SetShowClose(FShowClose);
  Clone.SetShowOptionIndicator(FShowOptionIndicator);
  Clone.SetEnabled(Enabled());
  Clone.SetImages(FImages);
  Clone.SetDisabledImages(FDisabledImages);
  Clone.SetShowHint(ShowHint());
  Clone.Font()->Assign(*Font());
  Clone.SetOptionMenu(FOptionMenu);
  const IVadCompactPage* Page = CompactPageOf(this);
  const IVadCompactPager* Pager = Page ? Page->CompactPager() : nullptr;
  const bool FromPager = FParentOptionPicture && Pager && Pager->PagerOptionPicture();
  Clone.SetOptionPicture(FromPager ? Pager->PagerOptionPicture() : FIOptionPicture.get());
  Clone.SetOptionDisabledPicture(FromPager && Pager->PagerOptionDisabledPicture() ? Pager->PagerOptionDisabledPicture()
                                                                                  : FIOptionDisabledPicture.get());
  Clone.SetParentOptionPicture(false);
  Clone.OnOptionClick = OnOptionClick;
}

int TVadCustomToolBar::GetCompactWidth() const {
  if (!OnRibbonPage()) return Width();
  if (!FCompactBtn || FCompactCaption.empty()) return FCompactMinWidth;
  int W = 0, H = 0;
  FCompactBtn->GetSizeForState(bsLarge, W, H);
  return std::max(FCompactMinWidth, W);
}

int TVadCustomToolBar::GetExpandedWidth() {
  if (!FCompact || !OnRibbonPage() || !FSelfClone) return Width();
  if (FOldAutoPosition && FOldAutoSize && !FCompactSmallest) {
    // The clone steps only while it positions and sizes itself.
    FSelfClone->FAutoPositionControls = true;
    FSelfClone->FAutoSize = true;
    FSelfClone->ShrinkToSmallest();
    FCompactSmallest = true;
  }
  return FSelfClone->Width();
}

void TVadCustomToolBar::UpdateControlsVisibility() {
  const TComponentState State = ComponentState();
  if (!FCompact || !OnRibbonPage() || State.Contains(csLoading) || State.Contains(csDesigning)) return;
  if (FCompactChanging || !FSelfClone || FSelfClone->FCompactChanging) return;
  if (!FOldAutoPosition || !FOldAutoSize || !FCompactSmallest || FInternalControlPositioning) return;
  FSelfClone->GetSortedControls(*FSelfClone->FSeqControlList, true);
  FSelfClone->FAutoPositionControls = FOldAutoPosition;
  FSelfClone->FAutoSize = FOldAutoSize;
  Parent()->Perform(WM_SIZE, 0, MAKELPARAM(Parent()->Width(), Parent()->Height()));
}

void TVadCustomToolBar::CompactNotification(TComponent* AComponent) {
  if (AComponent == FCompactWindow) FCompactWindow = nullptr;
  if (AComponent == FSelfClone) FSelfClone = nullptr;
  if (AComponent == FCompactBtn) FCompactBtn = nullptr;
}

void TVadCustomToolBar::HideCompactWindow() {
  if (FCompactWindow && FCompact && FCompactWindow->Visible()) FCompactWindow->Hide();
}

void TVadCustomToolBar::SetOnCompactCloseQuery(TCloseQueryEvent Value) {
  FOnCompactCloseQuery = std::move(Value);
  if (FCompact && FCompactWindow) FCompactWindow->OnCloseQuery = FOnCompactCloseQuery;
}

}  // namespace vad_toolbar
