// libFuzzer's entry into one of the crash library's fuzz targets; the build
// names the target's routine in KOV_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

int KOV_FUZZ_TARGET(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KOV_FUZZ_TARGET(data, size); }
