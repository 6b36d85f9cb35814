// Loading the engine library and binding its exports by name.
#include "engine/DiscBurnerSDKExports.h"

#include "platform/win/Libraries.h"

namespace {
TEngineExports gExports;
HMODULE gLibrary = nullptr;

template <typename F>
bool Bind(F& slot, const char* name) {
  slot = reinterpret_cast<F>(GetProcAddress(gLibrary, name));
  return slot != nullptr;
}
}  // namespace

TEngineExports& Engine() { return gExports; }

int LoadEngineLibrary(const char16_t* fileName) {
  gLibrary = LoadLibrary(fileName);
  if (gLibrary == nullptr) return 1;
  bool allFound = true;
  // Every export is looked up, also after a miss.
#define ENGINE_BIND(name, params) allFound = Bind(gExports.name, #name) && allFound;
  ENGINE_EXPORTS(ENGINE_BIND)
#undef ENGINE_BIND
  if (allFound) return 0;
  FreeLibrary(gLibrary);
  gLibrary = nullptr;
  gExports = TEngineExports{};
  return 2;
}

void FreeEngineLibrary() {
  if (gLibrary == nullptr) return;
  gExports.DeInitialize();
  FreeLibrary(gLibrary);
  gLibrary = nullptr;
  gExports = TEngineExports{};
}
