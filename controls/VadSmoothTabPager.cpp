#include "controls/VadSmoothTabPager.h"

#include <algorithm>

#include "controls/VadVersion.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"

TTabSide SideOf(TVadSmoothTabPosition Position) {
  if (Position <= tpTopLeft) return tsTopSide;
  if (Position <= tpLeftCenter) return tsLeftSide;
  if (Position <= tpRightCenter) return tsRightSide;
  return tsBottomSide;
}

namespace {

bool IsVerticalStrip(TVadSmoothTabPosition Position) {
  const TTabSide side = SideOf(Position);
  return side == tsLeftSide || side == tsRightSide;
}

}  // namespace

// ---- settings ----

void TVadSmoothTabSettings::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TVadSmoothTabSettings*>(&Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetLeftMargin(other->FLeftMargin);
  SetRightMargin(other->FRightMargin);
  SetHeight(other->FHeight);
  SetStartMargin(other->FStartMargin);
  SetEndMargin(other->FEndMargin);
  SetWidth(other->FWidth);
}

bool TVadSmoothTabSettings::Crossed() const {
  if (!FOwner) return false;
  const bool vertical = IsVerticalStrip(FOwner->TabPosition());
  const TVadSmoothTabTextOrientation orientation = FOwner->TabTextOrientation();
  return (orientation == toHorizontal && vertical) || (orientation == toVertical && !vertical);
}

int TVadSmoothTabSettings::GetTabLength(int Index) const {
  if (FWidth != 0 || !FOwner || !FOwner->ValidPosition(Index)) return FWidth;
  const TVadSmoothTabPage& page = *FOwner->VadSmoothTabPages(Index);
  const String caption = page.Caption();
  int width = 0;
  if (!caption.empty()) {
    // Measured in the tab's own font, whatever the canvas held before.
    TCanvas& canvas = *FOwner->MeasureCanvas();
    canvas.SetFont(page.TabAppearance()->Appearance()->Font());
    RECT box{0, 0, 1000, 100};
    DrawText(canvas.Handle(), caption.c_str(), int(caption.size()), &box,
             DT_SINGLELINE | DT_CALCRECT);
    width = box.right - box.left;
  }
  return FLeftMargin + width + FRightMargin + 10;
}

int TVadSmoothTabSettings::GetStripThickness(int Index) const { return Crossed() ? GetTabLength(Index) : FHeight; }

int TVadSmoothTabSettings::GetTabExtent(int Index) const { return Crossed() ? FHeight : GetTabLength(Index); }

// ---- status badge and tab appearance ----

TVadSmoothTabStatus::TVadSmoothTabStatus() : FAppearance(std::make_unique<TGDIPStatus>()) {
  FAppearance->OnChange = [this](TPersistent*) {
    if (OnChange) OnChange(this);
  };
}

TVadSmoothTabStatus::~TVadSmoothTabStatus() { FAppearance->OnChange = nullptr; }

void TVadSmoothTabStatus::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TVadSmoothTabStatus*>(&Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  FAppearance->Assign(*other->FAppearance);
  SetCaption(other->FCaption);
  SetOffsetTop(other->FOffsetTop);
  SetOffsetLeft(other->FOffsetLeft);
  SetVisible(other->FVisible);
}

TVadSmoothTabAppearance::TVadSmoothTabAppearance(TVadSmoothTabPage* AOwner)
    : FOwner(AOwner),
      FAppearance(std::make_unique<TGDIPButton>()),
      FStatus(std::make_unique<TVadSmoothTabStatus>()),
      FPicture(std::make_unique<TVadGDIPPicture>()) {
  FAppearance->OnChange = [this](TPersistent*) { Changed(); };
  FStatus->OnChange = [this](TPersistent*) { Changed(); };
}

TVadSmoothTabAppearance::~TVadSmoothTabAppearance() {
  FAppearance->OnChange = nullptr;
  FStatus->OnChange = nullptr;
}

void TVadSmoothTabAppearance::SetPicture(TVadGDIPPicture* Value) {
  FPicture->Assign(Value);
  Changed();
}

void TVadSmoothTabAppearance::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TVadSmoothTabAppearance*>(&Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  FAppearance->Assign(*other->FAppearance);
  FStatus->Assign(*other->FStatus);
  FPicture->Assign(other->FPicture.get());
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

TVadSmoothTabPage::TVadSmoothTabPage(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabAppearance(std::make_unique<TVadSmoothTabAppearance>(this)),
      FPageAppearance(std::make_unique<TGDIPFill>()) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Exclude(csOpaque);
  SetDoubleBuffered(true);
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
  if (FVadSmoothTabPager) FVadSmoothTabPager->RemoveVadSmoothTabPage(this);
  FTabAppearance->OnChange = nullptr;
  FPageAppearance->OnChange = nullptr;
}

void TVadSmoothTabPage::AppearanceChanged() {
  if (FVadSmoothTabPager) FVadSmoothTabPager->Invalidate();
}

void TVadSmoothTabPage::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  AppearanceChanged();
}

void TVadSmoothTabPage::SetTabEnabled(bool Value) {
  if (FTabEnabled == Value) return;
  FTabEnabled = Value;
  AppearanceChanged();
}

void TVadSmoothTabPage::SetImageIndex(int Value) {
  FImageIndex = Value;
  AppearanceChanged();
}

int TVadSmoothTabPage::PageIndex() const {
  return FVadSmoothTabPager ? FVadSmoothTabPager->IndexOfPage(this) : -1;
}

void TVadSmoothTabPage::SetPageIndex(int Value) {
  if (!FVadSmoothTabPager || !FVadSmoothTabPager->ValidPosition(Value)) return;
  FVadSmoothTabPager->MoveVadSmoothTabPage(PageIndex(), Value);
  FVadSmoothTabPager->Invalidate();
  Invalidate();
}

TComponent* TVadSmoothTabPage::VadSmoothTabPagerComponent() const { return FVadSmoothTabPager; }

void TVadSmoothTabPage::SetVadSmoothTabPagerComponent(TComponent* Value) {
  SetVadSmoothTabPager(dynamic_cast<TVadSmoothTabPager*>(Value));
}

void TVadSmoothTabPage::SetVadSmoothTabPager(TVadSmoothTabPager* Value) {
  if (Value == FVadSmoothTabPager) return;
  if (FVadSmoothTabPager) FVadSmoothTabPager->RemoveVadSmoothTabPage(this);
  const bool guard = FUpdatingParent;
  FUpdatingParent = true;
  TCustomControl::SetParent(Value);
  FUpdatingParent = guard;
  if (!Value) return;
  const int index = Value->AddVadSmoothTabPage(this);
  if (ComponentState().Contains(csLoading) || index < 1) return;
  const TVadSmoothTabPage* before = Value->VadSmoothTabPages(index - 1);
  FTabAppearance->Assign(*before->FTabAppearance);
  FPageAppearance->Assign(*before->FPageAppearance);
}

void TVadSmoothTabPage::SetParentComponent(TComponent* AParent) {
  if (auto* pager = dynamic_cast<TVadSmoothTabPager*>(AParent)) SetVadSmoothTabPager(pager);
  else TCustomControl::SetParentComponent(AParent);
}

void TVadSmoothTabPage::SetParent(TWinControl* AParent) {
  auto* asPage = dynamic_cast<TVadSmoothTabPage*>(AParent);
  auto* asPager = dynamic_cast<TVadSmoothTabPager*>(AParent);
  if ((!asPage && !asPager) || FUpdatingParent) {
    TCustomControl::SetParent(AParent);
    return;
  }
  TVadSmoothTabPager* target = asPage ? asPage->FVadSmoothTabPager : asPager;
  if (FVadSmoothTabPager && target) {
    if (target != FVadSmoothTabPager) {
      FUpdatingParent = true;
      SetVadSmoothTabPager(target);
      FUpdatingParent = false;
      if (target != FVadSmoothTabPager) throw Exception(u"Invalid Parent");
    }
    if (asPage) {
      const int own = PageIndex(), theirs = asPage->PageIndex();
      if (!target->ValidPosition(own) || !target->ValidPosition(theirs))
        throw Exception(u"Invalid Parent " + IntToStr(own) + u":" + IntToStr(theirs));
      target->MoveVadSmoothTabPage(own, theirs);
    }
    target->Invalidate();
    Invalidate();
  }
  if (!FVadSmoothTabPager && target) {
    SetVadSmoothTabPager(target);
    return;
  }
  TCustomControl::SetParent(target);
}

void TVadSmoothTabPage::AdjustClientRect(TRect& Rect) {
  Rect = TRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
}

void TVadSmoothTabPage::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
  AppearanceChanged();
}

// Also when the page was made visible while its window was still hidden.
void TVadSmoothTabPage::CMShowingChanged(TMessage& Message) {
  TCustomControl::CMShowingChanged(Message);
  if (Showing() && OnShow) OnShow(this);
}

void TVadSmoothTabPage::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  FTabAppearance->Appearance()->DoNotification(this, AComponent, Operation);
}

void TVadSmoothTabPage::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

TRect TVadSmoothTabPage::IndicatorRect(TCanvas& ACanvas) {
  const TRect tab = FVadSmoothTabPager->GetTabRect(PageIndex());
  TVadSmoothTabStatus& status = *FTabAppearance->Status();
  TGPGraphics g(ACanvas.Handle());
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  status.Appearance()->CalculateSize(&g, status.Caption());
  const int w = status.Appearance()->GetWidth(), h = status.Appearance()->GetHeight();
  const int left = tab.Right + 2 * status.OffsetLeft() - w, top = tab.Top + status.OffsetTop();
  return TRect{left, top, left + w, top + h};
}

bool TVadSmoothTabPage::XYToIndicator(int X, int Y) {
  if (!FVadSmoothTabPager || !FTabAppearance->Status()->Visible()) return false;
  TBitmap measure;
  measure.SetSize(1, 1);
  return IndicatorRect(*measure.Canvas()).Contains(TPoint{X, Y});
}

// ---- pager: life ----

TVadSmoothTabPager::TVadSmoothTabPager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FFill(std::make_unique<TGDIPFill>()),
      FTabSettings(std::make_unique<TVadSmoothTabSettings>(this)) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Exclude(csOpaque);
  SetDoubleBuffered(true);
  SetTabStop(true);
  SetBounds(Left(), Top(), 500, 250);
  FFill->OnChange = [this](TPersistent*) { Invalidate(); };
  FTabSettings->OnChange = [this](TPersistent*) { SettingsChanged(); };
}

TVadSmoothTabPager::~TVadSmoothTabPager() {
  FFill->OnChange = nullptr;
  FTabSettings->OnChange = nullptr;
  for (int i = 0; i < FVadSmoothTabPages.Count(); ++i) VadSmoothTabPages(i)->ClearPager();
  FVadSmoothTabPages.Clear();
}

String TVadSmoothTabPager::Version() const { return VersionString(GetVersionNr()); }

void TVadSmoothTabPager::Loaded() {
  TCustomControl::Loaded();
  FPropertiesLoaded = true;
  if (FPendingActive) {
    TVadSmoothTabPage* pending = FPendingActive;
    FPendingActive = nullptr;
    SetActivePage(pending);
  }
  UpdatePageBounds();
}

void TVadSmoothTabPager::SetParent(TWinControl* AParent) {
  if (dynamic_cast<TVadSmoothTabPager*>(AParent)) throw Exception(u"Invalid Parent");
  TCustomControl::SetParent(AParent);
  const TComponentState state = ComponentState();
  if (AParent && !state.Contains(csLoading) && !state.Contains(csDesigning) && !state.Contains(csReading)) Init();
}

void TVadSmoothTabPager::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) Proc(VadSmoothTabPages(i));
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (control->Owner() == Root && !dynamic_cast<TVadSmoothTabPage*>(control)) Proc(control);
  }
}

// ---- geometry ----

TRect TVadSmoothTabPager::GetTabStripRect() {
  const TRect C = ClientRect();
  const int S = FTabSettings->StartMargin() + FPageMargin, E = FTabSettings->EndMargin(), O = FTabOffSet;
  const int T = FTabSettings->GetStripThickness(FActivePageIndex);
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{C.Left + S, C.Top + O, C.Right - E, C.Top + O + T};
    case tsLeftSide: return TRect{C.Left + O, C.Top + S, C.Left + O + T, C.Bottom - E};
    case tsRightSide: return TRect{C.Right - T - O, C.Top + S, C.Right - O, C.Bottom - E};
    case tsBottomSide: break;
  }
  return TRect{C.Left + S, C.Bottom - T - O, C.Right - E, C.Bottom - O};
}

TRect TVadSmoothTabPager::GetTabAreaRect() {
  const TRect C = ClientRect();
  const int T = FTabSettings->GetStripThickness(FActivePageIndex);
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{C.Left, C.Top, C.Right, C.Top + T};
    case tsLeftSide: return TRect{C.Left, C.Top, C.Left + T, C.Bottom};
    case tsRightSide: return TRect{C.Right - T, C.Top, C.Right, C.Bottom};
    case tsBottomSide: break;
  }
  return TRect{C.Left, C.Bottom - T, C.Right, C.Bottom};
}

TRect TVadSmoothTabPager::GetPageRect() {
  const TRect C = ClientRect();
  const int PM = FPageMargin, T = FTabSettings->GetStripThickness(FActivePageIndex);
  if (T == 0) return C;
  switch (SideOf(FTabPosition)) {
    case tsTopSide: return TRect{C.Left + PM, C.Top + T, C.Right - PM, C.Bottom - PM - 1};
    case tsLeftSide: return TRect{C.Left + T, C.Top + PM + 1, C.Right - PM, C.Bottom - PM - 1};
    case tsRightSide: return TRect{C.Left + PM, C.Top + PM + 1, C.Right - T, C.Bottom - PM - 1};
    case tsBottomSide: break;
  }
  return TRect{C.Left + PM, C.Top + PM + 1, C.Right - PM, C.Bottom - T};
}

void TVadSmoothTabPager::CalcTabRects(int First, int Target, TRect& R, int Total) {
  R = TRect{-1, -1, -1, -1};
  if (!ValidPosition(Target) || !VadSmoothTabPages(Target)->TabVisible()) return;
  TRect P = GetTabStripRect();
  if (Total >= 0) {
    switch (FTabPosition) {
      case tpTopRight:
      case tpBottomRight: P.Left = P.Right - Total; break;
      case tpTopCenter:
      case tpBottomCenter: P.Left = (P.Right - Total) / 2; break;
      case tpLeftBottom:
      case tpRightBottom: P.Top = P.Bottom - Total; break;
      case tpLeftCenter:
      case tpRightCenter: P.Top = (P.Bottom - Total) / 2; break;
      default: break;
    }
  }
  const bool vertical = IsVerticalStrip(FTabPosition);
  const int spacing = FTabSettings->Spacing();
  for (int i = First; i <= Target; ++i) {
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
    if (!page->TabVisible()) continue;
    TVadSmoothTabAppearance& look = *page->TabAppearance();
    MeasureCanvas()->SetFont(look.Appearance()->Font());
    const int d = FTabSettings->GetTabExtent(i);
    TVadGDIPPicture* picture = look.Picture();
    if (!picture->Empty()) picture->GetImageSizes();
    const int sp = look.Appearance()->Spacing();
    TRect tab;
    if (!vertical && picture->Empty()) {
      tab = TRect{P.Left, P.Top, P.Left + d, P.Bottom};
      P.Left += d + spacing;
    } else if (!vertical) {
      const int w = picture->Width() + d + spacing + sp;
      tab = TRect{P.Left, P.Top, P.Left + w, P.Bottom};
      P.Left += w;
    } else if (picture->Empty()) {
      tab = TRect{P.Left, P.Top, P.Right, P.Top + d};
      P.Top += d + spacing;
    } else {
      tab = TRect{P.Left, P.Top, P.Right, P.Top + picture->Height() + d + sp};
      P.Top += picture->Height() + d + spacing + sp;
    }
    if (i == Target) R = tab;
  }
}

TRect TVadSmoothTabPager::GetTabRect(int Index) {
  TRect R;
  const bool packedAtStart =
      FTabPosition == tpTopLeft || FTabPosition == tpLeftTop || FTabPosition == tpRightTop || FTabPosition == tpBottomLeft;
  if (packedAtStart) {
    CalcTabRects(0, Index, R, -1);
    return R;
  }
  int last = 0;
  for (int i = 0; i < VadSmoothTabPageCount(); ++i)
    if (VadSmoothTabPages(i)->TabVisible()) last = i;
  TRect first, final;
  CalcTabRects(0, 0, first, -1);
  CalcTabRects(0, last, final, -1);
  const int total = IsVerticalStrip(FTabPosition) ? final.Bottom - first.Top : final.Right - first.Left;
  CalcTabRects(0, Index, R, total + FTabSettings->Spacing());
  return R;
}

TCanvas* TVadSmoothTabPager::MeasureCanvas() {
  if (!FMeasureBitmap) {
    FMeasureBitmap = std::make_unique<TBitmap>();
    FMeasureBitmap->SetSize(1, 1);
  }
  return FMeasureBitmap->Canvas();
}

int TVadSmoothTabPager::IndexOfTabAt(int X, int Y) {
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) {
    const TRect r = GetTabRect(i);
    if (r.Left < 0 && r.Right < 0) continue;
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

void TVadSmoothTabPager::UpdatePageBounds() {
  const TRect r = GetPageRect();
  for (int i = 0; i < VadSmoothTabPageCount(); ++i)
    VadSmoothTabPages(i)->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TVadSmoothTabPager::SettingsChanged() {
  UpdatePageBounds();
  Invalidate();
  if (TVadSmoothTabPage* page = ActivePage()) page->Invalidate();
}

void TVadSmoothTabPager::Resize() {
  TCustomControl::Resize();
  UpdatePageBounds();
}

void TVadSmoothTabPager::InvalidateTabArea() {
  if (!HandleAllocated()) return;
  const TRect r = GetTabAreaRect();
  RECT area{r.Left, r.Top, r.Right, r.Bottom};
  InvalidateRect(Handle(), &area, FALSE);
}

void TVadSmoothTabPager::SetTabPosition(TVadSmoothTabPosition Value) {
  if (FTabPosition == Value) return;
  FTabPosition = Value;
  SettingsChanged();
}

void TVadSmoothTabPager::SetTabTextOrientation(TVadSmoothTabTextOrientation Value) {
  if (FTabTextOrientation == Value) return;
  FTabTextOrientation = Value;
  SettingsChanged();
}

void TVadSmoothTabPager::SetPageMargin(int Value) {
  if (FPageMargin == Value) return;
  FPageMargin = Value;
  Perform(CM_CHANGED, 0, 0);
}

void TVadSmoothTabPager::SetShowFocus(bool Value) {
  if (FShowFocus == Value) return;
  FShowFocus = Value;
  Perform(CM_CHANGED, 0, 0);
}

void TVadSmoothTabPager::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

// ---- page list ----

int TVadSmoothTabPager::AddVadSmoothTabPage(TVadSmoothTabPage* SmoothTab) {
  int index = IndexOfPage(SmoothTab);
  if (index < 0) {
    FVadSmoothTabPages.Add(SmoothTab);
    index = VadSmoothTabPageCount() - 1;
  }
  if (SmoothTab->Parent() != this) {
    SmoothTab->FUpdatingParent = true;
    SmoothTab->TCustomControl::SetParent(this);
    SmoothTab->FUpdatingParent = false;
  }
  SmoothTab->FVadSmoothTabPager = this;
  const TRect r = GetPageRect();
  SmoothTab->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  if (SmoothTab != ActivePage()) SmoothTab->SetVisible(false);
  InvalidateTabArea();
  if (TVadSmoothTabPage* active = ActivePage()) {
    active->BringToFront();
    active->Invalidate();
  }
  return index;
}

int TVadSmoothTabPager::AddVadSmoothTabPage(const String& PageCaption) {
  auto* page = new TVadSmoothTabPage(this);
  page->SetCaption(PageCaption);
  return AddVadSmoothTabPage(page);
}

// The index is fixed directly: a removal is no page change that a handler
// could veto, so the index never names a page that is not shown.
void TVadSmoothTabPager::RemoveVadSmoothTabPage(TVadSmoothTabPage* SmoothTab) {
  const int i = IndexOfPage(SmoothTab);
  if (i < 0) return;
  const bool wasActive = i == FActivePageIndex;
  FVadSmoothTabPages.Delete(i);
  SmoothTab->FVadSmoothTabPager = nullptr;
  if (wasActive) {
    SmoothTab->SetVisible(false);
    FActivePageIndex = -1;
    const int count = VadSmoothTabPageCount();
    for (int step = 0; step < count && FActivePageIndex < 0; ++step) {
      TVadSmoothTabPage* candidate = VadSmoothTabPages((i + step) % count);
      if (candidate->TabVisible() && candidate->TabEnabled()) FActivePageIndex = (i + step) % count;
    }
    if (FActivePageIndex >= 0) ShowPage(ActivePage());
  } else if (i < FActivePageIndex) {
    --FActivePageIndex;
  }
  InvalidateTabArea();
  Invalidate();
  if (TVadSmoothTabPage* active = ActivePage()) active->Invalidate();
}

// Moving keeps the same page active; its index follows it without a change event.
void TVadSmoothTabPager::MoveVadSmoothTabPage(int CurIndex, int NewIndex) {
  if (!ValidPosition(CurIndex) || !ValidPosition(NewIndex)) return;
  TVadSmoothTabPage* active = ActivePage();
  FVadSmoothTabPages.Move(CurIndex, NewIndex);
  FActivePageIndex = active ? IndexOfPage(active) : -1;
  if (OnTabMoved) OnTabMoved(this, CurIndex, NewIndex);
  Invalidate();
}

TVadSmoothTabPage* TVadSmoothTabPager::FindNextPage(TVadSmoothTabPage* CurPage, bool GoForward,
                                                     bool CheckTabVisible) const {
  const int count = VadSmoothTabPageCount();
  if (count == 0) return nullptr;
  const int start = CurPage ? IndexOfPage(CurPage) : -1;
  if (start < 0) return VadSmoothTabPages(GoForward ? 0 : count - 1);
  int i = start;
  for (int step = 0; step < count; ++step) {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    if (!CheckTabVisible || VadSmoothTabPages(i)->TabVisible()) return VadSmoothTabPages(i);
  }
  return nullptr;
}

void TVadSmoothTabPager::SelectNextPage(bool GoForward) {
  if (FActivePageIndex < 0) return;
  const int count = VadSmoothTabPageCount();
  int i = FActivePageIndex;
  for (int step = 0; step < count; ++step) {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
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

void TVadSmoothTabPager::SetActivePage(TVadSmoothTabPage* Value) {
  if (ComponentState().Contains(csLoading) && Value && IndexOfPage(Value) < 0) {
    FPendingActive = Value;
    return;
  }
  const int index = IndexOfPage(Value);
  if (index >= 0) SetActivePageIndex(index);
}

void TVadSmoothTabPager::SetActivePageIndex(int Value) {
  ChangeActivePage(Value);
  Invalidate();
}

void TVadSmoothTabPager::ShowPage(TVadSmoothTabPage* Page) {
  Page->SetVisible(true);
  Page->BringToFront();
}

void TVadSmoothTabPager::ChangeActivePage(int Index) {
  if (!ValidPosition(Index) || Index == FActivePageIndex) return;
  const bool destroying = ComponentState().Contains(csDestroying);
  bool allow = true;
  if (OnChanging && FPropertiesLoaded && !destroying) OnChanging(this, FActivePageIndex, Index, allow);
  if (!allow) return;
  if (TVadSmoothTabPage* old = ActivePage()) {
    old->SetVisible(false);
    if (old->OnHide) old->OnHide(old);
  }
  FActivePageIndex = Index;
  ShowPage(VadSmoothTabPages(Index));
  if (OnChange && !destroying && !ComponentState().Contains(csLoading)) OnChange(this);
}

// ---- mouse ----

void TVadSmoothTabPager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (TabStop() && !ComponentState().Contains(csDesigning) && CanFocus()) SetFocus();
  FDownPageIndex = -1;
  FStatusPageIndex = -1;
  if (!GetTabAreaRect().Contains(TPoint{X, Y})) return;
  const int i = IndexOfTabAt(X, Y);
  if (i >= 0 && VadSmoothTabPages(i)->XYToIndicator(X, Y)) {
    FStatusPageIndex = i;
    return;
  }
  if (i < 0) return;
  TVadSmoothTabPage* page = VadSmoothTabPages(i);
  FDownPageIndex = i;
  InvalidateTabArea();
  if (i != FActivePageIndex && page->TabEnabled()) {
    ChangeActivePage(i);
    Invalidate();
  }
  if (Button == mbLeft && page->TabEnabled() && FTabReorder) BeginDrag(false, 4);
}

void TVadSmoothTabPager::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (ComponentState().Contains(csDesigning) || !GetTabAreaRect().Contains(TPoint{X, Y})) return;
  const int i = IndexOfTabAt(X, Y);
  if (i >= 0 && VadSmoothTabPages(i)->XYToIndicator(X, Y)) {
    FDownPageIndex = FHotPageIndex = -1;
    InvalidateTabArea();
    SetCursor(crHandPoint);
    return;
  }
  if (i >= 0) SetCursor(crDefault);
  if (i >= 0 && i != FHotPageIndex) {
    if (FDownPageIndex >= 0) FDownPageIndex = -1, InvalidateTabArea();
    if (FHotPageIndex >= 0) FHotPageIndex = -1, InvalidateTabArea();
    if (VadSmoothTabPages(i)->TabEnabled()) {
      FHotPageIndex = i;
      Invalidate();
    }
  } else if (i < 0 && FHotPageIndex >= 0) {
    if (FDownPageIndex >= 0) FDownPageIndex = -1, InvalidateTabArea();
    FHotPageIndex = -1;
    InvalidateTabArea();
  }
}

void TVadSmoothTabPager::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (ValidPosition(FStatusPageIndex) && VadSmoothTabPages(FStatusPageIndex)->XYToIndicator(X, Y)) {
    if (OnStatusClick) OnStatusClick(this, FStatusPageIndex);
    return;
  }
  if (FDownPageIndex >= 0) {
    FDownPageIndex = -1;
    InvalidateTabArea();
  }
}

void TVadSmoothTabPager::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (ComponentState().Contains(csDesigning)) return;
  TRect strip = GetTabStripRect();
  switch (SideOf(FTabPosition)) {
    case tsTopSide: strip.Bottom -= 4; break;
    case tsLeftSide: strip.Right -= 4; break;
    case tsRightSide: strip.Left += 4; break;
    case tsBottomSide: strip.Top += 4; break;
  }
  POINT cursor;
  GetCursorPos(cursor);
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

void TVadSmoothTabPager::CMEnter(TMessage& Message) {
  TCustomControl::CMEnter(Message);
  Ffocused = true;
  Perform(CM_CHANGED, 0, 0);
  InvalidateTabArea();
}

void TVadSmoothTabPager::CMExit(TMessage& Message) {
  TCustomControl::CMExit(Message);
  Ffocused = false;
  Perform(CM_CHANGED, 0, 0);
  InvalidateTabArea();
}

void TVadSmoothTabPager::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TVadSmoothTabPager::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_TAB:
      if (TWinControl* parent = Parent())
        if (TWinControl* next = parent->FindNextControl(this, true, true, false); next && next->CanFocus())
          next->SetFocus();
      break;
    case VK_LEFT:
    case VK_UP: SelectNextPage(false); break;
    case VK_RIGHT:
    case VK_DOWN: SelectNextPage(true); break;
    default: break;
  }
  TCustomControl::KeyDown(Key, Shift);
}

void TVadSmoothTabPager::CMDialogChar(TMessage& Message) {
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) {
    TVadSmoothTabPage* page = VadSmoothTabPages(i);
    if (IsAccel(WORD(Message.WParam), page->Caption()) && page->TabVisible() && CanFocus()) {
      SetActivePageIndex(i);
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::CMDialogChar(Message);
}

void TVadSmoothTabPager::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  String text = Hint();
  if (info && GetTabAreaRect().Contains(info->CursorPos)) {
    const int i = IndexOfTabAt(info->CursorPos.X, info->CursorPos.Y);
    if (i >= 0) text = VadSmoothTabPages(i)->TabHint();
  }
  if (info) info->HintStr = text;
  Message.Result = text.empty() ? 1 : 0;
}

// ---- dragging tabs ----

void TVadSmoothTabPager::DragOver(TPersistent* Source, int X, int Y, TDragState State, bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  Accept = Source == this && IndexOfTabAt(X, Y) >= 0;
}

void TVadSmoothTabPager::DragDrop(TPersistent* Source, int X, int Y) {
  TCustomControl::DragDrop(Source, X, Y);
  const int from = FActivePageIndex, to = IndexOfTabAt(X, Y);
  if (!ValidPosition(from) || !ValidPosition(to) || from == to) return;
  MoveVadSmoothTabPage(from, to);
  Invalidate();
  if (TVadSmoothTabPage* active = ActivePage()) active->Invalidate();
}

void RegisterSmoothTabPagerClasses() { RegisterClasses<TVadSmoothTabPager, TVadSmoothTabPage>(); }

KES_PUBLISHED_CPP(TVadSmoothTabSettings) {
  using C = TVadSmoothTabSettings;
  b.Property(u"LeftMargin", &C::LeftMargin, &C::SetLeftMargin).Default(4);
  b.Property(u"RightMargin", &C::RightMargin, &C::SetRightMargin).Default(4);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(26);
  b.Property(u"StartMargin", &C::StartMargin, &C::SetStartMargin).Default(4);
  b.Property(u"Spacing", &C::Spacing, &C::SetSpacing).Default(4);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(0);
}

KES_PUBLISHED_CPP(TVadSmoothTabStatus) {
  using C = TVadSmoothTabStatus;
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(false);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"OffsetLeft", &C::OffsetLeft, &C::SetOffsetLeft).Default(0);
  b.Property(u"OffsetTop", &C::OffsetTop, &C::SetOffsetTop).Default(0);
  b.Property(u"Appearance", &C::Appearance, &C::SetAppearance);
}

KES_PUBLISHED_CPP(TVadSmoothTabAppearance) {
  using C = TVadSmoothTabAppearance;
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
}

KES_PUBLISHED_CPP(TVadSmoothTabPage) {
  using C = TVadSmoothTabPage;
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"TabVisible", &C::TabVisible, &C::SetTabVisible).Default(true);
  b.Property(u"TabEnabled", &C::TabEnabled, &C::SetTabEnabled).Default(true);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"TabHint", &C::TabHint, &C::SetTabHint);
  b.Property(u"TabAppearance", &C::TabAppearance, &C::SetTabAppearance);
  b.Property(u"PageAppearance", &C::PageAppearance, &C::SetPageAppearance);
  b.Property(u"VadSmoothTabPager", &C::VadSmoothTabPagerComponent, &C::SetVadSmoothTabPagerComponent);
  b.Property(u"VURStyle", &C::VURStyle, &C::SetVURStyle).NoDefault();
  b.Property(u"OnShow", &C::OnShow, &C::OnShow);
  b.Property(u"OnHide", &C::OnHide, &C::OnHide);
}

KES_PUBLISHED_CPP(TVadSmoothTabPager) {
  using C = TVadSmoothTabPager;
  b.Property(u"Fill", &C::Fill, &C::SetFill);
  b.Property(u"Transparent", &C::Transparent, &C::SetTransparent).Default(false);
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
