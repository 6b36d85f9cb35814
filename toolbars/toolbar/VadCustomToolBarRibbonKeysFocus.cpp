// The keyboard of a toolbar on a ribbon page: the arrow keys move the focus
// through the controls of the page's toolbars and wrap from one toolbar to
// the next, Escape and Up give the focus back to the pager, and typed
// characters go to the page's key tips. Also where the buttons' key tips go,
// from the rows the buttons lie in.
#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

void FocusIfCan(TWinControl* w) {
  if (w && w->CanFocus()) w->SetFocus();
}

// The toolbar's tab order without the controls that cannot take the focus.
std::vector<TWinControl*> FocusableTabOrder(const TVadCustomToolBar& toolBar) {
  std::vector<TWinControl*> l = toolBar.GetTabOrderList();
  l.erase(std::remove_if(l.begin(), l.end(), [](TWinControl* w) { return !w->CanFocus(); }), l.end());
  return l;
}

bool Near(int top, int row) { return std::abs(top - row) <= 4; }

// A toolbar on the page in the minimised ribbon's popup keeps the focus itself
// (no control of it takes it), so the page's key tips are typed here; Escape
// hides the popup, an arrow enters the toolbar.
void PopupPageKeyDown(TVadCustomToolBar& toolBar, IVadRibbonKeysPage& page, WORD key) {
  if (page.ToolBarShortCutShowing()) {
    if (IsKeyTipKey(key)) return page.TypeToolBarShortCut(KeyTipChar(key));
    page.HideToolBarShortCutHints();
    if (key == VK_ESCAPE && !page.ShowTabShortCutHints()) return;
  }
  if (key == VK_ESCAPE) page.HideFloatingRibbon();
  else if (key >= VK_LEFT && key <= VK_DOWN) FocusIfCan(toolBar.FirstFocusableControl(true));
}

}  // namespace

namespace {

// The toolbar before (or after) this one among the page's visible toolbars,
// wrapping at the ends, gives its last (or first) control the focus.
void FocusNeighbourToolBar(TVadCustomToolBar& toolBar, TToolBarFields& f, bool forward) {
  IVadRibbonKeysPage* page = KeysPage(toolBar, f);
  if (!page) return;
  const std::vector<TVadCustomToolBar*> bars = page->VisibleToolBars();
  const auto it = std::find(bars.begin(), bars.end(), &toolBar);
  if (it == bars.end()) return;
  const int index = static_cast<int>(it - bars.begin()), count = static_cast<int>(bars.size());
  TVadCustomToolBar* next = bars[(index + (forward ? 1 : count - 1)) % count];
  FocusIfCan(forward ? next->FirstFocusableControl(true) : next->LastFocusableControl(true));
}

// A clone in a compact window: its key tips take typed characters; Escape or
// Up go back to the pager, the other arrows into the clone.
void CloneKeyDown(TVadCustomToolBar& toolBar, TToolBarFields& f, WORD key) {
  IVadRibbonKeysPage* page = KeysPage(toolBar, f);
  if (page && f.FCompactShortCutHintShowing) {
    if (!IsKeyTipKey(key)) {
      toolBar.HideShortCutHints();
      if (key == VK_ESCAPE && page->HasPager()) {
        TVadGlowButton* compact = f.FSelfClone->CompactButton();
        if (compact && compact->Visible()) FocusIfCan(compact);
        page->ShowToolBarShortCutHints();
        return;
      }
    } else {
      int partial = 0;
      if (toolBar.MatchShortCutHint(String(1, KeyTipChar(key)), partial)) toolBar.HideShortCutHints();
    }
  }
  if ((key == VK_ESCAPE || key == VK_UP) && page && page->HasPager()) page->FocusPagerByKey();
  else if (key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN) FocusIfCan(toolBar.FirstFocusableControl(true));
}

}  // namespace

void TVadCustomToolBar::GlowButtonKeyDown(TPersistent* sender, WORD& key, TShiftState) {
  auto* control = dynamic_cast<TWinControl*>(sender);
  if (!control) return;
  IVadRibbonKeysPage* page = OnRibbonPage() ? KeysPage(*this, *FData) : nullptr;
  if (page && page->ToolBarShortCutShowing()) {
    if (IsKeyTipKey(key)) {
      page->TypeToolBarShortCut(KeyTipChar(key));
    } else {
      page->HideToolBarShortCutHints();
      if (key == VK_ESCAPE && !page->ShowTabShortCutHints()) return;
    }
  }
  if (page && key == VK_ESCAPE) page->HideFloatingRibbon();
  if (key == VK_ESCAPE || key == VK_UP) {
    if (page && page->HasPager()) page->FocusPagerByKey();
    return;
  }
  if (key != VK_LEFT && key != VK_RIGHT) return;
  const std::vector<TWinControl*> l = FocusableTabOrder(*this);
  const auto it = std::find(l.begin(), l.end(), control);
  const int at = it == l.end() ? -1 : static_cast<int>(it - l.begin());
  const int last = static_cast<int>(l.size()) - 1;
  if (key == VK_LEFT) {
    if (at == 0 && page) FocusNeighbourToolBar(*this, *FData, false);
    else if (at > 0) FocusIfCan(l[at - 1]);
  } else {
    if (at == last && page) FocusNeighbourToolBar(*this, *FData, true);
    else if (at >= 0 && at < last) FocusIfCan(l[at + 1]);
  }
}

// WM_KEYDOWN outside the menu loop, before the class library's handling.
void RibbonKeyDown(TVadCustomToolBar& toolBar, TToolBarFields& f, WORD key) {
  if (toolBar.OnRibbonPage()) {
    IVadRibbonKeysPage* page = KeysPage(toolBar, f);
    if (page && page->TabShortCutShowing()) page->HideToolBarShortCutHints();
    if (page && MinimizedRibbonPopupOf(toolBar.Parent())) PopupPageKeyDown(toolBar, *page, key);
    return;
  }
  if (toolBar.InCompactWindow() && f.FSelfClone) CloneKeyDown(toolBar, f, key);
}

// CM_FOCUSCHANGED: the toolbar itself focused hands the focus to its first control, whose
// OnEnter may free the toolbar (false then).
bool RibbonFocusChanged(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const bool self = toolBar.Focused() && f.FVTBControls->Count() > 0;
  // In the minimised ribbon's popup the toolbar keeps it; an arrow key passes it on.
  if (self && !toolBar.InCompactWindow() && toolBar.Parent() && toolBar.Parent()->Parent() &&
      !MinimizedRibbonPopupOf(toolBar.Parent()) &&
      !Serve([&] { FocusIfCan(toolBar.FirstFocusableControl(true)); }, &toolBar))
    return false;
  if (!f.FActive) return true;
  f.FActive = false;
  toolBar.RepaintTransparentControls();
  return true;
}

void TVadCustomToolBar::UpdateButtonRows() {
  if (!OnRibbonPage() || !Host() || !Host()->InPager()) return;
  FData->FButtonRows.fill(-100);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    const auto* c = static_cast<TControl*>(FData->FVTBControls->Get(i));
    if (!c->Visible() || c->Top() < 0) continue;
    for (int& row : FData->FButtonRows) {
      if (row == -100) {
        row = c->Top();
        break;
      }
      if (Near(c->Top(), row)) break;
    }
  }
  if (FData->FButtonRows[1] < FData->FButtonRows[0] && FData->FButtonRows[1] > 0)
    std::swap(FData->FButtonRows[0], FData->FButtonRows[1]);
  if (FData->FButtonRows[2] < FData->FButtonRows[1] && FData->FButtonRows[2] > 0 && FData->FButtonRows[1] > 0)
    std::swap(FData->FButtonRows[1], FData->FButtonRows[2]);
}

void TVadCustomToolBar::GetShortCutHintPos(TPersistent* sender, TButtonSizeState, TShortCutHintPos& pos) const {
  const auto* button = dynamic_cast<const TControl*>(sender);
  if (pos != shpAuto || !button) return;
  const bool threeRows = FData->FButtonRows[2] > 0;
  if (button->Height() >= Height() - FData->FCaptionHeight - 15) pos = shpBottom;
  else if (FData->FButtonRows[0] > 0 && Near(button->Top(), FData->FButtonRows[0]))
    pos = threeRows ? shpTopLeft : shpAboveTopLeft;
  else if (FData->FButtonRows[1] > 0 && Near(button->Top(), FData->FButtonRows[1]))
    pos = threeRows ? shpLeft : shpBelowBottomLeft;
  else pos = shpBottomLeft;
}

}  // namespace vad_toolbar
