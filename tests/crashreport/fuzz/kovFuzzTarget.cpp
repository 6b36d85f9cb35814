/*
 * Turns one byte string into calls on the crash library. KovFuzzOneInput picks a mode from the
 * first byte and hands the rest to that mode's routine; the modes that read memory build a fresh
 * address space or process for it. What the library returns is not checked, so an input can only
 * show a crash, a hang or a sanitizer report. One setting outlives a routine, the default run-time
 * helpers, and the routine that sets them resets them. KovFuzzSeeds makes starting inputs in the
 * same layout, mode byte first.
 */
#include "tests/crashreport/fuzz/kovFuzzTarget.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/foundation/kovDisAsmParse.h"
#include "crashreport/foundation/kovTools.h"
#include "crashreport/foundation/kovZip.h"
#include "tests/crashreport/fuzz/kovFuzzRoutines.h"
#include "tests/crashreport/support/PeBuilder.h"

namespace {

using namespace std::string_view_literals;

constexpr uint32_t kCode = 0x00401000;
constexpr uint32_t kImage = 0x00400000;
constexpr uint32_t kOther = 0x10000000;
// Code ends at 0x00405000 at the latest, short of the data FuzzCode places at 0x00410000.
constexpr size_t kMaxCode = 0x4000;
// Where the parser image keeps its run-time helpers, as the parser fixture does.
constexpr uint32_t kAnyHandler = kCode + 0xF00, kFinallyHandler = kCode + 0xF10, kOnHandler = kCode + 0xF20,
                   kAutoHandler = kCode + 0xF30, kHaltRoutine = kCode + 0xF40, kCxxBlockRoutine = kCode + 0xF50;
// Parsing starts below this offset only, at most 96 places 16 bytes apart, all of them before the
// helpers at 0xF00.
constexpr uint32_t kParsedArea = 0x600;

// The values are the first byte of stored inputs, so a mode put in the middle changes what those
// inputs mean. fmModeCount must stay last, as it is the divisor that chooses the mode.
enum TFuzzMode : uint8_t { fmCode, fmPeFile, fmRawImage, fmText, fmCrypt, fmZip, fmParserImage, fmModeCount };

// Decodes twice: from every byte, so that instructions are also met in their middle, then in
// sequence with the register state carried from one to the next.
void FuzzCode(const TBytes& bytes) {
  TAddressSpace space;
  const TBytes code(bytes.begin(), bytes.begin() + ptrdiff_t(std::min(bytes.size(), kMaxCode)));
  // An empty input still commits one byte, as a region of size 0 would hold nothing to read.
  if (!space.Commit(kCode, uint32_t(std::max<size_t>(code.size(), 1)), PAGE_EXECUTE_READ, kCode, code)) return;
  space.Commit(0x00410000, 0x1000, PAGE_READWRITE, 0x00410000, code);
  const TDATryRead snapshot = TakeReadSnapshot(space);
  TRegisterState registers{};
  TInstructionInfo info;
  for (uint32_t at = kCode; at < kCode + code.size(); ++at) DecodeInstruction(space, at, info);
  for (uint32_t at = kCode; at < kCode + code.size() && at != 0;) {
    DecodeInstructionTracked(space, at, &registers, true, info, &snapshot);
    // Steps at least one byte, so the loop ends whatever the decoder reports: at 0x00401010 a next
    // address of 0 or 0x00401010 gives 0x00401011.
    at = info.InstrNext > at ? info.InstrNext : at + 1;
  }
}

// The helper addresses lie inside the fuzzed code itself, at offsets 0x10 to 0x50, so its calls
// can hit them by chance.
void FuzzParser(const TBytes& bytes) {
  TTargetProcess process;
  const TBytes code(bytes.begin(), bytes.begin() + ptrdiff_t(std::min(bytes.size(), kMaxCode)));
  if (process.LoadImage(u"fuzz.exe", TPeBuilder(kImage).Code(code).Build()) == 0) return;
  const TDATryRead snapshot = TakeReadSnapshot(process);
  TFunctionInfo info;
  // 97 is odd, so the starts fall on changing alignments; a full 0x4000 bytes gives 169 of them.
  for (uint32_t offset = 0; offset < code.size(); offset += 97)
    ParseFunctionInfoFull(process, kCode + offset, &snapshot, kCode + 0x10, info, kCode + 0x20, kCode + 0x30,
                          kCode + 0x40, kCode + 0x50);
}

// Code with the run-time helpers at fixed places, parsed from every 16th byte, so that
// case tables, exception frames and C++ exception blocks are followed.
void FuzzParserImage(const TBytes& bytes) {
  TTargetProcess process;
  const TBytes code(bytes.begin(), bytes.begin() + ptrdiff_t(std::min(bytes.size(), kMaxCode)));
  if (process.LoadImage(u"fuzz.exe", TPeBuilder(kImage).Code(code).Build()) == 0) return;
  TRuntimeHelpers helpers;
  helpers.cxxBlockRoutine = kCxxBlockRoutine;
  // Must come before the parsing, which gets the other helpers as arguments but not this one.
  SetDefaultRuntimeHelpers(helpers);
  const TDATryRead snapshot = TakeReadSnapshot(process);
  TFunctionInfo info;
  for (uint32_t offset = 0; offset < std::min<size_t>(code.size(), kParsedArea); offset += 0x10)
    ParseFunctionInfoFull(process, kCode + offset, &snapshot, kAnyHandler, info, kHaltRoutine, kFinallyHandler,
                          kAutoHandler, kOnHandler);
  // The next input runs in the same process and must not inherit these helpers. The early return
  // above comes before they are set.
  SetDefaultRuntimeHelpers(TRuntimeHelpers{});
}

// The names match the exports and forwarders of the seed image and of the b.dll that FuzzPeFile
// loads.
void QueryModule(const TTargetProcess& process, uint32_t module) {
  for (const char* name : {"Alpha", "Target", "Loop", "Back", "ToB", ""}) {
    FindExportAddress(process, module, name, false);
    FindExportAddress(process, module, name, true);
  }
  for (uint32_t ordinal = 0; ordinal < 6; ++ordinal) ExportByOrdinal(process, module, ordinal);
  // Offsets 0, 8 and 12 are those the seed image exports; the others fall between or after them.
  for (uint32_t offset = 0; offset < 0x40; offset += 4) {
    ExportNameOfA(process, module, module + 0x1000 + offset, true);
    ExportNameOfW(process, module, module + 0x1000 + offset, true);
  }
  ReadResourceBytes(process, module, RT_RCDATA, 1);
  ReadResourceBytes(process, module, RT_RCDATA, u"SETTINGS");
  ReadResourceBytes(process, module, u"CUSTOM", u"X");
  uint32_t owner = 0;
  String file;
  ModuleOfAddress(process, module + 0x1000, owner, file);
}

void FuzzPeFile(const TBytes& bytes) {
  TTargetProcess process;
  const uint32_t module = process.LoadImage(u"a.dll", bytes);
  if (module == 0) return;
  // With the seed image, whose Loop forwards to b.Back, this closes a ring: a.Loop, b.Back, a.Loop
  // again. The lookup has to end all the same.
  process.LoadImage(u"b.dll", TPeBuilder(kOther, "b.dll").Forward("Back", "a.Loop").Build());
  QueryModule(process, module);
  TFunctionInfo info;
  ParseFunctionInfo(process, module + 0x1000, info);
}

// Memory that only claims to be an image: nothing was checked by a loader.
void FuzzRawImage(const TBytes& bytes) {
  TTargetProcess process;
  if (!process.Commit(kImage, uint32_t(std::max<size_t>(bytes.size(), 1)), PAGE_READONLY, kImage, bytes)) return;
  process.AddModule({kImage, u"a.dll", bytes});
  // The same bytes also stand as b.dll, so a forwarder from one module to the other lands in
  // tables that are fuzzed too.
  process.Commit(kOther, uint32_t(std::max<size_t>(bytes.size(), 1)), PAGE_READONLY, kOther, bytes);
  process.AddModule({kOther, u"b.dll", bytes});
  QueryModule(process, kImage);
  // The headers' address less kImage is their offset in bytes, because the input was committed
  // flat from kImage.
  const uint32_t nt = LocateNtHeaders(process, kImage);
  for (uint32_t rva = 0; rva < 0x3000; rva += 0x400) RvaToFileOffset(bytes, nt - kImage, rva);
  const AnsiString text(bytes.begin(), bytes.end());
  UnpackStr(text);
  VersionTextOfResource(text);
  Base64DecodeStr(text);
}

// The body is a string_view because it may hold zero bytes: the text seed starts with three, and a
// plain C string would end there.
std::vector<uint8_t> Seed(uint8_t mode, std::string_view body) {
  std::vector<uint8_t> seed{mode};
  seed.insert(seed.end(), body.begin(), body.end());
  return seed;
}

// The parser tests' functions (case tables, exception frames, C++ exception blocks), when
// the build made them.
std::vector<TBytes> ParserFixture() {
#ifdef KOV_FIXTURE_DIR
  std::ifstream in(KOV_FIXTURE_DIR "/functions.bin", std::ios::binary);
  TBytes code{std::istreambuf_iterator<char>(in), {}};
  // A file that is absent or empty reads as no bytes and adds no seed.
  if (!code.empty()) return {code};
#endif
  return {};
}

}  // namespace

int KovFuzzOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TBytes bytes(data + 1, data + size);
  // Every byte value gives a mode: with seven modes, 9 stands for 2, fmRawImage. Only
  // fmParserImage reaches the default branch.
  switch (data[0] % fmModeCount) {
    case fmCode:
      FuzzCode(bytes);
      FuzzParser(bytes);
      break;
    case fmPeFile: FuzzPeFile(bytes); break;
    case fmRawImage: FuzzRawImage(bytes); break;
    case fmText: FuzzTextRoutines(bytes); break;
    case fmCrypt: FuzzCrypt(bytes); break;
    case fmZip: FuzzZip(bytes); break;
    default: FuzzParserImage(bytes); break;
  }
  return 0;
}

std::vector<std::vector<uint8_t>> KovFuzzSeeds() {
  TPeBuilder image(kImage, "a.dll");
  // The code compares eax with 5 and jumps through a table at 0x00401010, which lies within these
  // same bytes.
  image
      .Code({0x55, 0x8B, 0xEC, 0xE8, 0,    0,    0,    0,    0x83, 0xF8, 0x05,
             0x77, 0x02, 0xFF, 0x24, 0x85, 0x10, 0x10, 0x40, 0x00, 0x5D, 0xC3})
      .Export("Alpha", 0)
      .Export("@Unit@Beta$qqrv", 8)
      .UnnamedExport(12)
      .Forward("ToB", "b.Target")
      .Forward("Loop", "b.Back")
      .Resource(RT_RCDATA, 1, "data")
      .Resource(RT_RCDATA, u"SETTINGS", "named");
  const TBytes file = image.Build();
  std::vector<std::vector<uint8_t>> seeds;
  for (uint8_t mode : {uint8_t(fmPeFile), uint8_t(fmRawImage)}) {
    std::vector<uint8_t> seed{mode};
    seed.insert(seed.end(), file.begin(), file.end());
    seeds.push_back(seed);
  }
  // Sets up an exception frame through fs with its handler at 0x00401020, then loads 0x00401000
  // into eax and calls it, a target known only by tracking registers.
  seeds.push_back({fmCode, 0x55, 0x8B, 0xEC, 0x33, 0xC0, 0x55, 0x68, 0x20, 0x10, 0x40, 0x00, 0x64,
                   0xFF,   0x30, 0x64, 0x89, 0x20, 0xB8, 0x00, 0x10, 0x40, 0x00, 0xFF, 0xD0, 0xC3});
  // Bodies laid out as the routine modes read them (numbers big-endian, lengths before texts).
  seeds.push_back(Seed(fmText,
                       "\0\0\0\x01\x7F\xFF\xFF\xFF\x05|\x02"
                       "AA\x03"
                       "aaaxAAx|  a  b|c:\\dir\\file.txt"sv));
  seeds.push_back(Seed(fmCrypt, "\x03\x08password plain text of more than one block"sv));
  // The literal is split after \x02 because the f of "first" is a hex digit and would join the
  // escape.
  seeds.push_back(Seed(fmZip,
                       "\x04name\x02"
                       "first file, first file, second file"sv));
  for (const TBytes& functions : ParserFixture()) {
    std::vector<uint8_t> seed{fmParserImage};
    seed.insert(seed.end(), functions.begin(), functions.end());
    seeds.push_back(seed);
  }
  return seeds;
}
