#include "qelvaron/Sectors.h"

#include <algorithm>

namespace qel {

namespace {
uint8_t Bcd(int64_t value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }
}  // namespace

int FileSectorSize(int format) { return format == rtfMode1 ? kUserSector : kRawSector; }

void WrapMode1(const uint8_t* data, int64_t lba, uint8_t* raw) {
  std::fill(raw, raw + kRawSector, 0);
  std::fill(raw + 1, raw + 11, 0xFF);
  int64_t frames = lba + 150;
  raw[12] = Bcd(frames / (60 * 75));
  raw[13] = Bcd(frames / 75 % 60);
  raw[14] = Bcd(frames % 75);
  raw[15] = 1;
  std::copy(data, data + kUserSector, raw + 16);
}

int UserDataOffset(int format) {
  switch (format) {
    case rtfMode1: return 16;
    case rtfMode2Form1:
    case rtfMode2Form2: return 24;
    default: return 0;
  }
}

}  // namespace qel
