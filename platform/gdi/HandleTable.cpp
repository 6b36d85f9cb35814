// The handle table of drawing objects and device contexts.
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GuiResources.h"

namespace {

// Owns the process's drawing objects and device contexts in two maps, each entry keyed by the
// address of what it owns; that address is also the handle given out. AddObject and AddDc take
// ownership, FindObject and FindDc lend a raw pointer, and RemoveObject and RemoveDc end the
// lifetime. One mutex guards both maps, but only inside each function, so a pointer from a find
// stays valid only until its handle is removed.
struct Tables {
  std::mutex lock;
  std::unordered_map<const void*, std::unique_ptr<GdiObject>> objects;
  std::unordered_map<const void*, std::unique_ptr<DeviceContext>> contexts;
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  // The address is read before the move, because object is null afterwards.
  const void* key = object.get();
  tables.objects.emplace(key, std::move(object));
  return static_cast<HGDIOBJ>(const_cast<void*>(key));
}

// Icons, regions and stock objects go through AddObject too, so they count; device contexts sit in
// the other map and do not.
DWORD GetGuiResources(HANDLE, DWORD flags) {
  if (flags != GR_GDIOBJECTS) return 0;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  return static_cast<DWORD>(tables.objects.size());
}

GdiObject* FindObject(const void* handle) {
  if (handle == nullptr) return nullptr;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  auto found = tables.objects.find(handle);
  return found == tables.objects.end() ? nullptr : found->second.get();
}

void RemoveObject(const void* handle) {
  // Declared before the guard, so it is destroyed after the guard: the object's destructor runs
  // with the mutex already released.
  std::unique_ptr<GdiObject> removed;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  auto found = tables.objects.find(handle);
  if (found == tables.objects.end()) return;
  removed = std::move(found->second);
  tables.objects.erase(found);
}

DeviceContext* FindDc(HDC dc) {
  if (dc == nullptr) return nullptr;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  auto found = tables.contexts.find(dc);
  return found == tables.contexts.end() ? nullptr : found->second.get();
}

HDC AddDc(std::unique_ptr<DeviceContext> context) {
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  const void* key = context.get();
  tables.contexts.emplace(key, std::move(context));
  return static_cast<HDC>(const_cast<void*>(key));
}

void RemoveDc(HDC dc) {
  std::unique_ptr<DeviceContext> removed;
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  auto found = tables.contexts.find(dc);
  if (found == tables.contexts.end()) return;
  removed = std::move(found->second);
  tables.contexts.erase(found);
}

// Walks every context under the lock and compares the four selectable handles; DeleteObject uses
// the answer to refuse an object still in use.
bool IsSelectedAnywhere(HGDIOBJ object) {
  Tables& tables = TheTables();
  std::lock_guard guard(tables.lock);
  for (const auto& [key, context] : tables.contexts) {
    const DcState& state = context->state;
    if (AsObject(state.pen) == object || AsObject(state.brush) == object || AsObject(state.font) == object ||
        AsObject(state.bitmap) == object)
      return true;
  }
  return false;
}
