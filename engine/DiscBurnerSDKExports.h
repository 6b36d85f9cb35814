#pragma once
// The engine library's export table: every export bound by name at load.
// Internal to the engine binding.
#include <cstdint>

#include "engine/EngineInterface.h"

// One typed entry per export; null until the library is loaded.
struct TEngineExports {
#define ENGINE_EXPORT_FIELD(name, params) int32_t(*name) params = nullptr;
  ENGINE_EXPORTS(ENGINE_EXPORT_FIELD)
#undef ENGINE_EXPORT_FIELD
};

// The process-wide table of the loaded engine.
TEngineExports& Engine();

// 0 loaded and bound, 1 the file cannot be loaded, 2 an export is missing.
int LoadEngineLibrary(const char16_t* fileName);
// DeInitialize, then unload.
void FreeEngineLibrary();
