/*
 * Encodes one ARGB image as a single-frame GIF89a stream held in memory. EncodeGif writes the
 * header, palette and frame descriptor, then turns each pixel into a palette index and hands it as
 * a code to TCodeWriter, which collects the packed bytes and cuts them into blocks at the end.
 * Pixels are sent as literal codes, so nothing is really compressed. PutPalette and PaletteIndex
 * must agree on the order of the colours.
 */
#include "controls/GifWriter.h"

#include <algorithm>

namespace {

constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;
constexpr int kTransparentIndex = kRedLevels * kGreenLevels * kBlueLevels;  // 252
constexpr int kClearCode = 256, kEndCode = 257;
// Literals between clear codes, so the code width never grows past 9 bits.
constexpr int kLiteralsPerClear = 254;

// Low byte first, as GIF wants: 300 becomes 0x2C, 0x01.
void Put16(TBytes& out, int value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t(value >> 8));
}

// Rounds to the nearest level: with 6 levels, 128 gives (640 + 127) / 255 = 3, which LevelValue
// turns back into 153.
int Level(uint32_t channel, int levels) { return int((channel * (levels - 1) + 127) / 255); }
uint8_t LevelValue(int level, int levels) { return uint8_t(level * 255 / (levels - 1)); }

// Alpha is all or nothing: below 128 the pixel is transparent, otherwise its alpha is dropped.
// White gives (5 * 7 + 6) * 6 + 5 = 251, the last colour before the transparent index.
uint8_t PaletteIndex(uint32_t argb) {
  if ((argb >> 24) < 128) return kTransparentIndex;
  const int r = Level((argb >> 16) & 0xFF, kRedLevels);
  const int g = Level((argb >> 8) & 0xFF, kGreenLevels);
  const int b = Level(argb & 0xFF, kBlueLevels);
  return uint8_t((r * kGreenLevels + g) * kBlueLevels + b);
}

void PutPalette(TBytes& out) {
  for (int r = 0; r < kRedLevels; ++r)
    for (int g = 0; g < kGreenLevels; ++g)
      for (int b = 0; b < kBlueLevels; ++b) {
        out.push_back(LevelValue(r, kRedLevels));
        out.push_back(LevelValue(g, kGreenLevels));
        out.push_back(LevelValue(b, kBlueLevels));
      }
  // Fills the four entries from 252 up with black, since the header promises 256.
  out.resize(out.size() + (256 - kTransparentIndex) * 3, 0);
}

// 9-bit codes packed from the low bit, cut into sub-blocks of at most 255 bytes.
class TCodeWriter {
 public:
  // Fewer than 8 bits are left over between calls, so at most 16 are pending here.
  void Put(int code) {
    FBits |= uint32_t(code) << FBitCount;
    FBitCount += 9;
    while (FBitCount >= 8) {
      FData.push_back(uint8_t(FBits & 0xFF));
      FBits >>= 8;
      FBitCount -= 8;
    }
  }
  void Finish(TBytes& out) {
    if (FBitCount > 0) FData.push_back(uint8_t(FBits & 0xFF));
    for (size_t at = 0; at < FData.size(); at += 255) {
      const size_t count = std::min<size_t>(255, FData.size() - at);
      out.push_back(uint8_t(count));
      out.insert(out.end(), FData.begin() + at, FData.begin() + at + count);
    }
    out.push_back(0);
  }

 private:
  TBytes FData;
  uint32_t FBits = 0;
  int FBitCount = 0;
};

}  // namespace

// Expects width * height pixels, and sizes that fit in 16 bits.
TBytes EncodeGif(int width, int height, const std::vector<uint32_t>& pixels) {
  TBytes out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, width);
  Put16(out, height);
  out.insert(out.end(), {0xF7, 0, 0});  // global palette of 256 entries
  PutPalette(out);
  // The flag 0x01 switches on the transparent index given near the end of this block.
  out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, kTransparentIndex, 0});
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out.push_back(0);
  out.push_back(8);  // LZW minimum code size
  TCodeWriter codes;
  codes.Put(kClearCode);
  int sinceClear = 0;
  for (uint32_t pixel : pixels) {
    // A decoder adds a table entry for each literal after the first, so 254 literals fill 258 to
    // 510 and the clear code comes before 9 bits run out.
    if (sinceClear == kLiteralsPerClear) {
      codes.Put(kClearCode);
      sinceClear = 0;
    }
    codes.Put(PaletteIndex(pixel));
    ++sinceClear;
  }
  codes.Put(kEndCode);
  codes.Finish(out);
  out.push_back(0x3B);
  return out;
}
