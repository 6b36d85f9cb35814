// The ribbon's rectangles in client coordinates: caption band, tab row,
// tabs, tab groups and page area, with the hit tests built on them.
// (-1, -1, -1, -1) is no rectangle.
#include <algorithm>

#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

namespace {
const TRect kNone(-1, -1, -1, -1);

bool IsNone(const TRect& R) { return R == kNone; }
}  // namespace

int TVadToolBarPager::PageInset() const { return FItones || GetScenicRibbonFlag() ? 0 : 4; }

bool TVadToolBarPager::IsShadedGlassMaximized() const {
  TCustomForm* Form = GetParentForm(this);
  return FIsAeroVista && Form && Form->WindowState() == wsMaximized && FIsWin7 && FTabSettings->Glass() &&
         !Designing() && FTabBackGroundShaded;
}

bool TVadToolBarPager::IsGlassActive(bool MaximizedCheck) const {
  if (!FTabSettings->Glass() || !FIsAeroVista || !GetScenicRibbonFlag() || Designing() || FGroupStyle == gsWindows8)
    return false;
  if (!MaximizedCheck || IsShadedGlassMaximized()) return true;
  TCustomForm* Form = GetParentForm(this);
  return !Form || Form->WindowState() != wsMaximized;
}

TRect TVadToolBarPager::CaptionRect() const {
  if (!FCaption->Visible()) return kNone;
  TRect R = ClientRect();
  R.Bottom = R.Top + FCaption->Height() + 1;
  return R;
}

TRect TVadToolBarPager::GetTabsArea() const {
  TRect R = ClientRect();
  if (FCaption->Visible()) R.Top += FCaption->Height();
  R.Bottom = R.Top + FTabSettings->Height();
  return R;
}

// The tabs (and their scroller) end 2 px left of the help and expand/collapse buttons.
TRect TVadToolBarPager::GetTabsRect() const {
  TRect R = TabRowBeforeButtons();
  if (!FShowHelpButton && !FShowExpandCollapsButton) return R;
  const int Edge = FShowExpandCollapsButton ? GetExpandCollapseButtonRect().Left : GetHelpButtonRect().Left;
  R.Right = std::min(R.Right, Edge - 2 - (FTabScroller->Visible() ? 34 : 0));
  return R;
}

TRect TVadToolBarPager::TabRowBeforeButtons() const {
  TRect R = ClientRect();
  if (FCaption->Visible()) R.Top += FCaption->Height();
  R.Top += 4;
  R.Bottom = R.Top + FTabSettings->Height();
  R.Left += PageInset() + FDefTabMargin + FPageLeftMargin;
  R.Right -= FTabSettings->EndMargin() + FPageRightMargin + PageInset();
  if (FAutoMDIButtons && !Designing()) R.Right -= 3 * (FMDIButtonsWidth + FMDIButtonsSpace) + 5;
  if (FTabScroller->Visible()) R.Right -= 32;
  return R;
}

TRect TVadToolBarPager::GetPageRect() const {
  TRect R = ClientRect();
  if (FCaption->Visible()) R.Top += FCaption->Height();
  if (QATShowsBelow()) R.Bottom -= FQuickAccessToolBar->Height();
  R.Top += FTabSettings->Height();
  R.Left += PageInset() + FPageLeftMargin;
  R.Right -= PageInset() + FPageRightMargin;
  R.Bottom -= PageInset() + 1;
  if (FIsAeroVista && GetScenicRibbonFlag() && IsGlassActive(false)) R.Bottom += 1;
  if (FItones) {
    R.Left -= 1;
    R.Right += 1;
    R.Bottom += 1;
  }
  return R;
}

int TVadToolBarPager::TabWidthOf(const TVadPage* Page) const {
  const int Group = PageTabGroup(IndexOfPage(const_cast<TVadPage*>(Page)));
  if (Group < 0) return Page->TabClientWidth() + FCurrentTabLeftMargin + FCurrentTabRightMargin;
  return Page->TabClientWidth() + FCurrentGroupTabLeftMargin + FCurrentGroupTabRightMargin +
         2 * FTabGroups->Items(Group)->TabCurrentExtraXMargin;
}

TRect TVadToolBarPager::TabRect(int PageIndex) const {
  TVadPage* Page = VadPages(PageIndex);
  if (!Page || !Page->TabVisible()) return kNone;
  const TRect Tabs = GetTabsRect();
  return TRect(Page->TabLeft(), Tabs.Top, Page->TabLeft() + Page->GetTabWidth(), Tabs.Bottom);
}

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
  if (!FTabScroller->Visible()) return kNone;
  const TRect Tabs = GetTabsRect();
  return TRect(Tabs.Right + 2, Tabs.Top, Tabs.Right + 34, Tabs.Bottom);
}

TRect TVadToolBarPager::GetTabGroupRect(int GroupIndex) const {
  bool LeftOwn = true, RightOwn = true;
  return GetTabGroupRect(GroupIndex, LeftOwn, RightOwn);
}

TRect TVadToolBarPager::GetTabGroupRect(int GroupIndex, bool& LeftOwn, bool& RightOwn) const {
  if (GroupIndex < 0 || GroupIndex >= FTabGroups->Count()) return kNone;
  const TTabGroupItem* Item = FTabGroups->Items(GroupIndex);
  const int Start = Item->TabIndexStart(), End = Item->TabIndexEnd();
  if (Start < 0 || End < 0 || End < Start || End >= VadPageCount()) return kNone;
  const bool QATShows = FQuickAccessToolBar && FQuickAccessToolBar->Visible();
  if (Start < 1 && QATShows) return kNone;
  TRect G = kNone;
  for (int I = Start; I <= End; ++I) {
    const TRect T = TabRect(I);
    if (IsNone(T) || T.Left < 0 || T.Right < 0) continue;
    if (IsNone(G)) G = T;
    G.Left = std::min(G.Left, T.Left);
    G.Right = std::max(G.Right, T.Right);
  }
  if (IsNone(G)) return G;
  G.Top = CaptionRect().Top;
  int Extra = 0;
  const int Spacing = FTabSettings->Spacing();
  if (Spacing > 2) {
    if (FIsAeroVista && IsGlassActive(false) && GetScenicRibbonFlag()) {
      G.Left -= 1;
      Extra = 1;
    } else {
      Extra = Spacing / 2;
      G.Left -= Extra;
      G.Right += Extra;
    }
  }
  const TRect Tabs = GetTabsRect();
  if (FIsAeroVista && GetScenicRibbonFlag() && Tabs.Left > G.Left && Tabs.Left < G.Right &&
      Tabs.Left - G.Left > Extra) {
    G.Right = Tabs.Left - 1;
    RightOwn = false;
  } else if (const int Buttons = CaptionButtonsLeft(); Buttons >= 0 && G.Left >= Buttons) {
    LeftOwn = RightOwn = false;
    return kNone;
  } else if (Buttons >= 0 && G.Right - Buttons > Extra) {
    G.Right = Buttons - 1;
    RightOwn = false;
  }
  if (QATShows && G.Left < FQuickAccessToolBar->Left() + FQuickAccessToolBar->Width() && Start <= 1) {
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
  for (int G = 0; G < FTabGroups->Count(); ++G)
    if (GetTabGroupRect(G).Contains(TPoint(X, Y))) return G;
  return -1;
}

int TVadToolBarPager::PageTabGroup(int PageIndex) const {
  if (PageIndex < 0 || PageIndex >= VadPageCount()) return -1;
  for (int G = 0; G < FTabGroups->Count(); ++G) {
    const TTabGroupItem* Item = FTabGroups->Items(G);
    if (Item->TabIndexStart() <= PageIndex && PageIndex <= Item->TabIndexEnd()) return G;
  }
  return -1;
}

int TVadToolBarPager::GroupTabCount(int GroupIndex) const {
  if (GroupIndex < 0 || GroupIndex >= FTabGroups->Count()) return 0;
  const TTabGroupItem* Item = FTabGroups->Items(GroupIndex);
  return std::abs(Item->TabIndexEnd() - Item->TabIndexStart()) + 1;
}

void TVadToolBarPager::PositionPage(TVadPage* Page) {
  if (IndexOfPage(Page) < 0) return;
  const TRect R = GetPageRect();
  Page->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TVadToolBarPager::InvalidateTab(int PageIndex) {
  if (!HandleAllocated()) return;
  const TRect T = VadPages(PageIndex) ? TabRect(PageIndex) : GetTabsArea();
  const RECT R{T.Left, T.Top, T.Right, T.Bottom};
  InvalidateRect(Handle(), &R, true);
}

// The quick access toolbar's strip: below the pages, or in the caption band
// left of the caption's kept width and the caption buttons, and left of the
// tab groups beyond the second tab.
TRect TVadToolBarPager::QATRect() const {
  if (!FQuickAccessToolBar) return kNone;
  if (QATShowsBelow()) {
    TRect R = ClientRect();
    R.Top = R.Bottom - QATBelowHeight();
    if (!(IsGlassActive(false) && GetScenicRibbonFlag())) {
      R.Left += 2;
      R.Right -= 2;
    }
    return R;
  }
  if (!FCaption->Visible()) return kNone;
  int Kept = FCaption->MinWidth();
  if (!FCaptionButtons.Empty() && CaptionButtonsArea) {
    const TRect Buttons = CaptionButtonsArea();
    if (!IsNone(Buttons)) Kept += Width() - Buttons.Left + 2;
  }
  Kept = std::min(Kept, Width());
  TRect R;
  R.Bottom = CaptionRect().Bottom;
  R.Top = R.Bottom - FQuickAccessToolBar->Height();
  R.Right = Width() - Kept;
  if (!FItones && !GetScenicRibbonFlag()) {
    R.Left = FDefTabMargin - 6;
  } else if (IsShadedGlassMaximized()) {
    R.Left = 7;
    R.Top += 5;
  } else {
    R.Left = 5;
  }
  if (Designing() || FHideState || FTabScroller->Visible()) return R;
  for (int G = 0; G < FTabGroups->Count(); ++G) {
    if (FTabGroups->Items(G)->TabIndexStart() <= 1) continue;
    const TRect Group = GetTabGroupRect(G);
    if (!IsNone(Group) && Group.Left > R.Left && Group.Left < R.Right) R.Right = std::max(Group.Left, R.Left + 60);
  }
  return R;
}

}  // namespace vad_toolbar
