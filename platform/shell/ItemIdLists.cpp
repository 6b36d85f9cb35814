/*
 * Builds, walks and copies item-ID lists as raw bytes: an item's count added to its address gives
 * the next item, and a zero count stops the walk. New lists come from one calloc-backed allocator,
 * whose zero fill supplies the terminators that the copying code does not write. MakeItemIDList
 * and ReadItemID share one payload layout and must change together. The walks have no other limit,
 * so a list passed in must be terminated.
 */
#include "platform/shell/ItemIdLists.h"

#include <cstdlib>
#include <cstring>

namespace {

class TTaskAllocator : public IMalloc {
 public:
  // calloc may return null for size 0, so at least one byte is requested.
  void* Alloc(size_t size) override { return std::calloc(1, size == 0 ? 1 : size); }
  void Free(void* block) override { std::free(block); }
};

TTaskAllocator& TaskAllocator() {
  static TTaskAllocator allocator;
  return allocator;
}

uint16_t ItemSize(LPCITEMIDLIST list) {
  uint16_t size;
  // Items can start at odd addresses after a name of odd length, so the count is copied out
  // instead of read through a pointer.
  std::memcpy(&size, list, sizeof size);
  return size;
}

const uint8_t* Bytes(LPCITEMIDLIST list) { return reinterpret_cast<const uint8_t*>(list); }

// Bytes of the items without the terminator.
UINT ContentSize(LPCITEMIDLIST list) {
  // Items of 8 and 10 bytes give 18, and ILGetSize then reports 20.
  UINT total = 0;
  for (auto* item = list; ItemSize(item) != 0;) {
    total += ItemSize(item);
    item = reinterpret_cast<LPCITEMIDLIST>(Bytes(list) + total);
  }
  return total;
}

LPITEMIDLIST CopyBytes(const uint8_t* bytes, UINT contentSize) {
  // The two extra bytes stay zero and form the terminator; content size 0 thus yields a valid
  // empty list.
  auto* copy = static_cast<uint8_t*>(CoTaskMemAlloc(contentSize + 2));
  if (contentSize) std::memcpy(copy, bytes, contentSize);
  return reinterpret_cast<LPITEMIDLIST>(copy);
}

}  // namespace

HRESULT SHGetMalloc(IMalloc** allocator) {
  if (!allocator) return E_INVALIDARG;
  *allocator = &TaskAllocator();
  return S_OK;
}

void* CoTaskMemAlloc(size_t size) { return TaskAllocator().Alloc(size); }
void CoTaskMemFree(void* block) { TaskAllocator().Free(block); }

UINT ILGetSize(LPCITEMIDLIST list) { return list ? ContentSize(list) + 2 : 0; }

bool ILIsEmpty(LPCITEMIDLIST list) { return !list || ItemSize(list) == 0; }

LPITEMIDLIST ILGetNext(LPCITEMIDLIST list) {
  if (ILIsEmpty(list)) return nullptr;
  auto* next = reinterpret_cast<LPCITEMIDLIST>(Bytes(list) + ItemSize(list));
  return ItemSize(next) == 0 ? nullptr : const_cast<LPITEMIDLIST>(next);
}

LPITEMIDLIST ILFindLastID(LPCITEMIDLIST list) {
  auto* last = list;
  while (auto* next = ILGetNext(last)) last = next;
  return const_cast<LPITEMIDLIST>(last);
}

bool ILRemoveLastID(LPITEMIDLIST list) {
  if (ILIsEmpty(list)) return false;
  // Zeroing the count turns the last item into the terminator. The block keeps its size, and
  // removing the only item leaves the empty list.
  std::memset(ILFindLastID(list), 0, 2);
  return true;
}

LPITEMIDLIST ILClone(LPCITEMIDLIST list) { return list ? CopyBytes(Bytes(list), ContentSize(list)) : nullptr; }

LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST list) { return list ? CopyBytes(Bytes(list), ItemSize(list)) : nullptr; }

LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  const UINT firstSize = first ? ContentSize(first) : 0;
  const UINT secondSize = second ? ContentSize(second) : 0;
  // A null list counts as empty, so two nulls give a new empty list and not nullptr. The second
  // list starts where the first one's terminator would be.
  auto* joined = static_cast<uint8_t*>(CoTaskMemAlloc(firstSize + secondSize + 2));
  if (firstSize) std::memcpy(joined, first, firstSize);
  if (secondSize) std::memcpy(joined + firstSize, second, secondSize);
  return reinterpret_cast<LPITEMIDLIST>(joined);
}

void ILFree(LPITEMIDLIST list) { CoTaskMemFree(list); }

bool ILIsEqual(LPCITEMIDLIST a, LPCITEMIDLIST b) {
  // Two nulls are equal, but null and an empty list are not.
  if (!a || !b) return a == b;
  const UINT size = ILGetSize(a);
  // Comparing sizes first keeps memcmp inside both lists. The flags bytes take part, so the same
  // name with other flags is unequal.
  return size == ILGetSize(b) && std::memcmp(a, b, size) == 0;
}

LPITEMIDLIST MakeItemIDList(const std::string& utf8Name, uint8_t flags) {
  // Count, signature, flags, name and closing zero: "ab" needs 7 bytes, and 9 are allocated with
  // the terminator. The longest name that fits has 65530 bytes.
  const size_t itemSize = 2 + 2 + utf8Name.size() + 1;
  if (itemSize > 0xFFFF) return nullptr;
  auto* bytes = static_cast<uint8_t*>(CoTaskMemAlloc(itemSize + 2));
  const auto count = static_cast<uint16_t>(itemSize);
  std::memcpy(bytes, &count, 2);
  bytes[2] = ITEM_SIGNATURE;
  bytes[3] = flags;
  std::memcpy(bytes + 4, utf8Name.data(), utf8Name.size());
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

bool ReadItemID(LPCITEMIDLIST item, std::string& utf8Name, uint8_t& flags) {
  if (ILIsEmpty(item)) return false;
  const uint16_t size = ItemSize(item);
  const uint8_t* bytes = Bytes(item);
  // Five bytes is an item with an empty name. The last byte must be the closing zero that
  // MakeItemIDList leaves.
  if (size < 5 || bytes[2] != ITEM_SIGNATURE || bytes[size - 1] != 0) return false;
  flags = bytes[3];
  utf8Name.assign(reinterpret_cast<const char*>(bytes + 4), size - 5);
  // A zero inside the name is refused, but by then both outputs are written, so callers must not
  // use them after false.
  return utf8Name.find('\0') == std::string::npos;
}
