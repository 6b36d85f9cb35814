// Measuring the tabs and fitting the tab row into its width: spacing and
// margins shrink first, then the widest tabs in 5 px steps down to 24 px;
// growing gives back shrunk tabs before spacing and margins.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {
constexpr int kMinTabWidth = 24;
constexpr int kFittingStep = 5;

// Under the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int Rounded(float Value) { return static_cast<int>(std::nearbyint(Value)); }

// Measures with GDI when there is no anti-aliasing or no scaling, and with GDI+ otherwise, since
// the two lay out the same text at different widths. Scaled multiplies the result by the DPI
// factor; the caller must have set the canvas font.
int TextWidthOf(TCanvas* Canvas, const String& Text, TAntiAlias AntiAlias, bool Scaled) {
  if (AntiAlias == aaNone || !Scaled) {
    RECT R{0, 0, 0, 0};
    // DT_CALCRECT makes DrawText size the rectangle and draw nothing. An ampersand is taken as a
    // shortcut mark and not counted as a character.
    DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT | DT_SINGLELINE);
    return Scaled ? Rounded((R.right - R.left) * ToolBarDPI().Factor) : R.right - R.left;
  }
  TGPGraphics Graphics(Canvas->Handle());
  Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  Graphics.SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                         : TextRenderingHintAntiAlias);
  std::unique_ptr<TGPFont> Font(TGPGraphics::MakeFont(*Canvas->Font()));
  TGPStringFormat Format(0, 0);
  // Lets GDI+ treat an ampersand as the GDI branch does, as a mark that underlines the next letter
  // and takes no width itself.
  Format.SetHotkeyPrefix(HotkeyPrefixShow);
  TGPRectF Box{};
  Graphics.MeasureString(Text, static_cast<int>(Text.size()), Font.get(), BuildRectF(0, 0, 1000, 100), &Format, Box);
  return Rounded(Box.Width * ToolBarDPI().Factor);
}
}  // namespace

// One static bitmap of 1 by 1 serves all measuring, so no window handle is needed. Its font stays
// as the last user left it, so each user has to set or pass its own.
TCanvas* MeasuringCanvas() {
  static TBitmap Bitmap;
  if (Bitmap.Width() == 0) Bitmap.SetSize(1, 1);
  return Bitmap.Canvas();
}

// A tab in a group takes its look from the group, or from the default group appearance when the
// group asks for it; other tabs take theirs from the pager. ComputeTabWidth measures with the font
// found here.
TCustomTabAppearance* TVadToolBarPager::TabAppearanceOf(int PageIndex) const {
  const int Group = PageTabGroup(PageIndex);
  if (Group >= 0) {
    TTabGroupItem* Item = FData->FTabGroups->Items(Group);
    return Item->DefaultAppearance() ? DefaultGroupAppearance()->TabAppearance()
                                     : Item->GroupAppearance()->TabAppearance();
  }
  // The pager's own tab appearance counts only under FItones and while the styler's appearance is
  // set to the system font.
  if (FData->FTabAppearance && FData->FItones && CurrentStyler()->TabAppearance()->SystemFont())
    return FData->FTabAppearance;
  return CurrentStyler()->TabAppearance();
}

// Disabled tabs fall back to the normal images when there is no disabled list. The result may be
// null, which ComputeTabWidth checks for.
TCustomImageList* TVadToolBarPager::TabImagesOf(const TVadPage* Page) const {
  if (!Page->TabEnabled() && FData->FDisabledImages) return FData->FDisabledImages;
  return FData->FImages;
}

// Adds up text, padding and image, without the margins, which TabWidthOf puts on top. A 40 px text
// in a size 9 font with a 16 px image gives 40 + 4 + 18 = 62.
int TVadToolBarPager::ComputeTabWidth(int PageIndex) {
  TVadPage* Page = VadPages(PageIndex);
  if (!Page) return 0;
  TCanvas* Canvas = MeasuringCanvas();
  TFont* Font = TabAppearanceOf(PageIndex)->Font();
  Canvas->Font()->Assign(*Font);
  int Width = 0;
  if (!Page->Caption().empty()) Width = TextWidthOf(Canvas, Page->Caption(), FData->FAntiAlias, true);
  else if (!Page->WideCaption().empty()) Width = TextWidthOf(Canvas, Page->WideCaption(), aaNone, false);
  // The padding grows with the font but stays at 2 or more: sizes 6 and 7 both give 2, size 8
  // gives 3.
  Width += Font->Size() < 7 ? 2 : Font->Size() - 5;
  TCustomImageList* Images = TabImagesOf(Page);
  if (Images && Page->ImageIndex() >= 0) Width += Images->Width() + 2;
  return Width;
}

// Sets the current and the real width to the same value. Shrinking lowers only the current one, so
// the gap between them tells the growing code how much a tab may get back.
void TVadToolBarPager::MeasureTab(int PageIndex) {
  TVadPage* Page = VadPages(PageIndex);
  if (!Page) return;
  const int Width = ComputeTabWidth(PageIndex);
  Page->SetTabClientWidth(Width);
  Page->SetTabRealClientWidth(Width);
}

// Puts spacing, margins and widths back to their full sizes with no regard to the room in the row;
// making them fit is the work of LayoutTabs.
void TVadToolBarPager::ResetTabFitting() {
  FData->FCurrentTabSpacing = FData->FTabSettings->Spacing();
  FData->FCurrentTabLeftMargin = FData->FCurrentGroupTabLeftMargin = FData->FTabSettings->LeftMargin();
  FData->FCurrentTabRightMargin = FData->FCurrentGroupTabRightMargin = FData->FTabSettings->RightMargin();
  for (int I = 0; I < VadPageCount(); ++I) MeasureTab(I);
  // The group rectangles below are read from the tab lefts, so the new widths are placed first.
  PlaceTabs();
  ComputeGroupMargins();
  ResetTabScroller();
}

// Widens the tabs of a group whose caption needs more room than they take up. Half the extra goes
// to each side of each tab: a shortfall of 59 over two tabs becomes 60 / 2 / 2 = 15 a side, 60 px
// together.
void TVadToolBarPager::ComputeGroupMargins() {
  for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
    TTabGroupItem* Item = FData->FTabGroups->Items(G);
    // The old margins go first, or they would count in the group rectangle measured below. At
    // design time the groups stay at zero.
    Item->TabExtraXMargin = Item->TabCurrentExtraXMargin = 0;
    if (Designing()) continue;
    const TRect R = GetTabGroupRect(G);
    if (R.Left == -1 && R.Right == -1) continue;
    TGroupAppearance* Look = Item->DefaultAppearance() ? DefaultGroupAppearance() : Item->GroupAppearance();
    const int Needed =
        MeasureOutlinedText(MeasuringCanvas(), Item->Caption(), Item->WideCaption(), Look->Font(), FData->FAntiAlias) +
        26;
    const int Shortfall = Needed - R.Width();
    if (Shortfall <= 0) continue;
    // Rounded up to an even number because each tab takes the margin twice, left and right.
    const int Even = Shortfall + Shortfall % 2;
    // The first field is the full margin and the second the one in use, which ShrinkTabs lowers
    // and GrowTabs raises back to the first. The count cannot be 0 here, since a group with a
    // rectangle has at least one tab.
    Item->TabExtraXMargin = Item->TabCurrentExtraXMargin = Even / GroupTabCount(G) / 2;
  }
}

// Lays the visible tabs from the start of the row, which drops any scroll offset; ArrangeTabs is
// the variant that keeps it.
void TVadToolBarPager::PlaceTabs() {
  int X = GetTabsRect().Left;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible()) continue;
    Page->SetTabLeft(X);
    X += Page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
}

void TVadToolBarPager::ArrangeTabs() {
  int X = GetTabsRect().Left;
  bool First = true;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible()) continue;
    // The first visible tab stays where it is and the others line up behind it, so a scrolled row
    // does not jump back while it is being fitted.
    if (First) X = Page->TabLeft();
    First = false;
    Page->SetTabLeft(X);
    X += Page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
}

// Sums the visible tabs as they are now, with the current spacing and margins. Three visible tabs
// of 50 with a spacing of 4 give 158.
int TVadToolBarPager::TotalTabWidth() const {
  int Total = 0;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible()) continue;
    Total += Page->GetTabWidth();
    if (I != VadPageCount() - 1) Total += FData->FCurrentTabSpacing;
  }
  return Total;
}

// The pixels that tabs in groups have lost so far. Shrunk tabs outside groups are left out,
// because only grouped ones may stick out of the row.
int TVadToolBarPager::GroupedShrinkTotal() const {
  int Sum = 0;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (Page->TabVisible() && PageTabGroup(I) >= 0) Sum += Page->TabRealClientWidth() - Page->TabClientWidth();
  }
  return Sum;
}

// Compares the tabs with the row and shrinks or grows them from their present state, so repeated
// calls carry on from the last fit. Nothing happens before the properties are loaded.
void TVadToolBarPager::LayoutTabs() {
  if (VadPageCount() == 0 || !FData->FPropertiesLoaded) return;
  int Width = GetTabsRect().Width();
  const int Total = TotalTabWidth();
  const int GroupedShrunk = GroupedShrinkTotal();
  // An exact fit would start neither branch. Grouped tabs may stick out by one step, so the row is
  // taken as up to 5 px wider, and GrowTabs then gives back part of what they lost.
  if (Total == Width && GroupedShrunk > 0) Width += std::min(GroupedShrunk, kFittingStep);
  if (Total > Width) ShrinkTabs(Width);
  else if (Total < Width) GrowTabs(Width);
}

void TVadToolBarPager::MoveTabsAfter(int PageIndex, int Delta) {
  for (int I = PageIndex + 1; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (Page->TabVisible()) Page->SetTabLeft(Page->TabLeft() + Delta);
  }
}

namespace {
// Steps a pair of margins down (or up) by one each, alternately, while Done() is false.
template <class TDone>
void StepMarginPair(int& Left, int& Right, int Limit, int Direction, TDone Done) {
  // Limit is a floor when stepping down and a ceiling when stepping up.
  auto Can = [&](int Value) { return Direction < 0 ? Value > Limit : Value < Limit; };
  while (!Done() && (Can(Left) || Can(Right))) {
    if (Can(Left)) Left += Direction;
    // Done() is asked again between the sides, so the pair stops at the first pixel that is
    // enough: margins of 8 and 8 that need one step end as 7 and 8.
    if (!Done() && Can(Right)) Right += Direction;
  }
}
}  // namespace

// Gives up room in a fixed order: spacing, margins of ungrouped tabs, margins of grouped tabs, the
// extra group margins, and last the tab widths. Each stage runs only as far as the tabs still do
// not fit.
void TVadToolBarPager::ShrinkTabs(int Width) {
  auto Fits = [&] { return TotalTabWidth() <= Width; };
  while (!Fits() && FData->FCurrentTabSpacing > FData->FTabSettings->MinSpacing()) --FData->FCurrentTabSpacing;
  ArrangeTabs();
  const int MinMargin = FData->FTabSettings->MinMargin();
  StepMarginPair(FData->FCurrentTabLeftMargin, FData->FCurrentTabRightMargin, MinMargin, -1, Fits);
  ArrangeTabs();
  StepMarginPair(FData->FCurrentGroupTabLeftMargin, FData->FCurrentGroupTabRightMargin, MinMargin, -1, Fits);
  ArrangeTabs();
  // Takes one pixel a side from each group in turn, so the groups shrink together. Any stays false
  // once all extra margins are used up, which ends the loop.
  for (bool Any = true; Any && !Fits();) {
    Any = false;
    for (int G = 0; G < FData->FTabGroups->Count() && !Fits(); ++G) {
      TTabGroupItem* Item = FData->FTabGroups->Items(G);
      if (Item->TabCurrentExtraXMargin <= 0) continue;
      --Item->TabCurrentExtraXMargin;
      Any = true;
    }
  }
  ArrangeTabs();
  int Excess = TotalTabWidth() - Width;
  if (Excess <= 0) return;
  // Grouped tabs are spared while at least one visible tab outside a group is wider than the
  // minimum. The choice is made once, before any width is cut.
  bool UngroupedCanShrink = false;
  for (int I = 0; I < VadPageCount(); ++I)
    if (VadPages(I)->TabVisible() && PageTabGroup(I) < 0 && VadPages(I)->GetTabWidth() > kMinTabWidth)
      UngroupedCanShrink = true;
  if (!UngroupedCanShrink) {
    // Grouped tabs may stick out by one step before they shrink.
    if (Excess <= kFittingStep) return;
    // The tolerated step is left uncut: an excess of 12 has 7 px taken away and 5 px stay over the
    // edge.
    Excess -= kFittingStep;
  }
  // A successful call cuts at least 1 px, so the total width is enough rounds to use up the excess
  // and also bounds the loop.
  for (int Round = TotalTabWidth(); Excess > 0 && Round > 0; --Round)
    if (!ShrinkWidestTab(Excess, !UngroupedCanShrink)) break;
  ArrangeTabs();
}

// Cuts one step from the widest candidate and returns false when nothing more can go. Taking the
// widest anew each time evens the tabs out; among equals the leftmost is chosen.
bool TVadToolBarPager::ShrinkWidestTab(int& Excess, bool GroupedOnly) {
  int Widest = -1;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible() || (!GroupedOnly && PageTabGroup(I) >= 0)) continue;
    if (Widest < 0 || Page->GetTabWidth() > VadPages(Widest)->GetTabWidth()) Widest = I;
  }
  if (Widest < 0) return false;
  TVadPage* Page = VadPages(Widest);
  // GroupedOnly is used when all ungrouped tabs are at the minimum or below. If one of those is
  // still the widest, no grouped tab has anything left to cut either.
  if (Page->GetTabWidth() <= kMinTabWidth || (GroupedOnly && PageTabGroup(Widest) < 0)) return false;
  // The cut stops at whichever limit is nearest: a tab of 27 with an excess of 10 loses 3 and ends
  // at 24.
  const int Cut = std::min({Page->GetTabWidth() - kMinTabWidth, Excess, kFittingStep});
  Page->SetTabClientWidth(Page->TabClientWidth() - Cut);
  MoveTabsAfter(Widest, -Cut);
  Excess -= Cut;
  return true;
}

// Gives one step back to a shrunk tab, a grouped one before any other and then the narrowest.
// Returns false when no tab is shrunk or the room is used up, which ends the loop in GrowTabs.
bool TVadToolBarPager::GrowNarrowestShrunkTab(int& Room) {
  int Narrowest = -1;
  bool NarrowestGrouped = false;
  for (int I = 0; I < VadPageCount(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible() || Page->TabClientWidth() >= Page->TabRealClientWidth()) continue;
    const bool Grouped = PageTabGroup(I) >= 0;
    const bool Better = Narrowest < 0 || (Grouped && !NarrowestGrouped) ||
                        (Grouped == NarrowestGrouped && Page->GetTabWidth() < VadPages(Narrowest)->GetTabWidth());
    if (Better) {
      Narrowest = I;
      NarrowestGrouped = Grouped;
    }
  }
  if (Narrowest < 0 || Room <= 0) return false;
  TVadPage* Page = VadPages(Narrowest);
  // A tab does not grow past its real width: with 12 px of room and 8 px lost it gets 5, then 3.
  const int Give = std::min({Room, kFittingStep, Page->TabRealClientWidth() - Page->TabClientWidth()});
  Page->SetTabClientWidth(Page->TabClientWidth() + Give);
  MoveTabsAfter(Narrowest, Give);
  Room -= Give;
  return true;
}

// Gives room back in the order tab widths, spacing, grouped margins, extra group margins,
// ungrouped margins. A later stage starts only when no visible tab is shrunk any more.
void TVadToolBarPager::GrowTabs(int Width) {
  auto Fits = [&] { return TotalTabWidth() <= Width; };
  int Room = Width - TotalTabWidth();
  const int GroupedShrunk = GroupedShrinkTotal();
  // Lets shrunk grouped tabs stick out by up to one step, as ShrinkTabs does. With 2 px free and
  // 10 px lost the room becomes 2 + 5 = 7.
  if (GroupedShrunk > 0 && Room < GroupedShrunk) Room += std::min(GroupedShrunk - Room, kFittingStep);
  while (GrowNarrowestShrunkTab(Room)) {
  }
  ArrangeTabs();
  for (int I = 0; I < VadPageCount(); ++I)
    if (VadPages(I)->TabVisible() && VadPages(I)->TabClientWidth() < VadPages(I)->TabRealClientWidth()) return;
  // Tries one pixel and takes it back if the row overflows. One pixel of spacing or margin counts
  // for several tabs at once, so the result has to be measured.
  auto Grow = [&](int& Value, int Limit) {
    if (Value >= Limit) return false;
    ++Value;
    if (Fits()) return true;
    --Value;
    return false;
  };
  while (Grow(FData->FCurrentTabSpacing, FData->FTabSettings->Spacing())) {
  }
  ArrangeTabs();
  auto GrowPair = [&](int& Left, int& Right) {
    for (bool Grew = true; Grew;) {
      // Both sides are tried in each round, so one can go on growing after the other has reached
      // its limit.
      const bool L = Grow(Left, FData->FTabSettings->LeftMargin());
      const bool R = Grow(Right, FData->FTabSettings->RightMargin());
      Grew = L || R;
    }
    ArrangeTabs();
  };
  GrowPair(FData->FCurrentGroupTabLeftMargin, FData->FCurrentGroupTabRightMargin);
  for (bool Grew = true; Grew;) {
    Grew = false;
    for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
      TTabGroupItem* Item = FData->FTabGroups->Items(G);
      // Grow stands before the || so that it runs for each group; the other way round, the first
      // group to grow would keep the rest from their turn.
      Grew = Grow(Item->TabCurrentExtraXMargin, Item->TabExtraXMargin) || Grew;
    }
  }
  ArrangeTabs();
  GrowPair(FData->FCurrentTabLeftMargin, FData->FCurrentTabRightMargin);
}

}  // namespace vad_toolbar
