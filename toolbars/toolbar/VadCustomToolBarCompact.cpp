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

// Two switches work here: SetCompact is the lasting choice, held in FCompactMode, and
// SetCompactState is the change itself, refused while that choice stands. CompactOn builds the
// popup window and the clone it owns, copies the settings, moves the controls over and leaves the
// compact button behind. CompactOff runs the other way and deletes the window. Both raise
// FCompactChanging meanwhile so that UpdateControlsVisibility keeps out, and both carry the order
// of FVTBControls across the move. GetCompactWidth and GetExpandedWidth tell what width the
// toolbar takes in either state.
std::vector<TControl*> OrderOf(const TList& list) {
  std::vector<TControl*> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(At(list, i));
  return order;
}

// A list holding the same number of controls takes the remembered order.
void TakeOrder(TList& list, const std::vector<TControl*>& order) {
  // An order of 5 against a list of 4 is dropped, so a control that left the list is not put back
  // through its old pointer.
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
  // With toggle, a pressed button goes to false and then back to true, so the last call is a real
  // change under the new parent and not a repeat.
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
    // Set after the change, because SetCompactState returns early while FCompactMode is true; the
    // other branch clears it first for the same reason.
    FData->FCompactMode = true;
  } else {
    FData->FCompactMode = false;
    SetCompactState(false);
  }
  if (IVadCompactPage* page = CompactPageOf(this)) page->UpdateAllToolBars();
}

void CompactLoaded(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (!f.FCompactMode) return;
  // Cleared first, or SetCompactState would refuse; SetCompact sets it again when it has gone
  // compact. Loading must be over by now, since SetCompact would otherwise just store the flag.
  f.FCompactMode = false;
  toolBar.SetCompact(true);
}

namespace {

void CreateCompactWindow(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  auto* window = new TCompactWindow(&toolBar);
  if (!toolBar.Name().empty()) window->SetName(toolBar.Name() + u"_CompactWindow");
  window->SetBorderStyle(bsNone);
  window->SetFormStyle(fsStayOnTop);
  window->SetPosition(poDesigned);
  window->SetBounds(0, 0, 30, 30);
  window->SetAutoScroll(false);
  window->OnCloseQuery = f.FOnCompactCloseQuery;
  if (TCustomForm* form = toolBar.GetToolBarForm()) window->Font()->Assign(*form->Font());
  // Asks for word when the window is destroyed, so that CompactNotification can clear
  // FCompactWindow.
  window->FreeNotification(&toolBar);
  f.FCompactWindow = window;
}

void CreateSelfClone(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  // Owned by the window, so deleting the window in CompactOff takes the clone with it.
  auto* clone = new TVadCustomToolBar(f.FCompactWindow);
  if (!toolBar.Name().empty()) clone->SetName(toolBar.Name() + u"_SelfClone");
  clone->SetParent(f.FCompactWindow);
  RecordOf(*clone).FSelfClone = &toolBar;
  RecordOf(*clone).FPropertiesLoaded = true;
  if (toolBar.OnDblClick) clone->OnDblClick = toolBar.OnDblClick;
  if (toolBar.OnKeyPress) clone->OnKeyPress = toolBar.OnKeyPress;
  if (toolBar.OnKeyDown) clone->OnKeyDown = toolBar.OnKeyDown;
  if (toolBar.OnKeyUp) clone->OnKeyUp = toolBar.OnKeyUp;
  clone->FreeNotification(&toolBar);
  f.FSelfClone = clone;
}

void CopyPropertiesToClone(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  TVadCustomToolBar& clone = *f.FSelfClone;
  // A styler is handed on only if it is not the toolbar's internal one, which is replaced by null.
  clone.SetToolBarStyler(f.FToolBarStyler != f.FInternalToolBarStyler ? f.FToolBarStyler : nullptr);
  RecordOf(clone).FAutoPositionControls = false;
  RecordOf(clone).FAutoSize = false;
  clone.SetAutoArrangeButtons(false);
  clone.SetAllowFloating(f.FAllowFloating);
  clone.SetAutoOptionMenu(f.FAutoOptionMenu);
  clone.SetText(toolBar.Text());
  clone.SetCaptionFont(f.FCaptionFont.get());
  clone.SetCaptionHeight(f.FCaptionHeight);
  clone.SetCaptionPosition(f.FCaptionPosition);
  clone.SetCaptionAlignment(f.FCaptionAlignment);
  clone.SetShowRightHandle(f.FShowRightHandle);
  clone.SetShowClose(f.FShowClose);
  clone.SetShowOptionIndicator(f.FShowOptionIndicator);
  clone.SetEnabled(toolBar.Enabled());
  clone.SetImages(f.FImages);
  clone.SetDisabledImages(f.FDisabledImages);
  clone.SetShowHint(toolBar.ShowHint());
  clone.Font()->Assign(*toolBar.Font());
  clone.SetOptionMenu(f.FOptionMenu);
  const IVadCompactPage* page = CompactPageOf(&toolBar);
  const IVadCompactPager* pager = page ? page->CompactPager() : nullptr;
  // All three must hold: the toolbar follows its parent, there is a pager, and the pager has a
  // picture. The disabled picture falls back to the toolbar's own if the pager has none.
  const bool fromPager = f.FParentOptionPicture && pager && pager->PagerOptionPicture();
  clone.SetOptionPicture(fromPager ? pager->PagerOptionPicture() : f.FIOptionPicture.get());
  clone.SetOptionDisabledPicture(fromPager && pager->PagerOptionDisabledPicture() ? pager->PagerOptionDisabledPicture()
                                                                                  : f.FIOptionDisabledPicture.get());
  clone.SetParentOptionPicture(false);
  clone.OnOptionClick = toolBar.OnOptionClick;
}

void MoveControlsToClone(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  TVadCustomToolBar& clone = *f.FSelfClone;
  // Taken before the move, as changing parents disturbs the list.
  const std::vector<TControl*> order = OrderOf(*f.FVTBControls);
  clone.SetBounds(clone.Left(), clone.Top(), toolBar.Width(), toolBar.Height());
  // The clone keeps the caption setting until CompactOff reads it back, so it is copied before the
  // toolbar's own is switched off.
  clone.SetShowCaption(f.FShowCaption);
  toolBar.SetShowCaption(false);
  TCustomVadToolBarStyler* styler = f.FToolBarStyler != f.FInternalToolBarStyler ? f.FToolBarStyler : nullptr;
  // A copy of the child list, because SetParent shortens the toolbar's own and looping over that
  // directly would skip children.
  std::vector<TControl*> children;
  for (int i = 0; i < toolBar.ControlCount(); ++i) children.push_back(toolBar.Controls(i));
  for (TControl* c : children)
    if (c->ClassName() != u"TCompactWindow" && c != f.FCompactBtn) MoveControl(*c, clone, styler, false);
  TakeOrder(*RecordOf(clone).FVTBControls, order);
  RefillCtrlVisList(RecordOf(clone));
}

void CopyToClone(TVadCustomToolBar& toolBar, TToolBarFields& f, bool moveControls) {
  if (!f.FSelfClone) return;
  CopyPropertiesToClone(toolBar, f);
  if (moveControls) MoveControlsToClone(toolBar, f);
}

void CompactOn(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FCompactChanging = true;
  // The clone is filled at the controls' present sizes.
  f.FCompactSmallest = false;
  // Saved before the three calls below switch them off; CompactOff restores them from here.
  f.FOldAutoPosition = f.FAutoPositionControls;
  f.FOldAutoSize = f.FAutoSize;
  f.FOldAutoArrangeButtons = f.FAutoArrangeButtons;
  toolBar.SetAutoPositionControls(false);
  toolBar.SetAutoSize(false);
  toolBar.SetAutoArrangeButtons(false);
  if (!f.FCompactWindow) CreateCompactWindow(toolBar, f);
  if (!f.FSelfClone) CreateSelfClone(toolBar, f);
  f.FCompactWindow->SetVadToolBar(f.FSelfClone);
  f.FCompactWindow->SetWindowSize();
  CopyToClone(toolBar, f, true);
  toolBar.SetWidth(toolBar.GetCompactWidth());
  CreateCompactButton(toolBar, f);
  // Asked again now that the button exists. With a caption, a minimum of 40 and a large button 56
  // wide, the first call gave 40 and this one gives 56.
  toolBar.SetWidth(toolBar.GetCompactWidth());
  f.FCompactChanging = false;
  f.FCompact = true;
}

// Takes child 0 until none is left, as each move shortens the clone's list. Glow buttons are
// toggled on the way.
void MoveControlsBack(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  TCustomVadToolBarStyler* styler = f.FToolBarStyler != f.FInternalToolBarStyler ? f.FToolBarStyler : nullptr;
  while (f.FSelfClone->ControlCount() > 0) MoveControl(*f.FSelfClone->Controls(0), toolBar, styler, true);
}

void CompactOff(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FCompactWindow->Hide();
  f.FCompactChanging = true;
  const std::vector<TControl*> order = OrderOf(*RecordOf(*f.FSelfClone).FVTBControls);
  // Asked while FCompact is still true and the clone exists; otherwise GetExpandedWidth would just
  // give the present width.
  toolBar.SetWidth(toolBar.GetExpandedWidth());
  toolBar.SetShowCaption(f.FSelfClone->ShowCaption());
  toolBar.SetAutoPositionControls(false);
  toolBar.SetAutoSize(false);
  toolBar.SetAutoArrangeButtons(false);
  delete f.FCompactBtn;
  f.FCompactBtn = nullptr;
  MoveControlsBack(toolBar, f);
  TakeOrder(*f.FVTBControls, order);
  f.FSelfClone->SetToolBarStyler(nullptr);
  delete f.FCompactWindow;
  f.FCompact = false;
  toolBar.SetAutoPositionControls(f.FOldAutoPosition);
  toolBar.SetAutoSize(f.FOldAutoSize);
  toolBar.SetAutoArrangeButtons(f.FOldAutoArrangeButtons);
  f.FCompactChanging = false;
}

}  // namespace

void TVadCustomToolBar::SetCompactState(bool value) {
  if (value == FData->FCompact || !OnRibbonPage() || !FData->FPropertiesLoaded || FData->FCompactMode) return;
  if (value) CompactOn(*this, *FData);
  else CompactOff(*this, *FData);
}

void RefillCtrlVisList(TToolBarFields& f) {
  f.FCtrlVisList.clear();
  for (int i = 0; i < f.FVTBControls->Count(); ++i) f.FCtrlVisList.push_back(At(*f.FVTBControls, i)->Visible() ? 1 : 0);
}

bool CtrlVisListChanged(const TToolBarFields& f) {
  // The size test comes first and also keeps the index below within FCtrlVisList.
  if (f.FCtrlVisList.size() != static_cast<size_t>(f.FVTBControls->Count())) return true;
  for (int i = 0; i < f.FVTBControls->Count(); ++i)
    if ((f.FCtrlVisList[i] == 1) != At(*f.FVTBControls, i)->Visible()) return true;
  return false;
}

int TVadCustomToolBar::GetCompactWidth() const {
  if (!OnRibbonPage()) return Width();
  // Without a button or a caption there is nothing to measure, so the minimum serves.
  if (!FData->FCompactBtn || FData->FCompactCaption.empty()) return FData->FCompactMinWidth;
  int w = 0, h = 0;
  FData->FCompactBtn->GetSizeForState(bsLarge, w, h);
  return std::max(FData->FCompactMinWidth, w);
}

int TVadCustomToolBar::GetExpandedWidth() {
  if (!FData->FCompact || !OnRibbonPage() || !FData->FSelfClone) return Width();
  // Done once until FCompactSmallest is cleared again, as CompactOn does. The shrinking is left
  // out if the saved settings did not both position and size automatically.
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
  // Keeps out while controls are on their way between toolbar and clone, on either side.
  if (FData->FCompactChanging || !FData->FSelfClone || FData->FSelfClone->FData->FCompactChanging) return;
  if (!FData->FOldAutoPosition || !FData->FOldAutoSize || !FData->FCompactSmallest ||
      FData->FInternalControlPositioning)
    return;
  FData->FSelfClone->GetSortedControls(*FData->FSelfClone->FData->FSeqControlList, true);
  FData->FSelfClone->FData->FAutoPositionControls = FData->FOldAutoPosition;
  FData->FSelfClone->FData->FAutoSize = FData->FOldAutoSize;
  // The size is unchanged; the message lets the parent run its layout as after a resize. Width
  // goes in the low word and height in the high word.
  Parent()->Perform(WM_SIZE, 0, MAKELPARAM(Parent()->Width(), Parent()->Height()));
}

void CompactNotification(TToolBarFields& f, TComponent* component) {
  if (component == f.FCompactWindow) f.FCompactWindow = nullptr;
  if (component == f.FSelfClone) f.FSelfClone = nullptr;
  if (component == f.FCompactBtn) f.FCompactBtn = nullptr;
}

void TVadCustomToolBar::HideCompactWindow() {
  if (FData->FCompactWindow && FData->FCompact && FData->FCompactWindow->Visible()) FData->FCompactWindow->Hide();
}

void TVadCustomToolBar::SetOnCompactCloseQuery(TCloseQueryEvent value) {
  // Kept even with no window, as CreateCompactWindow picks it up later. The window below takes the
  // field, because value has been moved from.
  FData->FOnCompactCloseQuery = std::move(value);
  if (FData->FCompact && FData->FCompactWindow) FData->FCompactWindow->OnCloseQuery = FData->FOnCompactCloseQuery;
}

}  // namespace vad_toolbar
