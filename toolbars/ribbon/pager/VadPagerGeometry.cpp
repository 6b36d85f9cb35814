// The ribbon's rectangles in client coordinates: caption band, tab row,
// tabs, tab groups and page area, with the hit tests built on them.
// (-1, -1, -1, -1) is no rectangle.
#include <algorithm>

#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"

namespace vad_toolbar {

namespace {
// Works out, from the client rectangle, the option flags and the tabs' stored positions, where the
// parts of the pager lie. The rectangles build on one another: TabRowBeforeButtons leads to the
// MDI and help button rectangles, these to GetTabsRect, and that to the tabs, the scroller, the
// tab groups and the quick access strip. No result is cached, so an answer is only as fresh as the
// flags and TabLeft values behind it, and tabs must be laid out before tab or group rectangles are
// asked for. PositionPage and InvalidateTab then apply the results to a page or to the window.
const TRect kNone(-1, -1, -1, -1);

bool IsNone(const TRect& r) { return r == kNone; }

// The minimize button's left edge, where the caption buttons begin; they are
// made first when one is missing.
int CaptionButtonsAreaLeft(TVadToolBarPager& p) {
  if (!p.CaptionCloseButton() || !p.CaptionMinButton() || !p.CaptionMaxButton()) p.UpdateCaptionButtons(false);
  return p.CaptionMinButton()->Left();
}
}  // namespace

int TVadToolBarPager::PageInset() const { return FData->FItones || GetScenicRibbonFlag() ? 0 : 4; }

bool TVadToolBarPager::IsShadedGlassMaximized() const {
  TCustomForm* form = GetParentForm(this);
  return FData->FIsAeroVista && form && form->WindowState() == wsMaximized && FData->FIsWin7 &&
         FData->FTabSettings->Glass() && !Designing() && FData->FTabBackGroundShaded;
}

// With maximizedCheck false the window state is ignored. With true, a maximized form counts as
// glass only in the shaded case, and a pager without a parent form still counts as glass.
bool TVadToolBarPager::IsGlassActive(bool maximizedCheck) const {
  if (!FData->FTabSettings->Glass() || !FData->FIsAeroVista || !GetScenicRibbonFlag() || Designing() ||
      FData->FGroupStyle == gsWindows8)
    return false;
  if (!maximizedCheck || IsShadedGlassMaximized()) return true;
  TCustomForm* form = GetParentForm(this);
  return !form || form->WindowState() != wsMaximized;
}

TRect TVadToolBarPager::CaptionRect() const {
  if (!FData->FCaption->Visible()) return kNone;
  TRect r = ClientRect();
  // The band is one pixel taller than the caption height by which the tab row is moved down, so
  // the two share a pixel row: a height of 25 gives a bottom of 26 while GetTabsArea starts at 25.
  r.Bottom = r.Top + FData->FCaption->Height() + 1;
  return r;
}

TRect TVadToolBarPager::GetTabsArea() const {
  TRect r = ClientRect();
  if (FData->FCaption->Visible()) r.Top += FData->FCaption->Height();
  r.Bottom = r.Top + FData->FTabSettings->Height();
  return r;
}

// The tabs (and their scroller) end 2 px left of the help and expand/collapse buttons.
TRect TVadToolBarPager::GetTabsRect() const {
  TRect r = TabRowBeforeButtons();
  if (!FData->FShowHelpButton && !FData->FShowExpandCollapsButton) return r;
  const int edge = FData->FShowExpandCollapsButton ? GetExpandCollapseButtonRect().Left : GetHelpButtonRect().Left;
  // The visible scroller takes 34 px: a gap of 2 and its own 32, as ScrollerRect places it. With a
  // button edge at 500 the tabs end at 464 and the scroller covers 466 to 498.
  r.Right = std::min(r.Right, edge - 2 - (FData->FTabScroller->Visible() ? 34 : 0));
  return r;
}

// Kept apart from GetTabsRect because the MDI buttons are placed from this row, the help button
// from the MDI buttons, and GetTabsRect from the help button; using GetTabsRect for the MDI
// buttons would recurse without end.
TRect TVadToolBarPager::TabRowBeforeButtons() const {
  TRect r = ClientRect();
  if (FData->FCaption->Visible()) r.Top += FData->FCaption->Height();
  // The row moves 4 px down but keeps the full tab height, so its bottom lies 4 px below the top
  // of GetPageRect and the tabs overlap the page area.
  r.Top += 4;
  r.Bottom = r.Top + FData->FTabSettings->Height();
  r.Left += PageInset() + FData->FDefTabMargin + FData->FPageLeftMargin;
  r.Right -= FData->FTabSettings->EndMargin() + FData->FPageRightMargin + PageInset();
  // The room is taken as soon as the option is on, whether or not a maximised child shows the
  // buttons, so the tabs do not shift when they appear.
  if (FData->FAutoMDIButtons && !Designing()) r.Right -= 3 * (FData->FMDIButtonsWidth + FData->FMDIButtonsSpace) + 5;
  if (FData->FTabScroller->Visible()) r.Right -= 32;
  return r;
}

TRect TVadToolBarPager::GetPageRect() const {
  TRect r = ClientRect();
  if (FData->FCaption->Visible()) r.Top += FData->FCaption->Height();
  if (QATShowsBelow()) r.Bottom -= FData->FQuickAccessToolBar->Height();
  r.Top += FData->FTabSettings->Height();
  r.Left += PageInset() + FData->FPageLeftMargin;
  r.Right -= PageInset() + FData->FPageRightMargin;
  r.Bottom -= PageInset() + 1;
  if (FData->FIsAeroVista && GetScenicRibbonFlag() && IsGlassActive(false)) r.Bottom += 1;
  // With tones PageInset is 0, so with page margins of 0 the page reaches one pixel past the
  // client area on the left and right.
  if (FData->FItones) {
    r.Left -= 1;
    r.Right += 1;
    r.Bottom += 1;
  }
  return r;
}

int TVadToolBarPager::TabWidthOf(const TVadPage* page) const {
  const int group = PageTabGroup(IndexOfPage(const_cast<TVadPage*>(page)));
  if (group < 0) return page->TabClientWidth() + FData->FCurrentTabLeftMargin + FData->FCurrentTabRightMargin;
  return page->TabClientWidth() + FData->FCurrentGroupTabLeftMargin + FData->FCurrentGroupTabRightMargin +
         2 * FData->FTabGroups->Items(group)->TabCurrentExtraXMargin();
}

// The rectangle is not clipped: a scrolled tab can lie partly or wholly outside the tab row.
// VisibleTabRect does the clipping.
TRect TVadToolBarPager::TabRect(int pageIndex) const {
  TVadPage* page = VadPages(pageIndex);
  if (!page || !page->TabVisible()) return kNone;
  const TRect tabs = GetTabsRect();
  return TRect(page->TabLeft(), tabs.Top, page->TabLeft() + page->GetTabWidth(), tabs.Bottom);
}

TRect TVadToolBarPager::VisibleTabRect(int pageIndex) const {
  TRect r = TabRect(pageIndex);
  const TRect tabs = GetTabsRect();
  // The comparisons are strict, so a tab that merely touches an end of the row comes back with
  // zero width, not as kNone. With a row of 10 to 300, a tab at 280 to 340 becomes 280 to 300.
  if (IsNone(r) || (r.Left < 0 && r.Right < 0) || (r.Left < tabs.Left && r.Right < tabs.Left) ||
      (r.Left > tabs.Right && r.Right > tabs.Right))
    return kNone;
  r.Left = std::max(r.Left, tabs.Left);
  r.Right = std::min(r.Right, tabs.Right);
  return r;
}

TRect TVadToolBarPager::ScrollerRect() const {
  if (!FData->FTabScroller->Visible()) return kNone;
  const TRect tabs = GetTabsRect();
  return TRect(tabs.Right + 2, tabs.Top, tabs.Right + 34, tabs.Bottom);
}

TRect TVadToolBarPager::GetTabGroupRect(int groupIndex) const {
  bool leftOwn = true, rightOwn = true;
  return GetTabGroupRect(groupIndex, leftOwn, rightOwn);
}

// The flags tell whether the left and right edges are the group's own or were cut. They are only
// ever cleared here, and the early returns leave them alone, so the caller must set both to true
// first.
TRect TVadToolBarPager::GetTabGroupRect(int groupIndex, bool& leftOwn, bool& rightOwn) const {
  if (groupIndex < 0 || groupIndex >= FData->FTabGroups->Count()) return kNone;
  const TTabGroupItem* item = FData->FTabGroups->Items(groupIndex);
  const int start = item->TabIndexStart(), end = item->TabIndexEnd();
  if (start < 0 || end < 0 || end < start || end >= VadPageCount()) return kNone;
  const bool qatShows = FData->FQuickAccessToolBar && FData->FQuickAccessToolBar->Visible();
  // A group that begins at the first tab gives up its caption space to a visible quick access
  // toolbar.
  if (start < 1 && qatShows) return kNone;
  TRect g = kNone;
  for (int i = start; i <= end; ++i) {
    const TRect t = TabRect(i);
    // Hidden tabs and those reaching left of the client area do not count, so the group spans only
    // its remaining tabs; with none left it has no rectangle.
    if (IsNone(t) || t.Left < 0 || t.Right < 0) continue;
    if (IsNone(g)) g = t;
    g.Left = std::min(g.Left, t.Left);
    g.Right = std::max(g.Right, t.Right);
  }
  if (IsNone(g)) return g;
  g.Top = CaptionRect().Top;
  int extra = 0;
  const int spacing = FData->FTabSettings->Spacing();
  if (spacing > 2) {
    if (FData->FIsAeroVista && IsGlassActive(false) && GetScenicRibbonFlag()) {
      g.Left -= 1;
      extra = 1;
    } else {
      // Half the tab spacing is added on both sides: with a spacing of 6, a group over tabs at 100
      // to 200 becomes 97 to 203. The same amount later serves as the overlap that is tolerated
      // before an edge is cut.
      extra = spacing / 2;
      g.Left -= extra;
      g.Right += extra;
    }
  }
  const TRect tabs = GetTabsRect();
  if (FData->FIsAeroVista && GetScenicRibbonFlag() && tabs.Left > g.Left && tabs.Left < g.Right &&
      tabs.Left - g.Left > extra) {
    g.Right = tabs.Left - 1;
    rightOwn = false;
  } else if (const int buttons = CaptionButtonsLeft(); buttons >= 0 && g.Left >= buttons) {
    leftOwn = rightOwn = false;
    return kNone;
  } else if (buttons >= 0 && g.Right - buttons > extra) {
    // With buttons at 700 and extra 3, a group at 650 to 740 overlaps by 40 and is cut to end at
    // 699. An overlap of up to extra is left as it is.
    g.Right = buttons - 1;
    rightOwn = false;
  }
  // Groups starting at the first or second tab yield to the toolbar. For later groups QATRect
  // shortens the toolbar instead, so the limit of 1 must stay the same in both methods.
  if (qatShows && g.Left < FData->FQuickAccessToolBar->Left() + FData->FQuickAccessToolBar->Width() && start <= 1) {
    leftOwn = rightOwn = false;
    return kNone;
  }
  return g;
}

int TVadToolBarPager::TabAtPos(int x, int y) const {
  for (int i = 0; i < VadPageCount(); ++i)
    if (TabRect(i).Contains(TPoint(x, y))) return i;
  return -1;
}

int TVadToolBarPager::TabGroupAtPos(int x, int y) const {
  for (int g = 0; g < FData->FTabGroups->Count(); ++g)
    if (GetTabGroupRect(g).Contains(TPoint(x, y))) return g;
  return -1;
}

int TVadToolBarPager::PageTabGroup(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= VadPageCount()) return -1;
  for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
    const TTabGroupItem* item = FData->FTabGroups->Items(g);
    // Both ends belong to the group, and the first matching group wins if ranges overlap. A range
    // of -1 to -1 matches no page.
    if (item->TabIndexStart() <= pageIndex && pageIndex <= item->TabIndexEnd()) return g;
  }
  return -1;
}

int TVadToolBarPager::GroupTabCount(int groupIndex) const {
  if (groupIndex < 0 || groupIndex >= FData->FTabGroups->Count()) return 0;
  const TTabGroupItem* item = FData->FTabGroups->Items(groupIndex);
  return std::abs(item->TabIndexEnd() - item->TabIndexStart()) + 1;
}

void TVadToolBarPager::PositionPage(TVadPage* page) {
  if (IndexOfPage(page) < 0) return;
  const TRect r = GetPageRect();
  // Minimized or narrowed to its caption, the pager shows no page: the pages keep their height
  // for expanding or widening, so their toolbars and buttons keep their sizes, and a text
  // written meanwhile holds them.
  const bool pagesShown = FData->FExpanded && !FData->FHideState;
  page->SetBounds(r.Left, r.Top, r.Width(), pagesShown ? r.Height() : page->Height());
}

void TVadToolBarPager::InvalidateTab(int pageIndex) {
  // Asking for Handle() would create the window, so without one nothing is done.
  if (!HandleAllocated()) return;
  // An index without a page repaints the whole tab row.
  const TRect t = VadPages(pageIndex) ? TabRect(pageIndex) : GetTabsArea();
  const RECT r{t.Left, t.Top, t.Right, t.Bottom};
  InvalidateRect(Handle(), &r, true);
}

// The quick access toolbar's strip: below the pages, or in the caption band
// left of the caption's kept width and the caption buttons, and left of the
// tab groups beyond the second tab.
TRect TVadToolBarPager::QATRect() {
  if (!FData->FQuickAccessToolBar) return kNone;
  if (QATShowsBelow()) {
    TRect r = ClientRect();
    r.Top = r.Bottom - QATBelowHeight();
    if (!(IsGlassActive(false) && GetScenicRibbonFlag())) {
      r.Left += 2;
      r.Right -= 2;
    }
    return r;
  }
  if (!FData->FCaption->Visible()) return kNone;
  int kept = FData->FCaption->MinWidth();
  // The kept width covers the caption's minimum plus everything from the caption buttons to the
  // right edge. At width 800, with buttons at 700 and a minimum of 150, it is 150 + 100 + 2 = 252,
  // and the strip ends at 548.
  if (!FData->FCaptionButtons.Empty()) kept += Width() - CaptionButtonsAreaLeft(*this) + 2;
  // Keeps the strip's right edge from going below 0 on a narrow pager.
  kept = std::min(kept, Width());
  TRect r;
  r.Bottom = CaptionRect().Bottom;
  r.Top = r.Bottom - FData->FQuickAccessToolBar->Height();
  r.Right = Width() - kept;
  if (!FData->FItones && !GetScenicRibbonFlag()) {
    r.Left = FData->FDefTabMargin - 6;
  } else if (IsShadedGlassMaximized()) {
    r.Left = 7;
    r.Top += 5;
  } else {
    r.Left = 5;
  }
  if (Designing() || FData->FHideState || FData->FTabScroller->Visible()) return r;
  for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
    if (FData->FTabGroups->Items(g)->TabIndexStart() <= 1) continue;
    const TRect group = GetTabGroupRect(g);
    // The strip stops where the group begins but keeps at least 60 px: from a left edge of 5, a
    // group at 200 ends it at 200, a group at 40 ends it at 65.
    if (!IsNone(group) && group.Left > r.Left && group.Left < r.Right) r.Right = std::max(group.Left, r.Left + 60);
  }
  return r;
}

}  // namespace vad_toolbar
