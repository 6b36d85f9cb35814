// The ribbon's rectangles in client coordinates: caption band, tab row,
// tabs, tab groups and page area, with the hit tests built on them.
// (-1, -1, -1, -1) is no rectangle.
#include <algorithm>

#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

namespace {
const TRect kNone(-1, -1, -1, -1);

bool IsNone(const TRect& R) { return R == kNone; }
}  // namespace

// The 4 px border round the pages and tabs is dropped under FItones or the scenic look; the
// condition covers both sides of the ||.
int TVadToolBarPager::PageInset() const { return FData->FItones || GetScenicRibbonFlag() ? 0 : 4; }

bool TVadToolBarPager::IsShadedGlassMaximized() const {
  TCustomForm* Form = GetParentForm(this);
  return FData->FIsAeroVista && Form && Form->WindowState() == wsMaximized && FData->FIsWin7 &&
         FData->FTabSettings->Glass() && !Designing() && FData->FTabBackGroundShaded;
}

// Without MaximizedCheck the state of the window does not matter. With it, a maximized form counts
// as glass only in the shaded case above.
bool TVadToolBarPager::IsGlassActive(bool MaximizedCheck) const {
  if (!FData->FTabSettings->Glass() || !FData->FIsAeroVista || !GetScenicRibbonFlag() || Designing() ||
      FData->FGroupStyle == gsWindows8)
    return false;
  if (!MaximizedCheck || IsShadedGlassMaximized()) return true;
  TCustomForm* Form = GetParentForm(this);
  // A pager without a parent form counts as not maximized.
  return !Form || Form->WindowState() != wsMaximized;
}

TRect TVadToolBarPager::CaptionRect() const {
  if (!FData->FCaption->Visible()) return kNone;
  TRect R = ClientRect();
  // One pixel more than the caption's height, so the band overlaps the top pixel row of the tab
  // area.
  R.Bottom = R.Top + FData->FCaption->Height() + 1;
  return R;
}

// The full-width band of the tab row, without margins or room for buttons. InvalidateTab repaints
// it when there is no single tab to repaint.
TRect TVadToolBarPager::GetTabsArea() const {
  TRect R = ClientRect();
  if (FData->FCaption->Visible()) R.Top += FData->FCaption->Height();
  R.Bottom = R.Top + FData->FTabSettings->Height();
  return R;
}

// The tabs (and their scroller) end 2 px left of the help and expand/collapse buttons.
TRect TVadToolBarPager::GetTabsRect() const {
  TRect R = TabRowBeforeButtons();
  if (!FData->FShowHelpButton && !FData->FShowExpandCollapsButton) return R;
  const int Edge = FData->FShowExpandCollapsButton ? GetExpandCollapseButtonRect().Left : GetHelpButtonRect().Left;
  // The 34 are the scroller's 32 px and the 2 px gap before it, as in ScrollerRect.
  R.Right = std::min(R.Right, Edge - 2 - (FData->FTabScroller->Visible() ? 34 : 0));
  return R;
}

TRect TVadToolBarPager::TabRowBeforeButtons() const {
  TRect R = ClientRect();
  if (FData->FCaption->Visible()) R.Top += FData->FCaption->Height();
  // The top moves down but the height stays, so the tabs reach 4 px below GetTabsArea: with no
  // caption and a height of 26 the area is 0 to 26 and the tabs 4 to 30.
  R.Top += 4;
  R.Bottom = R.Top + FData->FTabSettings->Height();
  R.Left += PageInset() + FData->FDefTabMargin + FData->FPageLeftMargin;
  R.Right -= FData->FTabSettings->EndMargin() + FData->FPageRightMargin + PageInset();
  // Keeps room for three MDI buttons with their gaps, outside design time.
  if (FData->FAutoMDIButtons && !Designing()) R.Right -= 3 * (FData->FMDIButtonsWidth + FData->FMDIButtonsSpace) + 5;
  if (FData->FTabScroller->Visible()) R.Right -= 32;
  return R;
}

// The client area less the caption, the tab row, a quick access toolbar shown below, and the
// inset. PositionPage puts the pages here and ShowFloatingRibbon takes its left edge from it.
TRect TVadToolBarPager::GetPageRect() const {
  TRect R = ClientRect();
  if (FData->FCaption->Visible()) R.Top += FData->FCaption->Height();
  if (QATShowsBelow()) R.Bottom -= FData->FQuickAccessToolBar->Height();
  R.Top += FData->FTabSettings->Height();
  R.Left += PageInset() + FData->FPageLeftMargin;
  R.Right -= PageInset() + FData->FPageRightMargin;
  R.Bottom -= PageInset() + 1;
  if (FData->FIsAeroVista && GetScenicRibbonFlag() && IsGlassActive(false)) R.Bottom += 1;
  if (FData->FItones) {
    R.Left -= 1;
    R.Right += 1;
    R.Bottom += 1;
  }
  return R;
}

// The text width plus the margins in use, grouped and ungrouped tabs having their own pair. The
// extra group margin counts for both sides: 50 + 8 + 8 + 2 * 15 = 96.
int TVadToolBarPager::TabWidthOf(const TVadPage* Page) const {
  const int Group = PageTabGroup(IndexOfPage(const_cast<TVadPage*>(Page)));
  if (Group < 0) return Page->TabClientWidth() + FData->FCurrentTabLeftMargin + FData->FCurrentTabRightMargin;
  return Page->TabClientWidth() + FData->FCurrentGroupTabLeftMargin + FData->FCurrentGroupTabRightMargin +
         2 * FData->FTabGroups->Items(Group)->TabCurrentExtraXMargin;
}

// The tab where it was last placed, which may lie partly or wholly outside the row when scrolled;
// VisibleTabRect cuts it to the row.
TRect TVadToolBarPager::TabRect(int PageIndex) const {
  TVadPage* Page = VadPages(PageIndex);
  if (!Page || !Page->TabVisible()) return kNone;
  const TRect Tabs = GetTabsRect();
  return TRect(Page->TabLeft(), Tabs.Top, Page->TabLeft() + Page->GetTabWidth(), Tabs.Bottom);
}

// With a row of 10 to 200, a tab at 180 to 240 becomes 180 to 200, and one at 210 to 260 becomes
// no rectangle.
TRect TVadToolBarPager::VisibleTabRect(int PageIndex) const {
  TRect R = TabRect(PageIndex);
  const TRect Tabs = GetTabsRect();
  if (IsNone(R) || (R.Left < 0 && R.Right < 0) || (R.Left < Tabs.Left && R.Right < Tabs.Left) ||
      (R.Left > Tabs.Right && R.Right > Tabs.Right))
    return kNone;
  R.Left = std::max(R.Left, Tabs.Left);
  R.Right = std::min(R.Right, Tabs.Right);
  return R;
}

TRect TVadToolBarPager::ScrollerRect() const {
  if (!FData->FTabScroller->Visible()) return kNone;
  // GetTabsRect has already left out the scroller's width, so the space right of its edge is free
  // for it.
  const TRect Tabs = GetTabsRect();
  return TRect(Tabs.Right + 2, Tabs.Top, Tabs.Right + 34, Tabs.Bottom);
}

TRect TVadToolBarPager::GetTabGroupRect(int GroupIndex) const {
  bool LeftOwn = true, RightOwn = true;
  return GetTabGroupRect(GroupIndex, LeftOwn, RightOwn);
}

// The flags tell whether the rectangle ends at the group's own edges or was cut short. This method
// only ever clears them, so the caller must pass them in as true.
TRect TVadToolBarPager::GetTabGroupRect(int GroupIndex, bool& LeftOwn, bool& RightOwn) const {
  if (GroupIndex < 0 || GroupIndex >= FData->FTabGroups->Count()) return kNone;
  const TTabGroupItem* Item = FData->FTabGroups->Items(GroupIndex);
  const int Start = Item->TabIndexStart(), End = Item->TabIndexEnd();
  if (Start < 0 || End < 0 || End < Start || End >= VadPageCount()) return kNone;
  const bool QATShows = FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible();
  // A group that starts at the first tab gives way to a visible quick access toolbar.
  if (Start < 1 && QATShows) return kNone;
  TRect G = kNone;
  for (int I = Start; I <= End; ++I) {
    const TRect T = TabRect(I);
    if (IsNone(T) || T.Left < 0 || T.Right < 0) continue;
    // The first usable tab starts the union; otherwise the -1 of the empty rectangle would win as
    // the left edge.
    if (IsNone(G)) G = T;
    G.Left = std::min(G.Left, T.Left);
    G.Right = std::max(G.Right, T.Right);
  }
  if (IsNone(G)) return G;
  // The header reaches up into the caption band, while the bottom stays that of the tabs.
  G.Top = CaptionRect().Top;
  int Extra = 0;
  const int Spacing = FData->FTabSettings->Spacing();
  if (Spacing > 2) {
    if (FData->FIsAeroVista && IsGlassActive(false) && GetScenicRibbonFlag()) {
      G.Left -= 1;
      Extra = 1;
    } else {
      // Half the spacing on each side makes neighbouring groups meet in the middle of the gap: a
      // spacing of 6 widens the group by 3 left and right.
      Extra = Spacing / 2;
      G.Left -= Extra;
      G.Right += Extra;
    }
  }
  const TRect Tabs = GetTabsRect();
  if (FData->FIsAeroVista && GetScenicRibbonFlag() && Tabs.Left > G.Left && Tabs.Left < G.Right &&
      Tabs.Left - G.Left > Extra) {
    G.Right = Tabs.Left - 1;
    RightOwn = false;
  } else if (const int Buttons = CaptionButtonsLeft(); Buttons >= 0 && G.Left >= Buttons) {
    // The group starts at or behind the leftmost caption button, so no part of its header would
    // show.
    LeftOwn = RightOwn = false;
    return kNone;
  } else if (Buttons >= 0 && G.Right - Buttons > Extra) {
    // The header ends 1 px before the buttons: with buttons from 736 a right edge of 760 becomes
    // 735. An overlap no larger than Extra is let through.
    G.Right = Buttons - 1;
    RightOwn = false;
  }
  // A group starting within the first two tabs is dropped when the toolbar covers its left edge.
  // For later groups it is the toolbar that gives way, in QATRect.
  if (QATShows && G.Left < FData->FQuickAccessToolBar->Left() + FData->FQuickAccessToolBar->Width() && Start <= 1) {
    LeftOwn = RightOwn = false;
    return kNone;
  }
  return G;
}

int TVadToolBarPager::TabAtPos(int X, int Y) const {
  for (int I = 0; I < VadPageCount(); ++I)
    if (TabRect(I).Contains(TPoint(X, Y))) return I;
  return -1;
}

int TVadToolBarPager::TabGroupAtPos(int X, int Y) const {
  for (int G = 0; G < FData->FTabGroups->Count(); ++G)
    if (GetTabGroupRect(G).Contains(TPoint(X, Y))) return G;
  return -1;
}

// Finds the group by its index range; the first match wins if ranges overlap. A group whose start
// and end are both -1 matches no page.
int TVadToolBarPager::PageTabGroup(int PageIndex) const {
  if (PageIndex < 0 || PageIndex >= VadPageCount()) return -1;
  for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
    const TTabGroupItem* Item = FData->FTabGroups->Items(G);
    if (Item->TabIndexStart() <= PageIndex && PageIndex <= Item->TabIndexEnd()) return G;
  }
  return -1;
}

int TVadToolBarPager::GroupTabCount(int GroupIndex) const {
  if (GroupIndex < 0 || GroupIndex >= FData->FTabGroups->Count()) return 0;
  const TTabGroupItem* Item = FData->FTabGroups->Items(GroupIndex);
  // The abs makes a reversed range count the same: 3 to 5 and 5 to 3 are both three tabs.
  return std::abs(Item->TabIndexEnd() - Item->TabIndexStart()) + 1;
}

void TVadToolBarPager::PositionPage(TVadPage* Page) {
  // A page that does not belong to this pager keeps its bounds.
  if (IndexOfPage(Page) < 0) return;
  const TRect R = GetPageRect();
  Page->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TVadToolBarPager::InvalidateTab(int PageIndex) {
  // Asking for Handle() would create the window, so without one there is nothing to repaint.
  if (!HandleAllocated()) return;
  // An index without a page repaints the whole tab row.
  const TRect T = VadPages(PageIndex) ? TabRect(PageIndex) : GetTabsArea();
  const RECT R{T.Left, T.Top, T.Right, T.Bottom};
  InvalidateRect(Handle(), &R, true);
}

// The quick access toolbar's strip: below the pages, or in the caption band
// left of the caption's kept width and the caption buttons, and left of the
// tab groups beyond the second tab.
TRect TVadToolBarPager::QATRect() const {
  if (!FData->FQuickAccessToolBar) return kNone;
  if (QATShowsBelow()) {
    TRect R = ClientRect();
    R.Top = R.Bottom - QATBelowHeight();
    if (!(IsGlassActive(false) && GetScenicRibbonFlag())) {
      R.Left += 2;
      R.Right -= 2;
    }
    return R;
  }
  if (!FData->FCaption->Visible()) return kNone;
  // Kept is the width reserved at the right of the band. With a width of 800, a minimum of 100 and
  // buttons from 700 it is 100 + 100 + 2 = 202, so the strip ends at 598.
  int Kept = FData->FCaption->MinWidth();
  if (!FData->FCaptionButtons.Empty() && CaptionButtonsArea) {
    const TRect Buttons = CaptionButtonsArea();
    if (!IsNone(Buttons)) Kept += Width() - Buttons.Left + 2;
  }
  // The limit keeps the right edge from going below 0 on a narrow pager.
  Kept = std::min(Kept, Width());
  TRect R;
  R.Bottom = CaptionRect().Bottom;
  R.Top = R.Bottom - FData->FQuickAccessToolBar->Height();
  R.Right = Width() - Kept;
  if (!FData->FItones && !GetScenicRibbonFlag()) {
    R.Left = FData->FDefTabMargin - 6;
  } else if (IsShadedGlassMaximized()) {
    R.Left = 7;
    R.Top += 5;
  } else {
    R.Left = 5;
  }
  // In these states the tab groups do not limit the strip.
  if (Designing() || FData->FHideState || FData->FTabScroller->Visible()) return R;
  for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
    if (FData->FTabGroups->Items(G)->TabIndexStart() <= 1) continue;
    const TRect Group = GetTabGroupRect(G);
    // The strip stops at the group but keeps at least 60 px: from a left of 5, a group at 300 ends
    // it at 300 and one at 30 ends it at 65.
    if (!IsNone(Group) && Group.Left > R.Left && Group.Left < R.Right) R.Right = std::max(Group.Left, R.Left + 60);
  }
  return R;
}

}  // namespace vad_toolbar
