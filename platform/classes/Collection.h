#pragma once
// TCollection: an owned, ordered list of items of one class, streamed as a whole.
#include <functional>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"

class TCollection;

class TCollectionItem : public TPersistent {
  KES_CLASS(TCollectionItem, TPersistent)

 public:
  // Joins collection (when given), which then owns the item.
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* collection);
  int ID() const { return FID; }
  int Index() const;
  // Moves the item to index within its collection.
  virtual void SetIndex(int index);
  String DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const String& name);
  String GetNamePath() const override;

 protected:
  // The item's text in lists and editors; the class name unless a descendant knows better.
  virtual String GetDisplayName() const;
  // Tells the collection this item (or, with allItems, every item) changed.
  void Changed(bool allItems);
  TPersistent* GetOwner() const override;

 private:
  TCollection* FCollection = nullptr;
  int FID = 0;

  friend class TCollection;
};

class TCollection : public TPersistent {
  KES_CLASS(TCollection, TPersistent)

 public:
  // How the collection makes its items: the item class and its constructor.
  struct TItemClass {
    const TClassInfo* Info = nullptr;
    std::function<TCollectionItem*(TCollection*)> Create;
  };
  template <class Item>
  static TItemClass ItemClassOf() {
    return {&Item::StaticClassInfo(), [](TCollection* c) { return new Item(c); }};
  }

  TCollection(TPersistent* owner, TItemClass itemClass);
  explicit TCollection(TItemClass itemClass) : TCollection(nullptr, std::move(itemClass)) {}
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int index) const;  // EListError when out of range
  TCollectionItem* FindItemID(int id) const;
  const TClassInfo& ItemClass() const { return *FItemClass.Info; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void Assign(const TPersistent& source) override;
  String GetNamePath() const override;

 protected:
  // Runs after a change outside BeginUpdate/EndUpdate; item is nullptr for "all items".
  virtual void Update(TCollectionItem* item);
  void Changed();
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int from, int to);
  void CheckIndex(int index) const;

  TPersistent* FOwner = nullptr;
  TItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;  // owned
  int FNextID = 0;
  int FUpdateCount = 0;

  friend class TCollectionItem;
};
