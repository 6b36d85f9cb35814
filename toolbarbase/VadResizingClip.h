#pragma once
// The edge a window is being sized from.
#include <cstdint>

namespace vad_toolbar {

enum TResizingClip : uint8_t { rcLeft, rcTop, rcRight, rcBottom };

}  // namespace vad_toolbar
