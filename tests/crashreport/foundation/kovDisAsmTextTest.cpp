/*
 * Checks the text listings made from machine code, comparing lines down to their column widths.
 * Images are built in memory and loaded at a fixed base into a simulated process, from which
 * single instructions or whole functions are listed. Names, quoted texts, labels and source line
 * numbers come from exports, from the loaded bytes and from a map file written beside the module.
 * The runtime helper addresses and the disassembler hook live outside the fixture, so the tests
 * that set them also undo it. The last test compares mnemonics with those of objdump.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/foundation/kovDisAsmText.h"
#include "crashreport/foundation/kovLinkDisAsm.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/Unicode.h"
#include "tests/crashreport/support/DebugInfoWriters.h"
#include "tests/crashreport/support/PeBuilder.h"

namespace {

constexpr uint32_t kImage = 0x00400000, kCode = 0x00401000;
constexpr uint32_t kOtherImage = 0x10000000, kOtherCode = 0x10001000;

// Gives one entry more than there are separators: an empty text yields one empty line, and a text
// ending in a line break yields an empty last one.
std::vector<AnsiString> SplitLines(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

AnsiString Mnemonic(const AnsiString& line) {
  // Eight address digits and three blanks come first, so the mnemonic starts at index 11. A
  // prefixed instruction such as rep movsd gives only rep.
  const size_t end = line.find(' ', 11);
  return line.substr(11, end == AnsiString::npos ? AnsiString::npos : end - 11);
}

class KovListing : public ::testing::Test {
 protected:
  void Load(const TBytes& code, TPeBuilder image = TPeBuilder(kImage, "app.exe")) {
    // The addresses expected in the tests are absolute, so an image that did not land on its own
    // base would spoil them.
    ASSERT_EQ(process.LoadImage(u"C:\\app\\app.exe", image.Code(code).Build()), kImage);
  }
  AnsiString Instruction(uint32_t address) {
    AnsiString text;
    TInstructionInfo info;
    DisassembleInstruction(process, address, text, nullptr, info, false);
    return text;
  }
  // An exceptAddr of 0 marks no line, and a maxLines of 0 lists the function whole.
  AnsiString Function(uint32_t entry, uint32_t exceptAddr = 0, bool delimiters = false, int32_t maxLines = 0) {
    AnsiString text;
    TFunctionInfo info;
    DisassembleFunction(process, entry, text, exceptAddr, info, delimiters, maxLines);
    return text;
  }
  TTargetProcess process;
};

TEST_F(KovListing, ExportedReturnIsTwoLines) {
  TPeBuilder other(kOtherImage, "other.dll");
  other.Code({0xC3, 0xC3}).Export("Done", 0);
  ASSERT_EQ(process.LoadImage(u"C:\\sys\\other.dll", other.Build()), kOtherImage);
  EXPECT_EQ(Function(kOtherCode),
            "10001000 public Done:                     ; function entry point\r\n"
            "10001000   ret");
  EXPECT_EQ(Function(kOtherCode + 1),
            "10001001 sub_10001001:                    ; function entry point\r\n"
            "10001001   ret");
}

TEST_F(KovListing, Operands) {
  // The instructions follow one another without gaps, and each offset below is the start of one.
  // The same 0F 58 C1 appears plain, after 66 and after F2, where only the prefix turns addps into
  // addpd and addsd.
  Load({0xD4, 0x0A, 0xD4, 0x08, 0x8B, 0x44, 0x24, 0x04, 0x83, 0xF8, 0xFB, 0x66, 0xB8, 0x34, 0x12, 0x6A, 0xFF, 0xC6,
        0x05, 0x00, 0x20, 0x40, 0x00, 0x07, 0xD1, 0xE0, 0xF3, 0xA5, 0x64, 0xA1, 0x00, 0x00, 0x00, 0x00, 0xD8, 0xC1,
        0xD9, 0xE0, 0x0F, 0x58, 0xC1, 0x66, 0x0F, 0x58, 0xC1, 0xF2, 0x0F, 0x58, 0xC1, 0x0F, 0x22, 0xD8, 0xC3});
  const struct {
    uint32_t offset;
    const char* text;
  } cases[] = {
      {0x00, "00401000   aam"},
      {0x02, "00401002   aam     8"},
      {0x04, "00401004   mov     eax, [esp+4]"},
      {0x08, "00401008   cmp     eax, -5"},
      {0x0B, "0040100b   mov     ax, $1234"},
      {0x0F, "0040100f   push    $ffffffff"},
      {0x11, "00401011   mov     byte ptr [$402000], 7"},
      {0x18, "00401018   shl     eax, 1"},
      {0x1A, "0040101a   rep movsd"},
      {0x1C, "0040101c   mov     eax, fs:[0]"},
      {0x22, "00401022   fadd    st, st(1)"},
      {0x24, "00401024   fchs"},
      {0x26, "00401026   addps   xmm0, xmm1"},
      {0x29, "00401029   addpd   xmm0, xmm1"},
      {0x2D, "0040102d   addsd   xmm0, xmm1"},
      {0x31, "00401031   mov     cr3, eax"},
  };
  for (const auto& c : cases) EXPECT_EQ(Instruction(kCode + c.offset), c.text);
}

TEST_F(KovListing, CommentsNameTargetsAndQuoteTexts) {
  TPeBuilder other(kOtherImage, "other.dll");
  ASSERT_EQ(process.LoadImage(u"C:\\sys\\other.dll", other.Code({0xC3}).Export("Beep", 0).Build()), kOtherImage);
  TBytes code = {0xE8, 0x0B, 0x00, 0x00, 0x00,  // call the stub at +0x10
                 0x68, 0x30, 0x10, 0x40, 0x00,  // push offset of the text
                 0x68, 0x50, 0x10, 0x40, 0x00,  // push offset of arbitrary bytes
                 0xC3};
  // Each resize pads up to the next fixed offset, so the pieces must be added in rising order; one
  // that outgrew its place would be cut off by the next resize.
  code.resize(0x10, 0x90);
  code.insert(code.end(), {0xFF, 0x25, 0x20, 0x10, 0x40, 0x00});  // jmp [slot]
  code.resize(0x20, 0x90);
  code.insert(code.end(), {0x00, 0x10, 0x00, 0x10});  // the slot holds other.dll's Beep
  code.resize(0x30, 0x00);
  const std::string text = "Access violation at address";
  code.insert(code.end(), text.begin(), text.end());
  // These zeros also end the text, which was inserted without one: its 27 characters from 0x30
  // stop at 0x4B.
  code.resize(0x50, 0x00);
  code.insert(code.end(), {0x8B, 0x3F, 0xE0, 0x01, 0x92, 0x7C, 0xAA, 0x00});
  code.resize(0x200, 0x00);
  Load(code);
  // The name is two steps away: 5 + 0xB leads to the jmp at +0x10, and its slot at +0x20 holds
  // 0x10001000, where other.dll exports Beep.
  EXPECT_EQ(Instruction(kCode), "00401000   call    +$b ($00401010)        ; Beep (other.dll)");
  EXPECT_EQ(Instruction(kCode + 5), "00401005   push    $401030                ; 'Access violation at address'");
  EXPECT_EQ(Instruction(kCode + 10), "0040100a   push    $401050");
}

TEST_F(KovListing, LineLimitAroundTheException) {
  TBytes code(100, 0x90);
  code.insert(code.end(), {0x8B, 0x00});
  code.insert(code.end(), 30, 0x90);
  code.push_back(0xC3);
  Load(code);
  const uint32_t fault = kCode + 100;
  const std::vector<AnsiString> lines = SplitLines(Function(kCode, fault, false, 10));
  // The limit counts for each side of the fault: an opening mark, ten lines before, the fault at
  // index 11, ten lines after and a closing mark make 23. The function's name line falls into the
  // part cut away.
  ASSERT_EQ(lines.size(), 1u + 11 + 10 + 1);
  EXPECT_EQ(lines.front(), "[...]");
  EXPECT_EQ(lines[11], "00401064 > mov     eax, [eax]");
  EXPECT_EQ(lines.back(), "[...]");
  EXPECT_EQ(SplitLines(Function(kCode, fault, false, 0)).size(), 1u + 100 + 1 + 30 + 1);
}

TEST_F(KovListing, LabelsDelimitersAndLineNumbers) {
  // test eax, eax; jz +3; call +0; ret; xor eax, eax; ret
  const TBytes code = {0x85, 0xC0, 0x74, 0x06, 0xE8, 0xF7, 0x0F, 0x00, 0x00, 0xC3, 0x33, 0xC0, 0xC3};
  TScratchFolder dir;
  const TBytes file = TPeBuilder(kImage, "app.exe").Code(code).Build();
  dir.Write("app.exe", file);
  TDebugFixture debug;
  debug.units = {{"Unit1.pas", 0, 0x10}};
  debug.publics = {{"Run", 0}};
  debug.lines = {{7, 0}, {8, 2}, {9, 4}, {12, 10}};
  dir.Write("app.map", WriteTextMap(debug));
  ASSERT_EQ(process.LoadImage(dir.Path("app.exe"), file), kImage);
  // Set up just around the listing and taken down before the comparison, so a failed expectation
  // leaves nothing behind.
  InitMapFileUnit();
  const AnsiString text = Function(kCode, kCode + 10, true, 0);
  DoneMapFileUnit();
  // The jz ends at 00401004 and its 06 leads to 0040100a, which thereby gets a label. The call
  // ends at 00401009 and adds $ff7, giving 00402000. A line number stands only where a source line
  // starts, so both rets have blanks there, and the extra column shifts the rest three places to
  // the right.
  EXPECT_EQ(text,
            "00401000    public Unit1.Run:                ; function entry point\r\n"
            "00401000 07   test    eax, eax\r\n"
            "00401002 08   jz      loc_40100a\r\n"
            "00401002\r\n"
            "00401004 09   call    +$ff7 ($00402000)\r\n"
            "00401004\r\n"
            "00401009      ret\r\n"
            "00401009\r\n"
            "00401009    ; ---------------------------------------------------------\r\n"
            "00401009\r\n"
            "0040100a    loc_40100a:\r\n"
            "0040100a 12 > xor     eax, eax\r\n"
            "0040100c      ret");
}

TEST_F(KovListing, CaseAndExceptionTables) {
  std::ifstream in(KOV_FIXTURE_DIR "/functions.bin", std::ios::binary);
  const TBytes code{std::istreambuf_iterator<char>(in), {}};
  Load(code);
  // The helper addresses are a default shared beyond this test, so a copy is kept and put back
  // before the comparisons.
  const TRuntimeHelpers saved = DefaultRuntimeHelpers();
  TRuntimeHelpers helpers;
  helpers.anyHandler = kCode + 0xF00;
  helpers.finallyHandler = kCode + 0xF10;
  helpers.onHandler = kCode + 0xF20;
  helpers.autoHandler = kCode + 0xF30;
  helpers.haltRoutine = kCode + 0xF40;
  SetDefaultRuntimeHelpers(helpers);
  const AnsiString cases = Function(kCode + 0x100, 0, true, 0);
  const AnsiString handlers = Function(kCode + 0x280, 0, true, 0);
  SetDefaultRuntimeHelpers(saved);

  // The text before the blanks has 24 characters; 16 more and the two in front of the semicolon
  // put the comment at index 42, as in the other listings without line numbers.
  const AnsiString firstEntry = "00401110   dd loc_401128" + AnsiString(16, ' ');
  EXPECT_NE(cases.find(firstEntry + "  ; case jump table\r\n00401114   dd loc_40112e\r\n"), AnsiString::npos) << cases;
  // The class reference points nowhere readable.
  EXPECT_NE(handlers.find("004012c9   on EUnknown do loc_4012e0\r\n"), AnsiString::npos) << handlers;
}

TEST_F(KovListing, LinkUnitStoresTheHook) {
  InitLinkDisAsm();
  EXPECT_EQ(DisassembleHook, &DisassembleFunction);
  DoneLinkDisAsm();
}

// The mnemonics agree with the system's disassembler where both use the same names.
TEST_F(KovListing, MnemonicsAgreeWithObjdump) {
  if (std::system("objdump --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no objdump";
  // Results are paired by index, and each entry must be exactly one instruction: objdump reads the
  // samples as one run of code, so an entry of the wrong length would shift what follows.
  const std::vector<TBytes> samples = {
      {0x01, 0xC8},
      {0x09, 0xC8},
      {0x11, 0xC8},
      {0x19, 0xC8},
      {0x21, 0xC8},
      {0x29, 0xC8},
      {0x31, 0xC8},
      {0x39, 0xC8},
      {0x40},
      {0x48},
      {0x50},
      {0x58},
      {0x69, 0xC0, 1, 0, 0, 0},
      {0x85, 0xC0},
      {0x87, 0xC8},
      {0x8D, 0x04, 0x24},
      {0x90},
      {0x99},
      {0xC9},
      {0xF4},
      {0xF5},
      {0xF8},
      {0xF9},
      {0xFA},
      {0xFB},
      {0xFC},
      {0xFD},
      {0xF7, 0xD8},
      {0xF7, 0xD0},
      {0xF7, 0xE1},
      {0xF7, 0xF1},
      {0xF7, 0xF9},
      {0xD1, 0xE0},
      {0xD1, 0xE8},
      {0xD1, 0xF8},
      {0xD1, 0xC0},
      {0x0F, 0xB6, 0xC0},
      {0x0F, 0xBE, 0xC0},
      {0x0F, 0xC8},
      {0x0F, 0xA2},
      {0x0F, 0x31},
      {0x0F, 0xBC, 0xC0},
      {0x0F, 0xBD, 0xC0},
      {0x0F, 0xA3, 0xC0},
      {0xD9, 0xE8},
      {0xD9, 0xFA},
      {0xD9, 0xE1},
      {0xDD, 0xD8},
      {0xDE, 0xC1},
      {0x0F, 0x28, 0xC1},
      {0x0F, 0x57, 0xC1},
      {0x0F, 0x59, 0xC1},
      {0x66, 0x0F, 0xEF, 0xC1},
      {0x0F, 0xFE, 0xC1},
      {0x0F, 0x77},
      {0x0F, 0xAE, 0xE8},
      {0x0F, 0xAE, 0xF0},
      {0x0F, 0xAE, 0xF8},
      {0xF3, 0x0F, 0x2C, 0xC1},
      {0x66, 0x0F, 0x6F, 0xC1},
      {0xF3, 0x0F, 0x6F, 0xC1},
      {0x0F, 0x0F, 0xC1, 0x9E},
      {0xD4, 0x0A},
  };
  TBytes code;
  for (const TBytes& sample : samples) code.insert(code.end(), sample.begin(), sample.end());
  Load(code);
  TScratchFolder dir;
  dir.Write("code.bin", code);
  const std::string command =
      "objdump -D -b binary -m i386 -M intel " + StringToUtf8(dir.Path("code.bin")) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> theirs;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    // objdump separates address, bytes and instruction by tabs. In a line without tabs the first
    // find gives npos, adding 1 wraps it to 0, the second search fails as well, and the line is
    // skipped.
    const size_t second = text.find('\t', text.find('\t') + 1);
    if (text.find(":\t") == std::string::npos || second == std::string::npos) continue;
    std::istringstream words(text.substr(second + 1));
    std::string word;
    words >> word;
    theirs.push_back(word);
  }
  pclose(pipe);
  // Fatal, because the loop below indexes theirs by the sample number.
  ASSERT_EQ(theirs.size(), samples.size());
  uint32_t at = kCode;
  for (size_t k = 0; k < samples.size(); ++k) {
    EXPECT_EQ(Mnemonic(Instruction(at)), theirs[k]) << "sample " << k;
    // Advances by the sample's own size and not by the decoder's result, so one wrong length does
    // not spoil the samples after it.
    at += uint32_t(samples[k].size());
  }
}

}  // namespace
