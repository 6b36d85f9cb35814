/*
 * Keeps items in order and ties their lifetime to the collection that holds them. Joining and
 * leaving go through InsertItem and RemoveItem, which change the list and the item's back pointer
 * together, so deleting an item is enough to take it out. Changes end in Update, which is held
 * back while the update count is above zero and runs once when the outermost EndUpdate brings it
 * back to zero.
 */
#include "platform/classes/Collection.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

String IntText(int value) { return Utf8ToString(std::to_string(value)); }

}  // namespace

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (FCollection == collection) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// Does nothing for an item outside a collection, whose Index is -1. A move shifts the neighbours
// as well, so all items are reported as changed.
void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current < 0 || current == index) return;
  FCollection->MoveItem(current, index);
  Changed(true);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + u"[" + IntText(Index()) + u"]";
}

void TCollectionItem::Changed(bool allItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// ---- TCollection ----

TCollection::TCollection(TPersistent* owner, TItemClass itemClass) : FOwner(owner), FItemClass(std::move(itemClass)) {}

TCollection::~TCollection() {
  FUpdateCount = 1;  // no updates while the items go
  Clear();
}

// The item joins the list from its base constructor, before the descendant's part exists. Holding
// the update count until Create returns keeps Update from seeing a half-built item, and the scope
// exit lowers the count even if Create throws.
TCollectionItem* TCollection::Add() {
  BeginUpdate();
  TScopeExit endUpdate([this] { EndUpdate(); });
  return FItemClass.Create(this);
}

// An index equal to Count appends. The check comes before Add, so a bad index raises without
// leaving a new item behind.
TCollectionItem* TCollection::Insert(int index) {
  if (index != Count()) CheckIndex(index);
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  CheckIndex(index);
  delete FItems[static_cast<size_t>(index)];
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TCollectionItem* TCollection::Items(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (!other) return TPersistent::Assign(source);
  BeginUpdate();
  TScopeExit endUpdate([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* item : other->FItems) Add()->Assign(*item);
}

String TCollection::GetNamePath() const {
  // "Owner.Property" when the owner publishes this collection as a property.
  if (!FOwner) return ClassName();
  String ownerPath = FOwner->GetNamePath();
  if (ownerPath.empty()) return ClassName();
  for (const TPropInfo* prop : GetPropList(*FOwner, TTypeKinds{tkClass}))
    if (GetObjectProp(*FOwner, prop) == this) return ownerPath + u"." + prop->Name;
  return ClassName();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

// IDs come from a counter that never goes back: after items 0, 1 and 2, deleting 1 and adding
// another gives ID 3. An ID therefore stays with its item while Index shifts.
void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  item->FCollection = nullptr;
  Changed();
}

// The target is checked before the item is taken out, so a bad index leaves the list whole. It
// counts positions after the removal: moving 0 to 2 in A, B, C gives B, C, A.
void TCollection::MoveItem(int from, int to) {
  CheckIndex(to);
  TCollectionItem* item = FItems[static_cast<size_t>(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

void TCollection::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntText(index) + u")");
}

KES_PUBLISHED_CPP(TCollectionItem) {}

KES_PUBLISHED_CPP(TCollection) {}
