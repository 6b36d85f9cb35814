/*
 * Turns numbers, names and times into the byte forms of UDF descriptors, written straight into the
 * caller's buffer. The numeric forms rest on Put16, which fixes the low byte first. Fields must
 * arrive zeroed, since several functions leave their padding and flag bytes as found. PutTag comes
 * last on a descriptor, because its CRC covers the bytes then in place.
 */
#include "qelvaron/UdfFormat.h"

#include <algorithm>
#include <ctime>

namespace qel::udf {

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, static_cast<uint16_t>(value));
  Put16(at + 2, static_cast<uint16_t>(value >> 16));
}

void Put64(uint8_t* at, uint64_t value) {
  Put32(at, static_cast<uint32_t>(value));
  Put32(at + 4, static_cast<uint32_t>(value >> 32));
}

namespace {

// CRC-CCITT (polynomial 0x1021, start 0), as descriptor tags carry it.
uint16_t Crc(const uint8_t* bytes, std::size_t length) {
  uint16_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // The high bit goes first: a lone byte 0x01 enters as 0x0100, reaches 0x8000 after seven
    // shifts and leaves as 0x1021.
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

}  // namespace

// `length` must be at least 16, or the subtractions wrap; a 512-byte descriptor has a CRC over 496
// bytes.
void PutTag(uint8_t* descriptor, uint16_t id, uint16_t version, uint32_t location, std::size_t length) {
  Put16(descriptor, id);
  Put16(descriptor + 2, version);
  Put16(descriptor + 6, 1);  // serial number
  Put16(descriptor + 8, Crc(descriptor + 16, length - 16));
  Put16(descriptor + 10, static_cast<uint16_t>(length - 16));
  Put32(descriptor + 12, location);
  // The checksum is taken last, as it covers the CRC and the other tag bytes; byte 4 is its own
  // place and is left out.
  uint8_t sum = 0;
  for (int i = 0; i < 16; ++i)
    if (i != 4) sum = static_cast<uint8_t>(sum + descriptor[i]);
  descriptor[4] = sum;
}

std::size_t PutChars(uint8_t* at, std::u16string_view text, std::size_t room) {
  if (text.empty() || room < 2) return 0;
  bool narrow = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
  std::size_t width = narrow ? 1 : 2;
  // `room` includes the leading byte that tells the width, so 255 bytes hold 254 narrow or 127
  // wide characters.
  std::size_t count = std::min(text.size(), (room - 1) / width);
  // A surrogate pair is not cut in two.
  if (!narrow && count < text.size() && count > 0 && text[count - 1] >= 0xD800 && text[count - 1] < 0xDC00) --count;
  at[0] = narrow ? 8 : 16;
  for (std::size_t i = 0; i < count; ++i) {
    if (narrow) {
      at[1 + i] = static_cast<uint8_t>(text[i]);
    } else {
      // High byte first, unlike the numbers Put16 writes.
      at[1 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
      at[2 + 2 * i] = static_cast<uint8_t>(text[i]);
    }
  }
  return 1 + count * width;
}

void PutDString(uint8_t* field, std::size_t size, std::u16string_view text) {
  // A 32-byte field holds at most 31 bytes of name, the width byte included; empty text leaves the
  // length 0.
  field[size - 1] = static_cast<uint8_t>(PutChars(field, text, size - 1));
}

void PutCharSpec(uint8_t* field) {
  constexpr std::string_view kOsta = "OSTA Compressed Unicode";
  std::copy(kOsta.begin(), kOsta.end(), field + 1);
}

void PutEntity(uint8_t* field, std::string_view identifier) {
  // At most 23 bytes, so that the suffix from byte 24 stays free.
  std::copy_n(identifier.begin(), std::min<std::size_t>(identifier.size(), 23), field + 1);
}

void PutUdfEntity(uint8_t* field, std::string_view identifier, uint16_t revision) {
  PutEntity(field, identifier);
  Put16(field + 24, revision);
}

void PutImplementation(uint8_t* field, std::string_view identifier) {
  PutEntity(field, identifier);
  field[24] = 4;  // operating system class: UNIX
  field[25] = 5;  // Linux
}

void PutTimestamp(uint8_t* field, int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  Put16(field, 0x1000);  // local time of the zone 0 minutes from UTC
  Put16(field + 2, static_cast<uint16_t>(utc.tm_year + 1900));
  field[4] = static_cast<uint8_t>(utc.tm_mon + 1);
  field[5] = static_cast<uint8_t>(utc.tm_mday);
  field[6] = static_cast<uint8_t>(utc.tm_hour);
  field[7] = static_cast<uint8_t>(utc.tm_min);
  field[8] = static_cast<uint8_t>(utc.tm_sec);
}

void PutExtent(uint8_t* field, uint32_t length, uint32_t location) {
  Put32(field, length);
  Put32(field + 4, location);
}

void PutShortAd(uint8_t* field, uint32_t length, uint32_t block) { PutExtent(field, length, block); }

void PutLongAd(uint8_t* field, uint32_t length, uint32_t block, uint16_t partition) {
  // The last 6 of the field's 16 bytes stay as found.
  Put32(field, length);
  Put32(field + 4, block);
  Put16(field + 8, partition);
}

}  // namespace qel::udf
