#pragma once
// A small GIF writer for saving labels, since the GDI+ stand-in has no GIF
// encoder: colours are mapped to a fixed 6 x 7 x 6 palette, fully transparent
// pixels to a transparent index, and the LZW stream keeps to 9-bit codes.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// Pixels are ARGB values, row by row from the top.
TBytes EncodeGif(int width, int height, const std::vector<uint32_t>& pixels);
