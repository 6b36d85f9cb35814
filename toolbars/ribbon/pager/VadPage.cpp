#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/ribbon/parts/VadCaptionLayer.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadPage::TVadPage(TComponent* owner)
    : TCustomControl(owner),
      FVadToolBars(std::make_unique<TDbgList>()),
      FToolBarScroller(std::make_unique<TVTBTabScroller>()) {
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Exclude(csOpaque);
  SetControlStyle(style);
  SetDoubleBuffered(true);
  FOldWidth = Width();
}

TVadPage::~TVadPage() {
  // Marked first: the pager's change handlers may free the pager or the form, which must
  // not free this page again.
  SetState(csDestroying, true);
  ReleaseClone();
  if (FVadToolBarPager && !FIsClone) FVadToolBarPager->RemoveVadPage(this);
}

void TVadPage::SetVadToolBarPager(TVadToolBarPager* value) {
  if (value == FVadToolBarPager) return;
  if (FVadToolBarPager) FVadToolBarPager->RemoveVadPage(this);
  if (!value) return;
  FUpdatingParent = true;
  SetParent(value);
  FUpdatingParent = false;
  value->AddVadPage(this);
}

void TVadPage::SetParent(TWinControl* value) {
  if (dynamic_cast<TVadDockPanel*>(value) || dynamic_cast<TVadCustomToolBar*>(value))
    throw Exception(u"Invalid Parent");
  auto* otherPage = dynamic_cast<TVadPage*>(value);
  auto* pager = dynamic_cast<TVadToolBarPager*>(value);
  if (!FUpdatingParent && FVadToolBarPager && !FIsClone && !pager && !otherPage && !LeavePager(value)) return;
  if (JoinsPager(pager)) return SetVadToolBarPager(pager);
  if (!FUpdatingParent && FVadToolBarPager && (pager || otherPage)) {
    TVadToolBarPager* target = otherPage ? otherPage->VadToolBarPager() : pager;
    if (target != FVadToolBarPager) {
      FUpdatingParent = true;
      SetVadToolBarPager(target);
      FUpdatingParent = false;
    }
    if (!target || target != FVadToolBarPager) throw Exception(u"Invalid Parent");
    if (otherPage) {
      const int cur = PageIndex(), theNew = otherPage->PageIndex();
      if (cur < 0 || theNew < 0) throw Exception(u"Invalid Parent " + IntToStr(cur) + u":" + IntToStr(theNew));
      target->MoveVadPage(cur, theNew);
    }
    target->Invalidate();
    Invalidate();
    value = target;
  }
  TCustomControl::SetParent(value);
}

// A page taken out of its pager leaves it as a removed page does: no tab stays for it and the
// pager writes it no more. The pager's handlers may free the page or the new parent: true when
// both are still there.
bool TVadPage::LeavePager(TWinControl* value) {
  const TGuard<TVadPage> self(this);
  const TGuard<TWinControl> target(value);
  FVadToolBarPager->RemoveVadPage(this);
  return self && (!value || target);
}

// A page a program puts into a pager by its parent, such as one taken out and put back, joins it
// as one given its pager does; one being read joins once read.
bool TVadPage::JoinsPager(TVadToolBarPager* pager) {
  return pager && !FUpdatingParent && !FVadToolBarPager && !FIsClone && !ComponentState().Contains(csReading) &&
         pager->IndexOfPage(this) < 0;
}

// A page a program puts into a pager joins it as one read from a text does. One written at the
// root of its window was taken out of its pager and is read back so.
void TVadPage::SetParentComponent(TComponent* parent) {
  auto* pager = dynamic_cast<TVadToolBarPager*>(parent);
  const bool reading = ComponentState().Contains(csReading);
  if (reading && !pager && parent == Owner()) return;
  if (pager && !reading) SetVadToolBarPager(pager);
  else TCustomControl::SetParentComponent(parent);
}

void TVadPage::ReadState(TReader& reader) {
  TCustomControl::ReadState(reader);
  if (auto* pager = dynamic_cast<TVadToolBarPager*>(reader.Parent())) SetVadToolBarPager(pager);
}

void TVadPage::TabChanged(bool remeasure) {
  if (FVadToolBarPager) {
    if (remeasure) {
      FVadToolBarPager->ResetTabFitting();
      FVadToolBarPager->LayoutTabs();
    }
    FVadToolBarPager->Invalidate();
  }
  Invalidate();
}

void TVadPage::SetCaption(const String& value) {
  if (FCaption == value) return;
  FCaption = value;
  TabChanged(true);
}

void TVadPage::SetWideCaption(const String& value) {
  if (FWideCaption == value) return;
  FWideCaption = value;
  TabChanged(true);
}

void TVadPage::SetTabVisible(bool value) {
  if (FTabVisible == value) return;
  if (!value) HideCompactWindows();
  FTabVisible = value;
  TabChanged(true);
}

void TVadPage::SetTabEnabled(bool value) {
  if (FTabEnabled == value) return;
  FTabEnabled = value;
  TabChanged(false);
}

void TVadPage::SetImageIndex(int value) {
  FImageIndex = value;
  TabChanged(true);
}

int TVadPage::PageIndex() const {
  return FVadToolBarPager ? FVadToolBarPager->IndexOfPage(const_cast<TVadPage*>(this)) : -1;
}

void TVadPage::SetPageIndex(int value) {
  // While a text is read, the page and those written after it are not listed yet.
  if (ComponentState().Contains(csLoading)) {
    FReadPageIndex = value;
    return;
  }
  if (!FVadToolBarPager || value < 0 || value >= FVadToolBarPager->VadPageCount()) return;
  FVadToolBarPager->MoveVadPage(PageIndex(), value);
  Invalidate();
}

void TVadPage::PlaceReadPages() {
  if (FReadPageIndex < 0 || !FVadToolBarPager) return;
  std::vector<TVadPage*> read;
  for (int i = 0; i < FVadToolBarPager->VadPageCount(); ++i)
    if (FVadToolBarPager->VadPages(i)->FReadPageIndex >= 0) read.push_back(FVadToolBarPager->VadPages(i));
  std::stable_sort(read.begin(), read.end(),
                   [](const TVadPage* a, const TVadPage* b) { return a->FReadPageIndex < b->FReadPageIndex; });
  for (TVadPage* page : read) {
    const int wanted = std::min(page->FReadPageIndex, FVadToolBarPager->VadPageCount() - 1);
    page->FReadPageIndex = -1;
    FVadToolBarPager->MoveVadPage(page->PageIndex(), wanted);
  }
  Invalidate();
}

int TVadPage::GetTabWidth() const { return FVadToolBarPager ? FVadToolBarPager->TabWidthOf(this) : FTabClientWidth; }

bool TVadPage::IsInTabGroup() const {
  return FVadToolBarPager && FVadToolBarPager->PageInTabGroup(const_cast<TVadPage*>(this));
}

void RegisterRibbonClasses() { RegisterClasses<TVadPage, TVadToolBarPager, TVadToolBarContainer, TCaptionLayer>(); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadPage) {
  using T = TVadPage;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  b.Property(u"WideCaption", &T::WideCaption, &T::SetWideCaption);
  b.Property(u"TabVisible", &T::TabVisible, &T::SetTabVisible).Default(true);
  b.Property(u"TabEnabled", &T::TabEnabled, &T::SetTabEnabled).Default(true);
  b.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  b.Property(u"AutoPosition", &T::AutoPosition, &T::SetAutoPosition).Default(true);
  b.Property(u"TabHint", &T::TabHint, &T::SetTabHint);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"PageIndex", &T::PageIndex, &T::SetPageIndex).Default(-1);
  b.Property(u"ShortCutHint", &T::ShortCutHint, &T::SetShortCutHint);
  b.Property(u"ShortCutHintPos", &T::ShortCutHintPos, &T::SetShortCutHintPos).Default(shpBottom);
}
