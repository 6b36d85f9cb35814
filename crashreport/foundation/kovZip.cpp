/*
 * Packs byte strings into a raw deflate stream behind a 12-byte little-endian header, eight bytes
 * of original length and four of CRC-32, and unpacks them again. PackStr and UnpackStr handle the
 * header and call DeflateBuf and InflateBuf, which work on the caller's buffers and return 0 on
 * failure. The CRC covers the unpacked bytes, so it can be checked only after inflating.
 */
#include "crashreport/foundation/kovZip.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr int kLevel = 2;
// Negative window bits make zlib write and expect a raw stream without its own header and
// checksum; both directions must agree on this.
constexpr int kWindowBits = -15;
constexpr int kMemLevel = 8;
constexpr size_t kPackHeader = 12;
// A raw deflate stream expands its input at most about 1032 times.
constexpr uint64_t kMaxInflateRatio = 1032;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void PutLE(AnsiString& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) out += char(value & 0xFF);
}

uint64_t GetLE(const AnsiString& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(in[at + size_t(i)]);
  return value;
}

}  // namespace

uint32_t DeflateBuf(const uint8_t* source, uint8_t* destination, uint32_t sourceLength, uint32_t destinationCapacity) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = sourceLength;
  stream.next_out = destination;
  stream.avail_out = destinationCapacity;
  const int result = deflate(&stream, Z_FINISH);
  const uint32_t written = uint32_t(stream.total_out);
  // A stream that exactly fills the buffer is refused too, so the destination needs at least one
  // spare byte.
  const bool fits = result == Z_STREAM_END && stream.avail_out > 0;
  deflateEnd(&stream);
  return fits ? written : 0;
}

uint32_t InflateBuf(const uint8_t* source, uint8_t* destination, uint32_t sourceLength, uint32_t expectedLength) {
  z_stream stream{};
  if (inflateInit2(&stream, kWindowBits) != Z_OK) return 0;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = sourceLength;
  stream.next_out = destination;
  stream.avail_out = expectedLength;
  const int result = inflate(&stream, Z_FINISH);
  // Input left over after the stream's end, or output shorter than expected, fails just as a
  // broken stream does.
  const bool ok = result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == expectedLength;
  inflateEnd(&stream);
  return ok ? expectedLength : 0;
}

// Neither the start value nor the result is inverted here: callers start with 0xFFFFFFFF and
// invert at the end, so data can be fed in pieces.
uint32_t CalcCrc32(uint32_t crc, const void* buffer, size_t length) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (size_t i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

AnsiString PackStr(const AnsiString& data, bool onlyIfSmaller) {
  if (data.size() > std::numeric_limits<uint32_t>::max() / 2) return AnsiString();
  // Leaves room for input that does not shrink: 100 bytes get 134. The limit above keeps the
  // capacity within 32 bits.
  const uint64_t capacity = uint64_t(data.size()) * 11 / 10 + 24;
  std::vector<uint8_t> work(capacity);
  const uint32_t packed =
      DeflateBuf(reinterpret_cast<const uint8_t*>(data.data()), work.data(), uint32_t(data.size()), uint32_t(capacity));
  if (packed == 0) return AnsiString();
  // The header counts too: 100 bytes packed to 88 make 100 in all and are refused, while 87 pass.
  if (onlyIfSmaller && kPackHeader + packed >= data.size()) return AnsiString();
  AnsiString out;
  out.reserve(kPackHeader + packed);
  PutLE(out, data.size(), 8);
  PutLE(out, ~CalcCrc32(0xFFFFFFFFu, data.data(), data.size()), 4);
  out.append(reinterpret_cast<const char*>(work.data()), packed);
  return out;
}

AnsiString UnpackStr(const AnsiString& packed) {
  if (packed.size() <= kPackHeader) return AnsiString();
  const uint64_t length = GetLE(packed, 0, 8);
  const uint32_t crc = uint32_t(GetLE(packed, 8, 4));
  const uint64_t streamLength = packed.size() - kPackHeader;
  // The stored length is checked before anything is allocated: a 10-byte stream may claim at most
  // 10320 bytes.
  if (length > std::numeric_limits<uint32_t>::max() || length > streamLength * kMaxInflateRatio) return AnsiString();
  AnsiString out(size_t(length), '\0');
  const auto* stream = reinterpret_cast<const uint8_t*>(packed.data() + kPackHeader);
  if (InflateBuf(stream, reinterpret_cast<uint8_t*>(out.data()), uint32_t(streamLength), uint32_t(length)) != length)
    return AnsiString();
  if (~CalcCrc32(0xFFFFFFFFu, out.data(), out.size()) != crc) return AnsiString();
  return out;
}
