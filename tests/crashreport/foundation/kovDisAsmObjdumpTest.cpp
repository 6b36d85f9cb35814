// Instruction lengths agree with the system's disassembler over a large
// 32-bit library, for every instruction the opcode tables cover.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "crashreport/foundation/kovDisAsm.h"

namespace {

struct TListedInstruction {
  uint32_t address;
  TBytes bytes;
  bool bad;
};

constexpr size_t kMaxInstructions = 2000000;

std::vector<TListedInstruction> ListWithObjdump(const std::string& library) {
  std::vector<TListedInstruction> listed;
  const std::string command = "objdump -d -m i386 --insn-width=16 -j .text " + library + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return listed;
  char line[512];
  while (listed.size() < kMaxInstructions && fgets(line, sizeof line, pipe)) {
    unsigned address = 0;
    int consumed = 0;
    if (sscanf(line, " %x:%n", &address, &consumed) != 1 || line[consumed] != '\t') continue;
    std::istringstream fields(line + consumed + 1);
    TListedInstruction instruction{address, {}, false};
    std::string token;
    while (fields >> token && token.size() == 2 && isxdigit(token[0]) && isxdigit(token[1]))
      instruction.bytes.push_back(uint8_t(std::stoul(token, nullptr, 16)));
    instruction.bad = std::string(line).find("(bad)") != std::string::npos;
    if (!instruction.bytes.empty()) listed.push_back(std::move(instruction));
  }
  pclose(pipe);
  return listed;
}

TEST(KovDisAsmObjdump, LengthsAgreeOverA32BitLibrary) {
  const std::string library = "/usr/lib32/libc.so.6";
  if (!std::filesystem::exists(library) || std::system("objdump --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no 32-bit library or objdump";
  const std::vector<TListedInstruction> listed = ListWithObjdump(library);
  ASSERT_GT(listed.size(), 10000u);
  const uint32_t begin = listed.front().address & ~(kPageSize - 1);
  const TListedInstruction& last = listed.back();
  TBytes code(last.address + last.bytes.size() - begin, 0xCC);
  for (const TListedInstruction& i : listed)
    std::copy(i.bytes.begin(), i.bytes.end(), code.begin() + (i.address - begin));
  TAddressSpace space;
  ASSERT_TRUE(space.Commit(begin, uint32_t(code.size()), PAGE_EXECUTE_READ, begin, code));

  size_t compared = 0, notCovered = 0;
  std::vector<std::string> mismatches;
  for (const TListedInstruction& i : listed) {
    if (i.bad) continue;
    TInstructionInfo info;
    DecodeInstruction(space, i.address, info);
    if (!info.Valid) {
      ++notCovered;
      continue;
    }
    ++compared;
    if (info.InstrNext - info.InstrStart != i.bytes.size() && mismatches.size() < 20) {
      std::ostringstream text;
      text << std::hex << i.address << ":";
      for (uint8_t b : i.bytes) text << ' ' << int(b);
      text << " decoded as " << std::dec << (info.InstrNext - info.InstrStart) << " bytes";
      mismatches.push_back(text.str());
    }
  }
  for (const std::string& m : mismatches) ADD_FAILURE() << m;
  // Instructions of the 0F 38 / 0F 3A maps, VEX forms and newer hint
  // instructions lie outside the tables.
  EXPECT_GT(compared, (compared + notCovered) * 97 / 100) << notCovered << " not covered";
}

}  // namespace
