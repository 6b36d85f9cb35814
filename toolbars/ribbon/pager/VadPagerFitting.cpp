// Measuring the tabs and fitting the tab row into its width: spacing and
// margins shrink first, then the widest tabs in 5 px steps down to 24 px;
// growing gives back shrunk tabs before spacing and margins.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

namespace {
// Measures the tabs and makes their row fit the width of the tab area. ResetTabFitting restores
// the full spacing, margins and measured widths; LayoutTabs then compares the total with the room
// and calls ShrinkTabs or GrowTabs. Both work on shared state: the current spacing and margins in
// FData, the extra margin of each group, and for each page a current width beside its measured
// one, whose difference is what the tab has lost. Tab lefts are derived from these values, so they
// are set again by ArrangeTabs after a phase has changed them.
constexpr int kMinTabWidth = 24;
constexpr int kFittingStep = 5;

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rounded(float value) { return static_cast<int>(std::nearbyint(value)); }

// The canvas must already hold the tab's font. GDI does the measuring when there is no
// anti-aliasing or no scaling is wanted, and GDI+ otherwise, so that the width matches the way the
// text is drawn. With scaling, 41 px at a factor of 1.25 become 51.
int TextWidthOf(TCanvas* canvas, const String& text, TAntiAlias antiAlias, bool scaled) {
  if (antiAlias == aaNone || !scaled) {
    RECT r{0, 0, 0, 0};
    DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return scaled ? Rounded((r.right - r.left) * ToolBarDPI().Factor) : r.right - r.left;
  }
  TGPGraphics graphics(canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(antiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                         : TextRenderingHintAntiAlias);
  std::unique_ptr<TGPFont> font(TGPGraphics::MakeFont(*canvas->Font()));
  TGPStringFormat format(0, 0);
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  TGPRectF box{};
  graphics.MeasureString(text, static_cast<int>(text.size()), font.get(), BuildRectF(0, 0, 1000, 100), &format, box);
  return Rounded(box.Width * ToolBarDPI().Factor);
}
}  // namespace

// One bitmap serves all callers, and its font is whatever the last caller assigned. Assign a font
// before each measurement and don't rely on it after calling something that measures too.
TCanvas* MeasuringCanvas() {
  static TBitmap bitmap;
  if (bitmap.Width() == 0) bitmap.SetSize(1, 1);
  return bitmap.Canvas();
}

// A tab in a group takes the group's look before any other. Outside groups the tone appearance
// counts only while tones are on and the styler's tab appearance asks for the system font.
TCustomTabAppearance* TVadToolBarPager::TabAppearanceOf(int pageIndex) const {
  const int group = PageTabGroup(pageIndex);
  if (group >= 0) {
    TTabGroupItem* item = FData->FTabGroups->Items(group);
    return item->DefaultAppearance() ? DefaultGroupAppearance()->TabAppearance()
                                     : item->GroupAppearance()->TabAppearance();
  }
  if (FData->FTabAppearance && FData->FItones && CurrentStyler()->TabAppearance()->SystemFont())
    return FData->FTabAppearance;
  return CurrentStyler()->TabAppearance();
}

TCustomImageList* TVadToolBarPager::TabImagesOf(const TVadPage* page) const {
  if (!page->TabEnabled() && FData->FDisabledImages) return FData->FDisabledImages;
  return FData->FImages;
}

// The width is text, a padding that depends on the font size, and the image with a 2 px gap. Text
// of 40 px in size 9 with a 16 px image gives 40 + 4 + 18 = 62. A page that doesn't exist gives 0.
int TVadToolBarPager::ComputeTabWidth(int pageIndex) {
  TVadPage* page = VadPages(pageIndex);
  if (!page) return 0;
  TCanvas* canvas = MeasuringCanvas();
  TFont* font = TabAppearanceOf(pageIndex)->Font();
  canvas->Font()->Assign(*font);
  int width = 0;
  if (!page->Caption().empty()) width = TextWidthOf(canvas, page->Caption(), FData->FAntiAlias, true);
  else if (!page->WideCaption().empty()) width = TextWidthOf(canvas, page->WideCaption(), aaNone, false);
  width += font->Size() < 7 ? 2 : font->Size() - 5;
  TCustomImageList* images = TabImagesOf(page);
  if (images && page->ImageIndex() >= 0) width += images->Width() + 2;
  return width;
}

void TVadToolBarPager::MeasureTab(int pageIndex) {
  TVadPage* page = VadPages(pageIndex);
  if (!page) return;
  const int width = ComputeTabWidth(pageIndex);
  // Both widths are set alike, which forgets earlier shrinking: a tab counts as shrunk while its
  // client width is below the real one.
  page->SetTabClientWidth(width);
  page->SetTabRealClientWidth(width);
}

void TVadToolBarPager::ResetTabFitting() {
  FData->FCurrentTabSpacing = FData->FTabSettings->Spacing();
  FData->FCurrentTabLeftMargin = FData->FCurrentGroupTabLeftMargin = FData->FTabSettings->LeftMargin();
  FData->FCurrentTabRightMargin = FData->FCurrentGroupTabRightMargin = FData->FTabSettings->RightMargin();
  for (int i = 0; i < VadPageCount(); ++i) MeasureTab(i);
  // The group rectangles below are read from the tab lefts, so the new widths are placed first.
  PlaceTabs();
  ComputeGroupMargins();
  ResetTabScroller();
}

void TVadToolBarPager::ComputeGroupMargins() {
  for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
    TTabGroupItem* item = FData->FTabGroups->Items(g);
    item->SetTabExtraXMargin(0);
    item->SetTabCurrentExtraXMargin(0);
    if (Designing()) continue;
    const TRect r = GetTabGroupRect(g);
    // A group without a rectangle is passed over with its margins at zero, before its tab count is
    // used as a divisor.
    if (r.Left == -1 && r.Right == -1) continue;
    TGroupAppearance* look = item->DefaultAppearance() ? DefaultGroupAppearance() : item->GroupAppearance();
    // The group's caption needs its text width plus 26 px. A 100 px caption over tabs 95 px wide
    // falls short by 31, made even as 32; two tabs then get 32 / 2 / 2 = 8 each as extra margin.
    const int needed =
        MeasureOutlinedText(MeasuringCanvas(), item->Caption(), item->WideCaption(), look->Font(), FData->FAntiAlias) +
        26;
    const int shortfall = needed - r.Width();
    if (shortfall <= 0) continue;
    const int even = shortfall + shortfall % 2;
    item->SetTabExtraXMargin(even / GroupTabCount(g) / 2);
    item->SetTabCurrentExtraXMargin(item->TabExtraXMargin());
  }
}

// Starts at the left edge of the tab area, whereas ArrangeTabs starts from where the first visible
// tab already is. Hidden tabs keep their old left in both.
void TVadToolBarPager::PlaceTabs() {
  int x = GetTabsRect().Left;
  for (int i = 0; i < VadPageCount(); ++i) {
    TVadPage* page = VadPages(i);
    if (!page->TabVisible()) continue;
    page->SetTabLeft(x);
    x += page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
}

void TVadToolBarPager::ArrangeTabs() {
  int x = GetTabsRect().Left;
  bool first = true;
  for (int i = 0; i < VadPageCount(); ++i) {
    TVadPage* page = VadPages(i);
    if (!page->TabVisible()) continue;
    // Taking the first visible tab's own left keeps a row that has been moved sideways in its
    // place.
    if (first) x = page->TabLeft();
    first = false;
    page->SetTabLeft(x);
    x += page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
}

// Three visible tabs of 50, 60 and 70 px with a spacing of 4 make 188, as the last page adds no
// gap. Nothing is cached, so the fitting loops see each change at once.
int TVadToolBarPager::TotalTabWidth() const {
  int total = 0;
  for (int i = 0; i < VadPageCount(); ++i) {
    TVadPage* page = VadPages(i);
    if (!page->TabVisible()) continue;
    total += page->GetTabWidth();
    if (i != VadPageCount() - 1) total += FData->FCurrentTabSpacing;
  }
  return total;
}

namespace {
// Steps a pair of margins down (or up) by one each, alternately, while `done()` is false.
template <class TDone>
void StepMarginPair(int& left, int& right, int limit, int direction, TDone done) {
  auto can = [&](int value) { return direction < 0 ? value > limit : value < limit; };
  while (!done() && (can(left) || can(right))) {
    if (can(left)) left += direction;
    // The test is repeated between the two sides so that the pair stops as soon as the row fits.
    // Going down from 6 and 6, one step may be enough and leaves 5 and 6.
    if (!done() && can(right)) right += direction;
  }
}

// What the grouped tabs have been shrunk by, together.
int GroupedShrinkTotal(const TVadToolBarPager& p) {
  int sum = 0;
  for (int i = 0; i < p.VadPageCount(); ++i) {
    TVadPage* page = p.VadPages(i);
    if (page->TabVisible() && p.PageTabGroup(i) >= 0) sum += page->TabRealClientWidth() - page->TabClientWidth();
  }
  return sum;
}

// The visible tabs after the page's move by delta.
void MoveTabsAfter(TVadToolBarPager& p, int pageIndex, int delta) {
  // Shifting the later tabs keeps their lefts in line with the new width without placing the whole
  // row again.
  for (int i = pageIndex + 1; i < p.VadPageCount(); ++i) {
    TVadPage* page = p.VadPages(i);
    if (page->TabVisible()) page->SetTabLeft(page->TabLeft() + delta);
  }
}

// The widest tab (a grouped one when groupedOnly) loses up to a step of the excess.
bool ShrinkWidestTab(TVadToolBarPager& p, int& excess, bool groupedOnly) {
  int widest = -1;
  for (int i = 0; i < p.VadPageCount(); ++i) {
    TVadPage* page = p.VadPages(i);
    if (!page->TabVisible() || (!groupedOnly && p.PageTabGroup(i) >= 0)) continue;
    if (widest < 0 || page->GetTabWidth() > p.VadPages(widest)->GetTabWidth()) widest = i;
  }
  if (widest < 0) return false;
  TVadPage* page = p.VadPages(widest);
  // With groupedOnly the ungrouped tabs still compete, but the caller has found them all at the
  // minimum or below. If one of them is widest, no grouped tab can give anything either.
  if (page->GetTabWidth() <= kMinTabWidth || (groupedOnly && p.PageTabGroup(widest) < 0)) return false;
  // The cut stops at the minimum width and at the excess. A 60 px tab with an excess of 7 loses 5,
  // and the next call takes the remaining 2 from whichever tab is widest then.
  const int cut = std::min({page->GetTabWidth() - kMinTabWidth, excess, kFittingStep});
  page->SetTabClientWidth(page->TabClientWidth() - cut);
  MoveTabsAfter(p, widest, -cut);
  excess -= cut;
  return true;
}

// The narrowest shrunk tab, grouped ones first, gets up to a step of the room back.
bool GrowNarrowestShrunkTab(TVadToolBarPager& p, int& room) {
  int narrowest = -1;
  bool narrowestGrouped = false;
  for (int i = 0; i < p.VadPageCount(); ++i) {
    TVadPage* page = p.VadPages(i);
    if (!page->TabVisible() || page->TabClientWidth() >= page->TabRealClientWidth()) continue;
    const bool grouped = p.PageTabGroup(i) >= 0;
    const bool better = narrowest < 0 || (grouped && !narrowestGrouped) ||
                        (grouped == narrowestGrouped && page->GetTabWidth() < p.VadPages(narrowest)->GetTabWidth());
    if (better) {
      narrowest = i;
      narrowestGrouped = grouped;
    }
  }
  if (narrowest < 0 || room <= 0) return false;
  TVadPage* page = p.VadPages(narrowest);
  // Each call that succeeds uses at least 1 px of room, so the caller's loop ends. With a room of
  // 8 and a tab that lost 12, the tab gets 5 and then 3.
  const int give = std::min({room, kFittingStep, page->TabRealClientWidth() - page->TabClientWidth()});
  page->SetTabClientWidth(page->TabClientWidth() + give);
  MoveTabsAfter(p, narrowest, give);
  room -= give;
  return true;
}
}  // namespace

void TVadToolBarPager::LayoutTabs() {
  if (VadPageCount() == 0 || !FData->FPropertiesLoaded) return;
  int width = GetTabsRect().Width();
  const int total = TotalTabWidth();
  const int groupedShrunk = GroupedShrinkTotal(*this);
  // A row that fits exactly would otherwise never give width back to its grouped tabs. With 400 px
  // filled and 12 px lost, the width counts as 405 and GrowTabs runs.
  if (total == width && groupedShrunk > 0) width += std::min(groupedShrunk, kFittingStep);
  if (total > width) ShrinkTabs(width);
  else if (total < width) GrowTabs(width);
}

void TVadToolBarPager::ShrinkTabs(int width) {
  auto fits = [&] { return TotalTabWidth() <= width; };
  while (!fits() && FData->FCurrentTabSpacing > FData->FTabSettings->MinSpacing()) --FData->FCurrentTabSpacing;
  ArrangeTabs();
  const int minMargin = FData->FTabSettings->MinMargin();
  StepMarginPair(FData->FCurrentTabLeftMargin, FData->FCurrentTabRightMargin, minMargin, -1, fits);
  ArrangeTabs();
  StepMarginPair(FData->FCurrentGroupTabLeftMargin, FData->FCurrentGroupTabRightMargin, minMargin, -1, fits);
  ArrangeTabs();
  // Each round takes one pixel from every group that still has extra margin, so the groups shrink
  // evenly until the row fits or none has any left.
  for (bool any = true; any && !fits();) {
    any = false;
    for (int g = 0; g < FData->FTabGroups->Count() && !fits(); ++g) {
      TTabGroupItem* item = FData->FTabGroups->Items(g);
      if (item->TabCurrentExtraXMargin() <= 0) continue;
      item->SetTabCurrentExtraXMargin(item->TabCurrentExtraXMargin() - 1);
      any = true;
    }
  }
  ArrangeTabs();
  int excess = TotalTabWidth() - width;
  if (excess <= 0) return;
  bool ungroupedCanShrink = false;
  for (int i = 0; i < VadPageCount(); ++i)
    if (VadPages(i)->TabVisible() && PageTabGroup(i) < 0 && VadPages(i)->GetTabWidth() > kMinTabWidth)
      ungroupedCanShrink = true;
  if (!ungroupedCanShrink) {
    // Grouped tabs may stick out by one step before they shrink.
    if (excess <= kFittingStep) return;
    // An excess of 12 leaves 7 to cut here, which goes in steps of 5 and 2.
    excess -= kFittingStep;
  }
  // Each successful call cuts at least one pixel, so the total width is a sufficient bound on the
  // rounds. Ungrouped tabs go first; grouped ones are cut only when no ungrouped tab was above the
  // minimum at the start.
  for (int round = TotalTabWidth(); excess > 0 && round > 0; --round)
    if (!ShrinkWidestTab(*this, excess, !ungroupedCanShrink)) break;
  ArrangeTabs();
}

void TVadToolBarPager::GrowTabs(int width) {
  auto fits = [&] { return TotalTabWidth() <= width; };
  int room = width - TotalTabWidth();
  const int groupedShrunk = GroupedShrinkTotal(*this);
  // Grouped tabs may grow a little past the width. A room of 3 with 10 px lost becomes 3 + 5 = 8;
  // it never exceeds what they lost, and as they are served first they use it all.
  if (groupedShrunk > 0 && room < groupedShrunk) room += std::min(groupedShrunk - room, kFittingStep);
  while (GrowNarrowestShrunkTab(*this, room)) {
  }
  ArrangeTabs();
  // While a tab is still shrunk, spacing and margins stay as they are.
  for (int i = 0; i < VadPageCount(); ++i)
    if (VadPages(i)->TabVisible() && VadPages(i)->TabClientWidth() < VadPages(i)->TabRealClientWidth()) return;
  // Tries one more pixel and takes it back if the row no longer fits, so a false result leaves the
  // value unchanged.
  auto grow = [&](int& value, int limit) {
    if (value >= limit) return false;
    ++value;
    if (fits()) return true;
    --value;
    return false;
  };
  while (grow(FData->FCurrentTabSpacing, FData->FTabSettings->Spacing())) {
  }
  ArrangeTabs();
  auto growPair = [&](int& left, int& right) {
    for (bool grew = true; grew;) {
      // Both sides are tried before the results are combined, so a left margin at its limit
      // doesn't keep the right one from growing.
      const bool l = grow(left, FData->FTabSettings->LeftMargin());
      const bool r = grow(right, FData->FTabSettings->RightMargin());
      grew = l || r;
    }
    ArrangeTabs();
  };
  growPair(FData->FCurrentGroupTabLeftMargin, FData->FCurrentGroupTabRightMargin);
  auto growGroup = [&](TTabGroupItem& item) {
    if (item.TabCurrentExtraXMargin() >= item.TabExtraXMargin()) return false;
    item.SetTabCurrentExtraXMargin(item.TabCurrentExtraXMargin() + 1);
    if (fits()) return true;
    item.SetTabCurrentExtraXMargin(item.TabCurrentExtraXMargin() - 1);
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
      TTabGroupItem* item = FData->FTabGroups->Items(g);
      // growGroup stands first in the condition because `||` would skip it once another group had
      // grown, and each group should get its pixel per round.
      grew = growGroup(*item) || grew;
    }
  }
  ArrangeTabs();
  growPair(FData->FCurrentTabLeftMargin, FData->FCurrentTabRightMargin);
}

}  // namespace vad_toolbar
