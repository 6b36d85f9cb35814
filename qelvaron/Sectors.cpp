#include "qelvaron/Sectors.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qel {

namespace {

uint8_t Bcd(int64_t value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

// Tables of the CD-ROM error detection (a 32-bit CRC, reflected polynomial
// 0xD8018001), eight of them to take eight bytes a step, and of the
// Reed-Solomon products over GF(2^8) with 0x11D.
struct CodeTables {
  std::array<std::array<uint32_t, 256>, 8> Edc{};
  std::array<uint8_t, 256> Forward{}, Backward{};
  CodeTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t doubled = (i << 1) ^ ((i & 0x80) != 0 ? 0x11D : 0);
      Forward[i] = static_cast<uint8_t>(doubled);
      Backward[i ^ doubled] = static_cast<uint8_t>(i);
      uint32_t edc = i;
      for (int bit = 0; bit < 8; ++bit) edc = (edc >> 1) ^ ((edc & 1) != 0 ? 0xD8018001 : 0);
      Edc[0][i] = edc;
    }
    for (std::size_t table = 1; table < Edc.size(); ++table)
      for (std::size_t i = 0; i < 256; ++i) Edc[table][i] = (Edc[table - 1][i] >> 8) ^ Edc[0][Edc[table - 1][i] & 0xFF];
  }
};

const CodeTables& Tables() {
  static const CodeTables tables;
  return tables;
}

uint32_t LittleEndian32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Byte by byte each step waits for the one before; eight bytes a step through
// the eight tables give the same code several times faster.
uint32_t Edc(const uint8_t* data, std::size_t size) {
  const auto& t = Tables().Edc;
  uint32_t edc = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint32_t low = edc ^ LittleEndian32(data + i), high = LittleEndian32(data + i + 4);
    edc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^
          t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; i < size; ++i) edc = (edc >> 8) ^ t[0][(edc ^ data[i]) & 0xFF];
  return edc;
}

// One set of parity bytes (P or Q) over the sector from its header on:
// `majors` codewords of `minors` bytes, read with the given strides. The
// codewords come in pairs over the two bytes of each 16-bit word (even and
// odd offsets), which are worked on side by side.
void EccBlock(const uint8_t* source, int majors, int minors, int majorStride, int minorStride, uint8_t* parity) {
  const CodeTables& t = Tables();
  int size = majors * minors;
  for (int major = 0; major < majors; major += 2) {
    int index = (major >> 1) * majorStride;  // even: its odd partner is the byte after
    uint8_t a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    for (int minor = 0; minor < minors; ++minor) {
      uint8_t even = source[index], odd = source[index + 1];
      index += minorStride;
      if (index >= size) index -= size;
      b0 ^= even;
      b1 ^= odd;
      a0 = t.Forward[a0 ^ even];
      a1 = t.Forward[a1 ^ odd];
    }
    a0 = t.Backward[t.Forward[a0] ^ b0];
    a1 = t.Backward[t.Forward[a1] ^ b1];
    parity[major] = a0;
    parity[major + 1] = a1;
    parity[major + majors] = a0 ^ b0;
    parity[major + 1 + majors] = a1 ^ b1;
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
