/*
 * Enciphers and deciphers byte strings with Blowfish and converts bytes to and from Base64 text.
 * BlowfishRun builds a key schedule from the password on each call, then takes the whole blocks
 * either straight through RunBlock or through RunCounter, which XORs them with processed counter
 * values. The string functions work in place on top of it, and only DecipherStr looks at padding.
 * No state is kept between calls, so both directions must be given the same password, byte order
 * and counter start.
 */
#include "crashreport/foundation/kovCrypt.h"

#include <array>
#include <cstring>

#include "crashreport/foundation/kovCryptTables.h"

namespace {

// The constructor fills the subkeys and tables and nothing changes them afterwards, so one object
// serves a whole run of blocks.
class TBlowfish {
 public:
  // The password must not be empty, because its size is the divisor that wraps the key position;
  // BlowfishRun checks this first.
  explicit TBlowfish(const AnsiString& password) {
    std::memcpy(FP, kBlowfishP, sizeof FP);
    std::memcpy(FS, kBlowfishS, sizeof FS);
    size_t next = 0;
    // The password repeats over the 72 subkey bytes: a 3-byte password gives the first word bytes
    // 0, 1, 2, 0, and the second word starts at byte 1.
    for (uint32_t& p : FP) {
      uint32_t word = 0;
      for (int i = 0; i < 4; ++i) {
        word = (word << 8) | uint8_t(password[next]);
        next = (next + 1) % password.size();
      }
      p ^= word;
    }
    // Both halves carry over from one step to the next, and each Encipher already uses the entries
    // replaced before it, so FP must be finished before FS and neither loop can be reordered.
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < 18; i += 2) {
      Encipher(left, right);
      FP[i] = left;
      FP[i + 1] = right;
    }
    for (auto& box : FS)
      for (size_t i = 0; i < 256; i += 2) {
        Encipher(left, right);
        box[i] = left;
        box[i + 1] = right;
      }
  }

  void Encipher(uint32_t& left, uint32_t& right) const {
    for (int i = 0; i < 16; ++i) {
      left ^= FP[i];
      right ^= F(left);
      std::swap(left, right);
    }
    // Takes back the swap of the last round, so that the two final subkeys meet the right halves.
    std::swap(left, right);
    right ^= FP[16];
    left ^= FP[17];
  }

  // The same rounds with the subkeys in reverse order, from 17 down to 0; F itself needs no
  // inverse.
  void Decipher(uint32_t& left, uint32_t& right) const {
    for (int i = 17; i > 1; --i) {
      left ^= FP[i];
      right ^= F(left);
      std::swap(left, right);
    }
    std::swap(left, right);
    right ^= FP[1];
    left ^= FP[0];
  }

 private:
  uint32_t F(uint32_t x) const {
    return ((FS[0][x >> 24] + FS[1][(x >> 16) & 0xFF]) ^ FS[2][(x >> 8) & 0xFF]) + FS[3][x & 0xFF];
  }

  uint32_t FP[18];
  uint32_t FS[4][256];
};

uint32_t LoadBig(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t LoadLittle(const uint8_t* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
void StoreBig(uint8_t* p, uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = uint8_t(v);
}
void StoreLittle(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i, v >>= 8) p[i] = uint8_t(v);
}

// Legacy order takes the block as one little-endian 64-bit number with its high half in left:
// bytes 01 to 08 give left 0x08070605 and right 0x04030201, where standard order gives 0x01020304
// and 0x05060708.
void RunBlock(const TBlowfish& fish, uint8_t* block, bool encipher, bool legacy) {
  uint32_t left = legacy ? LoadLittle(block + 4) : LoadBig(block);
  uint32_t right = legacy ? LoadLittle(block) : LoadBig(block + 4);
  if (encipher) fish.Encipher(left, right);
  else fish.Decipher(left, right);
  if (legacy) {
    StoreLittle(block + 4, left);
    StoreLittle(block, right);
  } else {
    StoreBig(block, left);
    StoreBig(block + 4, right);
  }
}

// Byte 7 is the lowest and the carry runs towards byte 0: a counter ending in 00 FF ends in 01 00
// next.
void Increment(std::array<uint8_t, 8>& counter) {
  for (int i = 7; i >= 0; --i)
    if (++counter[size_t(i)] != 0) break;
}

// The start is stored low byte first, while Increment counts from the other end and runs before
// the first block: start 1 makes the first counter value 01 00 00 00 00 00 00 01.
void RunCounter(const TBlowfish& fish, uint8_t* buffer, size_t blocks, bool encipher, uint64_t start) {
  std::array<uint8_t, 8> counter;
  StoreLittle(counter.data(), uint32_t(start));
  StoreLittle(counter.data() + 4, uint32_t(start >> 32));
  for (size_t b = 0; b < blocks; ++b) {
    Increment(counter);
    std::array<uint8_t, 8> key = counter;
    RunBlock(fish, key.data(), encipher, false);
    for (size_t i = 0; i < 8; ++i) buffer[b * 8 + i] ^= key[i];
  }
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

void BlowfishRun(uint8_t* buffer, size_t length, bool encipher, bool legacy, uint64_t counterStart,
                 const AnsiString& password) {
  if (password.empty() || !buffer) return;
  const TBlowfish fish(password);
  const size_t blocks = length / 8;
  if (counterStart != 0) {
    RunCounter(fish, buffer, blocks, encipher, counterStart);
    return;
  }
  for (size_t b = 0; b < blocks; ++b) RunBlock(fish, buffer + b * 8, encipher, legacy);
}

void DecipherStr(AnsiString& data, const AnsiString& password, uint64_t counterStart) {
  if (data.empty()) return;
  auto* bytes = reinterpret_cast<uint8_t*>(data.data());
  // Counter mode runs the cipher forwards in order to rebuild the same key bytes, and the XOR then
  // undoes itself; block mode needs the inverse.
  BlowfishRun(bytes, data.size(), counterStart != 0, false, counterStart, password);
  // Padding goes only when the last byte is 1 to 8 and that many final bytes repeat it: an ending
  // of 03 03 03 loses three bytes, 01 03 03 loses none.
  const uint8_t pad = uint8_t(data.back());
  if (pad < 1 || pad > 8 || data.size() < pad) return;
  for (size_t i = data.size() - pad; i < data.size(); ++i)
    if (uint8_t(data[i]) != pad) return;
  data.erase(data.size() - pad);
}

void EncipherLegacyStr(AnsiString& data, const AnsiString& password) {
  BlowfishRun(reinterpret_cast<uint8_t*>(data.data()), data.size(), true, true, 0, password);
}

void DecipherLegacyStr(AnsiString& data, const AnsiString& password) {
  BlowfishRun(reinterpret_cast<uint8_t*>(data.data()), data.size(), false, true, 0, password);
}

AnsiString Base64EncodeBuf(const uint8_t* buffer, int32_t length) {
  AnsiString out;
  if (!buffer || length <= 0) return out;
  out.reserve(size_t(length + 2) / 3 * 4);
  for (int32_t i = 0; i < length; i += 3) {
    const int32_t n = std::min(3, length - i);
    // Bytes fill the group from the top and missing ones leave zero bits: the single byte 4D makes
    // 0x4D0000, values 19 and 16, and so TQ==.
    uint32_t group = uint32_t(buffer[i]) << 16;
    if (n > 1) group |= uint32_t(buffer[i + 1]) << 8;
    if (n > 2) group |= buffer[i + 2];
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

AnsiString Base64EncodeStr(const AnsiString& data) {
  return Base64EncodeBuf(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()));
}

AnsiString Base64DecodeBuf(const uint8_t* buffer, int32_t length) {
  AnsiString out;
  if (!buffer || length <= 0 || length % 4 != 0) return out;
  out.reserve(size_t(length) / 4 * 3);
  for (int32_t g = 0; g < length; g += 4) {
    uint32_t group = 0;
    for (int k = 0; k < 4; ++k) {
      const int value = Base64Value(buffer[g + k]);
      // Stopping at place 3 leaves two whole bytes, at place 2 one: TQ== gives back the single
      // byte 4D.
      if (value < 0) {
        // A group that ends before its first character adds nothing.
        if (k == 3) {
          out += char(group >> 16);
          out += char(group >> 8);
        } else if (k > 0) {
          out += char(group >> 16);
        }
        return out;
      }
      group |= uint32_t(value) << (18 - 6 * k);
    }
    out += char(group >> 16);
    out += char(group >> 8);
    out += char(group);
  }
  return out;
}

AnsiString Base64DecodeStr(const AnsiString& text) {
  return Base64DecodeBuf(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}
