/*
 * Checks the order and index rules of the pointer list, and who deletes the objects held by a
 * TObjectList. Tracked objects add their names to a log as they are destroyed, so the log tells
 * both whether and when the list deleted one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Lists.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Records its own destruction, so ownership mistakes show as wrong logs (or ASan reports).
struct Tracked {
  // The log is kept by reference, so it must outlive every Tracked that uses it.
  Tracked(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
  ~Tracked() { Log.push_back(Name); }
  std::vector<std::string>& Log;
  std::string Name;
};

TEST(List, KeepsOrderAndChecksIndexes) {
  int a = 1, b = 2, c = 3;
  TList list;
  list.Add(&a);
  list.Add(nullptr);
  list.Insert(0, &c);
  // The list is now c, a, null, b. Move makes it a, null, b, c, Exchange b, null, a, c, and Pack
  // b, a, c, so a is found at 1. Once a and c are gone only b is left, and index 1 is out of
  // range.
  list.Add(&b);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.First(), &c);
  EXPECT_EQ(list.Last(), &b);
  list.Move(0, 3);
  EXPECT_EQ(list.Items(3), &c);
  list.Exchange(0, 2);
  EXPECT_EQ(list.Items(0), &b);
  list.Pack();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.Remove(&a), -1);
  EXPECT_EQ(list.Extract(&c), &c);
  EXPECT_EQ(list.Count(), 1);
  for (int bad : {-1, 1}) {
    try {
      list.Get(bad);
      ADD_FAILURE();
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), bad < 0 ? u"List index out of bounds (-1)" : u"List index out of bounds (1)");
    }
  }
  EXPECT_THROW(list.Insert(2, &a), EListError);
  EXPECT_THROW(TList().First(), EListError);
}

TEST(List, SortsWithTheCallersOrder) {
  int values[] = {3, 1, 2};
  TList list;
  for (int& v : values) list.Add(&v);
  list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
  EXPECT_EQ(*static_cast<int*>(list.Items(0)), 1);
  EXPECT_EQ(*static_cast<int*>(list.Items(2)), 3);
}

TEST(ObjectList, OwnsWhatItDeletesButNotWhatItExtracts) {
  std::vector<std::string> log;
  auto* kept = new Tracked(log, "extracted");
  {
    TObjectList<Tracked> list;
    list.Add(new Tracked(log, "deleted"));
    list.Add(kept);
    list.Add(new Tracked(log, "replaced"));
    list.Add(new Tracked(log, "cleared"));
    list.Delete(0);
    EXPECT_EQ(log, (std::vector<std::string>{"deleted"}));
    // Extract hands the object back without destroying it, so the log ends with four names and the
    // test has to delete kept itself.
    EXPECT_EQ(list.Extract(kept), kept);
    list.Put(0, new Tracked(log, "destroyed with the list"));
    EXPECT_EQ(log.back(), "replaced");
    list.SetCount(1);
    EXPECT_EQ(log.back(), "cleared");
  }
  EXPECT_EQ(log.back(), "destroyed with the list");
  EXPECT_EQ(log.size(), 4u);
  delete kept;
}

TEST(ObjectList, WithoutOwnershipLeavesObjectsAlone) {
  std::vector<std::string> log;
  // This object lives on the stack, so neither Clear nor the list's destructor may delete it.
  Tracked item(log, "item");
  {
    TObjectList<Tracked> list(false);
    list.Add(&item);
    list.Clear();
    list.Add(&item);
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
