/*
 * Keeps file mappings as zero-filled blocks of process memory, with handles, names and views all
 * guarded by the kernel lock. Mapping a view records a shared reference to the block under its
 * address, so handle and view can be released in either order.
 */
#include "platform/win/FileMapping.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/Kernel.h"
#include "platform/win/KernelObjects.h"

namespace {

class MappingObject : public KernelObject {
 public:
  explicit MappingObject(DWORD size) : FBytes(size, 0) {}
  bool SignaledFor(DWORD) const override { return false; }
  bool Acquire(DWORD) override { return false; }
  uint8_t* Bytes() { return FBytes.data(); }

 private:
  // Never resized after construction, since views hand out its address.
  std::vector<uint8_t> FBytes;
};

// Each view holds its block; one block may be mapped several times.
std::multimap<const void*, std::shared_ptr<MappingObject>>& ViewsLocked() {
  static TProcessWide<std::multimap<const void*, std::shared_ptr<MappingObject>>> views;
  return views.Get();
}

}  // namespace

HANDLE CreateFileMapping(void*, DWORD, DWORD size, const String& name) {
  std::lock_guard lock(KernelLock());
  if (!name.empty()) {
    if (auto existing = FindNamedObjectLocked(name)) {
      if (!std::dynamic_pointer_cast<MappingObject>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      // The handle is still valid; this code is how the caller learns that the block was there
      // before and that its size argument was ignored.
      SetLastError(ERROR_ALREADY_EXISTS);
      return AddHandleLocked(existing);
    }
  }
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto mapping = std::make_shared<MappingObject>(size);
  if (!name.empty()) NameObjectLocked(name, mapping);
  // Clears an older ERROR_ALREADY_EXISTS that would make a new block look like an existing one.
  SetLastError(ERROR_SUCCESS);
  return AddHandleLocked(mapping);
}

HANDLE OpenFileMapping(DWORD, BOOL, const String& name) {
  std::lock_guard lock(KernelLock());
  // The cast gives null both for an unknown name and for another kind of object, so both report
  // ERROR_FILE_NOT_FOUND.
  auto mapping = std::dynamic_pointer_cast<MappingObject>(FindNamedObjectLocked(name));
  if (!mapping) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return AddHandleLocked(mapping);
}

void* MapViewOfFile(HANDLE mapping, DWORD) {
  std::lock_guard lock(KernelLock());
  auto object = std::dynamic_pointer_cast<MappingObject>(ObjectOfHandleLocked(mapping));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* view = object->Bytes();
  ViewsLocked().emplace(view, object);
  return view;
}

BOOL UnmapViewOfFile(const void* view) {
  std::lock_guard lock(KernelLock());
  auto found = ViewsLocked().find(view);
  if (found == ViewsLocked().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Erases by iterator to end one view; erasing by address would end every view of the block.
  ViewsLocked().erase(found);
  return TRUE;
}
