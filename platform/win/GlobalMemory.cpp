/*
 * Keeps global memory blocks in a table keyed by handle, under one mutex. Each call looks its
 * handle up there before touching the block, and the table owns the block until GlobalFree.
 */
#include "platform/win/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

struct TBlock {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

std::mutex gBlocksLock;
std::map<HANDLE, std::unique_ptr<TBlock>> gBlocks;

// The block of a handle, with gBlocksLock held; nullptr (and the error set) when unknown.
TBlock* FindBlock(HANDLE handle) {
  const auto found = gBlocks.find(handle);
  if (found != gBlocks.end()) return found->second.get();
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace

HANDLE GlobalAlloc(UINT, size_t bytes) {
  try {
    auto block = std::make_unique<TBlock>();
    block->bytes.resize(bytes);
    // The handle is the address of the TBlock, not of its bytes, so callers need GlobalLock to
    // reach the data.
    HANDLE handle = block.get();
    std::lock_guard lock(gBlocksLock);
    gBlocks.emplace(handle, std::move(block));
    return handle;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  } catch (const std::length_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

void* GlobalLock(HANDLE handle) {
  std::lock_guard lock(gBlocksLock);
  TBlock* block = FindBlock(handle);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HANDLE handle) {
  std::lock_guard lock(gBlocksLock);
  TBlock* block = FindBlock(handle);
  if (!block) return FALSE;
  // A surplus unlock stays at 0 instead of going negative.
  if (block->locks > 0) --block->locks;
  // FALSE also means the last lock is gone; the cleared error tells that from an unknown handle.
  SetLastError(ERROR_SUCCESS);
  return block->locks > 0 ? TRUE : FALSE;
}

HANDLE GlobalFree(HANDLE handle) {
  std::lock_guard lock(gBlocksLock);
  // The lock count is not consulted: freeing a locked block leaves its GlobalLock pointers
  // dangling.
  if (!FindBlock(handle)) return handle;
  gBlocks.erase(handle);
  return nullptr;
}

size_t GlobalSize(HANDLE handle) {
  std::lock_guard lock(gBlocksLock);
  TBlock* block = FindBlock(handle);
  return block ? block->bytes.size() : 0;
}
