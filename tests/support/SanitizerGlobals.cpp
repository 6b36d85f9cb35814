// Linked into every sanitized test program. With both sanitizers on, the
// compiler hands the address sanitizer each undefined-behaviour check's static
// record as a global to guard, dozens of them for every real global, so
// that registering them and poisoning their padding would take a large part of
// every test process's start. Nothing but the sanitizer's own runtime reads those
// records, so only the program's own globals are passed on; they stay guarded.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace {

// The address sanitizer's description of one global, as the compiler lays it out.
struct SanitizedGlobal {
  std::uintptr_t begin;
  std::uintptr_t size;
  std::uintptr_t sizeWithRedZone;
  const char* name;
  const char* moduleName;
  std::uintptr_t hasDynamicInit;
  const void* location;
  std::uintptr_t odrIndicator;
};

using GlobalsCall = void (*)(SanitizedGlobal*, std::uintptr_t);

bool IsCheckRecord(const SanitizedGlobal& global) {
  static constexpr char kPrefix[] = "*.Lubsan_";
  return global.name && std::strncmp(global.name, kPrefix, sizeof kPrefix - 1) == 0;
}

// Calls `next` once for each unbroken run of the program's own globals, so that
// registering and unregistering see the same entries in place.
void ForEachOwnRun(SanitizedGlobal* globals, std::uintptr_t count, GlobalsCall next) {
  std::uintptr_t i = 0;
  while (i < count) {
    while (i < count && IsCheckRecord(globals[i])) ++i;
    const std::uintptr_t start = i;
    while (i < count && !IsCheckRecord(globals[i])) ++i;
    if (i > start) next(globals + start, i - start);
  }
}

GlobalsCall Runtime(const char* name) { return reinterpret_cast<GlobalsCall>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" void __asan_register_globals(SanitizedGlobal* globals, std::uintptr_t count) {
  static const GlobalsCall next = Runtime("__asan_register_globals");
  ForEachOwnRun(globals, count, next);
}

extern "C" void __asan_unregister_globals(SanitizedGlobal* globals, std::uintptr_t count) {
  static const GlobalsCall next = Runtime("__asan_unregister_globals");
  ForEachOwnRun(globals, count, next);
}
