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

// Returns a copy independent of the list, so an order taken before the controls change parent can
// still be applied afterwards.
std::vector<TControl*> OrderOf(const TList& List) {
  std::vector<TControl*> Order;
  for (int I = 0; I < List.Count(); ++I) Order.push_back(At(List, I));
  return Order;
}

// A list holding the same number of controls takes the remembered order.
void TakeOrder(TList& List, const std::vector<TControl*>& Order) {
  // With 3 remembered controls and 4 in the list, the list stays as it is, since replacing it
  // would lose one. Only the counts are compared, so the caller must pass the order of the same
  // controls.
  if (static_cast<size_t>(List.Count()) != Order.size()) return;
  List.Clear();
  for (TControl* C : Order) List.Add(C);
}

// Moves a control between the toolbar and its clone where it stood; a glow
// button takes the assigned styler's font and keeps its Down state.
void MoveControl(TControl& C, TVadCustomToolBar& To, TCustomVadToolBarStyler* Styler, bool Toggle) {
  // The position is read before the parent changes and set again after it, so a placement made by
  // the new parent does not last.
  const int L = C.Left(), T = C.Top();
  C.SetParent(&To);
  C.SetBounds(L, T, C.Width(), C.Height());
  auto* Glow = dynamic_cast<TVadGlowButton*>(&C);
  if (!Glow) return;
  // Down is read before the styling and written back as the last step.
  const bool Down = Glow->Down();
  if (Styler) {
    const bool SystemFont = Styler->GlowButtonAppearance()->SystemFont();
    Glow->Appearance()->SetSystemFont(SystemFont);
    Glow->Font()->SetColor(SystemFont ? clWindowText : Styler->GlowButtonAppearance()->TextColor());
  }
  // Dropping to false first makes the next call a real change for a button that was down, instead
  // of a repeat of the value it already holds.
  if (Toggle) Glow->SetDown(false);
  Glow->SetDown(Down);
}

// Gives nullptr for a toolbar without a parent and for a parent that is no compact page, so
// callers test the result.
IVadCompactPage* CompactPageOf(const TControl* ToolBar) { return dynamic_cast<IVadCompactPage*>(ToolBar->Parent()); }

}  // namespace

void TVadCustomToolBar::SetCompact(bool Value) {
  // A stored Compact is applied once loading is over.
  if (ComponentState().Contains(csLoading)) {
    // Only the wish is stored here; CompactLoaded carries it out.
    FData->FCompactMode = Value;
    return;
  }
  if (!OnRibbonPage() || Value == FData->FCompact) return;
  // SetCompactState refuses to work while FCompactMode is set. The flag is therefore raised after
  // compacting and cleared before expanding; in the other order neither switch would happen.
  if (Value) {
    SetCompactState(true);
    FData->FCompactMode = true;
  } else {
    FData->FCompactMode = false;
    SetCompactState(false);
  }
  // SetCompactState leaves the page alone, so the refit of the neighbouring toolbars is asked for
  // here.
  if (IVadCompactPage* Page = CompactPageOf(this)) Page->UpdateAllToolBars();
}

void TVadCustomToolBar::CompactLoaded() {
  if (!FData->FCompactMode) return;
  // The flag has to be down before SetCompact runs, or SetCompactState would return early.
  // SetCompact raises it again once the toolbar is compact; off a ribbon page it stays false.
  FData->FCompactMode = false;
  SetCompact(true);
}

// The switch without the hand-set flag. While FCompactMode is set it does nothing, so a toolbar
// compacted through SetCompact stays so until SetCompact(false) clears the flag.
void TVadCustomToolBar::SetCompactState(bool Value) {
  if (Value == FData->FCompact || !OnRibbonPage() || !FData->FPropertiesLoaded || FData->FCompactMode) return;
  if (Value) CompactOn();
  else CompactOff();
}

// Order matters: the automatic settings go off first so that the moves do not lay controls out,
// the window exists before the clone it owns, and the controls leave before the compact button
// arrives.
void TVadCustomToolBar::CompactOn() {
  FData->FCompactChanging = true;
  // The clone is filled at the controls' present sizes.
  FData->FCompactSmallest = false;
  // While the toolbar is compact, these three hold its real settings. The popup, the expanded
  // width and the large button height consult them, and CompactOff puts them back.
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
  // No button exists yet on a first compaction, so this is the minimum width. The second call,
  // after the button is made, can measure its caption: with a minimum of 40 and a button of 56 the
  // width goes from 40 to 56.
  SetWidth(GetCompactWidth());
  CreateCompactButton();
  SetWidth(GetCompactWidth());
  FData->FCompactChanging = false;
  // Set last, because ShowCompactWindow takes this flag as the sign that the popup may open.
  FData->FCompact = true;
}

void TVadCustomToolBar::CreateCompactWindow() {
  auto* Window = new TCompactWindow(this);
  if (!Name().empty()) Window->SetName(Name() + u"_CompactWindow");
  Window->SetBorderStyle(bsNone);
  Window->SetFormStyle(fsStayOnTop);
  Window->SetPosition(poDesigned);
  // Starting bounds only; SetWindowSize is called once the window has its toolbar and again before
  // each showing.
  Window->SetBounds(0, 0, 30, 30);
  Window->SetAutoScroll(false);
  Window->OnCloseQuery = FData->FOnCompactCloseQuery;
  if (TCustomForm* Form = GetToolBarForm()) Window->Font()->Assign(*Form->Font());
  // Asks to be told when the window is destroyed, so that CompactNotification can drop the
  // pointer.
  Window->FreeNotification(this);
  FData->FCompactWindow = Window;
}

void TVadCustomToolBar::CreateSelfClone() {
  // The window is both owner and parent of the clone, so it must exist first, and deleting it
  // deletes the clone.
  auto* Clone = new TVadCustomToolBar(FData->FCompactWindow);
  if (!Name().empty()) Clone->SetName(Name() + u"_SelfClone");
  Clone->SetParent(FData->FCompactWindow);
  // The link runs both ways: the clone's FSelfClone is the original toolbar. CompactWindowClosed
  // uses this to reach the original's pager from the clone.
  Clone->FData->FSelfClone = this;
  Clone->FData->FPropertiesLoaded = true;
  if (OnDblClick) Clone->OnDblClick = OnDblClick;
  if (OnKeyPress) Clone->OnKeyPress = OnKeyPress;
  if (OnKeyDown) Clone->OnKeyDown = OnKeyDown;
  if (OnKeyUp) Clone->OnKeyUp = OnKeyUp;
  Clone->FreeNotification(this);
  FData->FSelfClone = Clone;
}

void TVadCustomToolBar::CompactOff() {
  FData->FCompactWindow->Hide();
  FData->FCompactChanging = true;
  // The order is taken from the clone, not from what the toolbar remembered, so a rearrangement
  // made while compact is kept. It must be read before the controls move back.
  const std::vector<TControl*> Order = OrderOf(*FData->FSelfClone->FData->FVTBControls);
  // Must come while FCompact is still true and the clone still exists; otherwise GetExpandedWidth
  // just returns the present compact width.
  SetWidth(GetExpandedWidth());
  // The toolbar's own caption was switched off on compacting, so the clone holds the value to
  // restore.
  SetShowCaption(FData->FSelfClone->ShowCaption());
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  // The button goes before the controls return, so it cannot count as an extra entry when
  // TakeOrder compares the sizes.
  delete FData->FCompactBtn;
  FData->FCompactBtn = nullptr;
  MoveControlsBack();
  TakeOrder(*FData->FVTBControls, Order);
  FData->FSelfClone->SetToolBarStyler(nullptr);
  // The clone goes with its owner. Neither pointer is reset here; CompactNotification is where
  // both become null.
  delete FData->FCompactWindow;
  // Cleared before the automatic settings return, because StepsAllowed refuses size steps to a
  // compact toolbar.
  FData->FCompact = false;
  SetAutoPositionControls(FData->FOldAutoPosition);
  SetAutoSize(FData->FOldAutoSize);
  SetAutoArrangeButtons(FData->FOldAutoArrangeButtons);
  FData->FCompactChanging = false;
}

void TVadCustomToolBar::MoveControlsBack() {
  // The internal styler counts as none assigned, so the buttons then keep their font and
  // appearance. The loop takes index 0 each time, since every move removes that control from the
  // clone.
  TCustomVadToolBarStyler* Styler =
      FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr;
  while (FData->FSelfClone->ControlCount() > 0) MoveControl(*FData->FSelfClone->Controls(0), *this, Styler, true);
}

void TVadCustomToolBar::MoveControlsToClone() {
  TVadCustomToolBar& Clone = *FData->FSelfClone;
  const std::vector<TControl*> Order = OrderOf(*FData->FVTBControls);
  // The clone takes the toolbar's size before any control arrives, so the kept positions fit it.
  Clone.SetBounds(Clone.Left(), Clone.Top(), Width(), Height());
  // The caption passes to the clone before it is switched off here; the other way round the clone
  // would receive false.
  Clone.SetShowCaption(FData->FShowCaption);
  SetShowCaption(false);
  TCustomVadToolBarStyler* Styler =
      FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr;
  // Changing a control's parent shortens Controls, so the children are collected first; walking
  // the live list would skip some.
  std::vector<TControl*> Children;
  for (int I = 0; I < ControlCount(); ++I) Children.push_back(Controls(I));
  for (TControl* C : Children)
    if (C->ClassName() != u"TCompactWindow" && C != FData->FCompactBtn) MoveControl(*C, Clone, Styler, false);
  // Children come in parent order, which need not be the toolbar's order, so the remembered one is
  // applied after the last move.
  TakeOrder(*Clone.FData->FVTBControls, Order);
  Clone.RefillCtrlVisList();
}

// Records one entry per control in list order: three controls with the second hidden give 1, 0, 1.
// CtrlVisListChanged compares against this record.
void TVadCustomToolBar::RefillCtrlVisList() {
  FData->FCtrlVisList.clear();
  for (int I = 0; I < FData->FVTBControls->Count(); ++I)
    FData->FCtrlVisList.push_back(At(*FData->FVTBControls, I)->Visible() ? 1 : 0);
}

bool TVadCustomToolBar::CtrlVisListChanged() const {
  // A different count already is a change, and testing it first keeps the index below within the
  // record.
  if (FData->FCtrlVisList.size() != static_cast<size_t>(FData->FVTBControls->Count())) return true;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I)
    if ((FData->FCtrlVisList[I] == 1) != At(*FData->FVTBControls, I)->Visible()) return true;
  return false;
}

void TVadCustomToolBar::CopyToClone(bool MoveControls) {
  if (!FData->FSelfClone) return;
  CopyPropertiesToClone();
  if (MoveControls) MoveControlsToClone();
}

void TVadCustomToolBar::CopyPropertiesToClone() {
  TVadCustomToolBar& Clone = *FData->FSelfClone;
  Clone.SetToolBarStyler(FData->FToolBarStyler != FData->FInternalToolBarStyler ? FData->FToolBarStyler : nullptr);
  // These two are written to the fields, not through the setters, so only the values change here.
  Clone.FData->FAutoPositionControls = false;
  Clone.FData->FAutoSize = false;
  Clone.SetAutoArrangeButtons(false);
  Clone.SetAllowFloating(FData->FAllowFloating);
  Clone.SetAutoOptionMenu(FData->FAutoOptionMenu);
  Clone.SetText(Text());
  Clone.SetCaptionFont(FData->FCaptionFont.get());
  Clone.SetCaptionHeight(FData->FCaptionHeight);
  Clone.SetCaptionPosition(FData->FCaptionPosition);
  Clone.SetCaptionAlignment(FData->FCaptionAlignment);
  Clone.SetShowRightHandle(FData->FShowRightHandle);
  Clone.SetShowClose(FData->FShowClose);
  Clone.SetShowOptionIndicator(FData->FShowOptionIndicator);
  Clone.SetEnabled(Enabled());
  Clone.SetImages(FData->FImages);
  Clone.SetDisabledImages(FData->FDisabledImages);
  Clone.SetShowHint(ShowHint());
  Clone.Font()->Assign(*Font());
  Clone.SetOptionMenu(FData->FOptionMenu);
  const IVadCompactPage* Page = CompactPageOf(this);
  const IVadCompactPager* Pager = Page ? Page->CompactPager() : nullptr;
  // The pager's picture is used only when the toolbar asks for it and the pager has one. The
  // disabled picture falls back separately to the toolbar's own.
  const bool FromPager = FData->FParentOptionPicture && Pager && Pager->PagerOptionPicture();
  Clone.SetOptionPicture(FromPager ? Pager->PagerOptionPicture() : FData->FIOptionPicture.get());
  Clone.SetOptionDisabledPicture(FromPager && Pager->PagerOptionDisabledPicture()
                                     ? Pager->PagerOptionDisabledPicture()
                                     : FData->FIOptionDisabledPicture.get());
  // The pictures are already resolved above, and the clone's parent is the popup window, so it
  // must not look to its parent for them.
  Clone.SetParentOptionPicture(false);
  Clone.OnOptionClick = OnOptionClick;
}

int TVadCustomToolBar::GetCompactWidth() const {
  if (!OnRibbonPage()) return Width();
  // Without a button or caption there is nothing to measure, so the minimum stands. Otherwise the
  // wider value wins: a minimum of 40 against a button of 32 stays 40.
  if (!FData->FCompactBtn || FData->FCompactCaption.empty()) return FData->FCompactMinWidth;
  int W = 0, H = 0;
  FData->FCompactBtn->GetSizeForState(bsLarge, W, H);
  return std::max(FData->FCompactMinWidth, W);
}

int TVadCustomToolBar::GetExpandedWidth() {
  if (!FData->FCompact || !OnRibbonPage() || !FData->FSelfClone) return Width();
  // Shrinks the clone so that the toolbar comes back at its smallest width. FCompactSmallest
  // records this, which spares repeated calls the work until the popup grows the clone again.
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
  const TComponentState State = ComponentState();
  if (!FData->FCompact || !OnRibbonPage() || State.Contains(csLoading) || State.Contains(csDesigning)) return;
  // Either side being in the middle of a switch ends the call, since the controls may then be
  // split between the two toolbars.
  if (FData->FCompactChanging || !FData->FSelfClone || FData->FSelfClone->FData->FCompactChanging) return;
  if (!FData->FOldAutoPosition || !FData->FOldAutoSize || !FData->FCompactSmallest ||
      FData->FInternalControlPositioning)
    return;
  FData->FSelfClone->GetSortedControls(*FData->FSelfClone->FData->FSeqControlList, true);
  FData->FSelfClone->FData->FAutoPositionControls = FData->FOldAutoPosition;
  FData->FSelfClone->FData->FAutoSize = FData->FOldAutoSize;
  // Sends the parent its own unchanged size, which makes it handle a resize. The width travels in
  // the low word and the height in the high word.
  Parent()->Perform(WM_SIZE, 0, MAKELPARAM(Parent()->Width(), Parent()->Height()));
}

// Clears a pointer whose component is being freed, so the null checks elsewhere in compact mode
// stay meaningful.
void TVadCustomToolBar::CompactNotification(TComponent* AComponent) {
  if (AComponent == FData->FCompactWindow) FData->FCompactWindow = nullptr;
  if (AComponent == FData->FSelfClone) FData->FSelfClone = nullptr;
  if (AComponent == FData->FCompactBtn) FData->FCompactBtn = nullptr;
}

void TVadCustomToolBar::HideCompactWindow() {
  if (FData->FCompactWindow && FData->FCompact && FData->FCompactWindow->Visible()) FData->FCompactWindow->Hide();
}

void TVadCustomToolBar::SetOnCompactCloseQuery(TCloseQueryEvent Value) {
  // While expanded the handler is only stored; CreateCompactWindow gives it to the next window.
  FData->FOnCompactCloseQuery = std::move(Value);
  if (FData->FCompact && FData->FCompactWindow) FData->FCompactWindow->OnCloseQuery = FData->FOnCompactCloseQuery;
}

}  // namespace vad_toolbar
