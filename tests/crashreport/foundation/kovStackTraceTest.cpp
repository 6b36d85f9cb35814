/*
 * Runs the stack tracer against a made-up target process: prebuilt fixture code is wrapped in a PE
 * image, loaded with a matching text map, and given a stack that is pushed word by word. The usual
 * order is Load, then the pushes, then Params, which commits the stack, and last BuildStackTrace.
 * Addresses are written as offsets into the code, and the fixture tables give those offsets their
 * unit, function and line. The expectations cover which candidate addresses survive, how they are
 * printed, and what comes out of aborted, failing or unreadable runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovStackTrace.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovStackTraceTypes.h"
#include "tests/crashreport/support/DebugInfoWriters.h"
#include "tests/crashreport/support/PeBuilder.h"
#include "tests/crashreport/support/SyntheticStack.h"

namespace {

// The image base 0x00400000 plus 0x1000, so offset 0x0C3 is address 0x004010C3 in the process.
constexpr uint32_t kCode = 0x00401000;  // where the fixture is linked
uint32_t At(uint32_t offset) { return kCode + offset; }

// Return addresses and faults of fixtures/stack.s.
constexpr uint32_t kMainToA = 0x009, kAToB = 0x048, kBToC = 0x089, kFaultInC = 0x0C3;
// A return address points behind its call, while the trace reports the call itself: 0x289 comes
// out as 0x284, five bytes earlier.
constexpr uint32_t kStale = 0x108, kStartToMain = 0x289;
constexpr uint32_t kR1ToR2 = 0x188, kR2ToR3 = 0x1C8, kR3ToR1 = 0x208, kNopInR1 = 0x182;
// kFaultInDeep is kDeep + 5 * 600 = 0x400 + 0xBB8, right behind the last of 600 five-byte calls.
constexpr uint32_t kAfterCallEax = 0x247, kDeep = 0x400, kFaultInDeep = 0xFB8;

// Units are {source, start, length}, publics {name, start} and lines {number, start}, with starts
// relative to kCode. Chain.pas owns three separate stretches, so a unit has to be found by
// address, not by one range per name. With linesForA false, A keeps its unit and its public name
// but has no line numbers.
TDebugFixture StackFixture(bool linesForA = true) {
  TDebugFixture f;
  f.units = {{"Chain.pas", 0x000, 0x040}, {"Fpo.pas", 0x040, 0x040}, {"Chain.pas", 0x080, 0x080},
             {"Other.pas", 0x100, 0x080}, {"Rec.pas", 0x180, 0x100}, {"Chain.pas", 0x280, 0x040},
             {"Deep.pas", 0x400, 0xC00}};
  f.publics = {{"Main", 0x000},  {"A", 0x040},    {"B", 0x080},    {"C", 0x0C0},  {"Stale", 0x100},
               {"X", 0x140},     {"R1", 0x180},   {"R2", 0x1C0},   {"R3", 0x200}, {"CallReg", 0x240},
               {"Start", 0x280}, {"Deep", 0x400}, {"Last", 0x1000}};
  f.lines = {{10, 0x000}, {11, 0x004}, {12, 0x009}, {30, 0x080}, {31, 0x084}, {32, 0x089}, {40, 0x0C0},
             {41, 0x0C3}, {42, 0x0C5}, {50, 0x100}, {51, 0x103}, {60, 0x180}, {61, 0x183}, {70, 0x1C0},
             {71, 0x1C3}, {80, 0x200}, {81, 0x203}, {82, 0x208}, {5, 0x280},  {6, 0x284},  {100, 0x400}};
  // Inserting behind the three lines of Main keeps the table in ascending address order.
  if (linesForA) f.lines.insert(f.lines.begin() + 3, {{20, 0x040}, {21, 0x043}, {22, 0x048}});
  for (uint32_t n = 1; n <= 600; ++n) f.lines.push_back({int32_t(100 + n), 0x400 + 5 * n});
  return f;
}

class KovStackTrace : public ::testing::Test {
 protected:
  // Puts the map beside the image under the same base name. The size check makes sure the code
  // reaches Last at 0x1000. ASSERT macros return from the function they stand in, so this one has
  // to return void.
  void Load(bool linesForA = true) {
    std::ifstream in(KOV_FIXTURE_DIR "/stack.bin", std::ios::binary);
    const TBytes code{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(code.size(), 0x1000u);
    const TBytes file = TPeBuilder(0x00400000, "app.exe").Code(code).Build();
    dir.Write("app.exe", file);
    dir.Write("app.map", WriteTextMap(StackFixture(linesForA)));
    ASSERT_EQ(process.LoadImage(dir.Path("app.exe"), file), 0x00400000u);
  }

  // start -> main -> a (no frame) -> b -> c, which faults; a stale return
  // address lies in a's saved register.
  void ChainStack() {
    stack.Push(0);
    stack.PushFrame();
    stack.Push(At(kStartToMain));
    stack.PushFrame();
    stack.Push(At(kMainToA));
    // Without a frame for a, following saved frame pointers alone leads from the return address in
    // A straight to the one in Start. Main must therefore be found among the words in between,
    // where this stale address lies as well.
    stack.Push(At(kStale));
    stack.Push(At(kAToB));
    stack.PushFrame();
    stack.Push(At(kBToC));
    stack.PushFrame();
  }

  // Call it after the last push, because it commits the stack as it stands and copies its bounds.
  // The fault defaults to C; tests that push bare return addresses set framePointer to 0 and may
  // move the fault.
  TStackTraceParams Params() {
    EXPECT_TRUE(stack.CommitTo(process));
    TStackTraceParams params;
    params.stackStart = stack.Pointer();
    params.stackEnd = stack.Top();
    params.framePointer = stack.FramePointer();
    params.exceptThread = true;
    params.exceptAddr = At(kFaultInC);
    return params;
  }

  static std::vector<String> Names(const TStackTraceResult& result) {
    std::vector<String> names;
    for (const TStackItem& item : result.trace) names.push_back(item.FunctionName);
    return names;
  }

  // Members are destroyed in reverse order, so the process goes before the folder its image was
  // written to.
  TScratchFolder dir;
  TTargetProcess process;
  TSyntheticStack stack;
};

TEST_F(KovStackTrace, FrameChainKeepsLinkedCandidatesAndDropsStaleOnes) {
  Load();
  ChainStack();
  const TStackTraceResult result = BuildStackTrace(process, Params());
  EXPECT_EQ(result.text,
            u"004010c3 app.exe Chain 41 C\r\n"
            u"00401084 app.exe Chain 31 B\r\n"
            u"00401043 app.exe Fpo   21 A\r\n"
            u"00401004 app.exe Chain 11 Main\r\n"
            u"00401284 app.exe Chain  6 Start");
  ASSERT_EQ(result.trace.size(), 5u);
  // The stack holds 0x048; the reported address is the start of the call, 0x043.
  EXPECT_EQ(result.trace[2].Addr, At(0x043));
  // Without showRelativeLines this field carries the absolute line; with it, the distance from the
  // function's first line.
  EXPECT_EQ(result.trace[2].relLine, 21);
  EXPECT_TRUE(result.hasLineNumbers);
  EXPECT_EQ(result.funcStart, At(0x0C0));
  EXPECT_EQ(result.funcAddr, At(kFaultInC));
  EXPECT_EQ(result.innermostAddr, At(kFaultInC));
  // A second run over the same stack must give the same checksum.
  EXPECT_EQ(BuildStackTrace(process, Params()).checkSum, result.checkSum);
}

TEST_F(KovStackTrace, RelativeAddressesAndLines) {
  Load();
  ChainStack();
  TStackTraceParams params = Params();
  params.showRelativeAddrs = params.showRelativeLines = true;
  const TStackTraceResult result = BuildStackTrace(process, params);
  EXPECT_EQ(result.text,
            u"004010c3 +3 app.exe Chain 41 +1 C\r\n"
            u"00401084 +4 app.exe Chain 31 +1 B\r\n"
            u"00401043 +3 app.exe Fpo   21 +1 A\r\n"
            u"00401004 +4 app.exe Chain 11 +1 Main\r\n"
            u"00401284 +4 app.exe Chain  6 +1 Start");
  EXPECT_EQ(result.trace[0].Line, 41);
  EXPECT_EQ(result.trace[0].relLine, 1);
  EXPECT_EQ(result.trace[0].relAddr, 3u);
}

// Without line numbers A counts as ugly: it is still listed by default and disappears only once
// hideUglyItems is set.
TEST_F(KovStackTrace, HiddenUglyItemsKeepTheExceptionLine) {
  Load(false);
  ChainStack();
  TStackTraceParams params = Params();
  EXPECT_EQ(Names(BuildStackTrace(process, params)), (std::vector<String>{u"C", u"B", u"A", u"Main", u"Start"}));
  params.hideUglyItems = true;
  EXPECT_EQ(Names(BuildStackTrace(process, params)), (std::vector<String>{u"C", u"B", u"Main", u"Start"}));
}

// The last push is the innermost caller, so the stack reads R3, R2, R1, R3, R2, R1 from the fault
// outward. The fault's own line stays and the repeated group of three is listed once, giving four
// lines instead of seven.
TEST_F(KovStackTrace, RecursionRepeatKeepsOneCopy) {
  Load();
  for (int copy = 0; copy < 2; ++copy)
    for (uint32_t value : {kR1ToR2, kR2ToR3, kR3ToR1}) stack.Push(At(value));
  TStackTraceParams params = Params();
  params.framePointer = 0;
  params.exceptAddr = At(kNopInR1);
  EXPECT_EQ(Names(BuildStackTrace(process, params)), (std::vector<String>{u"R1", u"R3", u"R2", u"R1"}));
}

// The only word on the stack leads into Main, which calls A and not C, yet the fault in C must
// still head the trace.
TEST_F(KovStackTrace, TheExceptionAddressBecomesTheFirstLine) {
  Load();
  stack.Push(At(kMainToA));
  TStackTraceParams params = Params();
  params.framePointer = 0;
  const TStackTraceResult result = BuildStackTrace(process, params);
  ASSERT_FALSE(result.trace.empty());
  EXPECT_EQ(result.trace.front().Addr, At(kFaultInC));
  EXPECT_EQ(result.innermostAddr, At(kFaultInC));
}

TEST_F(KovStackTrace, LongStretchScoresWithoutOverflow) {
  Load();
  constexpr uint32_t kDepth = 599;  // the 600th call returns to the fault itself
  for (uint32_t n = 0; n < kDepth; ++n) stack.Push(At(kDeep + 5 * (n + 1)));
  TStackTraceParams params = Params();
  params.framePointer = 0;
  params.exceptAddr = At(kFaultInDeep);
  const TStackTraceResult result = BuildStackTrace(process, params);
  ASSERT_EQ(result.trace.size(), kDepth + 1);
  // trace[0] is the fault, so trace[1] is the innermost call: for n = 0 that is 0x400 + 5 * 598 =
  // 0xFAE, five below the last pushed address, 0xFB3.
  for (uint32_t n = 0; n < kDepth; ++n) ASSERT_EQ(result.trace[n + 1].Addr, At(kDeep + 5 * (kDepth - 1 - n)));

  TLinkQuality high{TLinkQuality::kEvaluated | TLinkQuality::kReached, 0};
  // The total, 5000 * 2^51, is about 2^63.3 and no longer fits a signed 64-bit integer.
  for (int level = 0; level < 5000; ++level) high = high.Plus(51);
  EXPECT_EQ(high.flags, TLinkQuality::kEvaluated | TLinkQuality::kReached);
  EXPECT_EQ(high.score, static_cast<unsigned __int128>(5000) << 51);
  // A chain that reaches its end outranks any that does not, whatever its score.
  const TLinkQuality reached{TLinkQuality::kEvaluated | TLinkQuality::kReached, 0};
  // With all bits set no score can be higher, so only the flags can decide the comparison.
  const TLinkQuality knownHigh{TLinkQuality::kEvaluated | TLinkQuality::kKnown, ~static_cast<unsigned __int128>(0)};
  EXPECT_TRUE(reached > knownHigh);
}

TEST_F(KovStackTrace, RawCaptureAndTraceFromIt) {
  Load();
  for (uint32_t value : {kMainToA, kAToB, kBToC}) stack.Push(At(value));
  // Points at no code in the image, so the capture leaves it out and counts 3 entries, not 4.
  stack.Push(0x12345678);
  ASSERT_TRUE(stack.CommitTo(process));
  const AnsiString raw = CaptureRawStack(process, 0, stack.Pointer(), stack.Top());
  // A 4-byte count is followed by room for 64 records of 5 bytes, whatever the number in use.
  ASSERT_EQ(raw.size(), 4u + 64 * 5);
  EXPECT_EQ(raw.substr(0, 4), AnsiString("\x03\x00\x00\x00", 4));
  // Each record is one byte, zero here, and a little-endian address, outermost caller first. The
  // explicit length is needed because the text contains zero bytes.
  EXPECT_EQ(raw.substr(4, 15), AnsiString("\x00\x09\x10\x40\x00\x00\x48\x10\x40\x00\x00\x89\x10\x40\x00", 15));

  TStackTraceParams params = Params();
  params.framePointer = 0;
  params.rawStack = raw;
  // C comes from exceptAddr; the captured addresses follow from the last record to the first.
  EXPECT_EQ(Names(BuildStackTrace(process, params)), (std::vector<String>{u"C", u"B", u"A", u"Main"}));
}

TEST_F(KovStackTrace, CallTest) {
  Load();
  EXPECT_TRUE(PassesCallTest(process, At(kAfterCallEax)));
  EXPECT_TRUE(PassesCallTest(process, At(kMainToA)));
  EXPECT_FALSE(PassesCallTest(process, At(0x002)));
  // One byte before the valid return address 0x247, so still inside the call instruction.
  EXPECT_FALSE(PassesCallTest(process, At(0x246)));
  // A five-byte call ending at 4 would have to start below address zero.
  EXPECT_FALSE(PassesCallTest(process, 4));
}

// The callback throws once the reported position is between 26 and 649. The exception must not
// leave BuildStackTrace; the text names the phase, then the thrown address as given, without the
// step back to a call, and then the original fault.
TEST_F(KovStackTrace, InternalFaultNamesThePhaseAndItsPlace) {
  Load();
  ChainStack();
  TStackTraceParams params = Params();
  params.progress = [](int32_t position) {
    if (position > 25 && position < 650) throw EKovInternalFault(At(0x084));
  };
  const TStackTraceResult result = BuildStackTrace(process, params);
  EXPECT_EQ(result.text,
            u">> internal error in InDeepChecks:\r\n00401084 app.exe Chain 31 B\r\n"
            u">> original exception location: \r\n004010c3 app.exe Chain 41 C");
}

TEST_F(KovStackTrace, AbortStopsTheTrace) {
  Load();
  ChainStack();
  TStackTraceParams params = Params();
  // Already set before the trace starts, so no text may be produced at all.
  std::atomic<bool> abort{true};
  params.abort = &abort;
  EXPECT_TRUE(BuildStackTrace(process, params).text.empty());
}

TEST_F(KovStackTrace, ModulesWithMinimalInformationAreNoted) {
  TScratchFolder tool;
  // The full map stays in a folder of its own and Load is not used, since it would put a map
  // beside app.exe. Only the minimal information embedded as a resource is then left to find.
  tool.Write("app.map", WriteTextMap(StackFixture()));
  TMapFile full(nullptr, true, AnsiString(), tool.Path("app.exe"), 0, true, false);
  const AnsiString minimal = full.Export(true, true, false);
  std::ifstream in(KOV_FIXTURE_DIR "/stack.bin", std::ios::binary);
  const TBytes code{std::istreambuf_iterator<char>(in), {}};
  TPeBuilder image(0x00400000, "app.exe");
  const AnsiString fingerprint = "$00001234, $00005678, $00009abc";
  const TBytes file = image.Code(code)
                          .Resource(u"KOV", u"EXCEPT", minimal)
                          .Resource(RT_RCDATA, u"TKOVEXCEPT", WriteMinDebugInfoSettings(fingerprint))
                          .Build();
  dir.Write("app.exe", file);
  ASSERT_EQ(process.LoadImage(dir.Path("app.exe"), file), 0x00400000u);
  ChainStack();
  TStackTraceParams params = Params();
  TDAUnicodeString notes;
  params.minDebugInfos = &notes;
  const TStackTraceResult result = BuildStackTrace(process, params);
  // Minimal information carries no names; C is number 3 in the table of publics, counted from
  // zero.
  EXPECT_EQ(result.trace.front().FunctionName, u"public%3");
  // The full information named in the settings is not at hand.
  EXPECT_EQ(notes, TDAUnicodeString{u"app.exe|" + Ansi1252ToWide(fingerprint)});
}

// Params is not used because it would commit a stack; nothing is ever committed in this range.
TEST_F(KovStackTrace, UnreadableStackGivesNoText) {
  Load();
  TStackTraceParams params;
  params.stackStart = 0x00200000;
  params.stackEnd = 0x00201000;
  EXPECT_TRUE(BuildStackTrace(process, params).text.empty());
  EXPECT_TRUE(CaptureRawStack(process, 0, 0x00200000, 0x00201000).empty());
}

TEST_F(KovStackTrace, FormatStackAddr) {
  Load();
  TPeBuilder other(0x10000000, "other.dll");
  ASSERT_EQ(process.LoadImage(u"C:\\sys\\other.dll", other.Code(TBytes(16, 0xC3)).Build()), 0x10000000u);
  struct TCase {
    uint32_t address;
    bool relAddr, relLine;
    const char16_t* text;
  };
  const TCase cases[] = {
      {At(kFaultInC), true, true, u"004010c3 +3 app.exe Chain 41 +1 C"},
      {At(kFaultInC), false, false, u"004010c3 app.exe Chain 41 C"},
      {At(kFaultInC), false, true, u"004010c3 app.exe Chain 41 +1 C"},
      {0x10001004, true, true, u"10001004 +0 ???"},
      {0x10001004, false, false, u"10001004 ???"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatStackAddr(process, c.address, c.relAddr, c.relLine), c.text);
  // Without an address only the headline remains, with no second line for a place.
  EXPECT_EQ(FormatInternalError(process, u"ComposeResult", std::nullopt, false, false),
            u">> internal error in ComposeResult");
}

}  // namespace
