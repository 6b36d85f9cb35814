/*
 * Turns one fuzz input into a debug-information table and looks things up in it. The first byte,
 * taken modulo the number of formats, picks the reader; the rest is its data. Results are
 * discarded, since the aim is that damaged data neither crashes nor hangs a reader. Packed input
 * additionally goes through export and a second import. The seeds are all derived from one small
 * fixture, so mutation starts from data each reader accepts.
 */
#include "tests/crashreport/fuzz/kovDebugInfoFuzzTarget.h"

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovZip.h"
#include "tests/crashreport/support/DebugInfoWriters.h"

namespace {

// The packed streams are also read without their cipher, which mutations rarely get past.
enum TFormat : uint8_t { dfTextMap, dfTd32, dfJdbg, dfPacked, dfStream, dfMinimalStream, dfFormatCount };

// The step of 7 lands on starts as well as in the middle of ranges, and addresses from 0x80 lie
// past both units of the fixture. The names looked up are those of the fixture, so a seed gives
// hits.
void Query(const TMapFile& map) {
  for (uint32_t address = 0; address < 0x200; address += 7) {
    map.FindSegment(true, address);
    map.FindPublic(address);
    uint32_t next = 0;
    map.FindLine(address, next);
  }
  map.FindPublic(true, u"Alpha", u"Start", false);
  map.FindAddress(u"Beta", u"Run");
}

void ReadAs(TFormat format, const AnsiString& data) {
  TMapFile map(nullptr, false, AnsiString(), u"fuzz.exe", 0, true, false);
  TMapFileBuilder builder(map, nullptr);
  switch (format) {
    case dfTextMap: builder.ReadTextMap(data); break;
    case dfTd32: builder.ReadTd32(data, true); break;
    case dfJdbg: builder.ReadJdbg(data); break;
    case dfStream: builder.ReadPackedStream(data, false); break;
    case dfMinimalStream: builder.ReadPackedStream(data, true); break;
    default: builder.ImportPacked(data, false); break;
  }
  // Damaged input can list its lines in any order, so they are sorted before the lookups.
  builder.SortLines();
  Query(map);
}

TDebugFixture Fixture() {
  TDebugFixture f;
  f.units = {{"Alpha.pas", 0x00, 0x40}, {"Beta.cpp", 0x40, 0x40}};
  f.publics = {{"Alpha.Start", 0x10}, {"TForm1.Click", 0x40}, {"Run", 0x60}};
  f.lines = {{10, 0x00}, {12, 0x10}, {30, 0x40}, {40, 0x60}};
  f.entryPoint = 0x10;
  return f;
}

std::vector<uint8_t> Seed(TFormat format, const AnsiString& data) {
  std::vector<uint8_t> seed{format};
  seed.insert(seed.end(), data.begin(), data.end());
  return seed;
}

// The stream inside a version-3 block.
AnsiString StreamOf(const AnsiString& block) {
  // The marker is followed by 20 bytes of header, the first four of which hold the payload length,
  // low byte first. The loop below therefore runs from the last byte down: 2A 00 00 00 gives 42.
  const size_t offset = kPackedMarkerLength + 20;
  if (block.size() < offset) return AnsiString();
  uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = length << 8 | uint8_t(block[kPackedMarkerLength + size_t(i)]);
  AnsiString payload = block.substr(offset, length);
  // The password depends on the length, and the cipher lies outside the compression, so it has to
  // be removed before unpacking.
  DecipherLegacyStr(payload, BuildPackedInfoPassword(length));
  return UnpackStr(payload);
}

}  // namespace

int KovDebugInfoFuzzOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const AnsiString bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const TFormat format = TFormat(data[0] % dfFormatCount);
  ReadAs(format, bytes);
  if (format == dfPacked) {
    // Here the constructor does the import itself, a second way in beside the builder call in
    // ReadAs.
    TMapFile map(nullptr, true, bytes, u"fuzz.exe", 0, true, false);
    const AnsiString exported = map.Export(true, false, false);
    TMapFile again(nullptr, true, exported, u"fuzz.exe", 0, true, false);
    Query(again);
  }
  return 0;
}

std::vector<std::vector<uint8_t>> KovDebugInfoFuzzSeeds() {
  const TDebugFixture f = Fixture();
  TScratchFolder tool;
  // Must be on disk before the next line: that map gets no data, only the path of fuzz.exe beside
  // this file.
  tool.Write("fuzz.map", WriteTextMap(f));
  TMapFile map(nullptr, true, AnsiString(), tool.Path("fuzz.exe"), 0, true, false);
  return {Seed(dfTextMap, WriteTextMap(f)),
          Seed(dfTd32, WriteTd32(f, true)),
          Seed(dfTd32, WriteTd32(f, false)),
          Seed(dfJdbg, WriteJdbg(f, true)),
          Seed(dfPacked, map.Export(true, false, false)),
          Seed(dfPacked, map.Export(false, true, false)),
          Seed(dfStream, StreamOf(map.Export(true, false, false))),
          Seed(dfMinimalStream, StreamOf(map.Export(true, true, false)))};
}
