// The ".jdbg" debug-information file: a checksummed header, lists of
// variable-length integers and a table of scrambled or 6-bit packed names.
#include <algorithm>

#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/FileUtils.h"

namespace {

// Header: "JDBG", version byte, unused byte, then 32-bit fields, packed.
constexpr size_t kHeaderSize = 35;
// These are byte positions, several of them not multiples of four, so the fields are put together
// byte by byte instead of being read as words.
constexpr size_t kVersion = 4, kCheckSum = 10, kCheckSumValid = 14;
constexpr size_t kSourceNames = 19, kSymbols = 23, kLineNumbers = 27, kWords = 31;
constexpr uint32_t kListEnd = 0x7FFFFFFF;
constexpr size_t kMaxNameLength = 254;

// Little-endian. The caller must make sure that at + 4 does not pass the end of the data, since
// nothing is checked here.
uint32_t U32At(const AnsiString& data, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(data[at + size_t(i)]);
  return value;
}

// Adds up the data as 32-bit words modulo 2^32, takes the stored sum off again and rotates the
// rest right by 8 bits. A rest of 0x12345678 needs a stored sum of 0x78123456.
bool ChecksumHolds(const AnsiString& data) {
  uint32_t sum = 0;
  for (size_t at = 0; at + 4 <= data.size(); at += 4) sum += U32At(data, at);
  const uint32_t stored = U32At(data, kCheckSum);
  const uint32_t rest = sum - stored;
  return (rest >> 8 | rest << 24) == stored;
}

class TJdbgReader {
 public:
  explicit TJdbgReader(const AnsiString& data) : FData(data) {}

  // A list runs from the offset until the end value or the end of the data.
  void Start(uint32_t offset) { FPos = offset; }
  // Seven bits per byte, lowest group first, high bit set while more follow: AC 02 gives 0x2C + (2
  // << 7) = 300. The end value, the end of the data and a fifth byte that still asks for more all
  // give false.
  bool Value(uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      if (FPos >= FData.size()) return false;
      const uint8_t byte = uint8_t(FData[FPos++]);
      value |= uint32_t(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value != kListEnd;
    }
    return false;
  }

  // Offsets count from the start of the names table, and 0 or less means no name. A first byte
  // other than 1 or 2 is already packed text, so Packed starts on that byte itself.
  String Name(int64_t offset) const {
    const uint64_t at = uint64_t(U32At(FData, kWords)) + uint64_t(offset);
    if (offset < 1 || at >= FData.size()) return String();
    const uint8_t kind = uint8_t(FData[at]);
    if (kind == 1) return Scrambled(at + 1);
    if (kind == 2) return u"@" + Packed(at + 1);
    return Packed(at);
  }

 private:
  String Scrambled(size_t at) const {
    AnsiString text;
    for (; at < FData.size() && FData[at] != '\0' && text.size() < kMaxNameLength; ++at) {
      const uint8_t c = uint8_t(FData[at]);
      // 0xAA stands for itself because its XOR would be zero, the byte that ends a name. 0xEB
      // becomes 0x41, "A".
      text += char(c == 0xAA ? c : c ^ 0xAA);
    }
    return Ansi1252ToWide(text);
  }

  // Four characters in three bytes, low bits first.
  String Packed(size_t at) const {
    String text;
    // Code 0 ends the name. The bytes 8B 09 hold the codes 11, 38 and 0 and give "Ab".
    for (size_t bit = 0; text.size() < kMaxNameLength; bit += 6) {
      const size_t byte = at + bit / 8;
      if (byte >= FData.size()) break;
      uint32_t window = uint8_t(FData[byte]);
      // Six bits may straddle two bytes. After the last byte the missing upper half counts as
      // zero.
      if (byte + 1 < FData.size()) window |= uint32_t(uint8_t(FData[byte + 1])) << 8;
      const uint32_t code = (window >> (bit % 8)) & 63;
      if (code == 0) break;
      text += code <= 10   ? char16_t(u'0' + code - 1)
              : code <= 36 ? char16_t(u'A' + code - 11)
              : code <= 62 ? char16_t(u'a' + code - 37)
                           : u'_';
    }
    return text;
  }

  // Held by reference, so the data must outlive the reader.
  const AnsiString& FData;
  size_t FPos = 0;
};

}  // namespace

bool TMapFileBuilder::ReadJdbg(const AnsiString& data) {
  // The size test covers every fixed header field read below, and the multiple of four lets the
  // checksum take in the last word.
  if (data.size() < kHeaderSize || data.size() % 4 != 0 || data.compare(0, 4, "JDBG") != 0 || data[kVersion] != 1)
    return false;
  if (data[kCheckSumValid] != 0 && !ChecksumHolds(data)) return false;
  TJdbgReader in(data);

  struct TSource {
    uint32_t start;
    String unit;
  };
  // Collected first, because the length of a unit is known only from the start of the next one.
  std::vector<TSource> sources;
  uint32_t address = 0, addressDelta = 0, nameDelta = 0, secondDelta = 0, lineDelta = 0;
  int64_t name = 0, second = 0;
  in.Start(U32At(data, kSourceNames));
  while (in.Value(addressDelta) && in.Value(nameDelta)) {
    address += addressDelta;
    // The difference is signed: 0xFFFFFFFF moves the name offset back by one.
    name += int32_t(nameDelta);
    sources.push_back({address, ExtractFileName(in.Name(name))});
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    // Starts of 0x1000 and 0x1800 give the first unit 0x800 bytes. The last one has no successor
    // and gets one byte until StretchLastSegment runs.
    const uint32_t next = i + 1 < sources.size() ? sources[i + 1].start : sources[i].start + 1;
    AddSegment(true, sources[i].unit, std::max<uint32_t>(next - sources[i].start, 1), sources[i].start, true, false,
               false);
  }
  // The segments must be in order before the symbols are read, because the symbol loop looks up
  // units with FindSegment.
  SortSegments();
  TidySegments(false);
  StretchLastSegment();

  address = 0;
  name = 0;
  in.Start(U32At(data, kSymbols));
  while (in.Value(addressDelta) && in.Value(nameDelta) && in.Value(secondDelta)) {
    address += addressDelta;
    name += int32_t(nameDelta);
    second += int32_t(secondDelta);
    String symbol = in.Name(name);
    if (second > 0) {
      symbol += u"." + in.Name(second);
      // FindSegment takes an absolute address, while AddPublic below takes one relative to the
      // base of code.
      const TMfSegment segment = FMap.FindSegment(true, address + FMap.FBaseOfCode);
      if (segment.IsValid && !segment.Unit_.empty() && symbol.size() > segment.Unit_.size() &&
          BeginsWithNoCaseW(segment.Unit_, symbol))
        symbol.erase(0, segment.Unit_.size() + 1);
    }
    AddPublic(true, symbol, false, address);
  }
  SortPublics();

  address = 0;
  uint32_t line = 0;
  in.Start(U32At(data, kLineNumbers));
  while (in.Value(addressDelta) && in.Value(lineDelta)) {
    address += addressDelta;
    line += lineDelta;
    // Unlike AddSegment and AddPublic, AddLine expects the base of code to be added already.
    AddLine(int32_t(line), address + FMap.FBaseOfCode, false);
  }
  return EntryCount() > 0;
}
