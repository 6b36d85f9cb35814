// Image sizes read from file headers, without decoding the image.
#include "graphics/PictureHeaders.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "graphics/VadGDIPPicture.h"
#include "platform/rtl/FileReplace.h"

namespace {

bool ReadByte(TStream& stream, uint8_t& value) { return stream.Read(&value, 1) == 1; }

// A short read counts as failure, so the callers never interpret a partly filled buffer.
bool ReadExactly(TStream& stream, void* buffer, int32_t count) { return stream.Read(buffer, count) == count; }

// Moves forward without reading. A target equal to the size is allowed and leaves the stream at
// its end; a target beyond it is refused and the position stays.
bool SkipBytes(TStream& stream, int64_t count) {
  const int64_t target = stream.Position() + count;
  if (target > stream.Size()) return false;
  stream.SetPosition(target);
  return true;
}

bool HasMore(TStream& stream) { return stream.Position() < stream.Size(); }

uint16_t LittleWord(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// Each byte is widened to unsigned before the shift; as a signed int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t LittleLong(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The frame headers accepted here are baseline, extended sequential and progressive.
bool IsStartOfFrame(uint8_t marker) { return marker >= 0xC0 && marker <= 0xC2; }

// These markers stand alone with no length word after them, so SkipSegment must not be run on
// them.
bool IsMarkerWithoutLength(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// Skips a segment whose length word comes next; false when it cannot.
bool SkipSegment(TStream& stream) {
  if (stream.Size() - stream.Position() < 2) return false;
  const uint16_t length = ReadBigEndianWord(stream);
  // The length word counts its own two bytes, which are already read: a length of 16 leaves 14 to
  // skip. A length below 2 is malformed and ends the scan.
  return length >= 2 && SkipBytes(stream, length - 2);
}

// A size from a signed 32-bit field (a bottom-up bitmap's height is negative): its magnitude.
uint32_t Magnitude(uint32_t value) { return static_cast<uint32_t>(std::llabs(static_cast<int32_t>(value))); }

uint32_t BigLong(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Runs one of the stream readers over the file's bytes. An Exception from loading or reading ends
// as 0 by 0, even if one of the values was already set.
void ReadFileHeader(void (*reader)(TStream&, uint32_t&, uint32_t&), const String& fileName, uint32_t& width,
                    uint32_t& height) {
  width = 0;
  height = 0;
  try {
    TBytesStream file(LoadFileBytes(fileName));
    reader(file, width, height);
  } catch (const Exception&) {
    width = 0;
    height = 0;
  }
}

}  // namespace

// A short stream yields 0, the same as a stored zero, so callers that must tell them apart check
// the remaining length first.
uint16_t ReadBigEndianWord(TStream& stream) {
  uint8_t bytes[2] = {0, 0};
  if (!ReadExactly(stream, bytes, 2)) return 0;
  return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

void ReadJPEGSize(TStream& stream, uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  uint8_t start[2] = {0, 0};
  if (!ReadExactly(stream, start, 2) || start[0] != 0xFF || start[1] != 0xD8) return;
  uint8_t current = 0;
  if (!ReadByte(stream, current)) return;
  // On entry current holds the byte where a marker must begin; anything but 0xFF there ends the
  // scan with the size still 0.
  while (current == 0xFF && HasMore(stream)) {
    uint8_t marker = 0;
    ReadByte(stream, marker);
    // A repeated 0xFF is fill before the marker code. Because current is still 0xFF, continue
    // makes the next byte the candidate marker.
    if (marker == 0xFF || IsMarkerWithoutLength(marker)) continue;
    if (IsStartOfFrame(marker)) {
      // Skips the length word and the sample precision byte. Height is stored before width, so the
      // two reads below must stay in this order.
      if (!SkipBytes(stream, 3) || stream.Size() - stream.Position() < 4) return;
      height = ReadBigEndianWord(stream);
      width = ReadBigEndianWord(stream);
      return;
    }
    if (!SkipSegment(stream) || !ReadByte(stream, current)) return;
  }
}

void ReadPNGSize(TStream& stream, uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  std::array<uint8_t, 24> header{};
  if (!ReadExactly(stream, header.data(), static_cast<int32_t>(header.size()))) return;
  if (std::memcmp(header.data(), kPngSignature.data(), kPngSignature.size()) != 0) return;
  // The 8-byte signature is followed by the first chunk's 4-byte length and 4-byte type, which
  // puts the width at 16 and the height at 20, high byte first.
  width = BigLong(&header[16]);
  height = BigLong(&header[20]);
}

void ReadBMPSize(TStream& stream, uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  std::array<uint8_t, 26> header{};  // "BM" and six 32-bit values
  if (!ReadExactly(stream, header.data(), static_cast<int32_t>(header.size()))) return;
  if (header[0] != 'B' || header[1] != 'M') return;
  // The 14-byte file header and the 4-byte size field of the info header come before the width.
  width = Magnitude(LittleLong(&header[18]));
  height = Magnitude(LittleLong(&header[22]));
}

void ReadTIFFSize(TStream& stream, uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  std::array<uint8_t, 8> header{};
  if (!ReadExactly(stream, header.data(), 8)) return;
  const uint32_t directory = LittleLong(&header[4]);
  // Compared in 64 bits so that a large offset is not taken for a negative one.
  if (directory > static_cast<uint64_t>(stream.Size())) return;
  stream.SetPosition(directory);
  uint8_t countBytes[2] = {0, 0};
  if (!ReadExactly(stream, countBytes, 2)) return;
  bool haveWidth = false;
  bool haveHeight = false;
  // Stops as soon as both tags were met; a directory that ends early leaves whatever was found so
  // far.
  for (int entry = 0; entry < LittleWord(countBytes) && !(haveWidth && haveHeight); ++entry) {
    std::array<uint8_t, 12> field{};
    if (!ReadExactly(stream, field.data(), 12)) return;
    const uint16_t tag = LittleWord(&field[0]);
    if (tag == 256) {
      // The entry's last four bytes hold the value. A 16-bit width of 640 is stored as 80 02 00 00
      // and reads correctly as 32 bits.
      width = Magnitude(LittleLong(&field[8]));
      haveWidth = true;
    } else if (tag == 257) {
      height = Magnitude(LittleLong(&field[8]));
      haveHeight = true;
    }
  }
}

void ReadGIFSize(TStream& stream, uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  std::array<uint8_t, 13> header{};
  if (!ReadExactly(stream, header.data(), 13) || std::memcmp(header.data(), "GIF", 3) != 0) return;
  const uint8_t packed = header[10];
  // The top bit announces a global colour table of 2^(n+1) three-byte entries, n being the low
  // three bits: n = 7 means 256 entries, so 768 bytes are skipped.
  if ((packed & 0x80) != 0 && !SkipBytes(stream, 3 * (int64_t{1} << ((packed & 7) + 1)))) return;
  uint8_t byte = 0;
  while (ReadByte(stream, byte)) {
    if (byte != 0x2C) continue;
    std::array<uint8_t, 10> descriptor{};
    if (!ReadExactly(stream, descriptor.data(), 10)) return;
    // The separator byte is already consumed, so left and top fill bytes 0 to 3 and the frame's
    // width and height follow.
    width = LittleWord(&descriptor[4]);
    height = LittleWord(&descriptor[6]);
    return;
  }
}

void GetJPEGSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height) {
  ReadFileHeader(ReadJPEGSize, fileName, width, height);
}

void GetPNGSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height) {
  ReadFileHeader(ReadPNGSize, fileName, width, height);
}

void GetGIFSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height) {
  ReadFileHeader(ReadGIFSize, fileName, width, height);
}

void GetBMPSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height) {
  ReadFileHeader(ReadBMPSize, fileName, width, height);
}

void GetTIFFSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height) {
  ReadFileHeader(ReadTIFFSize, fileName, width, height);
}
