/*
 * Pins the byte layout of item id lists and the calls that join, copy, compare and shorten them.
 * Lists returned by these calls belong to the caller and are released with ILFree.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/shell/ItemIdLists.h"

namespace {

// Copies the two bytes out, since an item may start at an odd offset such as 9, where a direct
// 16-bit read would be misaligned.
uint16_t CountAt(const void* list, size_t offset) {
  uint16_t count;
  std::memcpy(&count, static_cast<const uint8_t*>(list) + offset, 2);
  return count;
}

TEST(ItemIdLists, ItemsCountThemselvesAndEndWithZero) {
  LPITEMIDLIST first = MakeItemIDList("docs", ITEM_FOLDER);
  LPITEMIDLIST second = MakeItemIDList("a.txt", 0);
  LPITEMIDLIST list = ILCombine(first, second);
  // count(2) + signature + flags + name + terminating zero
  EXPECT_EQ(CountAt(list, 0), 2 + 2 + 4 + 1);
  // The first item fills bytes 0 to 8, so the second starts at 9 and ends at 19; the two-byte zero
  // count there makes 21 in all.
  EXPECT_EQ(CountAt(list, 9), 2 + 2 + 5 + 1);
  EXPECT_EQ(CountAt(list, 19), 0);
  EXPECT_EQ(ILGetSize(list), 21u);

  std::string name;
  uint8_t flags = 0;
  ASSERT_TRUE(ReadItemID(ILFindLastID(list), name, flags));
  EXPECT_EQ(name, "a.txt");
  EXPECT_EQ(flags, 0);
  LPITEMIDLIST clone = ILClone(list);
  EXPECT_TRUE(ILIsEqual(clone, list));
  ASSERT_TRUE(ILRemoveLastID(clone));
  EXPECT_TRUE(ILIsEqual(clone, first));
  ASSERT_TRUE(ILRemoveLastID(clone));
  EXPECT_TRUE(ILIsEmpty(clone));
  // An empty list is still two bytes, its closing zero count, and has nothing left to remove.
  EXPECT_FALSE(ILRemoveLastID(clone));
  EXPECT_EQ(ILGetSize(clone), 2u);
  for (LPITEMIDLIST owned : {first, second, list, clone}) ILFree(owned);
}

TEST(ItemIdLists, NullAndForeignListsAreHandled) {
  EXPECT_EQ(ILGetSize(nullptr), 0u);
  EXPECT_TRUE(ILIsEmpty(nullptr));
  LPITEMIDLIST joined = ILCombine(nullptr, nullptr);
  EXPECT_EQ(ILGetSize(joined), 2u);
  // A foreign item (no signature, no terminating zero in the payload) is not read.
  const uint8_t foreign[] = {5, 0, 0x11, 0x22, 0x33, 0, 0};
  std::string name;
  uint8_t flags = 0;
  EXPECT_FALSE(ReadItemID(reinterpret_cast<LPCITEMIDLIST>(foreign), name, flags));
  ILFree(joined);
}

}  // namespace
