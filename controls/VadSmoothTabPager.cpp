/*
 * A tabbed pager control for a VCL-style framework: the pager keeps an ordered list of pages,
 * shows the active one and works out where the tabs lie. Tab settings turn captions into lengths,
 * from which the pager derives the strip, page and tab rectangles afresh on request. Changes
 * inside the nested look objects travel up through OnChange callbacks and end in a repaint or a
 * new layout. The active page is held as an index, so adding, removing and moving pages must keep
 * it in step with the list. User handlers may free or move objects during a call, so guards are
 * tested after such calls before members are touched again.
 */
#include "controls/VadSmoothTabPager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/VadVersion.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/rtl/Fire.h"

// Relies on the order in which the enum declares its values: top positions first, ending with
// tpTopLeft, then left ones up to tpLeftCenter, then right ones up to tpRightCenter, and bottom
// ones last. A value inserted or reordered there would land on another side without any error
// here.
TTabSide SideOf(TVadSmoothTabPosition position) {
  if (position <= tpTopLeft) return tsTopSide;
  if (position <= tpLeftCenter) return tsLeftSide;
  if (position <= tpRightCenter) return tsRightSide;
  return tsBottomSide;
}

namespace {

bool IsVerticalStrip(TVadSmoothTabPosition position) {
  const TTabSide side = SideOf(position);
  return side == tsLeftSide || side == tsRightSide;
}

}  // namespace

// ---- settings ----

void TVadSmoothTabSettings::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TVadSmoothTabSettings*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetLeftMargin(other->FLeftMargin);
  SetRightMargin(other->FRightMargin);
  SetHeight(other->FHeight);
  SetStartMargin(other->FStartMargin);
  SetEndMargin(other->FEndMargin);
  SetWidth(other->FWidth);
}

// True when the text runs across the strip instead of along it: horizontal text on a left or right
// strip, or vertical text on a top or bottom one. Other orientations are not crossed.
// GetStripThickness and GetTabExtent swap length and height on this answer, so they must both use
// it.
bool TVadSmoothTabSettings::Crossed() const {
  if (!FOwner) return false;
  const bool vertical = IsVerticalStrip(FOwner->TabPosition());
  const TVadSmoothTabTextOrientation orientation = FOwner->TabTextOrientation();
  return (orientation == toHorizontal && vertical) || (orientation == toVertical && !vertical);
}

int TVadSmoothTabSettings::GetTabLength(int index) const {
  // A non-zero Width is a fixed length and wins over measuring. With Width 0, a missing owner or
  // an invalid index gives length 0, which is what a crossed strip gets while no page is active.
  if (FWidth != 0 || !FOwner || !FOwner->ValidPosition(index)) return FWidth;
  const TVadSmoothTabPage& page = *FOwner->VadSmoothTabPages(index);
  const String caption = page.Caption();
  int width = 0;
  if (!caption.empty()) {
    // Measured in the tab's own font, whatever the canvas held before.
    TCanvas& canvas = *FOwner->MeasureCanvas();
    canvas.SetFont(page.TabAppearance()->Appearance()->Font());
    RECT box{0, 0, 1000, 100};
    // DT_CALCRECT draws nothing; it only fits the box to the text, whose width is then read back.
    DrawText(canvas.Handle(), caption.c_str(), int(caption.size()), &box, DT_SINGLELINE | DT_CALCRECT);
    width = box.right - box.left;
  }
  // With both margins at 4, a caption 60 pixels wide gives 4 + 60 + 4 + 10 = 78, and an empty
  // caption gives 18.
  return FLeftMargin + width + FRightMargin + 10;
}

// Size across the strip. It depends on the index only when crossed; the pager passes the active
// page, so a crossed strip grows and shrinks with the active page's caption.
int TVadSmoothTabSettings::GetStripThickness(int index) const { return Crossed() ? GetTabLength(index) : FHeight; }

// Size of one tab along the strip, the counterpart of GetStripThickness: crossed tabs all take the
// fixed Height here.
int TVadSmoothTabSettings::GetTabExtent(int index) const { return Crossed() ? FHeight : GetTabLength(index); }

// ---- status badge and tab appearance ----

TVadSmoothTabStatus::TVadSmoothTabStatus() : FAppearance(std::make_unique<TGDIPStatus>()) {
  // A change inside the badge's look is passed on as a change of this status, with this object as
  // the sender.
  FAppearance->OnChange = [this](TPersistent*) { Fire(OnChange, this); };
}

// The callback captures this object, so it is dropped before the members are torn down.
TVadSmoothTabStatus::~TVadSmoothTabStatus() { FAppearance->OnChange = nullptr; }

void TVadSmoothTabStatus::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TVadSmoothTabStatus*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FAppearance->Assign(*other->FAppearance);
  SetCaption(other->FCaption);
  SetOffsetTop(other->FOffsetTop);
  SetOffsetLeft(other->FOffsetLeft);
  SetVisible(other->FVisible);
}

TVadSmoothTabAppearance::TVadSmoothTabAppearance(TVadSmoothTabPage* owner)
    : FOwner(owner),
      FAppearance(std::make_unique<TGDIPButton>()),
      FStatus(std::make_unique<TVadSmoothTabStatus>()),
      FPicture(std::make_unique<TVadGDIPPicture>()) {
  // The button look and the badge both report into Changed(). The picture has no callback set
  // here, which is why SetPicture calls Changed() itself.
  FAppearance->OnChange = [this](TPersistent*) { Changed(); };
  FStatus->OnChange = [this](TPersistent*) { Changed(); };
}

TVadSmoothTabAppearance::~TVadSmoothTabAppearance() {
  FAppearance->OnChange = nullptr;
  FStatus->OnChange = nullptr;
}

void TVadSmoothTabAppearance::SetPicture(TVadGDIPPicture* value) {
  FPicture->Assign(value);
  Changed();
}

void TVadSmoothTabAppearance::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TVadSmoothTabAppearance*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FAppearance->Assign(*other->FAppearance);
  FStatus->Assign(*other->FStatus);
  FPicture->Assign(other->FPicture.get());
  // These fields are written directly instead of through their setters, so the single Changed() at
  // the end covers them together.
  FBevel = other->FBevel;
  FBevelColor = other->FBevelColor, FBevelColorDown = other->FBevelColorDown;
  FBevelColorSelected = other->FBevelColorSelected, FBevelColorHot = other->FBevelColorHot;
  FBevelColorDisabled = other->FBevelColorDisabled;
  FColor = other->FColor, FColorDown = other->FColorDown, FColorSelected = other->FColorSelected;
  FColorHot = other->FColorHot, FColorDisabled = other->FColorDisabled;
  FShadow = other->FShadow;
  FHorizontalSpacing = other->FHorizontalSpacing, FVerticalSpacing = other->FVerticalSpacing;
  Changed();
}

// ---- page ----

TVadSmoothTabPage::TVadSmoothTabPage(TComponent* owner)
    : TCustomControl(owner),
      FTabAppearance(std::make_unique<TVadSmoothTabAppearance>(this)),
      FPageAppearance(std::make_unique<TGDIPFill>()) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Exclude(csOpaque);
  SetDoubleBuffered(true);
  // The tab is drawn on the pager, so a change to its look repaints the pager, while a change to
  // the page's own fill repaints only the page.
  FTabAppearance->OnChange = [this](TPersistent*) { AppearanceChanged(); };
  FPageAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
  if (ComponentState().Contains(csDesigning)) {
    TGDIPStatus& badge = *FTabAppearance->Status()->Appearance();
    badge.Fill()->SetColor(0x0000FF);
    badge.Fill()->SetBorderColor(clGray);
    badge.Font()->SetColor(clWhite);
  }
}

TVadSmoothTabPage::~TVadSmoothTabPage() {
  // Leaving its pager hides it: no handler of a page being destroyed runs then.
  SetState(csDestroying, true);
  // Takes the page out of the list, so the pager keeps no pointer to a destroyed page. If it was
  // the active one, the pager shows another usable page in its place.
  if (FVadSmoothTabPager) FVadSmoothTabPager->RemoveVadSmoothTabPage(this);
  FTabAppearance->OnChange = nullptr;
  FPageAppearance->OnChange = nullptr;
}

void TVadSmoothTabPage::AppearanceChanged() {
  if (FVadSmoothTabPager) FVadSmoothTabPager->Invalidate();
}

// Affects the tab only: the page keeps its place and index in the list, and stays the active page
// if it was.
void TVadSmoothTabPage::SetTabVisible(bool value) {
  if (FTabVisible == value) return;
  FTabVisible = value;
  AppearanceChanged();
}

void TVadSmoothTabPage::SetTabEnabled(bool value) {
  if (FTabEnabled == value) return;
  FTabEnabled = value;
  AppearanceChanged();
}

void TVadSmoothTabPage::SetImageIndex(int value) {
  FImageIndex = value;
  AppearanceChanged();
}

// Looked up in the pager's list on every call and not stored, so it stays right after pages are
// moved or removed. It is -1 for a page without a pager.
int TVadSmoothTabPage::PageIndex() const { return FVadSmoothTabPager ? FVadSmoothTabPager->IndexOfPage(this) : -1; }

void TVadSmoothTabPage::SetPageIndex(int value) {
  // An index outside the list is ignored without an error, as is any index while the page has no
  // pager.
  if (!FVadSmoothTabPager || !FVadSmoothTabPager->ValidPosition(value)) return;
  // The pager's OnTabMoved may free this page, the pager or the form.
  const TGuard<TVadSmoothTabPage> self(this);
  const TGuard<TVadSmoothTabPager> pager(FVadSmoothTabPager);
  FVadSmoothTabPager->MoveVadSmoothTabPage(PageIndex(), value);
  if (pager) pager->Invalidate();
  if (self) Invalidate();
}

TComponent* TVadSmoothTabPage::VadSmoothTabPagerComponent() const { return FVadSmoothTabPager; }

void TVadSmoothTabPage::SetVadSmoothTabPagerComponent(TComponent* value) {
  // A component that is not a pager becomes null here, which takes the page out of its present
  // pager.
  SetVadSmoothTabPager(dynamic_cast<TVadSmoothTabPager*>(value));
}

// Moves the page in a fixed order: leave the old pager, change the parent, join the new list at
// its end, then copy the look of the neighbouring page. Null stops after the parent has been
// cleared.
void TVadSmoothTabPage::SetVadSmoothTabPager(TVadSmoothTabPager* value) {
  // A page still standing in the pager it is leaving is taken out of it by no pager.
  if (value == FVadSmoothTabPager && (value || !dynamic_cast<TVadSmoothTabPager*>(Parent()))) return;
  if (FVadSmoothTabPager) {
    // Leaving a pager it showed hides it, and the handlers that fires may free it or the new one,
    // or place it where they choose (another pager, another parent, no pager): it stays there.
    const TGuard<TVadSmoothTabPage> self(this);
    const TGuard<TVadSmoothTabPager> joined(value);
    const TGuard<TVadSmoothTabPager> left(FVadSmoothTabPager);
    FVadSmoothTabPager->RemoveVadSmoothTabPage(this);
    // RemoveVadSmoothTabPage does not touch the parent. A page that still has the old pager as its
    // parent and belongs to no pager has therefore not been placed elsewhere by a handler, and the
    // move may go on.
    if (!self || (value && !joined) || FVadSmoothTabPager || (left && Parent() != left.Get())) return;
  }
  // While this flag is set, SetParent hands a pager straight to the base class instead of treating
  // it as a move between pagers, which would lead back here. The earlier value is restored so that
  // nested calls do not clear it too soon.
  const bool guard = FUpdatingParent;
  FUpdatingParent = true;
  TCustomControl::SetParent(value);
  FUpdatingParent = guard;
  if (!value) return;
  const int index = value->AddVadSmoothTabPage(this);
  // A page that joins at index 3 takes the look of page 2; the first page has none to copy. During
  // loading nothing is copied, so the look read from the stream is not overwritten.
  if (ComponentState().Contains(csLoading) || index < 1) return;
  const TVadSmoothTabPage* before = value->VadSmoothTabPages(index - 1);
  FTabAppearance->Assign(*before->FTabAppearance);
  FPageAppearance->Assign(*before->FPageAppearance);
}

void TVadSmoothTabPage::SetParentComponent(TComponent* parent) {
  // A pager named as the parent must go through the page list; plain parenting would leave the
  // page without a tab.
  if (auto* pager = dynamic_cast<TVadSmoothTabPager*>(parent)) SetVadSmoothTabPager(pager);
  else TCustomControl::SetParentComponent(parent);
}

// Reads the new parent in three ways: a pager means join it, another page means stand at that
// page's position in its pager, and anything else is ordinary parenting by the base class.
void TVadSmoothTabPage::SetParent(TWinControl* parent) {
  auto* asPage = dynamic_cast<TVadSmoothTabPage*>(parent);
  auto* asPager = dynamic_cast<TVadSmoothTabPager*>(parent);
  if ((!asPage && !asPager) || FUpdatingParent) {
    TCustomControl::SetParent(parent);
    return;
  }
  // Null when the page passed in stands in no pager itself.
  TVadSmoothTabPager* target = asPage ? asPage->FVadSmoothTabPager : asPager;
  if (FVadSmoothTabPager && target) {
    if (target != FVadSmoothTabPager) {
      // Leaving the pager that showed it fires its OnHide, which may free it, either pager or the
      // page it was to stand by, or move it into another pager: the move stops there.
      const TGuard<TVadSmoothTabPage> self(this);
      const TGuard<TVadSmoothTabPager> joined(target);
      const TGuard<TVadSmoothTabPage> beside(asPage);
      SetVadSmoothTabPager(target);
      if (!self || !joined || (asPage && !beside) || target != FVadSmoothTabPager) return;
    }
    // The page it was to stand by may have left the pager meanwhile: it then stays last.
    if (asPage && asPage->FVadSmoothTabPager == target) {
      // Both indexes are read only now, since joining and its handlers may have changed them. A
      // page that has just joined a pager of four pages is at index 4; dropped on the page at
      // index 1, it is moved from 4 to 1.
      const int own = PageIndex(), theirs = asPage->PageIndex();
      if (!target->ValidPosition(own) || !target->ValidPosition(theirs))
        throw Exception(u"Invalid Parent " + IntToStr(own) + u":" + IntToStr(theirs));
      // Its OnTabMoved may free this page, the pager or the form.
      const TGuard<TVadSmoothTabPage> self(this);
      const TGuard<TVadSmoothTabPager> pager(target);
      target->MoveVadSmoothTabPage(own, theirs);
      if (!self || !pager) return;
    }
    target->Invalidate();
    Invalidate();
  }
  // A page that had no pager joins at the end, even when another page was given as the parent.
  if (!FVadSmoothTabPager && target) {
    SetVadSmoothTabPager(target);
    return;
  }
  TCustomControl::SetParent(target);
}

void TVadSmoothTabPage::AdjustClientRect(TRect& rect) {
  // Keeps aligned child controls 2 pixels away from each edge: a client area of 200 by 100 leaves
  // them 196 by 96.
  rect = TRect{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
}

void TVadSmoothTabPage::CMTextChanged(TMessage& message) {
  // The caption appears on the tab, which the pager paints, so the pager is repainted as well as
  // the page. Tab lengths are measured on demand, so there is no stored length to reset.
  TCustomControl::CMTextChanged(message);
  Invalidate();
  AppearanceChanged();
}

// Also when the page was made visible while its window was still hidden.
void TVadSmoothTabPage::CMShowingChanged(TMessage& message) {
  TCustomControl::CMShowingChanged(message);
  // The message also arrives when the window becomes hidden, hence the test. OnHide is not fired
  // here but by the pager's HidePage.
  if (Showing()) Fire(OnShow, this);
}

void TVadSmoothTabPage::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // Handed on so that the tab's button look also hears of components being inserted or removed.
  FTabAppearance->Appearance()->DoNotification(this, component, operation);
}

// A non-zero result tells Windows that the background is already erased, which avoids flicker
// before the double-buffered paint.
void TVadSmoothTabPage::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

TRect TVadSmoothTabPage::IndicatorRect(TCanvas& canvas) {
  // Needs a pager; XYToIndicator checks for one before it calls this.
  const TRect tab = FVadSmoothTabPager->GetTabRect(PageIndex());
  TVadSmoothTabStatus& status = *FTabAppearance->Status();
  TGPGraphics g(canvas.Handle());
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  // Width and height are read only after this call has worked them out for the present caption.
  status.Appearance()->CalculateSize(&g, status.Caption());
  const int w = status.Appearance()->GetWidth(), h = status.Appearance()->GetHeight();
  // The badge hangs from the tab's right edge, and OffsetLeft counts twice. With the tab ending at
  // 120, an offset of 3 and a badge 16 wide, left is 120 + 6 - 16 = 110 and the badge ends at 126.
  const int left = tab.Right + 2 * status.OffsetLeft() - w, top = tab.Top + status.OffsetTop();
  return TRect{left, top, left + w, top + h};
}

bool TVadSmoothTabPage::XYToIndicator(int x, int y) {
  if (!FVadSmoothTabPager || !FTabAppearance->Status()->Visible()) return false;
  // A one-pixel bitmap supplies a canvas for measuring, so a hit test needs no paint in progress.
  TBitmap measure;
  measure.SetSize(1, 1);
  return IndicatorRect(*measure.Canvas()).Contains(TPoint{x, y});
}

// ---- pager: life ----

TVadSmoothTabPager::TVadSmoothTabPager(TComponent* owner)
    : TCustomControl(owner),
      FFill(std::make_unique<TGDIPFill>()),
      FTabSettings(std::make_unique<TVadSmoothTabSettings>(this)) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Exclude(csOpaque);
  SetDoubleBuffered(true);
  SetTabStop(true);
  SetBounds(Left(), Top(), 500, 250);
  FFill->OnChange = [this](TPersistent*) { Invalidate(); };
  // Settings can alter the thickness of the strip, so the pages are laid out again; a change of
  // fill only needs a repaint.
  FTabSettings->OnChange = [this](TPersistent*) { SettingsChanged(); };
}

TVadSmoothTabPager::~TVadSmoothTabPager() {
  FFill->OnChange = nullptr;
  FTabSettings->OnChange = nullptr;
  // Pages may outlive the pager, so they are detached before the list is emptied; otherwise a page
  // destroyed later would call back into a pager that is gone.
  for (int i = 0; i < FVadSmoothTabPages.Count(); ++i) VadSmoothTabPages(i)->ClearPager();
  FVadSmoothTabPages.Clear();
}

String TVadSmoothTabPager::Version() const { return VersionString(GetVersionNr()); }

void TVadSmoothTabPager::Loaded() {
  TCustomControl::Loaded();
  // Set before the pending page is applied, so that this change already asks OnChanging. Until
  // then the event is held back.
  FPropertiesLoaded = true;
  if (FPendingActive) {
    // The active page can be named in the stream before it has joined the list; SetActivePage kept
    // it for this moment. The field is emptied first so the request is used once.
    TVadSmoothTabPage* pending = FPendingActive;
    FPendingActive = nullptr;
    SetActivePage(pending);
  }
  UpdatePageBounds();
}

void TVadSmoothTabPager::SetParent(TWinControl* parent) {
  // A pager may not be the direct parent of another pager; a nested one has to stand inside a
  // page.
  if (dynamic_cast<TVadSmoothTabPager*>(parent)) throw Exception(u"Invalid Parent");
  TCustomControl::SetParent(parent);
  const TComponentState state = ComponentState();
  // Loaded runs for pagers read from a stream. One created in code at run time gets its Init here,
  // when it is given a parent.
  if (parent && !state.Contains(csLoading) && !state.Contains(csDesigning) && !state.Contains(csReading)) Init();
}

void TVadSmoothTabPager::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // Pages are listed in tab order, not in the order of the control list, which BringToFront
  // changes. Reading them back in this sequence restores their positions. Other controls follow,
  // limited to those owned by root.
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) proc(VadSmoothTabPages(i));
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (control->Owner() == root && !dynamic_cast<TVadSmoothTabPage*>(control)) proc(control);
  }
}

// ---- geometry ----

TRect TVadSmoothTabPager::GetTabStripRect() {
  // The strip in which tabs are laid out: margins apply along it, thickness and offset across it.
  // For a 500 by 250 client with StartMargin 4, PageMargin 1, EndMargin 0, no offset and thickness
  // 26, a top strip runs from 5,0 to 500,26.
  const TRect c = ClientRect();
  const int s = FTabSettings->StartMargin() + FPageMargin, e = FTabSettings->EndMargin(), o = FTabOffSet;
  const int t = FTabSettings->GetStripThickness(FActivePageIndex);
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{c.Left + s, c.Top + o, c.Right - e, c.Top + o + t};
    case tsLeftSide: return TRect{c.Left + o, c.Top + s, c.Left + o + t, c.Bottom - e};
    case tsRightSide: return TRect{c.Right - t - o, c.Top + s, c.Right - o, c.Bottom - e};
    case tsBottomSide: break;
  }
  return TRect{c.Left + s, c.Bottom - t - o, c.Right - e, c.Bottom - o};
}

// The whole band along the tab side, without the margins of GetTabStripRect, used as the area to
// repaint.
TRect TVadSmoothTabPager::GetTabAreaRect() {
  const TRect c = ClientRect();
  const int t = FTabSettings->GetStripThickness(FActivePageIndex);
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{c.Left, c.Top, c.Right, c.Top + t};
    case tsLeftSide: return TRect{c.Left, c.Top, c.Left + t, c.Bottom};
    case tsRightSide: return TRect{c.Right - t, c.Top, c.Right, c.Bottom};
    case tsBottomSide: break;
  }
  return TRect{c.Left, c.Bottom - t, c.Right, c.Bottom};
}

// The room left for pages beside the strip. A 500 by 250 client with thickness 26 on top and
// PageMargin 1 gives 1,26 to 499,248.
TRect TVadSmoothTabPager::GetPageRect() {
  const TRect c = ClientRect();
  const int pm = FPageMargin, t = FTabSettings->GetStripThickness(FActivePageIndex);
  // Without any strip thickness the page fills the whole client area and the margin is not applied
  // either.
  if (t == 0) return c;
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{c.Left + pm, c.Top + t, c.Right - pm, c.Bottom - pm - 1};
    case tsLeftSide: return TRect{c.Left + t, c.Top + pm + 1, c.Right - pm, c.Bottom - pm - 1};
    case tsRightSide: return TRect{c.Left + pm, c.Top + pm + 1, c.Right - t, c.Bottom - pm - 1};
    case tsBottomSide: break;
  }
  return TRect{c.Left + pm, c.Top + pm + 1, c.Right - pm, c.Bottom - t};
}

// Walks the tabs from first up to target and gives the target's rectangle in r. A negative total
// packs the tabs from the start of the strip; otherwise total is the length of the whole run and
// serves to align it. A hidden or invalid target leaves r at -1 on all sides, which callers use as
// the mark for no tab.
void TVadSmoothTabPager::CalcTabRects(int first, int target, TRect& r, int total) {
  r = TRect{-1, -1, -1, -1};
  if (!ValidPosition(target) || !VadSmoothTabPages(target)->TabVisible()) return;
  TRect p = GetTabStripRect();
  if (total >= 0) {
    // Only the starting edge of the run moves. With the strip ending at 500 and a run of 200,
    // right alignment starts at 300 and centring at 150.
    switch (FTabPosition) {
      case tpTopRight:
      case tpBottomRight: p.Left = p.Right - total; break;
      case tpTopCenter:
      case tpBottomCenter: p.Left = (p.Right - total) / 2; break;
      case tpLeftBottom:
      case tpRightBottom: p.Top = p.Bottom - total; break;
      case tpLeftCenter:
      case tpRightCenter: p.Top = (p.Bottom - total) / 2; break;
      default: break;
    }
  }
  const bool vertical = IsVerticalStrip(FTabPosition);
  const int spacing = FTabSettings->Spacing();
  for (int i = first; i <= target; ++i) {
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
    // A hidden tab takes no room, and no gap is left for it.
    if (!page->TabVisible()) continue;
    TVadSmoothTabAppearance& look = *page->TabAppearance();
    MeasureCanvas()->SetFont(look.Appearance()->Font());
    const int d = FTabSettings->GetTabExtent(i);
    TVadGDIPPicture* picture = look.Picture();
    if (!picture->Empty()) picture->GetImageSizes();
    const int sp = look.Appearance()->Spacing();
    TRect tab;
    // Across the strip a tab fills the full thickness. Without a picture, a tab of 78 that starts
    // at 5 ends at 83, and with spacing 4 the next one starts at 87.
    if (!vertical && picture->Empty()) {
      tab = TRect{p.Left, p.Top, p.Left + d, p.Bottom};
      p.Left += d + spacing;
    } else if (!vertical) {
      const int w = picture->Width() + d + spacing + sp;
      tab = TRect{p.Left, p.Top, p.Left + w, p.Bottom};
      p.Left += w;
    } else if (picture->Empty()) {
      tab = TRect{p.Left, p.Top, p.Right, p.Top + d};
      p.Top += d + spacing;
    } else {
      tab = TRect{p.Left, p.Top, p.Right, p.Top + picture->Height() + d + sp};
      p.Top += picture->Height() + d + spacing + sp;
    }
    // Earlier tabs serve only to advance p; the loop ends after the target, so this is its last
    // laid-out tab.
    if (i == target) r = tab;
  }
}

TRect TVadSmoothTabPager::GetTabRect(int index) {
  TRect r;
  const bool packedAtStart = FTabPosition == tpTopLeft || FTabPosition == tpLeftTop || FTabPosition == tpRightTop ||
                             FTabPosition == tpBottomLeft;
  // Tabs packed at the start need one pass. The other positions first need the length of the whole
  // run, which the passes further down measure from the start of the strip.
  if (packedAtStart) {
    CalcTabRects(0, index, r, -1);
    return r;
  }
  int last = 0;
  for (int i = 0; i < VadSmoothTabPageCount(); ++i)
    if (VadSmoothTabPages(i)->TabVisible()) last = i;
  TRect first, final;
  CalcTabRects(0, 0, first, -1);
  CalcTabRects(0, last, final, -1);
  const int total = IsVerticalStrip(FTabPosition) ? final.Bottom - first.Top : final.Right - first.Left;
  // Unaligned tabs from 5 to 245 with spacing 4 give a total of 244. Right-aligned in a strip that
  // ends at 500, the run starts at 256 and its last tab ends at 496, one spacing short of the
  // edge.
  CalcTabRects(0, index, r, total + FTabSettings->Spacing());
  return r;
}

TCanvas* TVadSmoothTabPager::MeasureCanvas() {
  // Created on first use and then kept, so tabs can be measured before the pager has a window. The
  // canvas is shared, so a caller must set its font before measuring.
  if (!FMeasureBitmap) {
    FMeasureBitmap = std::make_unique<TBitmap>();
    FMeasureBitmap->SetSize(1, 1);
  }
  return FMeasureBitmap->Canvas();
}

int TVadSmoothTabPager::IndexOfTabAt(int x, int y) {
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) {
    const TRect r = GetTabRect(i);
    // Skips the rectangle that GetTabRect gives for a hidden tab.
    if (r.Left < 0 && r.Right < 0) continue;
    // The right and bottom edges do not belong to the tab, so a point on the border of two
    // touching tabs hits just one of them.
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
  }
  return -1;
}

void TVadSmoothTabPager::UpdatePageBounds() {
  const TRect r = GetPageRect();
  // The loop runs over a copy because handlers may change the page list while the bounds are being
  // set.
  std::vector<TVadSmoothTabPage*> pages;
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) pages.push_back(VadSmoothTabPages(i));
  // A page's OnResize may free another page, the pager or its form.
  ForEachLeft(this, pages, [&](TVadSmoothTabPage* page) {
    // A page that an earlier handler moved out of this pager must not get this pager's bounds.
    if (IndexOfPage(page) >= 0) page->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  });
}

void TVadSmoothTabPager::SettingsChanged() {
  UpdatePageBounds();
  Invalidate();
  if (TVadSmoothTabPage* page = ActivePage()) page->Invalidate();
}

void TVadSmoothTabPager::Resize() {
  TGuard<TVadSmoothTabPager> self(this);
  TCustomControl::Resize();
  if (self) UpdatePageBounds();  // its OnResize may free the pager, its parent or the form
}

void TVadSmoothTabPager::InvalidateTabArea() {
  // Asking for Handle() would create the window, and a window not yet created has nothing to
  // repaint.
  if (!HandleAllocated()) return;
  const TRect r = GetTabAreaRect();
  RECT area{r.Left, r.Top, r.Right, r.Bottom};
  InvalidateRect(Handle(), &area, FALSE);
}

void TVadSmoothTabPager::SetTabPosition(TVadSmoothTabPosition value) {
  if (FTabPosition == value) return;
  FTabPosition = value;
  SettingsChanged();
}

void TVadSmoothTabPager::SetTabTextOrientation(TVadSmoothTabTextOrientation value) {
  if (FTabTextOrientation == value) return;
  FTabTextOrientation = value;
  // The orientation decides whether the strip is crossed and so how thick it is, which moves the
  // pages as well as the tabs.
  SettingsChanged();
}

void TVadSmoothTabPager::SetPageMargin(int value) {
  if (FPageMargin == value) return;
  FPageMargin = value;
  Perform(CM_CHANGED, 0, 0);
}

void TVadSmoothTabPager::SetShowFocus(bool value) {
  if (FShowFocus == value) return;
  FShowFocus = value;
  Perform(CM_CHANGED, 0, 0);
}

void TVadSmoothTabPager::SetTransparent(bool value) {
  FTransparent = value;
  Invalidate();
}

// ---- page list ----

int TVadSmoothTabPager::AddVadSmoothTabPage(TVadSmoothTabPage* smoothTab) {
  // A page already in the list keeps its place, and that index is returned; a new one goes to the
  // end.
  int index = IndexOfPage(smoothTab);
  if (index < 0) {
    FVadSmoothTabPages.Add(smoothTab);
    index = VadSmoothTabPageCount() - 1;
  }
  if (smoothTab->Parent() != this) {
    smoothTab->FUpdatingParent = true;
    smoothTab->TCustomControl::SetParent(this);
    smoothTab->FUpdatingParent = false;
  }
  smoothTab->FVadSmoothTabPager = this;
  const TRect r = GetPageRect();
  smoothTab->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // Adding a page does not make it active, so it stays hidden until it is chosen, even when it is
  // the first one.
  if (smoothTab != ActivePage()) smoothTab->SetVisible(false);
  InvalidateTabArea();
  if (TVadSmoothTabPage* active = ActivePage()) {
    // The page just added may lie on top of the active one, which is therefore brought back to the
    // front.
    active->BringToFront();
    active->Invalidate();
  }
  return index;
}

int TVadSmoothTabPager::AddVadSmoothTabPage(const String& pageCaption) {
  auto* page = new TVadSmoothTabPage(this);
  page->SetCaption(pageCaption);
  // The new page is owned by the pager. This path bypasses SetVadSmoothTabPager, so the look of
  // the page before it is not copied.
  return AddVadSmoothTabPage(page);
}

// The index is fixed directly: a removal is no page change that a handler
// could veto, so the index never names a page that is not shown.
void TVadSmoothTabPager::RemoveVadSmoothTabPage(TVadSmoothTabPage* smoothTab) {
  const int i = IndexOfPage(smoothTab);
  if (i < 0) return;
  const bool wasActive = i == FActivePageIndex;
  FVadSmoothTabPages.Delete(i);
  // Cleared before any handler runs, so OnHide sees a page that belongs to no pager and may hand
  // it to another one.
  smoothTab->FVadSmoothTabPager = nullptr;
  if (wasActive) {
    // With -1 in place, any index of 0 or more after HidePage means that a handler has chosen a
    // page.
    FActivePageIndex = -1;
    // Its OnHide, or the focus leaving it, may free it, the pager or the form; a page the
    // handler chose stays shown.
    if (!HidePage(smoothTab)) return;
    // The list has closed up, so i now names the page that followed. Removing page 2 of 0 to 4
    // tries the former pages 3, 4, 0 and 1 in turn. If the page was removed while ChangeActivePage
    // was hiding it, that method decides what is shown next.
    if (FActivePageIndex < 0 && smoothTab != FLeavingPage && !ShowUsablePageFrom(i)) return;
  } else if (i < FActivePageIndex) {
    // Keeps the same page active: with page 3 active, removing page 1 makes its index 2.
    --FActivePageIndex;
  }
  InvalidateTabArea();
  Invalidate();
  if (TVadSmoothTabPage* active = ActivePage()) active->Invalidate();
}

// Hides the page a change leaves; false when its handlers freed the pager.
bool TVadSmoothTabPager::HideLeavingPage(TVadSmoothTabPage* page) {
  const TGuard<TVadSmoothTabPager> self(this);
  // Marks the page as being left for the time its handlers run; RemoveVadSmoothTabPage reads this
  // mark. A handler can start another change, so the outer mark is put back afterwards, also on an
  // exception, provided the pager still exists.
  TVadSmoothTabPage* const outer = std::exchange(FLeavingPage, page);
  try {
    HidePage(page);
  } catch (...) {
    if (self) FLeavingPage = outer;
    throw;
  }
  if (self) FLeavingPage = outer;
  return static_cast<bool>(self);
}

// The first page from index on (round the end) whose tab is shown and enabled becomes the active
// one; false when its OnShow freed the pager.
bool TVadSmoothTabPager::ShowUsablePageFrom(int index) {
  const int count = VadSmoothTabPageCount();
  for (int step = 0; step < count; ++step) {
    TVadSmoothTabPage* candidate = VadSmoothTabPages((index + step) % count);
    if (!candidate->TabVisible() || !candidate->TabEnabled()) continue;
    // Set before the page is shown, so its OnShow already sees it as active. Neither OnChanging
    // nor OnChange fires on this path.
    FActivePageIndex = (index + step) % count;
    return ShowPage(candidate);
  }
  // Also reached with an empty list or no usable tab; the index then stays as it was, and true
  // says only that the pager still exists.
  return true;
}

// Moving keeps the same page active; its index follows it without a change event.
void TVadSmoothTabPager::MoveVadSmoothTabPage(int curIndex, int newIndex) {
  if (!ValidPosition(curIndex) || !ValidPosition(newIndex)) return;
  // Remembered as a pointer because the move shifts indexes. With page 2 active, moving page 0 to
  // position 3 leaves that page at index 1.
  TVadSmoothTabPage* active = ActivePage();
  FVadSmoothTabPages.Move(curIndex, newIndex);
  FActivePageIndex = active ? IndexOfPage(active) : -1;
  const TGuard<TVadSmoothTabPager> self(this);
  Fire(OnTabMoved, this, curIndex, newIndex);
  if (self) Invalidate();
}

TVadSmoothTabPage* TVadSmoothTabPager::FindNextPage(TVadSmoothTabPage* curPage, bool goForward,
                                                    bool checkTabVisible) const {
  const int count = VadSmoothTabPageCount();
  if (count == 0) return nullptr;
  const int start = curPage ? IndexOfPage(curPage) : -1;
  if (start < 0) return VadSmoothTabPages(goForward ? 0 : count - 1);
  int i = start;
  for (int step = 0; step < count; ++step) {
    // Wraps round at both ends; adding count - 1 keeps the backward step from going negative, so
    // from 0 of 5 it reaches 4. The last step comes back to the starting page, which is returned
    // if no other tab is visible.
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    if (!checkTabVisible || VadSmoothTabPages(i)->TabVisible()) return VadSmoothTabPages(i);
  }
  return nullptr;
}

void TVadSmoothTabPager::SelectNextPage(bool goForward) {
  // Without an active page there is no place to start from, so nothing is selected.
  if (FActivePageIndex < 0) return;
  const int count = VadSmoothTabPageCount();
  int i = FActivePageIndex;
  for (int step = 0; step < count; ++step) {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
    // Unlike FindNextPage this also skips disabled tabs. If no other page qualifies, the active
    // one stays.
    if (i != FActivePageIndex && page->TabVisible() && page->TabEnabled()) {
      SetActivePageIndex(i);
      return;
    }
  }
}

// ---- active page ----

TVadSmoothTabPage* TVadSmoothTabPager::ActivePage() const {
  return ValidPosition(FActivePageIndex) ? VadSmoothTabPages(FActivePageIndex) : nullptr;
}

void TVadSmoothTabPager::SetActivePage(TVadSmoothTabPage* value) {
  // While loading, a page may be named before it has joined the list; it is kept until Loaded
  // applies it.
  if (ComponentState().Contains(csLoading) && value && IndexOfPage(value) < 0) {
    FPendingActive = value;
    return;
  }
  const int index = IndexOfPage(value);
  // Null or a page of another pager is not in the list and is ignored, so the active page cannot
  // be cleared this way.
  if (index >= 0) SetActivePageIndex(index);
}

void TVadSmoothTabPager::SetActivePageIndex(int value) {
  TGuard<TVadSmoothTabPager> self(this);
  ChangeActivePage(value);
  if (self) Invalidate();
}

// Showing the page can run its OnShow by way of CMShowingChanged, and that handler may free the
// page or the pager. False means the pager is gone and the caller must not touch its members.
bool TVadSmoothTabPager::ShowPage(TVadSmoothTabPage* page) {
  const TGuard<TVadSmoothTabPager> self(this);
  const TGuard<TVadSmoothTabPage> shown(page);
  page->SetVisible(true);
  if (shown) page->BringToFront();
  return static_cast<bool>(self);
}

// A page is told it hides only as it goes from shown to hidden: an OnHide that chooses another
// page changes away from a page already hidden, and is not told again.
bool TVadSmoothTabPager::HidePage(TVadSmoothTabPage* page) {
  const TGuard<TVadSmoothTabPager> self(this);
  const TGuard<TVadSmoothTabPage> hidden(page);
  // Read before hiding, since it decides whether OnHide is due. Hiding can itself run handlers,
  // for instance when focus leaves, so the page is checked again before its event fires.
  const bool wasVisible = page->Visible();
  page->SetVisible(false);
  if (wasVisible && hidden) Fire(page->OnHide, page);
  return static_cast<bool>(self);
}

// The one route for a chosen page change: ask OnChanging, hide the old page, set the index, show
// the new page, then fire OnChange. An invalid index or the page already active ends it without
// events.
void TVadSmoothTabPager::ChangeActivePage(int index) {
  if (!ValidPosition(index) || index == FActivePageIndex) return;
  const bool destroying = ComponentState().Contains(csDestroying);
  // OnChanging and the pages' OnHide and OnShow may free or move pages, or free the pager: the
  // chosen page is held by itself and found again after each.
  TGuard<TVadSmoothTabPager> self(this);
  TGuard<TVadSmoothTabPage> chosen(VadSmoothTabPages(index));
  bool allow = true;
  // The old index passed here is -1 when no page was active. A handler that clears allow stops the
  // change before anything has been hidden.
  if (FPropertiesLoaded && !destroying) Fire(OnChanging, this, FActivePageIndex, index, allow);
  if (!self || !allow || !chosen) return;
  // The handler may have removed the chosen page, or already made it active.
  if (IndexOfPage(chosen.Get()) < 0 || chosen.Get() == ActivePage()) return;
  if (TVadSmoothTabPage* old = ActivePage()) {
    // Kept because the old page may leave the list during OnHide, and its former position is then
    // where the search for a replacement starts.
    const int oldIndex = FActivePageIndex;
    const TGuard<TVadSmoothTabPage> oldLeft(old);
    if (!HideLeavingPage(old)) return;
    // OnHide may free the old page or hand it to another pager: the chosen page still shows.
    const bool oldGone = !oldLeft || IndexOfPage(oldLeft.Get()) < 0;
    // OnHide chose another page: that stands.
    if (oldGone ? FActivePageIndex >= 0 : ActivePage() != old) return;
    if (!chosen || IndexOfPage(chosen.Get()) < 0) {  // OnHide took the chosen page away: the old one stays
      if (oldGone) ShowUsablePageFrom(oldIndex);
      else ShowPage(old);
      return;
    }
  }
  // The index is looked up afresh, since the passed one may be out of date. With pages A, B and C,
  // A active and C chosen as 2, an OnHide that frees A leaves C at index 1.
  FActivePageIndex = IndexOfPage(chosen.Get());
  if (!ShowPage(chosen.Get())) return;
  // Comes last because the handler may free the pager; no member is used after it.
  if (!destroying && !ComponentState().Contains(csLoading)) Fire(OnChange, this);
}

// Lets the streaming system create both classes by name, so it has to run before a form containing
// them is loaded.
void RegisterSmoothTabPagerClasses() { RegisterClasses<TVadSmoothTabPager, TVadSmoothTabPage>(); }

// In these tables Default does not set a value: it names the one at which the property is left out
// of the stream. It must match the field's initial value, or an omitted property would read back
// differently.
KES_PUBLISHED_CPP(TVadSmoothTabSettings) {
  using C = TVadSmoothTabSettings;
  b.Property(u"LeftMargin", &C::LeftMargin, &C::SetLeftMargin).Default(4);
  b.Property(u"RightMargin", &C::RightMargin, &C::SetRightMargin).Default(4);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(26);
  b.Property(u"StartMargin", &C::StartMargin, &C::SetStartMargin).Default(4);
  b.Property(u"Spacing", &C::Spacing, &C::SetSpacing).Default(4);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(0);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TVadSmoothTabStatus) {
  using C = TVadSmoothTabStatus;
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(false);
  // An empty caption is written too, so a caption that was cleared on purpose stays empty after
  // loading.
  b.Property(u"Caption", &C::Caption, &C::SetCaption).WrittenWhenEmpty();
  b.Property(u"OffsetLeft", &C::OffsetLeft, &C::SetOffsetLeft).Default(0);
  b.Property(u"OffsetTop", &C::OffsetTop, &C::SetOffsetTop).Default(0);
  b.Property(u"Appearance", &C::Appearance, &C::SetAppearance);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TVadSmoothTabAppearance) {
  using C = TVadSmoothTabAppearance;
  // Shared by the colour properties below, so that they can be stored by colour name instead of as
  // a bare number.
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"Appearance", &C::Appearance, &C::SetAppearance);
  b.Property(u"Status", &C::Status, &C::SetStatus);
  b.Property(u"Picture", &C::Picture, &C::SetPicture);
  b.Property(u"Bevel", &C::Bevel, &C::SetBevel).Default(true);
  b.Property(u"BevelColor", &C::BevelColor, &C::SetBevelColor).AsNamedInteger(color).Default(0x808080);
  b.Property(u"BevelColorDown", &C::BevelColorDown, &C::SetBevelColorDown).AsNamedInteger(color).Default(0x808080);
  b.Property(u"BevelColorSelected", &C::BevelColorSelected, &C::SetBevelColorSelected)
      .AsNamedInteger(color)
      .Default(0xAAD9FF);
  b.Property(u"BevelColorHot", &C::BevelColorHot, &C::SetBevelColorHot).AsNamedInteger(color).Default(0xFFFFFF);
  b.Property(u"BevelColorDisabled", &C::BevelColorDisabled, &C::SetBevelColorDisabled)
      .AsNamedInteger(color)
      .Default(0x545454);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color).Default(0xC0C0C0);
  b.Property(u"ColorDown", &C::ColorDown, &C::SetColorDown).AsNamedInteger(color).Default(0x808080);
  b.Property(u"ColorSelected", &C::ColorSelected, &C::SetColorSelected).AsNamedInteger(color).Default(0xAAD9FF);
  b.Property(u"ColorHot", &C::ColorHot, &C::SetColorHot).AsNamedInteger(color).Default(0xFFFFFF);
  b.Property(u"ColorDisabled", &C::ColorDisabled, &C::SetColorDisabled).AsNamedInteger(color).Default(0x545454);
  b.Property(u"ColorTextHot", &C::ColorTextHot, &C::SetColorTextHot).AsNamedInteger(color).Default(0);
  b.Property(u"ColorTextSelected", &C::ColorTextSelected, &C::SetColorTextSelected).AsNamedInteger(color).Default(0);
  b.Property(u"ColorTextDisabled", &C::ColorTextDisabled, &C::SetColorTextDisabled)
      .AsNamedInteger(color)
      .Default(0x808080);
  b.Property(u"Shadow", &C::Shadow, &C::SetShadow).Default(false);
  b.Property(u"HorizontalSpacing", &C::HorizontalSpacing, &C::SetHorizontalSpacing).Default(0);
  b.Property(u"VerticalSpacing", &C::VerticalSpacing, &C::SetVerticalSpacing).Default(0);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TVadSmoothTabPage) {
  using C = TVadSmoothTabPage;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered).Default(true);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"TabVisible", &C::TabVisible, &C::SetTabVisible).Default(true);
  b.Property(u"TabEnabled", &C::TabEnabled, &C::SetTabEnabled).Default(true);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"TabHint", &C::TabHint, &C::SetTabHint);
  // The order of the pager's children already says where a page stands.
  b.Property(u"PageIndex", &C::PageIndex, &C::SetPageIndex).Stored(false);
  b.Property(u"TabAppearance", &C::TabAppearance, &C::SetTabAppearance);
  b.Property(u"PageAppearance", &C::PageAppearance, &C::SetPageAppearance);
  b.Property(u"VadSmoothTabPager", &C::VadSmoothTabPagerComponent, &C::SetVadSmoothTabPagerComponent);
  // NoDefault means there is no value at which this property is left out of the stream.
  b.Property(u"VURStyle", &C::VURStyle, &C::SetVURStyle).NoDefault();
  b.Property(u"OnShow", &C::OnShow, &C::OnShow);
  b.Property(u"OnHide", &C::OnHide, &C::OnHide);
}

KES_PUBLISHED_CPP(TVadSmoothTabPager) {
  using C = TVadSmoothTabPager;
  // Published with the values the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered).Default(true);
  b.Property(u"TabStop", &C::TabStop, &C::SetTabStop).Default(true);
  b.Property(u"Fill", &C::Fill, &C::SetFill);
  b.Property(u"Transparent", &C::Transparent, &C::SetTransparent).Default(false);
  // When this is read before the pages have joined, SetActivePage holds the page until loading
  // ends.
  b.Property(u"ActivePage", &C::ActivePageComponent, &C::SetActivePageComponent);
  b.Property(u"PageMargin", &C::PageMargin, &C::SetPageMargin).Default(1);
  b.Property(u"ShowFocus", &C::ShowFocus, &C::SetShowFocus).Default(true);
  b.Property(u"TabPosition", &C::TabPosition, &C::SetTabPosition).Default(tpTopCenter);
  b.Property(u"TabTextOrientation", &C::TabTextOrientation, &C::SetTabTextOrientation).Default(toAuto);
  b.Property(u"TabSettings", &C::TabSettings, &C::SetTabSettings);
  b.Property(u"TabReorder", &C::TabReorder, &C::SetTabReorder).Default(false);
  b.Property(u"Version", &C::Version, &C::SetVersion);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
  b.Property(u"OnChanging", &C::OnChanging, &C::OnChanging);
  b.Property(u"OnDrawTab", &C::OnDrawTab, &C::OnDrawTab);
  b.Property(u"OnStatusClick", &C::OnStatusClick, &C::OnStatusClick);
  b.Property(u"OnTabMoved", &C::OnTabMoved, &C::OnTabMoved);
}
