// The smooth tab pager's input: the mouse on its tabs, focus and keys, and tabs dragged to a new
// place.
#include "controls/VadSmoothTabPager.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/rtl/Fire.h"

// ---- mouse ----

void TVadSmoothTabPager::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // OnMouseDown, the focused control's OnExit and the pager's OnEnter may free it.
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  // Must come before any member is read, since the base call may have run a handler that destroyed
  // this object.
  if (!self) return;
  if (TabStop() && !ComponentState().Contains(csDesigning) && CanFocus()) SetFocus();
  if (!self) return;
  // Both marks are cleared before the early returns below, so a press beside the tabs leaves no
  // old index for MouseUp to act on.
  FDownPageIndex = -1;
  FStatusPageIndex = -1;
  if (!GetTabAreaRect().Contains(TPoint{x, y})) return;
  const int i = IndexOfTabAt(x, y);
  // The badge lies on the tab and is asked first: a press on it neither changes the page nor
  // starts a drag, but waits for MouseUp.
  if (i >= 0 && VadSmoothTabPages(i)->XYToIndicator(x, y)) {
    FStatusPageIndex = i;
    return;
  }
  if (i < 0) return;
  // The page gets a guard of its own, because handlers run by the page change may free it while
  // the pager survives.
  TGuard<TVadSmoothTabPage> page(VadSmoothTabPages(i));
  // Recorded for a disabled tab too; DrawTab checks TabEnabled before it shows a tab as pressed.
  FDownPageIndex = i;
  InvalidateTabArea();
  if (i != FActivePageIndex && page->TabEnabled()) {
    ChangeActivePage(i);
    if (!self) return;
    Invalidate();
  }
  // The page is tested again because ChangeActivePage may have destroyed it. Passing false and 4
  // delays the drag until the mouse has moved four pixels, so a plain click stays a click.
  if (button == mbLeft && page && page->TabEnabled() && FTabReorder) BeginDrag(false, 4);
}

void TVadSmoothTabPager::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (!self || ComponentState().Contains(csDesigning) || !GetTabAreaRect().Contains(TPoint{x, y})) return;
  const int i = IndexOfTabAt(x, y);
  if (i >= 0 && VadSmoothTabPages(i)->XYToIndicator(x, y)) {
    // Over a badge the tab itself counts as neither hot nor pressed, and the hand cursor shows
    // that the badge can be clicked.
    FDownPageIndex = FHotPageIndex = -1;
    InvalidateTabArea();
    SetCursor(crHandPoint);
    return;
  }
  if (i >= 0) SetCursor(crDefault);
  // The old marks go before the new tab is looked at. Moving from hot tab 1 to a disabled tab 2
  // thus leaves -1, with no tab lit.
  if (i >= 0 && i != FHotPageIndex) {
    if (FDownPageIndex >= 0) FDownPageIndex = -1, InvalidateTabArea();
    if (FHotPageIndex >= 0) FHotPageIndex = -1, InvalidateTabArea();
    if (VadSmoothTabPages(i)->TabEnabled()) {
      FHotPageIndex = i;
      Invalidate();
    }
  } else if (i < 0 && FHotPageIndex >= 0) {
    if (FDownPageIndex >= 0) FDownPageIndex = -1, InvalidateTabArea();
    // Reached over a part of the tab area that holds no tab.
    FHotPageIndex = -1;
    InvalidateTabArea();
  }
}

void TVadSmoothTabPager::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (!self) return;
  // The release must fall on the badge that took the press; sliding off it before letting go
  // cancels the click.
  if (ValidPosition(FStatusPageIndex) && VadSmoothTabPages(FStatusPageIndex)->XYToIndicator(x, y)) {
    Fire(OnStatusClick, this, FStatusPageIndex);
    return;
  }
  if (FDownPageIndex >= 0) {
    FDownPageIndex = -1;
    InvalidateTabArea();
  }
}

void TVadSmoothTabPager::CMMouseLeave(TMessage& message) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::CMMouseLeave(message);
  if (!self || ComponentState().Contains(csDesigning)) return;
  // Trims four pixels from the edge that faces the page, so a cursor there counts as gone. A top
  // strip ending at 30 is tested as ending at 26, and a cursor at 28 clears the hot tab.
  TRect strip = GetTabStripRect();
  switch (SideOf(FTabPosition)) {
    case tsTopSide: strip.Bottom -= 4; break;
    case tsLeftSide: strip.Right -= 4; break;
    case tsRightSide: strip.Left += 4; break;
    case tsBottomSide: strip.Top += 4; break;
  }
  POINT cursor;
  GetCursorPos(cursor);
  // The cursor is read in screen coordinates and converted, as the strip is in the pager's own.
  if (strip.Contains(ScreenToClient(TPoint{cursor.x, cursor.y}))) return;
  if (FHotPageIndex >= 0 && FHotPageIndex == FActivePageIndex) {
    FHotPageIndex = -1;
    Invalidate();
  } else if (FHotPageIndex >= 0) {
    FHotPageIndex = -1;
    InvalidateTabArea();
  }
}

// ---- focus and keys ----

void TVadSmoothTabPager::CMEnter(TMessage& message) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::CMEnter(message);  // its OnEnter may free the pager
  if (!self) return;
  FFocused = true;
  Perform(CM_CHANGED, 0, 0);
  InvalidateTabArea();
}

void TVadSmoothTabPager::CMExit(TMessage& message) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::CMExit(message);  // its OnExit may free the pager
  if (!self) return;
  FFocused = false;
  Perform(CM_CHANGED, 0, 0);
  InvalidateTabArea();
}

// Without the arrow flag, dialog navigation would take the arrow keys before KeyDown could change
// the page with them.
void TVadSmoothTabPager::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TVadSmoothTabPager::KeyDown(WORD& key, TShiftState shift) {
  // The page's handlers or the next control's OnEnter may free the pager.
  TGuard<TVadSmoothTabPager> self(this);
  switch (key) {
    case VK_TAB:
      if (TWinControl* parent = Parent())
        if (TWinControl* next = parent->FindNextControl(this, true, true, false); next && next->CanFocus())
          next->SetFocus();
      break;
    case VK_LEFT:
    // Left and up go back, right and down go forward, on whichever side the strip lies.
    case VK_UP: SelectNextPage(false); break;
    case VK_RIGHT:
    case VK_DOWN: SelectNextPage(true); break;
    default: break;
  }
  if (self) TCustomControl::KeyDown(key, shift);
}

void TVadSmoothTabPager::CMDialogChar(TMessage& message) {
  // Pages are tried in tab order and the first match ends the search, so of two captions with the
  // same access key the earlier tab wins.
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) {
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
    // A disabled tab is passed over, as by a click or an arrow key: its key may be another control's.
    if (IsAccel(WORD(message.WParam), page->Caption()) && page->TabVisible() && page->TabEnabled() && CanFocus()) {
      SetActivePageIndex(i);
      // From here only the message is touched, not the pager, which the page-change handlers may
      // have freed.
      message.Result = 1;
      return;
    }
  }
  TCustomControl::CMDialogChar(message);
}

void TVadSmoothTabPager::CMHintShow(TMessage& message) {
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  String text = Hint();
  if (info && GetTabAreaRect().Contains(info->CursorPos)) {
    const int i = IndexOfTabAt(info->CursorPos.X, info->CursorPos.Y);
    // Over a tab its own hint replaces the pager's, even when it is empty, and then no hint
    // appears.
    if (i >= 0) text = VadSmoothTabPages(i)->TabHint();
  }
  if (info) info->HintStr = text;
  // A nonzero result tells the application not to show the hint.
  message.Result = text.empty() ? 1 : 0;
}

// ---- dragging tabs ----

void TVadSmoothTabPager::DragOver(TPersistent* source, int x, int y, TDragState state, bool& accept) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::DragOver(source, x, y, state, accept);
  if (!self) return;
  // Set after the base call, so this rule overrides what an OnDragOver handler decided: tabs are
  // accepted from this same pager and over a tab.
  accept = source == this && IndexOfTabAt(x, y) >= 0;
}

void TVadSmoothTabPager::DragDrop(TPersistent* source, int x, int y) {
  const TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::DragDrop(source, x, y);
  if (!self) return;
  // The active page is the one moved, since MouseDown calls ChangeActivePage for the pressed tab
  // before it starts a drag. With page 0 active, a drop on tab 2 calls MoveVadSmoothTabPage(0, 2).
  const int from = FActivePageIndex, to = IndexOfTabAt(x, y);
  if (!ValidPosition(from) || !ValidPosition(to) || from == to) return;
  MoveVadSmoothTabPage(from, to);
  if (!self) return;  // OnTabMoved may free the pager
  Invalidate();
  // The page is repainted too, because the seam it draws has to follow the tab to its new place.
  if (TVadSmoothTabPage* active = ActivePage()) active->Invalidate();
}
