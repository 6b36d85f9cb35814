// The packed debug-information format: a marked, versioned container around
// a packed and enciphered stream of segments, publics and lines.
#include <ctime>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "crashreport/foundation/kovZip.h"

namespace {

constexpr char kMarker[kPackedMarkerLength + 1] = "KovDebugInfo#1";
constexpr size_t M = kPackedMarkerLength;
constexpr uint32_t kFlagMinimal = 1;
// The payload length lies at M and the version at M + 4. Version 3 adds a time stamp at M + 8, a
// checksum field at M + 12 and flags at M + 16, which moves the payload from M + 8 to M + 20.
constexpr size_t kPayloadV2 = M + 8, kPayloadV3 = M + 20;

// The password's fixed word, kept as single bytes.
AnsiString PasswordWord() {
  const char word[] = {char(0x51), char(0x6B), char(0x76), char(0x54), char(0x72), char(0x7A)};
  return AnsiString(word, sizeof word);
}

uint32_t GetU32(const AnsiString& data, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(data[at + size_t(i)]);
  return value;
}

void PutU32(AnsiString& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char(value >> (8 * i));
}

void PutU16(AnsiString& out, uint16_t value) {
  out += char(value);
  out += char(value >> 8);
}

// The byte 0x80 announces a full 32-bit value, so -128 is not in the short range and takes five
// bytes. 5 is stored as 05, and 300 as 80 2C 01 00 00.
void PutPackedInt(AnsiString& out, int32_t value) {
  if (value >= -127 && value <= 127) {
    out += char(int8_t(value));
    return;
  }
  out += char(0x80);
  PutU32(out, uint32_t(value));
}

void PutPackedString(AnsiString& out, const String& text) {
  AnsiString utf8 = WideStrToUtf8(text);
  // The length must fit in one byte. The limit counts UTF-8 bytes, not characters.
  if (utf8.size() > 255) utf8.resize(255);
  out += char(utf8.size());
  out += utf8;
}

}  // namespace

// Reads the stream; a read past its end fails and leaves the target as it was.
class TPackedReader {
 public:
  // The stream is held by reference and must outlive the reader.
  explicit TPackedReader(const AnsiString& data) : FData(data) {}
  size_t Remaining() const { return FData.size() - FPos; }
  bool U32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = GetU32(FData, FPos);
    FPos += 4;
    return true;
  }
  bool Byte(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = uint8_t(FData[FPos++]);
    return true;
  }
  bool PackedInt(int32_t& value) {
    uint8_t first = 0;
    if (!Byte(first)) return false;
    if (first != 0x80) {
      // The cast restores the sign: 0xFF becomes -1.
      value = int8_t(first);
      return true;
    }
    uint32_t wide = 0;
    if (!U32(wide)) return false;
    value = int32_t(wide);
    return true;
  }
  // A name longer than the rest of the stream is left empty.
  bool PackedString(String& text) {
    uint8_t length = 0;
    if (!Byte(length)) return false;
    text.clear();
    if (length > Remaining()) {
      // Jumping to the end makes the next read fail. A segment has its numbers before its name and
      // is still kept with an empty one, but a public whose address would follow is dropped.
      FPos = FData.size();
      return true;
    }
    text = Utf8ToWideStr(FData.substr(FPos, length));
    FPos += length;
    return true;
  }

 private:
  const AnsiString& FData;
  // Stays at or below the size of the data, so that Remaining cannot wrap around.
  size_t FPos = 0;
};

namespace {

// The date is in the low half and the time in the high half, the reverse of FileDosDateTime.
// Seconds are halved to fit five bits: 13:45:30 gives 0x6DAF as the time.
uint32_t DosDateTimeNowUtc() {
  const time_t now = time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  const uint32_t date = uint32_t((utc.tm_year - 80) << 9 | (utc.tm_mon + 1) << 5 | utc.tm_mday);
  return date | uint32_t(utc.tm_hour << 11 | utc.tm_min << 5 | utc.tm_sec / 2) << 16;
}

// The "MinDebugInfo" setting as a property stream stores it.
AnsiString MinDebugInfoSetting(const TTargetProcess& process, uint32_t module) {
  const AnsiString settings = ReadResourceBytes(process, module, RT_RCDATA, u"TKOVEXCEPT");
  // The search key is the name between its two marker bytes, followed by the value length of 31,
  // so a value of another length is not found.
  AnsiString key =
      "\x0C"
      "MinDebugInfo"
      "\x0C";
  PutU32(key, 31);
  const size_t at = settings.find(key);
  // The key was found whole, so the subtraction cannot wrap. It makes sure that all 31 characters
  // are there.
  if (at == AnsiString::npos || settings.size() - at - key.size() < 31) return AnsiString();
  return settings.substr(at + key.size(), 31);
}

}  // namespace

// The result depends on the payload length alone, so reader and writer must both pass the length
// without the padding that Export adds.
AnsiString BuildPackedInfoPassword(uint32_t payloadLength) {
  const AnsiString word = PasswordWord();
  AnsiString text = word + UpperTextA(FmtHexIntA(payloadLength, 7)) + word + FmtDecIntA(int32_t(payloadLength), 8);
  text += text;
  // A copy is needed because the text is enciphered in place with its own earlier content as the
  // key.
  const AnsiString key = text;
  EncipherLegacyStr(text, key);
  return text;
}

// Made from the total size with padding, the time stamp and the checksum field. ImportPacked
// compares it as text with the wanted setting, so its formatting must not change. Data too short
// for a version 3 header gives an empty result.
AnsiString PackedInfoFingerprint(const AnsiString& data) {
  if (data.size() < kPayloadV3) return AnsiString();
  return FmtHexIntA(uint32_t(data.size()), 8) + ", " + FmtHexIntA(GetU32(data, M + 8), 8) + ", " +
         FmtHexIntA(GetU32(data, M + 12), 8);
}

// Writes segments, publics, lines and entry point in the order in which ReadPackedStream takes
// them. The stream has no tags, so any change here must be made there too.
AnsiString TMapFile::Export(bool newFormat, bool minDebugInfoOnly, bool hideUglyItems) {
  if (!FValid) return AnsiString();
  AnsiString stream;
  std::vector<TMfSegment*> segments;
  for (TMfSegment& s : FSItems)
    if (s.Code) segments.push_back(&s);
  PutU32(stream, uint32_t(segments.size()));
  for (TMfSegment* s : segments) {
    // Stored relative to the base of code, so that the reader can add the base of wherever the
    // module is loaded.
    PutU32(stream, s->StartAddress - FBaseOfCode);
    PutU32(stream, s->Length);
    if (minDebugInfoOnly) {
      // Minimal information carries no lines, so a flag tells whether the last byte of the segment
      // has one. A flag already set is kept, since a map that was itself read from minimal
      // information has no lines to search.
      s->LineNumbers = s->LineNumbers || FindLine(s->StartAddress + s->Length - 1) > 0;
      stream += char(s->LineNumbers ? 1 : 0);
    } else {
      PutPackedString(stream, s->Unit_);
    }
  }
  std::vector<const TMfPublic*> publics;
  for (const TMfPublic& p : FPItems)
    if (p.Code) publics.push_back(&p);
  PutU32(stream, uint32_t(publics.size()));
  for (size_t i = 0; i < publics.size(); ++i) {
    if (!minDebugInfoOnly)
      PutPackedString(stream, hideUglyItems && FindLine(publics[i]->Address) == 0 ? String() : publics[i]->Name);
    if (i == 0) PutU32(stream, publics[i]->Address - FBaseOfCode);
    else PutPackedInt(stream, int32_t(publics[i]->Address - publics[i - 1]->Address));
  }
  // The count is written even when it is zero, so both forms have the same sections.
  const size_t lineCount = minDebugInfoOnly ? 0 : FLItems.size();
  PutU32(stream, uint32_t(lineCount));
  for (size_t i = 0; i < lineCount; ++i) {
    if (i == 0) {
      PutU32(stream, uint32_t(FLItems[0].Line));
      PutU32(stream, FLItems[0].Address - FBaseOfCode);
      continue;
    }
    PutPackedInt(stream, FLItems[i].Line - FLItems[i - 1].Line);
    PutPackedInt(stream, int32_t(FLItems[i].Address - FLItems[i - 1].Address));
  }
  // These must be the last four bytes, because the reader accepts an entry point only when exactly
  // four remain.
  PutU32(stream, FEntryPoint - FBaseOfCode);

  AnsiString payload = PackStr(stream);
  // Must be taken before enciphering, which overwrites these bytes.
  const uint32_t crcField = GetU32(payload, 8);
  // ImportPacked rebuilds the password from the length stored below, so enciphering has to keep
  // the size unchanged.
  EncipherLegacyStr(payload, BuildPackedInfoPassword(uint32_t(payload.size())));
  AnsiString data(kMarker, M);
  PutU32(data, uint32_t(payload.size()));
  PutU32(data, newFormat ? 3 : 2);
  if (newFormat) {
    const uint32_t stamp = DosDateTimeNowUtc();
    PutU16(data, uint16_t(stamp));
    PutU16(data, uint16_t(stamp >> 16));
    PutU32(data, crcField);
    PutU32(data, minDebugInfoOnly ? kFlagMinimal : 0);
  }
  data += payload;
  // Pads to a multiple of four: 49 bytes get three zeros, 48 get none. The stored length leaves
  // the padding out.
  data.append((4 - data.size() % 4) % 4, '\0');
  return data;
}

bool TMapFileBuilder::ImportPacked(const AnsiString& data, bool nested) {
  if (data.size() <= M + 8 || data.compare(0, M, kMarker, M) != 0) return false;
  const uint32_t version = GetU32(data, M + 4);
  if (version != 2 && version != 3) return false;
  if (version == 3 && data.size() < kPayloadV3) return false;
  // A fingerprint set here means that one particular build is wanted, so version 2 data, which has
  // no stamp to compare, is turned down.
  if (!FMap.FMinDebugInfo.empty() && (version != 3 || PackedInfoFingerprint(data) != FMap.FMinDebugInfo)) return false;
  const bool minimal = version == 3 && (GetU32(data, M + 16) & kFlagMinimal);
  if (!minimal) {
    // Full information was found, so no fingerprint is wanted any longer.
    FMap.FMinDebugInfo.clear();
  } else if (!nested && FProcess && FMap.FHInstance != 0) {
    // The full information may lie in the ".kov" file beside the module;
    // a nested read never looks for it again.
    const AnsiString wanted = MinDebugInfoSetting(*FProcess, FMap.FHInstance);
    // Set before the search, because the nested ImportPacked compares the ".kov" file with it.
    FMap.FMinDebugInfo = wanted;
    if (!wanted.empty() && ReadSiblingFiles(true)) return true;
    // The nested read clears the field when it meets full information and may still fail
    // afterwards, so it is set again before the minimal data is used.
    FMap.FMinDebugInfo = wanted;
  }
  const size_t offset = version == 3 ? kPayloadV3 : kPayloadV2;
  const uint32_t length = GetU32(data, M);
  // The checks above leave at least offset bytes, so the subtraction cannot wrap.
  if (length > data.size() - offset) return false;
  AnsiString payload = data.substr(offset, length);
  DecipherLegacyStr(payload, BuildPackedInfoPassword(length));
  const AnsiString stream = UnpackStr(payload);
  if (stream.empty()) return false;
  ReadPackedStream(stream, minimal);
  // A stream that breaks off keeps the entries read so far and counts as a success if there are
  // any.
  return EntryCount() > 0;
}

// The first address of a list is stored whole, the later ones as differences.
bool TMapFileBuilder::ReadAddress(TPackedReader& in, bool first, uint32_t& address) const {
  if (first) {
    if (!in.U32(address)) return false;
    address += FMap.FBaseOfCode;
    return true;
  }
  int32_t delta = 0;
  if (!in.PackedInt(delta)) return false;
  // On entry the address holds the previous one. A negative difference works through wrap-around:
  // -16 adds 0xFFFFFFF0.
  address += uint32_t(delta);
  return true;
}

// Segment i and public i of minimal information are named "segment%i" and
// "public%i"; addresses are relative to the base of code.
void TMapFileBuilder::ReadPackedStream(const AnsiString& stream, bool minimal) {
  TPackedReader in(stream);
  uint32_t count = 0;
  if (!in.U32(count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t start = 0, length = 0;
    String unit = u"segment%" + FmtDecCardW(i);
    uint8_t lineNumbers = 0;
    if (!in.U32(start) || !in.U32(length)) return;
    // The stream does not tell which form it has. The flag from the container decides whether one
    // byte or a name follows the numbers.
    if (minimal ? !in.Byte(lineNumbers) : !in.PackedString(unit)) return;
    FMap.FSItems.push_back({true, true, start + FMap.FBaseOfCode, length, unit, lineNumbers != 0});
  }
  if (!in.U32(count)) return;
  uint32_t address = 0;
  for (uint32_t i = 0; i < count; ++i) {
    String name = u"public%" + FmtDecCardW(i);
    if (!minimal && !in.PackedString(name)) return;
    if (!ReadAddress(in, i == 0, address)) return;
    FMap.FPItems.push_back({true, true, name, address});
  }
  if (!in.U32(count)) return;
  uint32_t line = 0;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t lineDelta = 0;
    if (i == 0 ? !in.U32(line) : !in.PackedInt(lineDelta)) return;
    // For the first line the difference is still zero, so the number just read stays as it is.
    line += uint32_t(lineDelta);
    if (!ReadAddress(in, i == 0, address)) return;
    FMap.FLItems.push_back({int32_t(line), address});
  }
  uint32_t entry = 0;
  if (in.Remaining() == 4 && in.U32(entry)) FMap.FEntryPoint = entry + FMap.FBaseOfCode;
}

bool ImportPackedInfo(const AnsiString& data, TMapFile& mapFile) {
  // With no process given, the search for a ".kov" file beside the module is skipped.
  return TMapFileBuilder(mapFile, nullptr).ImportPacked(data, false);
}
