#pragma once
// TList, a list of pointers with range-checked access, and TObjectList, which may own
// the objects it holds.
#include <functional>
#include <vector>

enum TListNotification : unsigned char { lnAdded, lnExtracted, lnDeleted };

class TList {
 public:
  using TCompare = std::function<int(void* item1, void* item2)>;

  TList() = default;
  virtual ~TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // A larger count appends null items; a smaller one deletes from the end.
  void SetCount(int count);
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int capacity);

  // Bad indexes raise EListError "List index out of bounds (%d)".
  void* Get(int index) const;
  void Put(int index, void* item);
  void* Items(int index) const { return Get(index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Deletes the first occurrence; its former index, or -1.
  int Remove(void* item);
  // Takes the first occurrence out without deleting it; nullptr when absent.
  void* Extract(void* item);
  int IndexOf(const void* item) const;
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  // Drops the null items.
  void Pack();
  void Sort(const TCompare& compare);

 protected:
  // Told about every non-null item that enters or leaves the list.
  virtual void Notify(void* item, TListNotification action);
  void CheckIndex(int index, int count) const;

 private:
  std::vector<void*> FItems;
};

// Holds objects of class T; with OwnsObjects it deletes what it deletes, clears or replaces.
template <class T>
class TObjectList : public TList {
 public:
  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override { Clear(); }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool ownsObjects) { FOwnsObjects = ownsObjects; }

  T* Items(int index) const { return static_cast<T*>(Get(index)); }
  void Put(int index, T* item) { TList::Put(index, item); }
  T* First() const { return static_cast<T*>(TList::First()); }
  T* Last() const { return static_cast<T*>(TList::Last()); }
  int Add(T* item) { return TList::Add(item); }
  void Insert(int index, T* item) { TList::Insert(index, item); }
  int Remove(T* item) { return TList::Remove(item); }
  T* Extract(T* item) { return static_cast<T*>(TList::Extract(item)); }
  int IndexOf(const T* item) const { return TList::IndexOf(item); }

 protected:
  void Notify(void* item, TListNotification action) override {
    if (FOwnsObjects && action == lnDeleted) delete static_cast<T*>(item);
    TList::Notify(item, action);
  }

 private:
  bool FOwnsObjects;
};
