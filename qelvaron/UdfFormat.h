#pragma once
// The byte forms UDF descriptors are built from: tags with their checksum and
// CRC, compressed Unicode names and d-strings, entity identifiers, timestamps
// and extent addresses. All numbers are little-endian.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qel::udf {

inline constexpr std::size_t kBlock = 2048;

void Put16(uint8_t* at, uint16_t value);
void Put32(uint8_t* at, uint32_t value);
void Put64(uint8_t* at, uint64_t value);

// Fills the 16-byte tag at the start of a descriptor of `length` bytes, whose
// other bytes are already in place (the CRC covers them).
void PutTag(uint8_t* descriptor, uint16_t id, uint16_t version, uint32_t location, std::size_t length);

// A name in OSTA compressed Unicode: 8 bits a character when every one fits,
// else 16; at most `room` bytes. Returns the bytes used (0 for an empty name).
std::size_t PutChars(uint8_t* at, std::u16string_view text, std::size_t room);
// A d-string field: the name, then its length in the field's last byte.
void PutDString(uint8_t* field, std::size_t size, std::u16string_view text);
void PutCharSpec(uint8_t* field);  // 64 bytes: OSTA compressed Unicode

// A 32-byte entity identifier; the suffix is written from byte 24.
void PutEntity(uint8_t* field, std::string_view identifier);
void PutUdfEntity(uint8_t* field, std::string_view identifier, uint16_t revision);
void PutImplementation(uint8_t* field, std::string_view identifier);

// A 12-byte timestamp of an instant, kept in UTC.
void PutTimestamp(uint8_t* field, int64_t seconds);

void PutExtent(uint8_t* field, uint32_t length, uint32_t location);
void PutShortAd(uint8_t* field, uint32_t length, uint32_t block);
void PutLongAd(uint8_t* field, uint32_t length, uint32_t block, uint16_t partition);

}  // namespace qel::udf
