/*
 * Keeps untyped pointers in a vector and reports non-null items that enter or leave through the
 * virtual Notify, which is where an owning TObjectList frees them. The vector is changed before
 * Notify runs, so an override sees the list in its new state. Exchange, Move, Sort and Pack notify
 * nothing, since no non-null item enters or leaves.
 */
#include "platform/classes/Lists.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"

void TList::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EListError(Format(SListIndexError, {index}));
}

void TList::SetCount(int count) {
  if (count < 0) throw EListError(Format(SListCountError, {count}));
  if (count > Count()) {
    FItems.resize(count, nullptr);
    return;
  }
  // Going from 5 items to 3 deletes index 4, then 3: each item is notified and nothing has to
  // shift.
  for (int i = Count() - 1; i >= count; --i) Delete(i);
}

void TList::SetCapacity(int capacity) {
  if (capacity < Count()) throw EListError(Format(SListCapacityError, {capacity}));
  FItems.reserve(capacity);
}

void* TList::Get(int index) const {
  CheckIndex(index, Count());
  return FItems[index];
}

void TList::Put(int index, void* item) {
  CheckIndex(index, Count());
  void* old = FItems[index];
  // Without this exit an owning list would free the very object it goes on holding.
  if (old == item) return;
  FItems[index] = item;
  if (old != nullptr) Notify(old, lnDeleted);
  if (item != nullptr) Notify(item, lnAdded);
}

int TList::Add(void* item) {
  FItems.push_back(item);
  if (item != nullptr) Notify(item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  // The extra one allows index == Count(), which appends.
  CheckIndex(index, Count() + 1);
  FItems.insert(FItems.begin() + index, item);
  if (item != nullptr) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index, Count());
  void* item = FItems[index];
  FItems.erase(FItems.begin() + index);
  if (item != nullptr) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  FItems.erase(FItems.begin() + index);
  if (item != nullptr) Notify(item, lnExtracted);
  return item;
}

int TList::IndexOf(const void* item) const {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TList::Clear() {
  SetCount(0);
  FItems.shrink_to_fit();
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(FItems[index1], FItems[index2]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  void* item = FItems[curIndex];
  FItems.erase(FItems.begin() + curIndex);
  // newIndex counts positions after the removal: moving 0 to 2 in A B C gives B C A.
  FItems.insert(FItems.begin() + newIndex, item);
}

void TList::Pack() { std::erase(FItems, nullptr); }

void TList::Sort(const TCompare& compare) {
  std::stable_sort(FItems.begin(), FItems.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Notify(void*, TListNotification) {}
