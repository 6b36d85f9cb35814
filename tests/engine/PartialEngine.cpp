// A library that offers only some of the engine's exports, so binding it
// must fail with the structure error.
#include <cstdint>

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

PARTIAL_EXPORT int32_t Abort() { return 0; }
PARTIAL_EXPORT int32_t Initialize(int32_t, uint8_t) { return 0; }
PARTIAL_EXPORT int32_t DeInitialize() { return 0; }
