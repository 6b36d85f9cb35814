#pragma once
// Item-ID lists: the shell's packed paths. Each item starts with a 16-bit
// byte count that includes the count itself; a zero count ends the list; the
// empty list (only the terminator) is the desktop.
//
// Our items carry this payload after the count: a signature byte, a flags
// byte and the item's name as UTF-8 with a terminating zero. The desktop is
// the home folder; its children are the home folder's entries and the
// computer item, which stands for the file system's root.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/RtlTypes.h"
#include "platform/shell/ShellTypes.h"

struct SHITEMID {
  uint16_t cb;
  uint8_t abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;
using PCUIDLIST_RELATIVE = const ITEMIDLIST*;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The shell's task allocator: blocks come zero-filled.
class IMalloc {
 public:
  virtual ~IMalloc() = default;
  virtual void* Alloc(size_t size) = 0;
  virtual void Free(void* block) = 0;
};
HRESULT SHGetMalloc(IMalloc** allocator);
void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* block);

// Size of a list including its terminator; 0 for nullptr.
UINT ILGetSize(LPCITEMIDLIST list);
bool ILIsEmpty(LPCITEMIDLIST list);
// The item after the first, nullptr at the terminator.
LPITEMIDLIST ILGetNext(LPCITEMIDLIST list);
// The last item (the list itself when it is empty).
LPITEMIDLIST ILFindLastID(LPCITEMIDLIST list);
// Cuts the last item off in place; false for the empty list.
bool ILRemoveLastID(LPITEMIDLIST list);
// New lists from the task allocator.
LPITEMIDLIST ILClone(LPCITEMIDLIST list);
LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST list);
LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second);
void ILFree(LPITEMIDLIST list);
// Byte-wise equality of two lists.
bool ILIsEqual(LPCITEMIDLIST a, LPCITEMIDLIST b);

// Our payload.
constexpr uint8_t ITEM_SIGNATURE = 0x4B;
constexpr uint8_t ITEM_FOLDER = 0x01;
constexpr uint8_t ITEM_HIDDEN = 0x02;
constexpr uint8_t ITEM_COMPUTER = 0x04;

// A one-item list; nullptr when the name does not fit a 16-bit count.
LPITEMIDLIST MakeItemIDList(const std::string& utf8Name, uint8_t flags);
// The payload of the first item; false when it is not one of ours.
bool ReadItemID(LPCITEMIDLIST item, std::string& utf8Name, uint8_t& flags);
