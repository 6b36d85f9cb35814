#pragma once
// The ribbon pager's small settings objects: the caption bar, the tab metrics
// with the process-wide glass switch, a scroll range and the tab groups.
#include <memory>

#include "platform/classes/Collection.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarRibbonAppearance.h"

namespace vad_toolbar {

class TVadToolBarPager;

class TVadPageCaption : public TPersistent {
  KES_CLASS(TVadPageCaption, TPersistent)

 public:
  TVadPageCaption();
  void Assign(const TPersistent& Source) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { Store(FVisible, Value); }
  int Height() const { return FHeight; }
  // Notifies on every call, also with the current value.
  void SetHeight(int Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Store(FCaption, Value); }
  int Indent() const { return FIndent; }
  void SetIndent(int Value) { Store(FIndent, Value); }
  int RightIndent() const { return FRightIndent; }
  void SetRightIndent(int Value) { FRightIndent = Value; }
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value) { Store(FWideCaption, Value); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { Store(FMinWidth, Value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& Field, const T& Value) { StoreChanged(Field, Value, OnChange, this); }

  bool FVisible = true;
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
  void Assign(const TPersistent& Source) override;

  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int Value) { Store(FLeftMargin, Value); }
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int Value) { Store(FRightMargin, Value); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { Store(FHeight, Value); }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int Value) { Store(FStartMargin, Value); }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int Value) { Store(FEndMargin, Value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { Store(FSpacing, Value); }
  int MinSpacing() const { return FMinSpacing; }
  int MinMargin() const { return FMinMargin; }
  // The process-wide glass flag; a change fires OnGlassChange, not OnChange.
  bool Glass() const;
  void SetGlass(bool Value);

  TNotifyEvent OnChange;
  TNotifyEvent OnGlassChange;

 private:
  void Store(int& Field, int Value);

  int FLeftMargin = 4;
  int FRightMargin = 4;
  int FHeight = 26;
  int FStartMargin = 60;
  int FEndMargin = 0;
  int FSpacing = 4;
  int FMinSpacing = 3;
  int FMinMargin = 3;
};

// The pager's tab height for a tab-settings height at a DPI factor: rounded,
// and made even.
int DefTabHeightFor(int TabHeight, float DPIFactor);

class TVTBTabScroller {
 public:
  int Min() const { return FMin; }
  // Refused (silently) above Max.
  void SetMin(int Value);
  int Max() const { return FMax; }
  // Refused (silently) below Min.
  void SetMax(int Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value) { FPosition = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool CanGoBack() const { return FMin < FPosition; }
  bool CanGoForward() const { return FPosition < FMax; }

 private:
  int FMin = 0;
  int FMax = 0;
  int FPosition = 0;
  bool FVisible = false;
};

class TTabGroups;

class TTabGroupItem : public TCollectionItem {
  KES_CLASS(TTabGroupItem, TCollectionItem)

 public:
  explicit TTabGroupItem(TCollection* Collection);
  ~TTabGroupItem() override;
  void Assign(const TPersistent& Source) override;
  // Gives the group its own colour (border, mirror end and tab borders).
  void SetCustomColor(TColor Color);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Store(FCaption, Value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { Store(FImageIndex, Value); }
  int TabIndexStart() const { return FTabIndexStart; }
  void SetTabIndexStart(int Value) { Store(FTabIndexStart, Value); }
  int TabIndexEnd() const { return FTabIndexEnd; }
  void SetTabIndexEnd(int Value) { Store(FTabIndexEnd, Value); }
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value) { Store(FWideCaption, Value); }
  bool DefaultAppearance() const { return FDefaultAppearance; }
  void SetDefaultAppearance(bool Value) { Store(FDefaultAppearance, Value); }
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.get(); }
  void SetGroupAppearance(TGroupAppearance* Value) { FGroupAppearance->Assign(*Value); }
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment Value) { Store(FCaptionAlignment, Value); }
  void* GroupObject() const { return FObject; }
  void SetGroupObject(void* Value) { FObject = Value; }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  int TabExtraXMargin = 0;
  int TabCurrentExtraXMargin = 0;

 private:
  template <class T>
  void Store(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    GroupsChanged();
  }
  void GroupsChanged();

  String FCaption;
  int FImageIndex = 0;
  int FTabIndexStart = 0;
  int FTabIndexEnd = 0;
  String FWideCaption;
  bool FDefaultAppearance = true;
  std::unique_ptr<TGroupAppearance> FGroupAppearance;
  TAlignment FCaptionAlignment = taLeftJustify;
  void* FObject = nullptr;
  int FTag = 0;
};

class TTabGroups : public TCollection {
  KES_CLASS(TTabGroups, TCollection)

 public:
  explicit TTabGroups(TVadToolBarPager* Owner);
  TTabGroupItem* Add() { return static_cast<TTabGroupItem*>(TCollection::Add()); }
  TTabGroupItem* Insert(int Index) { return static_cast<TTabGroupItem*>(TCollection::Insert(Index)); }
  TTabGroupItem* Items(int Index) const { return static_cast<TTabGroupItem*>(TCollection::Items(Index)); }
  void SetItems(int Index, TTabGroupItem* Value) { Items(Index)->Assign(*Value); }
  TVadToolBarPager* Pager() const { return FOwner; }
  void Changed();

  TNotifyEvent OnChange;

 protected:
  TPersistent* GetOwner() const override;

 private:
  TVadToolBarPager* FOwner;
};

}  // namespace vad_toolbar
