/*
 * Holds the settings a pager reads for its layout and reports edits to them through events. Most
 * setters compare first and notify only on a real change, while a few store silently because they
 * hold side data or layout results. Group items have no event of their own: they pass changes up
 * to TTabGroups, whose OnChange the pager can listen to. The scroll range is plain state without
 * events.
 */
#pragma once
// The ribbon pager's small settings objects: the caption bar, the tab metrics
// with the process-wide glass switch, a scroll range and the tab groups.
#include <memory>

#include "platform/classes/Collection.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarRibbonAppearance.h"

namespace vad_toolbar {

class TToolBarStylerPager;

class TVadPageCaption : public TPersistent {
  KES_CLASS(TVadPageCaption, TPersistent)

 public:
  TVadPageCaption();
  void Assign(const TPersistent& source) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { Store(FVisible, value); }
  int Height() const { return FHeight; }
  // Notifies on every call, also with the current value.
  void SetHeight(int value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { Store(FCaption, value); }
  int Indent() const { return FIndent; }
  void SetIndent(int value) { Store(FIndent, value); }
  int RightIndent() const { return FRightIndent; }
  // Stores silently, unlike SetIndent.
  void SetRightIndent(int value) { FRightIndent = value; }
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& value) { Store(FWideCaption, value); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value) { Store(FMinWidth, value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, const T& value) {
    StoreChanged(field, value, OnChange, this);
  }

  bool FVisible = true;
  // Has no initialiser here because the constructor takes it from the DPI metrics.
  int FHeight;
  String FCaption;
  int FIndent = 100;
  int FRightIndent = 0;
  String FWideCaption;
  int FMinWidth = 100;
};

class TVTBTabSettings : public TPersistent {
  KES_CLASS(TVTBTabSettings, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int value) { Store(FLeftMargin, value); }
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int value) { Store(FRightMargin, value); }
  int Height() const { return FHeight; }
  void SetHeight(int value) { Store(FHeight, value); }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int value) { Store(FStartMargin, value); }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int value) { Store(FEndMargin, value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value) { Store(FSpacing, value); }
  // Without a setter, this and MinMargin keep their initial 3 for the object's lifetime.
  int MinSpacing() const { return FMinSpacing; }
  int MinMargin() const { return FMinMargin; }
  // The process-wide glass flag; a change fires OnGlassChange, not OnChange.
  bool Glass() const;
  void SetGlass(bool value);

  TNotifyEvent OnChange;
  // Kept apart from OnChange because the flag belongs to the process, not to this object's
  // metrics.
  TNotifyEvent OnGlassChange;

 private:
  void Store(int& field, int value);

  int FLeftMargin = 4;
  int FRightMargin = 4;
  // A height before DPI scaling; DefTabHeightFor turns 26 at a factor of 1.5 into 40.
  int FHeight = 26;
  int FStartMargin = 60;
  int FEndMargin = 0;
  int FSpacing = 4;
  int FMinSpacing = 3;
  int FMinMargin = 3;
};

// The pager's tab height for a tab-settings height at a DPI factor: rounded,
// and made even.
int DefTabHeightFor(int tabHeight, float dpiFactor);

// Keeps Min at or below Max by refusing values that would cross. Position is not part of that
// rule.
class TVTBTabScroller {
 public:
  int Min() const { return FMin; }
  // Refused (silently) above Max.
  void SetMin(int value);
  int Max() const { return FMax; }
  // Refused (silently) below Min.
  void SetMax(int value);
  int Position() const { return FPosition; }
  // Not clamped to the range, so the caller has to keep it between Min and Max, also after the
  // range shrinks.
  void SetPosition(int value) { FPosition = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  // Both tests are strict. In a range of 0 to 3, position 3 can only go back and position 0 only
  // forward; in the initial range of 0 to 0 neither is possible.
  bool CanGoBack() const { return FMin < FPosition; }
  bool CanGoForward() const { return FPosition < FMax; }

 private:
  int FMin = 0;
  int FMax = 0;
  int FPosition = 0;
  bool FVisible = false;
};

class TTabGroups;

// Its appearance object carries a hook that captures this item, so the object must stay with the
// item and not be handed to another.
class TTabGroupItem : public TCollectionItem {
  KES_CLASS(TTabGroupItem, TCollectionItem)

 public:
  explicit TTabGroupItem(TCollection* collection);
  ~TTabGroupItem() override;
  void Assign(const TPersistent& source) override;
  // Gives the group its own colour (border, mirror end and tab borders).
  void SetCustomColor(TColor color);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { Store(FCaption, value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { Store(FImageIndex, value); }
  int TabIndexStart() const { return FTabIndexStart; }
  void SetTabIndexStart(int value) { Store(FTabIndexStart, value); }
  int TabIndexEnd() const { return FTabIndexEnd; }
  void SetTabIndexEnd(int value) { Store(FTabIndexEnd, value); }
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& value) { Store(FWideCaption, value); }
  bool DefaultAppearance() const { return FDefaultAppearance; }
  void SetDefaultAppearance(bool value) { Store(FDefaultAppearance, value); }
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.get(); }
  // Copies the content, so the hook on the owned object stays in place; value must not be null.
  void SetGroupAppearance(TGroupAppearance* value) { FGroupAppearance->Assign(*value); }
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment value) { Store(FCaptionAlignment, value); }
  void* GroupObject() const { return FObject; }
  // An untyped pointer that the item stores and Assign passes on, but never deletes; its lifetime
  // is the caller's matter.
  void SetGroupObject(void* value) { FObject = value; }
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }
  // The pager's share of spare width for each tab of the group, and how much of it fits now.
  int TabExtraXMargin() const { return FTabExtraXMargin; }
  // Stores without GroupsChanged, so writing a layout result does not set off another change
  // event. The same holds for the current margin below.
  void SetTabExtraXMargin(int value) { FTabExtraXMargin = value; }
  int TabCurrentExtraXMargin() const { return FTabCurrentExtraXMargin; }
  void SetTabCurrentExtraXMargin(int value) { FTabCurrentExtraXMargin = value; }

 private:
  template <class T>
  void Store(T& field, const T& value) {
    // An equal value is silent, which avoids needless events when a caller sets the same caption
    // or index again.
    if (field == value) return;
    field = value;
    GroupsChanged();
  }
  void GroupsChanged();

  String FCaption;
  // The constructor replaces this 0, and those of the two tab indexes, with -1.
  int FImageIndex = 0;
  int FTabIndexStart = 0;
  int FTabIndexEnd = 0;
  String FWideCaption;
  bool FDefaultAppearance = true;
  std::unique_ptr<TGroupAppearance> FGroupAppearance;
  TAlignment FCaptionAlignment = taLeftJustify;
  void* FObject = nullptr;
  int FTag = 0;
  int FTabExtraXMargin = 0;
  int FTabCurrentExtraXMargin = 0;
};

class TTabGroups : public TCollection {
  KES_CLASS(TTabGroups, TCollection)

 public:
  // `owner` is the pager, which gives the groups the styler in force.
  explicit TTabGroups(TPersistent* owner);
  TTabGroupItem* Add() { return static_cast<TTabGroupItem*>(TCollection::Add()); }
  TTabGroupItem* Insert(int index) { return static_cast<TTabGroupItem*>(TCollection::Insert(index)); }
  TTabGroupItem* Items(int index) const { return static_cast<TTabGroupItem*>(TCollection::Items(index)); }
  // Copies into the item already at that index, which must exist; the item object itself is not
  // replaced.
  void SetItems(int index, TTabGroupItem* value) { Items(index)->Assign(*value); }
  const TToolBarStylerPager* Pager() const;
  void Changed();

  // Fires for a changed item property, an edit in an item's appearance and the destruction of an
  // item.
  TNotifyEvent OnChange;

 protected:
  TPersistent* GetOwner() const override;

 private:
  // Borrowed, and used both as the collection's owner and as the source for Pager(), so it has to
  // outlive the collection's use of it.
  TPersistent* FOwner;
};

}  // namespace vad_toolbar
