/*
 * Keeps short names inline and longer ones in an owned heap block, whose pointer and length are
 * packed into the same character array.
 */
#include "qelvaron/ProjectItemName.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qel {

ItemName::Heap ItemName::HeapOf() const {
  // Copied out because chars_ is aligned only for char16_t.
  Heap heap;
  std::memcpy(&heap, chars_, sizeof(heap));
  return heap;
}

// Frees nothing, so no block may be held; 15 characters stay inline, 16 allocate.
void ItemName::Assign(std::u16string_view text) {
  if (text.size() <= kInline) {
    std::copy(text.begin(), text.end(), chars_);
    size_ = static_cast<uint16_t>(text.size());
    return;
  }
  Heap heap{new char16_t[text.size()], static_cast<uint32_t>(text.size())};
  std::copy(text.begin(), text.end(), heap.Chars);
  std::memcpy(chars_, &heap, sizeof(heap));
  size_ = kOnHeap;
}

void ItemName::Free() {
  if (OnHeap()) delete[] HeapChars();
  size_ = 0;
}

// The bytes move as they are: a name on the heap hands its block over.
ItemName::ItemName(ItemName&& other) noexcept : size_(other.size_) {
  std::memcpy(chars_, other.chars_, sizeof(chars_));
  // Keeps the other's destructor from deleting the block taken here.
  other.size_ = 0;
}

ItemName& ItemName::operator=(const ItemName& other) {
  if (this != &other) {
    // Allocates first: if that throws, this name is unchanged.
    ItemName copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ItemName& ItemName::operator=(ItemName&& other) noexcept {
  if (this != &other) {
    Free();
    std::memcpy(chars_, other.chars_, sizeof(chars_));
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace qel
