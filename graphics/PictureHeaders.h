#pragma once
// The header readers over any stream: what the file readers of
// VadGDIPPicture.h run once the file is open. Each leaves width and height
// as found (0 when not found) and never reads past the stream's end.
#include <cstdint>

#include "platform/rtl/Streams.h"

void ReadJPEGSize(TStream& stream, uint32_t& width, uint32_t& height);
void ReadPNGSize(TStream& stream, uint32_t& width, uint32_t& height);
void ReadGIFSize(TStream& stream, uint32_t& width, uint32_t& height);
void ReadBMPSize(TStream& stream, uint32_t& width, uint32_t& height);
void ReadTIFFSize(TStream& stream, uint32_t& width, uint32_t& height);
