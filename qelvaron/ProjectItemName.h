#pragma once
// The name of a project item: a tree holds one for each of many thousand
// files, and most names are short. Up to kInline characters lie in the item
// itself; a longer name takes a block of its own, without malloc's rounding
// for a string's spare room and end mark.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class ItemName {
 public:
  static constexpr std::size_t kInline = 15;

  ItemName() = default;
  ItemName(std::u16string_view text) { Assign(text); }
  ItemName(const std::u16string& text) : ItemName(std::u16string_view(text)) {}
  ItemName(const char16_t* text) : ItemName(std::u16string_view(text)) {}
  ItemName(const ItemName& other) : ItemName(other.view()) {}
  ItemName(ItemName&& other) noexcept;
  ItemName& operator=(const ItemName& other);
  ItemName& operator=(ItemName&& other) noexcept;
  ~ItemName() { Free(); }

  std::u16string_view view() const { return {data(), size()}; }
  operator std::u16string_view() const { return view(); }
  std::u16string str() const { return std::u16string(view()); }
  const char16_t* data() const { return OnHeap() ? HeapChars() : chars_; }
  std::size_t size() const { return OnHeap() ? HeapSize() : size_; }
  bool empty() const { return size() == 0; }
  const char16_t* begin() const { return data(); }
  const char16_t* end() const { return data() + size(); }

  friend bool operator==(const ItemName& a, std::u16string_view b) { return a.view() == b; }
  friend std::u16string operator+(std::u16string a, const ItemName& b) { return a.append(b.view()); }

 private:
  // A name on the heap keeps its block and length at the start of chars_.
  struct Heap {
    char16_t* Chars;
    uint32_t Size;
  };
  static_assert(sizeof(Heap) <= sizeof(char16_t) * kInline);
  static constexpr uint16_t kOnHeap = UINT16_MAX;
  bool OnHeap() const { return size_ == kOnHeap; }
  Heap HeapOf() const;
  char16_t* HeapChars() const { return HeapOf().Chars; }
  std::size_t HeapSize() const { return HeapOf().Size; }
  void Assign(std::u16string_view text);
  void Free();

  char16_t chars_[kInline]{};
  uint16_t size_ = 0;  // kOnHeap for a name on the heap
};

static_assert(sizeof(ItemName) == 32);

}  // namespace qel
