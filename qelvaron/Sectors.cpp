#include "qelvaron/Sectors.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qel {

namespace {

uint8_t Bcd(int64_t value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

// Tables of the CD-ROM error detection (a 32-bit CRC, reflected polynomial
// 0xD8018001) and of the Reed-Solomon products over GF(2^8) with 0x11D.
struct CodeTables {
  std::array<uint32_t, 256> Edc{};
  std::array<uint8_t, 256> Forward{}, Backward{};
  CodeTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t doubled = (i << 1) ^ ((i & 0x80) != 0 ? 0x11D : 0);
      Forward[i] = static_cast<uint8_t>(doubled);
      Backward[i ^ doubled] = static_cast<uint8_t>(i);
      uint32_t edc = i;
      for (int bit = 0; bit < 8; ++bit) edc = (edc >> 1) ^ ((edc & 1) != 0 ? 0xD8018001 : 0);
      Edc[i] = edc;
    }
  }
};

const CodeTables& Tables() {
  static const CodeTables tables;
  return tables;
}

uint32_t Edc(const uint8_t* data, std::size_t size) {
  uint32_t edc = 0;
  for (std::size_t i = 0; i < size; ++i) edc = (edc >> 8) ^ Tables().Edc[(edc ^ data[i]) & 0xFF];
  return edc;
}

// One set of parity bytes (P or Q) over the sector from its header on:
// `majors` codewords of `minors` bytes, read with the given strides.
void EccBlock(const uint8_t* source, int majors, int minors, int majorStride, int minorStride, uint8_t* parity) {
  const CodeTables& t = Tables();
  int size = majors * minors;
  for (int major = 0; major < majors; ++major) {
    int index = (major >> 1) * majorStride + (major & 1);
    uint8_t a = 0, b = 0;
    for (int minor = 0; minor < minors; ++minor) {
      uint8_t value = source[index];
      index += minorStride;
      if (index >= size) index -= size;
      a ^= value;
      b ^= value;
      a = t.Forward[a];
    }
    a = t.Backward[t.Forward[a] ^ b];
    parity[major] = a;
    parity[major + majors] = a ^ b;
  }
}

}  // namespace

int FileSectorSize(int format, int32_t dataTypes) {
  return format == rtfMode1 && (dataTypes & kSyncHeaderData) == 0 ? kUserSector : kRawSector;
}

void WrapMode1(const uint8_t* data, int64_t lba, uint8_t* raw) {
  std::fill(raw, raw + kRawSector, 0);
  std::fill(raw + 1, raw + 11, 0xFF);
  int64_t frames = lba + 150;
  raw[12] = Bcd(frames / (60 * 75));
  raw[13] = Bcd(frames / 75 % 60);
  raw[14] = Bcd(frames % 75);
  raw[15] = 1;
  std::copy(data, data + kUserSector, raw + 16);
  uint32_t edc = Edc(raw, 2064);
  for (int i = 0; i < 4; ++i) raw[2064 + i] = static_cast<uint8_t>(edc >> (8 * i));
  EccBlock(raw + 12, 86, 24, 2, 86, raw + 2076);   // P parity
  EccBlock(raw + 12, 52, 43, 86, 88, raw + 2248);  // Q parity, over P as well
}

int UserDataOffset(int format) {
  switch (format) {
    case rtfMode1: return 16;
    case rtfMode2Form1:
    case rtfMode2Form2: return 24;
    default: return 0;
  }
}

void ExtendVolume(uint8_t* descriptor, int64_t sessionStart) {
  if (descriptor[0] != 1 && descriptor[0] != 2) return;
  uint8_t* size = descriptor + 80;  // both-endian: little-endian, then big-endian
  uint32_t sectors = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
  sectors += static_cast<uint32_t>(sessionStart);
  for (int i = 0; i < 4; ++i) size[i] = size[7 - i] = static_cast<uint8_t>(sectors >> (8 * i));
}

}  // namespace qel
