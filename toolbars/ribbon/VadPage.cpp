/*
 * Holds a ribbon page's tab properties and keeps its parent window and its place in a pager in
 * step. SetVadToolBarPager does the joining and leaving, and SetParent routes a drop on another
 * pager or page through it, with FUpdatingParent stopping the two from calling each other
 * endlessly. Changes to the tab end in TabChanged, which has the pager lay out or just repaint its
 * tabs.
 */
#include "toolbars/ribbon/VadPage.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/ribbon/VadToolBarContainer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadPage::TVadPage(TComponent* AOwner)
    : TCustomControl(AOwner),
      FVadToolBars(std::make_unique<TDbgList>()),
      FToolBarScroller(std::make_unique<TVTBTabScroller>()) {
  TControlStyle Style = ControlStyle();
  Style.Include(csAcceptsControls);
  Style.Exclude(csOpaque);
  SetControlStyle(Style);
  SetDoubleBuffered(true);
  // The starting width that WidthChanged compares with to tell shrinking from growing.
  FOldWidth = Width();
}

TVadPage::~TVadPage() {
  // The pager lists its pages by pointer, so the page must leave that list before it is gone.
  if (FVadToolBarPager) FVadToolBarPager->RemoveVadPage(this);
}

void TVadPage::SetVadToolBarPager(TVadToolBarPager* Value) {
  if (Value == FVadToolBarPager) return;
  if (FVadToolBarPager) FVadToolBarPager->RemoveVadPage(this);
  if (!Value) return;
  // The flag makes SetParent skip its drop handling and go straight to the base class; the old
  // pager has already been left at this point.
  FUpdatingParent = true;
  SetParent(Value);
  FUpdatingParent = false;
  Value->AddVadPage(this);
}

void TVadPage::SetParent(TWinControl* Value) {
  if (dynamic_cast<TVadDockPanel*>(Value) || dynamic_cast<TVadCustomToolBar*>(Value))
    throw Exception(u"Invalid Parent");
  auto* OtherPage = dynamic_cast<TVadPage*>(Value);
  auto* Pager = dynamic_cast<TVadToolBarPager*>(Value);
  // Only a page that already has a pager is handed over here; a first parent is set plainly, and
  // ReadState joins the pager when loading.
  if (!FUpdatingParent && FVadToolBarPager && (Pager || OtherPage)) {
    TVadToolBarPager* Target = OtherPage ? OtherPage->VadToolBarPager() : Pager;
    if (Target != FVadToolBarPager) {
      FUpdatingParent = true;
      SetVadToolBarPager(Target);
      FUpdatingParent = false;
    }
    if (!Target || Target != FVadToolBarPager) throw Exception(u"Invalid Parent");
    if (OtherPage) {
      const int Cur = PageIndex(), New = OtherPage->PageIndex();
      if (Cur < 0 || New < 0)
        throw Exception(u"Invalid Parent " + IntToStr(Cur) + u":" + IntToStr(New));
      // A page dropped on another takes that page's index: dropped from 0 onto the page at 2, it
      // is moved from 0 to 2.
      Target->MoveVadPage(Cur, New);
    }
    Target->Invalidate();
    Invalidate();
    // The base class gets the pager as parent even when the drop was on a page, since pages sit
    // side by side in the pager.
    Value = Target;
  }
  TCustomControl::SetParent(Value);
}

void TVadPage::ReadState(TReader& Reader) {
  TCustomControl::ReadState(Reader);
  // Joined after the base call, so the page's own properties are already read when the pager takes
  // it in.
  if (auto* Pager = dynamic_cast<TVadToolBarPager*>(Reader.Parent())) SetVadToolBarPager(Pager);
}

// Remeasure is for changes that can alter the tab's width; otherwise, as for TabEnabled, a repaint
// is enough.
void TVadPage::TabChanged(bool Remeasure) {
  if (FVadToolBarPager) {
    if (Remeasure) {
      FVadToolBarPager->ResetTabFitting();
      FVadToolBarPager->LayoutTabs();
    }
    FVadToolBarPager->Invalidate();
  }
  Invalidate();
}

void TVadPage::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  TabChanged(true);
}

void TVadPage::SetWideCaption(const String& Value) {
  if (FWideCaption == Value) return;
  FWideCaption = Value;
  TabChanged(true);
}

void TVadPage::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  // Done while the tab still counts as visible, so no compact popup stays open for a hidden tab.
  if (!Value) HideCompactWindows();
  FTabVisible = Value;
  TabChanged(true);
}

void TVadPage::SetTabEnabled(bool Value) {
  if (FTabEnabled == Value) return;
  FTabEnabled = Value;
  TabChanged(false);
}

void TVadPage::SetImageIndex(int Value) {
  FImageIndex = Value;
  TabChanged(true);
}

int TVadPage::PageIndex() const { return FVadToolBarPager ? FVadToolBarPager->IndexOfPage(const_cast<TVadPage*>(this)) : -1; }

void TVadPage::SetPageIndex(int Value) {
  // Without a pager, or with an index outside 0..count-1, the request is ignored.
  if (!FVadToolBarPager || Value < 0 || Value >= FVadToolBarPager->VadPageCount()) return;
  FVadToolBarPager->MoveVadPage(PageIndex(), Value);
  Invalidate();
}

int TVadPage::GetTabWidth() const { return FVadToolBarPager ? FVadToolBarPager->TabWidthOf(this) : FTabClientWidth; }

bool TVadPage::IsInTabGroup() const {
  return FVadToolBarPager && FVadToolBarPager->PageInTabGroup(const_cast<TVadPage*>(this));
}

void RegisterRibbonClasses() { RegisterClasses<TVadPage, TVadToolBarPager, TVadToolBarContainer>(); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadPage) {
  using T = TVadPage;
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  b.Property(u"WideCaption", &T::WideCaption, &T::SetWideCaption);
  // The defaults here must match the field initialisers: a value equal to its default is not
  // streamed, so a loaded page relies on the constructor having set it.
  b.Property(u"TabVisible", &T::TabVisible, &T::SetTabVisible).Default(true);
  b.Property(u"TabEnabled", &T::TabEnabled, &T::SetTabEnabled).Default(true);
  b.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  b.Property(u"TabHint", &T::TabHint, &T::SetTabHint);
}
