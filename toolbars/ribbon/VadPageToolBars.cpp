// A ribbon page's toolbars: the list in placing order, kept in step with the
// page's children, and their places side by side.
#include <algorithm>
#include <vector>

#include "platform/win/MessageLoop.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {
constexpr int kToolBarGap = 3;
}  // namespace

// A page without a pager reference of its own falls back to its parent; the result is null when
// that is no pager either.
TVadToolBarPager* TVadPage::HostPager() const {
  return FVadToolBarPager ? FVadToolBarPager : dynamic_cast<TVadToolBarPager*>(Parent());
}

TCustomVadToolBarStyler* TVadPage::HostToolBarStyler() const {
  TVadToolBarPager* Pager = HostPager();
  return Pager ? Pager->CurrentStyler() : nullptr;
}

// Null for an index out of range, which MoveVadToolBar uses as its range check. The static cast
// requires that nothing but a TVadToolBar is put on the list.
TVadToolBar* TVadPage::VadToolBars(int Index) const {
  if (Index < 0 || Index >= VadToolBarCount()) return nullptr;
  return static_cast<TVadToolBar*>(FVadToolBars->Get(Index));
}

int TVadPage::IndexOfHostedToolBar(const TVadCustomToolBar* ToolBar) const {
  for (int I = 0; I < VadToolBarCount(); ++I)
    if (VadToolBars(I) == ToolBar) return I;
  return -1;
}

TVadToolBar* TVadPage::CreateVadToolBar() {
  auto* ToolBar = new TVadToolBar(this);
  ToolBar->SetAutoSize(false);
  ToolBar->SetShowRightHandle(false);
  ToolBar->SetShowCaption(true);
  ToolBar->SetCaptionPosition(cpBottom);
  ToolBar->SetCaptionAlignment(taCenter);
  // The size is given before the toolbar is added, since placing skips a toolbar without width and
  // moves on by the width of each one placed.
  ToolBar->SetBounds(ToolBar->Left(), ToolBar->Top(), 120, 26);
  ToolBar->SetText(u"Untitled");
  AddVadToolBar(ToolBar);
  ToolBar->SetParentStyler(true);
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) ToolBar->MarkPropertiesLoaded();
  return ToolBar;
}

// Returns the place on the list, or -1 for null, during cloning and for a toolbar already there.
int TVadPage::AddVadToolBar(TVadToolBar* ToolBar) {
  if (!ToolBar || FCloning || IndexOfVadToolBar(ToolBar) >= 0) return -1;
  // While loading or designing, the toolbar keeps its own caption and handle settings.
  const bool Streaming = ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
  if (!Streaming) {
    ToolBar->SetShowRightHandle(false);
    ToolBar->SetShowCaption(true);
    ToolBar->SetCaptionPosition(cpBottom);
    ToolBar->SetCaptionAlignment(taCenter);
  }
  // The list comes before the parent. SetParent sends CM_CONTROLCHANGE, and WndProc then calls
  // this method again; finding the toolbar on the list is what ends that second call.
  const int Index = FVadToolBars->Add(ToolBar);
  if (ToolBar->Parent() != this) ToolBar->SetParent(this);
  if (!Streaming && !ToolBar->ToolBarStyler()) ToolBar->SetParentStyler(true);
  UpdateToolBarPositions();
  if (!Streaming && !ComponentState().Contains(csReading)) {
    ToolBar->MarkPropertiesLoaded();
    ToolBar->HookPageGlowButtons();
  }
  return Index;
}

void TVadPage::RemoveVadToolBar(TVadToolBar* ToolBar) {
  if (FCloning) return;
  const int Index = IndexOfVadToolBar(ToolBar);
  if (Index < 0) return;
  // Taken off first, so that the notice sent by SetParent(nullptr) finds nothing left to delete. A
  // toolbar already being destroyed leaves its parent by itself.
  FVadToolBars->Delete(Index);
  if (ToolBar->Parent() == this && !ToolBar->ComponentState().Contains(csDestroying)) ToolBar->SetParent(nullptr);
}

void TVadPage::InsertVadToolBar(int Index, TVadToolBar* ToolBar) {
  if (!ToolBar || FCloning || IndexOfVadToolBar(ToolBar) >= 0) return;
  // With three toolbars, an index of 99 becomes 3 and appends, and -1 becomes 0.
  FVadToolBars->Insert(std::clamp(Index, 0, VadToolBarCount()), ToolBar);
  if (ToolBar->Parent() != this) ToolBar->SetParent(this);
  UpdateToolBarPositions();
}

void TVadPage::MoveVadToolBar(int CurIndex, int NewIndex) {
  if (FCloning || !VadToolBars(CurIndex) || !VadToolBars(NewIndex)) return;
  FVadToolBars->Move(CurIndex, NewIndex);
  UpdateToolBarPositions();
}

// Places the toolbars from left to right in list order: widths of 120 and 80 give Lefts of 3 and
// 126, and a third would start at 209. On a page 100 high each is 94 high. Hidden toolbars take no
// room except in the designer.
void TVadPage::UpdateToolBarPositions() {
  if (!FAutoPosition || FUpdatingVTBPosition || FUpdateCount > 0 || ComponentState().Contains(csLoading)) return;
  // SetBounds on a toolbar leads back here through AlignControls, and the flag stops that inner
  // call.
  FUpdatingVTBPosition = true;
  const bool Designing = ComponentState().Contains(csDesigning);
  int X = kToolBarGap;
  for (int I = 0; I < VadToolBarCount(); ++I) {
    TVadToolBar* ToolBar = VadToolBars(I);
    if (!Designing && (!ToolBar->Visible() || ToolBar->Width() <= 0)) continue;
    ToolBar->SetBounds(X, kToolBarGap, ToolBar->Width(), Height() - 2 * kToolBarGap);
    if (FIsClone) FitCompactParts(*ToolBar);
    X += ToolBar->Width() + kToolBarGap;
  }
  FUpdatingVTBPosition = false;
}

// On a clone, a compact toolbar's button and clone stand as high as the toolbar.
void TVadPage::FitCompactParts(TVadToolBar& ToolBar) {
  if (TControl* Button = ToolBar.CompactButton()) Button->SetHeight(ToolBar.Height());
  if (TControl* Clone = ToolBar.SelfClone()) Clone->SetHeight(ToolBar.Height());
}

void TVadPage::SetAutoPosition(bool Value) {
  if (FAutoPosition == Value) return;
  FAutoPosition = Value;
  UpdateToolBarPositions();
}

// Calls nest, and the outermost EndUpdate does the placing. Both count only on a visible page, so
// the visibility has to stay the same between a pair.
void TVadPage::BeginUpdate() {
  if (Visible()) ++FUpdateCount;
}

void TVadPage::EndUpdate() {
  if (!Visible() || FUpdateCount == 0) return;
  if (--FUpdateCount == 0) UpdateToolBarPositions();
}

void TVadPage::Loaded() {
  // The base class ends the loading state, during which UpdateToolBarPositions does nothing, so it
  // has to run before the placing below.
  TCustomControl::Loaded();
  // The list is rebuilt from the child toolbars in Left order, equal Lefts keeping their child order.
  std::vector<TVadToolBar*> Sorted;
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* ToolBar = dynamic_cast<TVadToolBar*>(Controls(I))) {
      auto At = std::find_if(Sorted.begin(), Sorted.end(), [&](TVadToolBar* T) { return T->Left() > ToolBar->Left(); });
      Sorted.insert(At, ToolBar);
    }
  FVadToolBars->Clear();
  for (TVadToolBar* ToolBar : Sorted) FVadToolBars->Add(ToolBar);
  UpdateToolBarPositions();
  UpdateAllToolBars();
}

void TVadPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Kept before the base class changes the width, as WndProc compares against it on WM_SIZE: going
  // from 400 to 500 stores 400, and the difference calls WidthChanged.
  if (AWidth != Width()) FOldWidth = Width();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateToolBarPositions();
}

UINT TVadPage::RefitMessage() {
  // Registered once per run; registered messages lie in a range of their own, apart from WM_USER
  // numbers.
  static const UINT Message = RegisterWindowMessage(u"VadPageRefit");
  return Message;
}

void TVadPage::AlignControls(TControl* Control, TRect& Rect) {
  TCustomControl::AlignControls(Control, Rect);
  // Changes made by the page's own placing do not count, as the flag is set then; otherwise each
  // refit could ask for another. A failed post leaves FRefitPosted false, so the next alignment
  // tries again.
  const bool ToolBarResized =
      !FUpdatingVTBPosition && Control && IndexOfVadToolBar(dynamic_cast<TVadToolBar*>(Control)) >= 0;
  UpdateToolBarPositions();
  // A toolbar whose buttons changed size (often while one paints) is fitted
  // again once the message loop comes back to the page.
  if (ToolBarResized && Showing() && !FRefitPosted && HandleAllocated())
    FRefitPosted = PostMessage(Handle(), RefitMessage(), 0, 0) != FALSE;
}

void TVadPage::WndProc(TMessage& Message) {
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_SIZE && Width() != FOldWidth) WidthChanged();
  if (Message.Msg == CM_SHOWINGCHANGED && Showing() && !ComponentState().Contains(csLoading)) FitToButtonSizes();
  if (Message.Msg == RefitMessage()) {
    // Cleared before the refit, so that a toolbar changing size during it can post a new message.
    FRefitPosted = false;
    if (Showing()) UpdateAllToolBars();
  }
  // Toolbars moving between the page and its clone stay on both lists.
  if (Message.Msg != CM_CONTROLCHANGE || FCloning) return;
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  // A toolbar leaving changes its parent itself (or is being freed, past telling its class), so it
  // is only taken off the list, found by address.
  if (!Message.LParam) {
    if (const int Index = FVadToolBars->IndexOf(Control); Index >= 0) FVadToolBars->Delete(Index);
  } else if (auto* ToolBar = dynamic_cast<TVadToolBar*>(Control)) {
    AddVadToolBar(ToolBar);
  }
}

}  // namespace vad_toolbar
