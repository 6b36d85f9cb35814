/*
 * Encodes a bitmap as an indexed PNG, with a palette of up to 256 found colours and a byte per
 * pixel, or with 16 fixed grays and two pixels per byte. ColorPng and GrayPng read the rows from
 * the last to the first, because PNG starts at the top, and put a zero filter byte before each.
 * AssemblePng takes the bit depth from the palette's size, compresses the rows and wraps
 * everything in chunks. If compression fails, the result is empty.
 */
#include <zlib.h>

#include <array>

#include "crashreport/delivery/kovNVBitmap.h"
#include "crashreport/foundation/kovZip.h"

namespace {

// GrayLevelIndex returns positions in this table and GrayPng writes it out as the palette, so both
// depend on the same order.
constexpr std::array<uint8_t, 16> kGrayLevels = {0,   28,  52,  73,  92,  109, 125, 140,
                                                 155, 170, 185, 199, 213, 227, 241, 255};

void PutBe32(AnsiString& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void PutChunk(AnsiString& out, const char* type, const AnsiString& data) {
  PutBe32(out, uint32_t(data.size()));
  const AnsiString typed = AnsiString(type, 4) + data;
  out += typed;
  // The checksum covers the type and the data but not the length. PNG wants it started from all
  // ones and inverted at the end, hence both constants.
  PutBe32(out, CalcCrc32(0xFFFFFFFFu, typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// The zlib stream of the rows: header 78 01, raw deflate, Adler-32.
AnsiString ZlibStream(const std::vector<uint8_t>& rows) {
  // Leaves room for rows that do not compress: 1000 bytes get a buffer of 1112.
  std::vector<uint8_t> packed(rows.size() * 11 / 10 + 12);
  const uint32_t length = DeflateBuf(rows.data(), packed.data(), uint32_t(rows.size()), uint32_t(packed.size()));
  if (length == 0) return {};
  AnsiString stream = "\x78\x01";
  stream.append(reinterpret_cast<const char*>(packed.data()), length);
  // Taken over the rows before compression and stored with the high byte first, as zlib readers
  // expect.
  PutBe32(stream, uint32_t(adler32(1, rows.data(), uInt(rows.size()))));
  return stream;
}

// Adds up the differences of the three channels; on a tie the earlier entry wins.
uint8_t NearestEntry(const TPngPalette& palette, uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0, bestDistance = 1 << 30;
  for (size_t entry = 0; entry * 3 < palette.size(); ++entry) {
    const int distance = std::abs(palette[entry * 3] - red) + std::abs(palette[entry * 3 + 1] - green) +
                         std::abs(palette[entry * 3 + 2] - blue);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = int(entry);
    }
  }
  return uint8_t(best);
}

}  // namespace

// The weights add up to 256, so white stays 255 and no result overflows the byte.
uint8_t GrayOf(uint8_t blue, uint8_t green, uint8_t red) { return uint8_t((77 * red + 151 * green + 28 * blue) / 256); }

// On a tie the darker level stays: 14 lies 14 away from both 0 and 28 and gives index 0.
uint8_t GrayLevelIndex(uint8_t gray) {
  size_t best = 0;
  for (size_t i = 1; i < kGrayLevels.size(); ++i)
    if (std::abs(kGrayLevels[i] - gray) < std::abs(kGrayLevels[best] - gray)) best = i;
  return uint8_t(best);
}

AnsiString AssemblePng(int32_t width, int32_t height, const TPngPalette& palette, const std::vector<uint8_t>& rows) {
  const AnsiString idat = ZlibStream(rows);
  if (idat.empty()) return {};
  AnsiString header;
  PutBe32(header, uint32_t(width));
  PutBe32(header, uint32_t(height));
  // 768 bytes are 256 entries and need 8 bits per pixel; the 48 bytes of the gray palette fit 4.
  // The rows must have been packed to match.
  header += char(palette.size() == 768 ? 8 : 4);
  // Colour type 3 means palette indexes. The explicit length is needed because the text would
  // otherwise end at its first zero byte.
  header += AnsiString("\x03\x00\x00\x00", 4);
  AnsiString png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "PLTE", AnsiString(palette.begin(), palette.end()));
  PutChunk(png, "IDAT", idat);
  PutChunk(png, "IEND", {});
  return png;
}

AnsiString ColorPng(const TINVBitmap& bitmap) {
  const TPngPalette palette = QuantizeColors(bitmap);
  // One slot for each combination of the channels' top five bits, -1 while unknown. The first
  // pixel to reach a slot settles the entry for all that share it, which saves searching the
  // palette for each pixel.
  std::vector<int16_t> cache(32768, -1);
  const int32_t width = bitmap.GetWidth();
  std::vector<uint8_t> rows;
  rows.reserve(size_t(width + 1) * size_t(bitmap.GetHeight()));
  for (int32_t y = bitmap.GetHeight() - 1; y >= 0; --y) {
    rows.push_back(0);
    const uint8_t* pixel = bitmap.Row(y);
    for (int32_t x = 0; x < width; ++x, pixel += 4) {
      // Red 255, green 128 and blue 0 give 31, 16 and 0, thus slot 31 * 1024 + 16 * 32 = 32256.
      const size_t key = size_t(pixel[2] >> 3) << 10 | size_t(pixel[1] >> 3) << 5 | size_t(pixel[0] >> 3);
      if (cache[key] < 0) cache[key] = NearestEntry(palette, pixel[2], pixel[1], pixel[0]);
      rows.push_back(uint8_t(cache[key]));
    }
  }
  return AssemblePng(width, bitmap.GetHeight(), palette, rows);
}

// Grays the pixels as they are read: the bitmap itself keeps its colours.
AnsiString GrayPng(const TINVBitmap& bitmap) {
  TPngPalette palette;
  for (uint8_t level : kGrayLevels) palette.insert(palette.end(), {level, level, level});
  const int32_t width = bitmap.GetWidth();
  std::vector<uint8_t> rows;
  for (int32_t y = bitmap.GetHeight() - 1; y >= 0; --y) {
    rows.push_back(0);
    const uint8_t* pixel = bitmap.Row(y);
    auto level = [pixel](int32_t x) {
      const uint8_t* p = pixel + size_t(x) * 4;
      return GrayLevelIndex(GrayOf(p[0], p[1], p[2]));
    };
    // The left pixel goes into the high four bits. An odd width leaves the last low half 0: 5
    // pixels take 3 bytes.
    for (int32_t x = 0; x < width; x += 2) rows.push_back(uint8_t(level(x) << 4 | (x + 1 < width ? level(x + 1) : 0)));
  }
  return AssemblePng(width, bitmap.GetHeight(), palette, rows);
}
