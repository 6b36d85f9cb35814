// TD32 debug information ("FB0A", and the older "FB09"): a directory of
// subsections holding the name table, the modules with their segments, the
// source lines and the public symbols. Every offset and count is checked
// against the data.
#include <algorithm>
#include <optional>

#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/FileUtils.h"
#include "crashreport/foundation/kovTools.h"

namespace {

constexpr uint16_t kNames = 0x130, kModules = 0x120, kSourceLines = 0x127;
// The symbols have a different subsection type in each of the two versions, and Run picks the one
// that fits.
constexpr uint16_t kPublics09 = 0x125, kPublics0A = 0x129;
constexpr uint32_t kDirDebug = 6;
// Tested before a buffer is allocated, because the size comes from the module itself.
constexpr uint32_t kMaxDebugData = 64u << 20;
// Directories are linked by offsets, which could lead back to an earlier one. The limit ends such
// a loop.
constexpr int kMaxDirectories = 256;

// Offsets are 64-bit, so sums of 32-bit values from the data cannot wrap around before they are
// tested. A read past the end gives no value.
class TTd32Data {
 public:
  explicit TTd32Data(const AnsiString& data) : FData(data) {}
  size_t Size() const { return FData.size(); }
  std::optional<uint32_t> U32(uint64_t at) const {
    if (at + 4 > FData.size()) return std::nullopt;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(FData[size_t(at) + size_t(i)]);
    return value;
  }
  std::optional<uint16_t> U16(uint64_t at) const {
    if (at + 2 > FData.size()) return std::nullopt;
    return uint16_t(uint8_t(FData[size_t(at)]) | uint8_t(FData[size_t(at) + 1]) << 8);
  }
  std::optional<uint8_t> U8(uint64_t at) const {
    if (at >= FData.size()) return std::nullopt;
    return uint8_t(FData[size_t(at)]);
  }
  // Shortens the count to what is left instead of failing.
  AnsiString Bytes(uint64_t at, uint64_t count) const {
    if (at >= FData.size()) return AnsiString();
    return FData.substr(size_t(at), size_t(std::min<uint64_t>(count, FData.size() - at)));
  }

 private:
  const AnsiString& FData;
};

// ForEach hands out only ranges that lie wholly inside the data.
struct TSubsection {
  uint64_t offset, size;
};

class TTd32Reader {
 public:
  TTd32Reader(TMapFileBuilder& builder, const AnsiString& data, bool newVersion)
      : FBuilder(builder), FData(data), FNewVersion(newVersion) {}

  // Names come first because modules and lines refer to them by index. The segments from modules
  // and line blocks are sorted and tidied before the publics are added.
  void Run() {
    ForEach(kNames, [&](TSubsection s) { ReadNames(s); });
    ForEach(kModules, [&](TSubsection s) { ReadModule(s); });
    ForEach(kSourceLines, [&](TSubsection s) { ReadSourceLines(s); });
    FBuilder.SortSegments();
    FBuilder.TidySegments(true);
    ForEach(FNewVersion ? kPublics0A : kPublics09, [&](TSubsection s) { ReadPublics(s); });
    FBuilder.SortPublics();
    FBuilder.TidySegments(false);
  }

 private:
  template <class F>
  void ForEach(uint16_t type, F&& read) {
    // The chain starts at the offset stored at +4, and an offset of zero ends it. Each call walks
    // the whole chain for one type.
    auto directory = FData.U32(4);
    for (int walked = 0; directory && *directory != 0 && walked < kMaxDirectories; ++walked) {
      const auto headerSize = FData.U16(*directory), entrySize = FData.U16(*directory + 2);
      const auto count = FData.U32(*directory + 4);
      // Smaller entries could not hold the type, offset and size read below.
      if (!headerSize || !entrySize || !count || *entrySize < 12) return;
      for (uint64_t i = 0; i < *count; ++i) {
        const uint64_t entry = uint64_t(*directory) + *headerSize + i * *entrySize;
        // Ends this directory only. The next one in the chain is still read.
        if (entry + 12 > FData.Size()) break;
        const auto offset = FData.U32(entry + 4), size = FData.U32(entry + 8);
        // The test above covers all 12 bytes of the entry, so offset and size have values here.
        if (FData.U16(entry) == type && uint64_t(*offset) + *size <= FData.Size()) read(TSubsection{*offset, *size});
      }
      directory = FData.U32(*directory + 8);
    }
  }

  String Name(uint32_t index) const { return index < FNames.size() ? FNames[index] : String(); }

  void ReadNames(TSubsection s) {
    const auto count = FData.U32(s.offset);
    if (!count) return;
    // Indexes count from 1. Slot 0 stays empty and stands for no name.
    FNames.assign(1, String());
    uint64_t at = s.offset + 4;
    for (uint32_t i = 0; i < *count && at < s.offset + s.size; ++i) {
      const uint8_t length = FData.U8(at).value_or(0);
      const uint64_t room = s.offset + s.size - at - 1;
      FNames.push_back(Utf8ToWideStr(FData.Bytes(at + 1, std::min<uint64_t>(length, room))));
      // A length byte, the text and one closing byte: a name of 4 bytes takes 6. The stored length
      // is used even if the text was cut, which moves past the end and stops the loop.
      at += 1 + uint64_t(length) + 1;
    }
  }

  // A module: header of 28 bytes (segment count at +4, name index at +8),
  // then 12-byte segment entries.
  void ReadModule(TSubsection s) {
    const uint16_t segments = FData.U16(s.offset + 4).value_or(0);
    const String unit = ExtractFileName(Name(FData.U32(s.offset + 8).value_or(0)));
    for (uint32_t i = 0; i < segments; ++i) {
      const uint64_t entry = s.offset + 28 + uint64_t(i) * 12;
      if (entry + 12 > s.offset + s.size) return;
      const uint16_t flags = FData.U16(entry + 2).value_or(0);
      const uint32_t start = FData.U32(entry + 4).value_or(0), length = FData.U32(entry + 8).value_or(0);
      // Entries without flags or without length are left out.
      if (flags != 0 && length != 0) FBuilder.AddSegment(true, unit, length, start, true, false, true);
    }
  }

  // Source files (count at +0, offsets from +4); per file a segment count,
  // the offsets of its line blocks and, after the ranges, its name index.
  void ReadSourceLines(TSubsection s) {
    const uint16_t files = FData.U16(s.offset).value_or(0);
    for (uint32_t f = 0; f < files; ++f) {
      const auto fileOffset = FData.U32(s.offset + 4 + uint64_t(f) * 4);
      // A bad file offset ends the whole subsection, while a name that lies outside it skips just
      // that file.
      if (!fileOffset || *fileOffset >= s.size) return;
      const uint64_t file = s.offset + *fileOffset;
      const uint16_t blocks = FData.U16(file).value_or(0);
      // Each block takes 12 bytes here, 4 for its offset and 8 for its range, after a head of 4.
      // With two blocks the name index is at +28.
      const uint64_t nameAt = file + 4 + uint64_t(blocks) * 12;
      if (nameAt + 4 > s.offset + s.size) continue;
      const String unit = ExtractFileName(Name(FData.U32(nameAt).value_or(0)));
      for (uint32_t k = 0; k < blocks; ++k) {
        // Block offsets count from the start of the subsection, not from the file entry.
        const auto blockOffset = FData.U32(file + 4 + uint64_t(k) * 4);
        if (blockOffset && *blockOffset < s.size) ReadLineBlock(s, s.offset + *blockOffset, unit);
      }
    }
  }

  // The segment number and pair count are followed by all offsets and then all line numbers. With
  // 3 pairs the offsets start at +4 and the lines at +16.
  void ReadLineBlock(TSubsection s, uint64_t block, const String& unit) {
    const uint16_t segment = FData.U16(block).value_or(0);
    const uint16_t pairs = FData.U16(block + 2).value_or(0);
    const uint32_t codeSections = FBuilder.SecondCodeDistance() != 0 ? 2 : 1;
    if (segment == 0 || segment > codeSections + 1) return;
    // A block without pairs must stop here, or the length computed at the end would be
    // meaningless.
    if (block + 4 + uint64_t(pairs) * 6 > s.offset + s.size || pairs == 0) return;
    // Offsets count from their own section. Adding the distance makes them relative to the first
    // one: with a distance of 0x4000, offset 0x10 in segment 2 becomes 0x4010.
    const uint32_t shift = segment == 2 ? FBuilder.SecondCodeDistance() : 0;
    uint32_t first = UINT32_MAX, last = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
      const uint32_t offset = FData.U32(block + 4 + uint64_t(i) * 4).value_or(0) + shift;
      const uint16_t line = FData.U16(block + 4 + uint64_t(pairs) * 4 + uint64_t(i) * 2).value_or(0);
      FBuilder.AddLine(line, FBuilder.Map().BaseOfCode() + offset, false);
      first = std::min(first, offset);
      last = std::max(last, offset);
    }
    // Covers the lowest to the highest line offset, both included: 0x100 and 0x140 give a length
    // of 0x41. The base of code is left out here, though AddLine above needs it.
    FBuilder.AddSegment(true, unit, last - first + 1, first, true, false, true);
  }

  void ReadPublics(TSubsection s) {
    // The head before the first record is 32 bytes in the newer version and 4 in the older.
    for (uint64_t at = s.offset + (FNewVersion ? 32 : 4); at + 4 <= s.offset + s.size;) {
      const uint16_t length = FData.U16(at).value_or(0);
      const uint16_t type = FData.U16(at + 2).value_or(0);
      if (length == 0 || at + 2 + length > s.offset + s.size) return;
      ReadSymbol(at, type, length);
      // The length does not count its own two bytes.
      at += 2 + uint64_t(length);
    }
  }

  void ReadSymbol(uint64_t at, uint16_t type, uint16_t length) {
    bool code = false;
    // Positions count from the length field of the record. These two values serve types 0x20 and
    // 0x21, and the length tests below make sure that the fields lie inside the record.
    uint64_t nameAt = 12, offsetAt = 20;
    if ((type == 0x204 || type == 0x205) && length > 43) {
      code = true;
      nameAt = 40;
      offsetAt = 28;
    } else if ((type == 0x201 || type == 0x202) && length >= 20) {
      nameAt = 16;
      offsetAt = 4;
    } else if (type == 0x20 && length > 25) {
      code = true;
    } else if (!(type == 0x21 && length > 23)) {
      return;
    }
    const String name = Name(FData.U32(at + nameAt).value_or(0));
    // An index of 0 or one outside the name table gives an empty name, and such a symbol is
    // dropped.
    if (!name.empty()) FBuilder.AddPublic(code, name, true, FData.U32(at + offsetAt).value_or(0));
  }

  TMapFileBuilder& FBuilder;
  TTd32Data FData;
  bool FNewVersion;
  std::vector<String> FNames;
};

// The debug data of a ".tds" that is a PE image: the last section holds the
// debug directory, which points at the data in the file.
std::optional<AnsiString> DebugDataOfPeFile(const AnsiString& file) {
  const TBytes bytes(file.begin(), file.end());
  const auto layout = ParsePeLayout(bytes);
  const auto lfanew = BufU32(bytes, pe::kLfanewOffset);
  if (!layout || !lfanew || layout->sections.empty()) return std::nullopt;
  const auto rva = BufU32(bytes, uint64_t(*lfanew) + pe::kDataDirectory32 + kDirDebug * 8);
  const TPeSection& last = layout->sections.back();
  // The first comparison keeps the subtraction from wrapping. The larger of the two sizes counts,
  // as either may exceed the other.
  if (!rva || *rva < last.virtualAddress || *rva - last.virtualAddress >= std::max(last.virtualSize, last.rawSize))
    return std::nullopt;
  // Turns the directory's memory address into a file position and reads the data pointer at +24.
  // With raw data at 0x600, the section at 0x5000 and the directory at 0x5010, the field is at
  // 0x628.
  const auto pointer = BufU32(bytes, uint64_t(last.rawPointer) + *rva - last.virtualAddress + 24);
  if (!pointer || *pointer >= file.size()) return std::nullopt;
  // Takes everything to the end of the file, because offsets inside the data count from its
  // signature.
  return file.substr(*pointer);
}

}  // namespace

bool TMapFileBuilder::ReadTd32(const AnsiString& data, bool acceptFb09) {
  // Room for the signature and the offset of the first directory.
  if (data.size() < 8) return false;
  const bool newVersion = data.compare(0, 4, "FB0A") == 0;
  if (!newVersion && !(acceptFb09 && data.compare(0, 4, "FB09") == 0)) return false;
  TTd32Reader(*this, data, newVersion).Run();
  return EntryCount() > 0;
}

bool TMapFileBuilder::ReadTd32Source(bool acceptFb09) {
  if (FProcess && FMap.FHInstance != 0) {
    // Once the module has a debug directory, its result is final and no ".tds" file is tried.
    if (const uint32_t directory = LocateDataDirectory(*FProcess, FMap.FHInstance, kDirDebug)) {
      const uint32_t size = FProcess->ReadU32(directory + 16).value_or(0);
      const uint32_t rva = FProcess->ReadU32(directory + 20).value_or(0);
      if (size == 0 || size > kMaxDebugData || rva == 0) return false;
      AnsiString data(size, '\0');
      return FProcess->Read(FMap.FHInstance + rva, data.data(), size) && ReadTd32(data, acceptFb09);
    }
  }
  const bool isTds = EqualsNoCaseW(FileExtPartW(FMap.FMapFileName), u".tds");
  const String base = FileBaseName(FMap.FMapFileName);
  const String tds = isTds ? FMap.FMapFileName : base + u".tds";
  const uint32_t tdsTime = FileDosDateTime(tds), mapTime = FileDosDateTime(base + u".map");
  // A ".tds" older than the ".map" is taken to be from an earlier build. If either file is missing
  // there is nothing to compare, and the test is passed over.
  if (tdsTime != 0 && mapTime != 0 && tdsTime < mapTime) return false;
  const auto file = ReadWholeFile(tds);
  if (!file) return false;
  // Without "MZ" the file holds the bare debug data. Otherwise it is a PE image and the data must
  // be found inside it first.
  if (file->compare(0, 2, "MZ") != 0) return ReadTd32(*file, acceptFb09);
  const auto data = DebugDataOfPeFile(*file);
  return data && ReadTd32(*data, acceptFb09);
}
