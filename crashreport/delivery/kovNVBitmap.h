#pragma once
// The screenshot that travels with a bug report: a 32-bit bitmap (blue,
// green, red and a zero byte per pixel, rows bottom-up) written as BMP or as
// a small indexed PNG whose depth is chosen to meet a size goal, and scaled
// down for previews.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/RtlTypes.h"

enum TPngFormat : uint8_t { pf256Colors, pf16Grays, pf50kb, pf100kb, pf200kb, pf300kb };

// The size goal of a format, 0 for none.
uint32_t PngSizeLimit(TPngFormat format);

class TINVBitmap;
using INVBitmap = std::shared_ptr<TINVBitmap>;

class TINVBitmap {
 public:
  // A zero-filled bitmap; nullptr for an empty or too large size.
  static INVBitmap Create(int32_t width, int32_t height);

  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Row y counted from the bottom, as the bytes lie in memory.
  uint8_t* Row(int32_t y) { return FBits.data() + size_t(y) * size_t(FWidth) * 4; }
  const uint8_t* Row(int32_t y) const { return FBits.data() + size_t(y) * size_t(FWidth) * 4; }
  const std::vector<uint8_t>& Bits() const { return FBits; }

  AnsiString AsBmpStr() const;
  // Empty on failure. The bitmap itself is never changed.
  AnsiString AsPngStr(TPngFormat format) const;
  bool SaveBmp(const String& fileName) const;
  bool SavePng(const String& fileName, TPngFormat format) const;
  // A resampled copy inside the box width x height, the aspect ratio kept.
  INVBitmap Zoom(int32_t width, int32_t height) const;

 private:
  TINVBitmap(int32_t width, int32_t height);
  int32_t FWidth;
  int32_t FHeight;
  std::vector<uint8_t> FBits;
};

// The PNG pieces, open for tests.
using TPngPalette = std::vector<uint8_t>;  // red, green, blue per entry
// The palette of at most 256 colours found by Wu's quantisation, 768 bytes.
TPngPalette QuantizeColors(const TINVBitmap& bitmap);
// The file from palette and filtered rows (top row first); empty on failure.
AnsiString AssemblePng(int32_t width, int32_t height, const TPngPalette& palette, const std::vector<uint8_t>& rows);
AnsiString ColorPng(const TINVBitmap& bitmap);
AnsiString GrayPng(const TINVBitmap& bitmap);
// The gray value of a pixel and its index among the 16 levels.
uint8_t GrayOf(uint8_t blue, uint8_t green, uint8_t red);
uint8_t GrayLevelIndex(uint8_t gray);

// Mitchell-Netravali resampling of source into destination.
void ResampleMitchell(const TINVBitmap& source, TINVBitmap& destination);
