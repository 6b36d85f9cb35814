// The keyboard of a toolbar on a ribbon page: the arrow keys move the focus
// through the controls of the page's toolbars and wrap from one toolbar to
// the next, Escape and Up give the focus back to the pager, and typed
// characters go to the page's key tips. Also where the buttons' key tips go,
// from the rows the buttons lie in.
#include <algorithm>
#include <cstdlib>

#include "platform/vcl/controls/VirtualKeys.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

void FocusIfCan(TWinControl* W) {
  if (W && W->CanFocus()) W->SetFocus();
}

// The toolbar's tab order without the controls that cannot take the focus.
std::vector<TWinControl*> FocusableTabOrder(const TVadCustomToolBar& ToolBar) {
  std::vector<TWinControl*> L = ToolBar.GetTabOrderList();
  L.erase(std::remove_if(L.begin(), L.end(), [](TWinControl* W) { return !W->CanFocus(); }), L.end());
  return L;
}

bool Near(int Top, int Row) { return std::abs(Top - Row) <= 4; }

// A toolbar on the page in the minimised ribbon's popup keeps the focus itself
// (no control of it takes it), so the page's key tips are typed here; Escape
// hides the popup, an arrow enters the toolbar.
void PopupPageKeyDown(TVadCustomToolBar& ToolBar, IVadRibbonKeysPage& Page, WORD Key) {
  if (Page.ToolBarShortCutShowing()) {
    if (IsKeyTipKey(Key)) return Page.TypeToolBarShortCut(KeyTipChar(Key));
    Page.HideToolBarShortCutHints();
    if (Key == VK_ESCAPE) Page.ShowTabShortCutHints();
  }
  if (Key == VK_ESCAPE) Page.HideFloatingRibbon();
  else if (Key >= VK_LEFT && Key <= VK_DOWN) FocusIfCan(ToolBar.FirstFocusableControl(true));
}

}  // namespace

// The toolbar before (or after) this one among the page's visible toolbars,
// wrapping at the ends, gives its last (or first) control the focus.
void TVadCustomToolBar::FocusNeighbourToolBar(bool Forward) {
  IVadRibbonKeysPage* Page = KeysPage();
  if (!Page) return;
  const std::vector<TVadCustomToolBar*> Bars = Page->VisibleToolBars();
  const auto It = std::find(Bars.begin(), Bars.end(), this);
  if (It == Bars.end()) return;
  const int Index = static_cast<int>(It - Bars.begin()), Count = static_cast<int>(Bars.size());
  TVadCustomToolBar* Next = Bars[(Index + (Forward ? 1 : Count - 1)) % Count];
  FocusIfCan(Forward ? Next->FirstFocusableControl(true) : Next->LastFocusableControl(true));
}

void TVadCustomToolBar::GlowButtonKeyDown(TPersistent* Sender, WORD& Key, TShiftState) {
  auto* Control = dynamic_cast<TWinControl*>(Sender);
  if (!Control) return;
  IVadRibbonKeysPage* Page = OnRibbonPage() ? KeysPage() : nullptr;
  if (Page && Page->ToolBarShortCutShowing()) {
    if (IsKeyTipKey(Key)) {
      Page->TypeToolBarShortCut(KeyTipChar(Key));
    } else {
      Page->HideToolBarShortCutHints();
      if (Key == VK_ESCAPE) Page->ShowTabShortCutHints();
    }
  }
  if (Page && Key == VK_ESCAPE) Page->HideFloatingRibbon();
  if (Key == VK_ESCAPE || Key == VK_UP) {
    if (Page && Page->HasPager()) Page->FocusPagerByKey();
    return;
  }
  if (Key != VK_LEFT && Key != VK_RIGHT) return;
  const std::vector<TWinControl*> L = FocusableTabOrder(*this);
  const auto It = std::find(L.begin(), L.end(), Control);
  const int At = It == L.end() ? -1 : static_cast<int>(It - L.begin());
  const int Last = static_cast<int>(L.size()) - 1;
  if (Key == VK_LEFT) {
    if (At == 0 && Page) FocusNeighbourToolBar(false);
    else if (At > 0) FocusIfCan(L[At - 1]);
  } else {
    if (At == Last && Page) FocusNeighbourToolBar(true);
    else if (At >= 0 && At < Last) FocusIfCan(L[At + 1]);
  }
}

// WM_KEYDOWN outside the menu loop, before the class library's handling.
void TVadCustomToolBar::RibbonKeyDown(WORD Key) {
  if (OnRibbonPage()) {
    IVadRibbonKeysPage* Page = KeysPage();
    if (Page && Page->TabShortCutShowing()) Page->HideToolBarShortCutHints();
    if (Page && MinimizedRibbonPopupOf(Parent())) PopupPageKeyDown(*this, *Page, Key);
    return;
  }
  if (InCompactWindow() && FData->FSelfClone) CloneKeyDown(Key);
}

// A clone in a compact window: its key tips take typed characters; Escape or
// Up go back to the pager, the other arrows into the clone.
void TVadCustomToolBar::CloneKeyDown(WORD Key) {
  IVadRibbonKeysPage* Page = KeysPage();
  if (Page && FData->FCompactShortCutHintShowing) {
    if (!IsKeyTipKey(Key)) {
      HideShortCutHints();
      if (Key == VK_ESCAPE && Page->HasPager()) {
        TVadGlowButton* Compact = FData->FSelfClone->CompactButton();
        if (Compact && Compact->Visible()) FocusIfCan(Compact);
        Page->ShowToolBarShortCutHints();
        return;
      }
    } else {
      int Partial = 0;
      if (MatchShortCutHint(String(1, KeyTipChar(Key)), Partial)) HideShortCutHints();
    }
  }
  if ((Key == VK_ESCAPE || Key == VK_UP) && Page && Page->HasPager()) Page->FocusPagerByKey();
  else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN) FocusIfCan(FirstFocusableControl(true));
}

// CM_FOCUSCHANGED: the toolbar itself focused hands the focus to its first control.
void TVadCustomToolBar::RibbonFocusChanged() {
  const bool Self = Focused() && FData->FVTBControls->Count() > 0;
  // In the minimised ribbon's popup the toolbar keeps it; an arrow key passes it on.
  if (Self && !InCompactWindow() && Parent() && Parent()->Parent() && !MinimizedRibbonPopupOf(Parent()))
    FocusIfCan(FirstFocusableControl(true));
  if (!FData->FActive) return;
  FData->FActive = false;
  RepaintTransparentControls();
}

void TVadCustomToolBar::UpdateButtonRows() {
  if (!OnRibbonPage() || !Host() || !Host()->InPager()) return;
  FData->FButtonRows.fill(-100);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    const auto* C = static_cast<TControl*>(FData->FVTBControls->Get(I));
    if (!C->Visible() || C->Top() < 0) continue;
    for (int& Row : FData->FButtonRows) {
      if (Row == -100) {
        Row = C->Top();
        break;
      }
      if (Near(C->Top(), Row)) break;
    }
  }
  if (FData->FButtonRows[1] < FData->FButtonRows[0] && FData->FButtonRows[1] > 0)
    std::swap(FData->FButtonRows[0], FData->FButtonRows[1]);
  if (FData->FButtonRows[2] < FData->FButtonRows[1] && FData->FButtonRows[2] > 0 && FData->FButtonRows[1] > 0)
    std::swap(FData->FButtonRows[1], FData->FButtonRows[2]);
}

void TVadCustomToolBar::GetShortCutHintPos(TPersistent* Sender, TButtonSizeState, TShortCutHintPos& Pos) const {
  const auto* Button = dynamic_cast<const TControl*>(Sender);
  if (Pos != shpAuto || !Button) return;
  const bool ThreeRows = FData->FButtonRows[2] > 0;
  if (Button->Height() >= Height() - FData->FCaptionHeight - 15) Pos = shpBottom;
  else if (FData->FButtonRows[0] > 0 && Near(Button->Top(), FData->FButtonRows[0]))
    Pos = ThreeRows ? shpTopLeft : shpAboveTopLeft;
  else if (FData->FButtonRows[1] > 0 && Near(Button->Top(), FData->FButtonRows[1]))
    Pos = ThreeRows ? shpLeft : shpBelowBottomLeft;
  else Pos = shpBottomLeft;
}

}  // namespace vad_toolbar
