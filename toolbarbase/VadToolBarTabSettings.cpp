/*
 * Implements change reporting for the pager's settings. Caption and tab settings fire their own
 * events, whereas a tab group item reports to its collection, and TTabGroups fires a single
 * OnChange for all its items. An edit inside an item's appearance object takes the same path
 * through the hook set in the item's constructor. Custom group colours are built on the current
 * styler's group appearance, reached through the collection's owner.
 */
#include "toolbarbase/VadToolBarTabSettings.h"

#include <cmath>

#include "graphics/VadGDIP.h"
#include "platform/classes/Published.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// The starting height comes from the DPI metrics, not from a constant.
TVadPageCaption::TVadPageCaption() : FHeight(ToolBarDPI().CaptionMetric) {}

void TVadPageCaption::SetHeight(int value) {
  FHeight = value;
  Fire(OnChange, this);
}

void TVadPageCaption::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVadPageCaption*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // Caption and height are written before the setters below run, so a handler fired by one of them
  // already sees both new values.
  FCaption = source->FCaption;
  FHeight = source->FHeight;
  SetVisible(source->FVisible);
  SetIndent(source->FIndent);
  SetMinWidth(source->FMinWidth);
}

void TVTBTabSettings::Store(int& field, int value) { StoreChanged(field, value, OnChange, this); }

bool TVTBTabSettings::Glass() const { return GetGlassFlag(); }

void TVTBTabSettings::SetGlass(bool value) {
  // The flag is shared by the whole process, so it may already have been changed through another
  // settings object. Only this object's OnGlassChange fires below; other instances are not told.
  if (value == GetGlassFlag()) return;
  SetGlassFlag(value);
  Fire(OnGlassChange, this);
}

void TVTBTabSettings::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVTBTabSettings*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  SetLeftMargin(source->FLeftMargin);
  SetRightMargin(source->FRightMargin);
  SetHeight(source->FHeight);
  SetStartMargin(source->FStartMargin);
  SetEndMargin(source->FEndMargin);
}

int DefTabHeightFor(int tabHeight, float dpiFactor) {
  // Ties go to the even number in the default rounding mode: 26 at 1.25 is 32.5 and becomes 32,
  // which stays. 26 at 1.5 is 39 and is raised to 40 below.
  const int height = static_cast<int>(std::nearbyint(tabHeight * dpiFactor));
  return height % 2 != 0 ? height + 1 : height;
}

// To move the range upwards, set Max first: starting from 0 to 0, SetMin(5) is refused until
// SetMax has raised the upper end to at least 5.
void TVTBTabScroller::SetMin(int value) {
  if (value <= FMax) FMin = value;
}

void TVTBTabScroller::SetMax(int value) {
  if (value >= FMin) FMax = value;
}

TTabGroupItem::TTabGroupItem(TCollection* collection)
    : TCollectionItem(collection), FGroupAppearance(std::make_unique<TGroupAppearance>()) {
  FGroupAppearance->OnChange = [this](TPersistent*) { GroupsChanged(); };
  SetCaption(u"");
  SetCaptionAlignment(taLeftJustify);
  // The field starts at 0, so this and the two index setters below really store -1 and report a
  // change.
  SetImageIndex(-1);
  SetTabIndexStart(-1);
  SetTabIndexEnd(-1);
  FDefaultAppearance = true;
}

// Runs while the TCollectionItem base is still intact, so the collection can still be asked for
// and told.
TTabGroupItem::~TTabGroupItem() { GroupsChanged(); }

void TTabGroupItem::GroupsChanged() {
  // The cast gives null for an item without a collection, and also once ~TTabGroups has finished
  // and only the TCollection base remains, so no event fires on a half-destroyed object.
  if (auto* groups = dynamic_cast<TTabGroups*>(Collection())) groups->Changed();
}

void TTabGroupItem::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TTabGroupItem*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  SetCaption(source->FCaption);
  SetImageIndex(source->FImageIndex);
  SetTabIndexStart(source->FTabIndexStart);
  SetTabIndexEnd(source->FTabIndexEnd);
  FTag = source->FTag;
  // Only the pointer is copied; both items then refer to the same object.
  FObject = source->FObject;
}

void TTabGroupItem::SetCustomColor(TColor color) {
  SetDefaultAppearance(false);
  auto* groups = dynamic_cast<TTabGroups*>(Collection());
  // Starts from the styler's look so that colours not set below match the other groups. This has
  // to precede the colour setters, or the copy would overwrite them. Without a pager or styler the
  // item's present appearance is the base.
  if (groups && groups->Pager() && groups->Pager()->CurrentStyler())
    FGroupAppearance->Assign(*groups->Pager()->CurrentStyler()->GroupAppearance());
  FGroupAppearance->SetBorderColor(color);
  // With the scenic ribbon the group's other gradient colours take the custom colour too;
  // otherwise only the mirror end does.
  if (GetScenicRibbonFlag()) {
    FGroupAppearance->SetColor(color);
    FGroupAppearance->SetColorTo(color);
    FGroupAppearance->SetColorMirror(color);
  }
  FGroupAppearance->SetColorMirrorTo(color);
  TCustomTabAppearance* tab = FGroupAppearance->TabAppearance();
  tab->SetBorderColorSelectedHot(color);
  tab->SetBorderColorDown(color);
  tab->SetBorderColorSelected(color);
  tab->SetBorderColorHot(color);
}

// Fixing the item class here is what makes the static_casts in Add, Insert and Items valid.
TTabGroups::TTabGroups(TPersistent* owner) : TCollection(ItemClassOf<TTabGroupItem>()), FOwner(owner) {}

// Null when the owner is not a pager; SetCustomColor checks for that.
const TToolBarStylerPager* TTabGroups::Pager() const { return dynamic_cast<const TToolBarStylerPager*>(FOwner); }

void TTabGroups::Changed() { Fire(OnChange, this); }

TPersistent* TTabGroups::GetOwner() const { return FOwner; }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadPageCaption) {
  using C = TVadPageCaption;
  // The defaults here equal the members' initial values, true and 100; change both together.
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(true);
  // Has no default because the starting value depends on the DPI metrics.
  b.Property(u"Height", &C::Height, &C::SetHeight);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"Indent", &C::Indent, &C::SetIndent).Default(100);
  b.Property(u"MinWidth", &C::MinWidth, &C::SetMinWidth).Default(100);
}

KES_PUBLISHED_CPP(TVTBTabSettings) {
  using C = TVTBTabSettings;
  b.Property(u"LeftMargin", &C::LeftMargin, &C::SetLeftMargin).Default(4);
  b.Property(u"RightMargin", &C::RightMargin, &C::SetRightMargin).Default(4);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(26);
  b.Property(u"StartMargin", &C::StartMargin, &C::SetStartMargin).Default(60);
  b.Property(u"EndMargin", &C::EndMargin, &C::SetEndMargin).Default(0);
  b.Property(u"Spacing", &C::Spacing, &C::SetSpacing).Default(4);
}

KES_PUBLISHED_CPP(TTabGroupItem) {
  using C = TTabGroupItem;
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  // The -1 defaults match what the constructor stores, not the 0 initialisers in the class.
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"TabIndexStart", &C::TabIndexStart, &C::SetTabIndexStart).Default(-1);
  b.Property(u"TabIndexEnd", &C::TabIndexEnd, &C::SetTabIndexEnd).Default(-1);
  b.Property(u"DefaultAppearance", &C::DefaultAppearance, &C::SetDefaultAppearance).Default(true);
  b.Property(u"GroupAppearance", &C::GroupAppearance, &C::SetGroupAppearance);
  b.Property(u"CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment).Default(taLeftJustify);
  b.Property(u"Tag", &C::Tag, &C::SetTag).Default(0);
}

KES_PUBLISHED_CPP(TTabGroups) {}
