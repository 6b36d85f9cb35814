#pragma once
// What the two picture stores share: an item with a name and a tag that holds
// a picture, and the collection of such items with its look-up by name.
#include <utility>

#include "platform/classes/Collection.h"
#include "platform/rtl/StrUtils.h"

// TItem is the store's own item class: it gives Picture() and SetPicture().
template <class TItem>
class TNamedPictureItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  // Name, Tag and the picture of another item of this store.
  void Assign(const TPersistent& source) override {
    const auto* item = dynamic_cast<const TItem*>(&source);
    if (item == nullptr) {
      TCollectionItem::Assign(source);
      return;
    }
    FName = item->Name();
    FTag = item->Tag();
    static_cast<TItem*>(this)->SetPicture(item->Picture());
  }

  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

 private:
  int32_t FTag = 0;
  String FName;
};

template <class TItem>
class TNamedPictureItems : public TCollection {
 public:
  explicit TNamedPictureItems(TComponent* owner) : TCollection(owner, ItemClassOf<TItem>()) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Insert(int index) { return static_cast<TItem*>(TCollection::Insert(index)); }
  TItem* GetItem(int index) const { return static_cast<TItem*>(Items(index)); }
  void SetItem(int index, TItem* value) { GetItem(index)->Assign(*value); }  // assigns

  // The picture of the first item whose name matches s ignoring ASCII case; null when none.
  decltype(std::declval<const TItem&>().Picture()) FindPicture(const String& s) const {
    const String wanted = UpperCase(s);
    for (int i = 0; i < Count(); ++i)
      if (UpperCase(GetItem(i)->Name()) == wanted) return GetItem(i)->Picture();
    return nullptr;
  }
};
