// A ribbon page's toolbars: the list in placing order, kept in step with the
// page's children, and their places side by side.
#include <algorithm>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {
constexpr int kToolBarGap = 3;
}  // namespace

TVadToolBarPager* TVadPage::HostPager() const {
  return FVadToolBarPager ? FVadToolBarPager : dynamic_cast<TVadToolBarPager*>(Parent());
}

TCustomVadToolBarStyler* TVadPage::HostToolBarStyler() const {
  TVadToolBarPager* pager = HostPager();
  return pager ? pager->CurrentStyler() : nullptr;
}

TVadToolBar* TVadPage::VadToolBars(int index) const {
  if (index < 0 || index >= VadToolBarCount()) return nullptr;
  return static_cast<TVadToolBar*>(FVadToolBars->Get(index));
}

int TVadPage::IndexOfHostedToolBar(const TVadCustomToolBar* toolBar) const {
  for (int i = 0; i < VadToolBarCount(); ++i)
    if (VadToolBars(i) == toolBar) return i;
  return -1;
}

TVadToolBar* TVadPage::CreateVadToolBar() {
  auto* toolBar = new TVadToolBar(this);
  toolBar->SetAutoSize(false);
  toolBar->SetShowRightHandle(false);
  toolBar->SetShowCaption(true);
  toolBar->SetCaptionPosition(cpBottom);
  toolBar->SetCaptionAlignment(taCenter);
  toolBar->SetBounds(toolBar->Left(), toolBar->Top(), 120, 26);
  toolBar->SetText(u"Untitled");
  AddVadToolBar(toolBar);
  toolBar->SetParentStyler(true);
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) toolBar->MarkPropertiesLoaded();
  return toolBar;
}

int TVadPage::AddVadToolBar(TVadToolBar* toolBar) {
  if (!toolBar || FCloning || IndexOfVadToolBar(toolBar) >= 0) return -1;
  const bool streaming = ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
  if (!streaming) {
    toolBar->SetShowRightHandle(false);
    toolBar->SetShowCaption(true);
    toolBar->SetCaptionPosition(cpBottom);
    toolBar->SetCaptionAlignment(taCenter);
  }
  const int index = FVadToolBars->Add(toolBar);
  if (toolBar->Parent() != this) toolBar->SetParent(this);
  if (!streaming && !toolBar->ToolBarStyler()) toolBar->SetParentStyler(true);
  UpdateToolBarPositions();
  if (!streaming && !ComponentState().Contains(csReading)) {
    toolBar->MarkPropertiesLoaded();
    toolBar->HookPageGlowButtons();
  }
  return index;
}

void TVadPage::RemoveVadToolBar(TVadToolBar* toolBar) {
  if (FCloning) return;
  const int index = IndexOfVadToolBar(toolBar);
  if (index < 0) return;
  FVadToolBars->Delete(index);
  const bool leaving = toolBar->ComponentState().Contains(csDestroying) || toolBar->ChangingParent();
  if (toolBar->Parent() == this && !leaving) toolBar->SetParent(nullptr);
}

void TVadPage::InsertVadToolBar(int index, TVadToolBar* toolBar) {
  if (!toolBar || FCloning || IndexOfVadToolBar(toolBar) >= 0) return;
  FVadToolBars->Insert(std::clamp(index, 0, VadToolBarCount()), toolBar);
  if (toolBar->Parent() != this) toolBar->SetParent(this);
  UpdateToolBarPositions();
}

void TVadPage::MoveVadToolBar(int curIndex, int newIndex) {
  if (FCloning || !VadToolBars(curIndex) || !VadToolBars(newIndex)) return;
  FVadToolBars->Move(curIndex, newIndex);
  UpdateToolBarPositions();
}

void TVadPage::UpdateToolBarPositions() {
  if (!FAutoPosition || FUpdatingVTBPosition || FUpdateCount > 0 || ComponentState().Contains(csLoading)) return;
  FUpdatingVTBPosition = true;
  const bool designing = ComponentState().Contains(csDesigning);
  int x = kToolBarGap;
  for (int i = 0; i < VadToolBarCount(); ++i) {
    TVadToolBar* toolBar = VadToolBars(i);
    if (!designing && (!toolBar->Visible() || toolBar->Width() <= 0)) continue;
    const int height = Height() - 2 * kToolBarGap;
    toolBar->SetBounds(x, kToolBarGap, toolBar->Width(), height);
    // The buttons' new heights resize the toolbar to them; the page's height stands.
    if (!designing && toolBar->FitLargeButtonHeights()) toolBar->SetBounds(x, kToolBarGap, toolBar->Width(), height);
    if (FIsClone) FitCompactParts(*toolBar);
    x += toolBar->Width() + kToolBarGap;
  }
  FUpdatingVTBPosition = false;
}

// On a clone, a compact toolbar's button and clone stand as high as the toolbar.
void TVadPage::FitCompactParts(TVadToolBar& toolBar) {
  if (TControl* button = toolBar.CompactButton()) button->SetHeight(toolBar.Height());
  if (TControl* clone = toolBar.SelfClone()) clone->SetHeight(toolBar.Height());
}

void TVadPage::SetAutoPosition(bool value) {
  if (FAutoPosition == value) return;
  FAutoPosition = value;
  UpdateToolBarPositions();
}

void TVadPage::BeginUpdate() {
  if (Visible()) ++FUpdateCount;
}

void TVadPage::EndUpdate() {
  if (!Visible() || FUpdateCount == 0) return;
  if (--FUpdateCount == 0) UpdateToolBarPositions();
}

void TVadPage::Loaded() {
  TCustomControl::Loaded();
  PlaceReadPages();
  // The list is rebuilt from the child toolbars in Left order, equal Lefts keeping their child order.
  std::vector<TVadToolBar*> sorted;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* toolBar = dynamic_cast<TVadToolBar*>(Controls(i))) {
      auto at = std::find_if(sorted.begin(), sorted.end(), [&](TVadToolBar* t) { return t->Left() > toolBar->Left(); });
      sorted.insert(at, toolBar);
    }
  FVadToolBars->Clear();
  for (TVadToolBar* toolBar : sorted) FVadToolBars->Add(toolBar);
  UpdateToolBarPositions();
  UpdateAllToolBars();
}

void TVadPage::SetBounds(int left, int top, int width, int height) {
  if (width != Width()) FOldWidth = Width();
  TCustomControl::SetBounds(left, top, width, height);
  UpdateToolBarPositions();
}

UINT TVadPage::RefitMessage() {
  static const UINT message = RegisterWindowMessage(u"VadPageRefit");
  return message;
}

void TVadPage::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  const bool toolBarResized =
      !FUpdatingVTBPosition && control && IndexOfVadToolBar(dynamic_cast<TVadToolBar*>(control)) >= 0;
  UpdateToolBarPositions();
  // A toolbar whose buttons changed size (often while one paints) is fitted
  // again once the message loop comes back to the page; one the fitting
  // itself resized is fitted already.
  if (toolBarResized && !FFitting && Showing() && !FRefitPosted && HandleAllocated())
    FRefitPosted = PostMessage(Handle(), RefitMessage(), 0, 0) != FALSE;
}

void TVadPage::WndProc(TMessage& message) {
  // A handler the message reaches may free the page.
  const TGuard<TVadPage> self(this);
  TCustomControl::WndProc(message);
  if (!self) return;
  if (message.Msg == WM_SIZE && Width() != FOldWidth) WidthChanged();
  if (message.Msg == CM_SHOWINGCHANGED && Showing() && !ComponentState().Contains(csLoading)) FitToButtonSizes();
  if (message.Msg == RefitMessage()) {
    FRefitPosted = false;
    if (Showing()) UpdateAllToolBars();
  }
  // Toolbars moving between the page and its clone stay on both lists.
  if (message.Msg != CM_CONTROLCHANGE || FCloning) return;
  auto* control = reinterpret_cast<TControl*>(message.WParam);
  // A toolbar leaving changes its parent itself (or is being freed, past telling its class), so it
  // is only taken off the list, found by address.
  if (!message.LParam) {
    // One leaving the clone (a handler freed or moved it) leaves the page that lent it too.
    for (TVadPage* page : {this, FIsClone ? FSelfClone : nullptr})
      if (const int index = page ? page->FVadToolBars->IndexOf(control) : -1; index >= 0)
        page->FVadToolBars->Delete(index);
  } else if (auto* toolBar = dynamic_cast<TVadToolBar*>(control)) {
    AddVadToolBar(toolBar);
  }
}

}  // namespace vad_toolbar
