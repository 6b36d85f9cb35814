/*
 * Checks the x86 instruction decoder against hand-assembled bytes. The fixture keeps a data page
 * whose first dword serves as the slot for indirect branches, and its Decode helper puts bytes on
 * a new code page at a fixed address, so targets can be written as offsets from it. Later cases
 * hand a register table from one instruction to the next to resolve calls through registers. The
 * plain tests at the end sample the opcode flag tables and try guarded reads with and without a
 * snapshot.
 */
#include <gtest/gtest.h>

#include "crashreport/foundation/kovDisAsm.h"

namespace {

constexpr uint32_t kCode = 0x00401000;
constexpr uint32_t kData = 0x00402000;
constexpr uint32_t kSlotValue = 0x12345678;

class KovDisAsm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(space.Commit(kData, 0x1000, PAGE_READWRITE, kData));
    space.Write(kData, &kSlotValue, 4);
  }

  // Places the bytes at the start of a fresh code page.
  void Place(const TBytes& bytes) {
    // The page is released first so that the same address can be committed again with other bytes.
    // ASSERT_TRUE needs a function returning void, so it could not stand in Decode.
    space.Release(kCode);
    ASSERT_TRUE(space.Commit(kCode, 0x1000, PAGE_EXECUTE_READ, kCode, bytes));
  }

  TInstructionInfo Decode(const TBytes& bytes) {
    Place(bytes);
    TInstructionInfo info;
    DecodeInstruction(space, kCode, info);
    return info;
  }

  TAddressSpace space;
};

TEST_F(KovDisAsm, LengthsAndValidity) {
  struct Case {
    TBytes bytes;
    // Counts the bytes consumed, for refused instructions too. F6 C8 01 stops at 2 because the
    // group row for /1 is invalid and no immediate is taken, while 0F 0F C1 00 reaches 4 because
    // the suffix byte has to be read before it can be refused.
    uint32_t length;
    bool valid;
  } cases[] = {
      {{0x66, 0x68, 0x34, 0x12}, 4, true},  // push imm16
      {{0x68, 1, 2, 3, 4}, 5, true},
      {{0x67, 0xA1, 0x34, 0x12}, 4, true},  // moffs16 only under 67
      {{0x66, 0xA1, 1, 2, 3, 4}, 6, true},
      {{0x9A, 1, 2, 3, 4, 5, 6}, 7, true},
      {{0xC8, 0x10, 0x00, 0x01}, 4, true},
      {{0x8B, 0x44, 0x24, 0x08}, 4, true},
      {{0x8B, 0x04, 0x25, 0, 0, 0, 0}, 7, true},  // SIB without base
      {{0x8B, 0x84, 0x88, 1, 2, 3, 4}, 7, true},
      {{0x67, 0x8B, 0x46, 0x08}, 4, true},        // [bp+8]
      {{0x67, 0x8B, 0x06, 0x34, 0x12}, 5, true},  // [disp16]
      {{0x66, 0x81, 0xC0, 0x34, 0x12}, 5, true},
      {{0xF7, 0x05, 1, 2, 3, 4, 5, 6, 7, 8}, 10, true},  // test [disp32], imm32
      {{0xF6, 0xC8, 0x01}, 2, false},                    // F6 /1
      {{0x0F, 0x0F, 0xC1, 0xB4}, 4, true},               // pfmul
      {{0x0F, 0x0F, 0xC1, 0x00}, 4, false},
      {{0x8D, 0xC0}, 2, false},  // lea of a register
      {{0xFF, 0xF8}, 2, false},
      {{0xFF, 0xD8}, 2, false},  // far call through a register
      {{0x0F, 0x0B}, 2, true},
      {{0x0F, 0xFF}, 2, false},
      {{0xD9, 0xD1}, 2, false},
      {{0xD9, 0xD0}, 2, true},
      {{0xDF, 0xE0}, 2, true},
      {{0x0F, 0x20, 0xC0}, 3, true},
      {{0x0F, 0x20, 0x00}, 3, false},
      {{0x0F, 0x6C, 0xC1}, 3, false},
      {{0x66, 0x0F, 0x6C, 0xC1}, 4, true},
      {{0x0F, 0x38, 0x00, 0xC1}, 2, false},       // outside the tables
      {{0x0F, 0x1F, 0x44, 0x00, 0x00}, 5, true},  // the long nop
      {{0xF0, 0xF3, 0x2E, 0x66, 0x90}, 5, true},
  };
  // Two lengths traced: 66 81 C0 34 12 is prefix, opcode, ModRM and an immediate cut to two bytes
  // by the 66, so 5; 8B 04 25 has a SIB byte that brings a four byte displacement, so 7.
  for (const Case& c : cases) {
    const TInstructionInfo info = Decode(c.bytes);
    EXPECT_EQ(info.InstrNext - info.InstrStart, c.length) << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]);
    EXPECT_EQ(info.Valid, c.valid) << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]);
  }
  const TInstructionInfo movzx = Decode({0x0F, 0xB6, 0xC0});
  EXPECT_EQ(movzx.Opcode, 0x0FB6);
  EXPECT_EQ(movzx.ModRmByte, 0xC0);
}

TEST_F(KovDisAsm, FaultsEndTheDecoding) {
  TBytes prefixes(16, 0x66);
  TInstructionInfo info = Decode(prefixes);
  EXPECT_FALSE(info.Valid);
  EXPECT_EQ(info.InstrNext, kCode + 15);  // no instruction is longer

  // The last byte of the page is a call opcode whose displacement would lie on the unmapped page
  // after it, so decoding ends right behind the opcode.
  TBytes straddling(0x1000, 0x90);
  straddling.back() = 0xE8;
  ASSERT_TRUE(space.Commit(0x00600000, 0x1000, PAGE_EXECUTE_READ, 0x00600000, straddling));
  DecodeInstruction(space, 0x00600FFF, info);
  EXPECT_FALSE(info.Valid);
  EXPECT_EQ(info.InstrNext, 0x00601000u);

  // With nothing readable at the start, no byte is consumed and InstrNext stays at the address
  // asked for.
  DecodeInstruction(space, 0x00700000, info);
  EXPECT_FALSE(info.Valid);
  EXPECT_EQ(info.InstrNext, 0x00700000u);
  DecodeInstruction(space, 0, info);
  EXPECT_EQ(info.InstrNext, 0u);
}

TEST_F(KovDisAsm, BranchTargets) {
  struct Case {
    TBytes bytes;
    bool call, jump, relative, widenable;
    // field is the address of the displacement inside a relative branch, fieldRef the address of
    // the operand that names a memory slot. E8 FB 00 00 00 ends at kCode + 5, and adding 0xFB
    // gives kCode + 0x100; the six byte 0F 84 form needs only 0xFA for the same target.
    uint32_t target, field, fieldRef;
    int32_t fieldSize;
  } cases[] = {
      {{0xE8, 0, 0, 0, 0}, false, false, false, false, 0, 0, 0, 0},  // pushes its own address
      {{0xEB, 0xFE}, false, true, true, true, kCode, kCode + 1, 0, 1},
      {{0xE2, 0x10}, false, true, true, false, kCode + 0x12, kCode + 1, 0, 1},
      {{0xE8, 0xFB, 0x00, 0x00, 0x00}, true, false, true, true, kCode + 0x100, kCode + 1, 0, 4},
      {{0x0F, 0x84, 0xFA, 0x00, 0x00, 0x00}, false, true, true, true, kCode + 0x100, kCode + 2, 0, 4},
      {{0x66, 0xE9, 0x10, 0x00}, false, true, true, true, kCode + 0x14, kCode + 2, 0, 2},
      {{0xFF, 0x25, 0x00, 0x20, 0x40, 0x00}, false, true, false, true, kSlotValue, 0, kCode + 2, 4},
      {{0xFF, 0x15, 0x00, 0x20, 0x40, 0x00}, true, false, false, true, kSlotValue, 0, kCode + 2, 4},
      {{0x64, 0xFF, 0x25, 0x00, 0x00, 0x50, 0x00}, false, true, false, true, 0, 0, kCode + 3, 4},
      {{0xFF, 0xD0}, true, false, false, false, 0, 0, 0, 0},  // register unknown
      {{0x9A, 1, 2, 3, 4, 5, 6}, true, false, false, false, 0, 0, 0, 0},
  };
  // With the FS prefix the unmapped 0x00500000 is accepted and the target stays 0; without the
  // prefix, in the check after this loop, the same operand makes the instruction invalid.
  for (const Case& c : cases) {
    const TInstructionInfo info = Decode(c.bytes);
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]));
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.IsCall, c.call);
    EXPECT_EQ(info.IsJump, c.jump);
    EXPECT_EQ(info.TargetIsRelative, c.relative);
    EXPECT_EQ(info.Widenable, c.widenable);
    EXPECT_EQ(info.TargetAddr, c.target);
    EXPECT_EQ(info.TargetField, c.field);
    EXPECT_EQ(info.TargetFieldRef, c.fieldRef);
    EXPECT_EQ(info.TargetFieldSize, c.fieldSize);
  }
  // A slot that cannot be read makes the instruction invalid.
  EXPECT_FALSE(Decode({0xFF, 0x25, 0x00, 0x00, 0x50, 0x00}).Valid);
}

TBytes Join(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Decodes the instructions one after the other with tracking; the last one's info.
TInstructionInfo Track(TAddressSpace& space, const TBytes& code, TRegisterState& regs) {
  space.Release(kCode);
  space.Commit(kCode, 0x1000, PAGE_EXECUTE_READ, kCode, code);
  TInstructionInfo info;
  for (uint32_t at = kCode; at < kCode + code.size(); at = info.InstrNext) {
    DecodeInstructionTracked(space, at, &regs, true, info, nullptr);
    // An invalid result may leave InstrNext at the current address, which would make the loop
    // endless.
    if (!info.Valid) break;
  }
  return info;
}

TEST_F(KovDisAsm, TrackedRegisters) {
  const TBytes movEax = {0xB8, 0x00, 0x20, 0x40, 0x00};  // mov eax, kData
  // An entry of 0 means that nothing is known about the register, so the table is cleared before
  // each new sequence.
  TRegisterState regs{};
  TInstructionInfo info = Track(space, Join(movEax, {0xFF, 0xD0}), regs);
  EXPECT_TRUE(info.IsCall);
  EXPECT_EQ(info.TargetAddr, kData);
  EXPECT_EQ(info.TargetField, kCode + 1);

  regs.fill(0);
  info = Track(space, Join(movEax, {0xFF, 0x10}), regs);  // call [eax]
  EXPECT_EQ(info.TargetAddr, kSlotValue);
  EXPECT_EQ(info.TargetFieldRef, kCode + 1);

  struct Case {
    TBytes between;
    // Tells whether call eax still finds a target after the bytes in between. B4 writes AH and so
    // spoils EAX, B7 writes BH and does not; 83 C0 and 83 F8 share an opcode, and only the ModRM
    // byte tells add from cmp, which leaves the register alone.
    bool known;
  } cases[] = {
      {{0x89, 0xC1, 0x8B, 0xC1}, false},  // mov ecx, eax; mov eax, ecx (ecx unknown)
      {{0x8B, 0xCA, 0x8B, 0xC1}, false},
      {{0x90}, true},
      {{0x66, 0x8B, 0xC1}, false},     // only the low half is copied
      {{0xB4, 0x01}, false},           // mov ah, 1
      {{0xB7, 0x01}, true},            // mov bh, 1
      {{0x0F, 0xA2}, false},           // cpuid
      {{0x61}, false},                 // popad
      {{0x3B, 0xC1}, true},            // cmp eax, ecx
      {{0x83, 0xC0, 0x04}, false},     // add eax, 4
      {{0x83, 0xF8, 0x04}, true},      // cmp eax, 4
      {{0xAD}, false},                 // lodsd
      {{0xE8, 0x10, 0, 0, 0}, false},  // a called routine may change eax
      {{0xE8, 0, 0, 0, 0}, true},      // pushing the own address does not
  };
  for (const Case& c : cases) {
    regs.fill(0);
    TBytes code = movEax;
    code.insert(code.end(), c.between.begin(), c.between.end());
    code.insert(code.end(), {0xFF, 0xD0});
    info = Track(space, code, regs);
    EXPECT_EQ(info.TargetAddr != 0, c.known) << std::hex << int(c.between[0]);
  }
  // mov ecx, imm; mov eax, ecx copies the entry.
  regs.fill(0);
  info = Track(space, {0xB9, 0x00, 0x20, 0x40, 0x00, 0x8B, 0xC1, 0xFF, 0xD0}, regs);
  EXPECT_EQ(info.TargetAddr, kData);
  EXPECT_EQ(info.TargetField, kCode + 1);
  regs.fill(0);
  // ESI is loaded before the copy, so its entry has to be cleared by the copy itself, because
  // movsd advances ESI. EAX takes no part and keeps its entry.
  Track(space, Join(movEax, {0xBE, 1, 2, 3, 4, 0xF3, 0xA5}), regs);  // rep movsd
  EXPECT_NE(regs[0], 0u);
  EXPECT_EQ(regs[1], 0u);
  EXPECT_EQ(regs[6], 0u);
}

TEST(KovDisAsmTables, TellingRows) {
  struct Case {
    // 0xFFFF marks an opcode without a valid form. For F6 the indexes 8 and 15 give the same words
    // as 0 and 7.
    uint16_t actual, expected;
  } cases[] = {
      {OneByteOpcodeFlags(0x00), 0x4211},  {OneByteOpcodeFlags(0x01), 0x42E4},  {OneByteOpcodeFlags(0x8B), 0x20E4},
      {OneByteOpcodeFlags(0x8D), 0x20E4},  {OneByteOpcodeFlags(0xA1), 0x8142},  {OneByteOpcodeFlags(0xB8), 0x6C45},
      {OneByteOpcodeFlags(0x50), 0x0045},  {OneByteOpcodeFlags(0x68), 0x0C00},  {OneByteOpcodeFlags(0x6A), 0x0400},
      {OneByteOpcodeFlags(0x70), 0x1400},  {OneByteOpcodeFlags(0xE8), 0x1C00},  {OneByteOpcodeFlags(0xE9), 0x1C00},
      {OneByteOpcodeFlags(0xEB), 0x1400},  {OneByteOpcodeFlags(0xEA), 0x0000},  {OneByteOpcodeFlags(0xC2), 0x0800},
      {OneByteOpcodeFlags(0xFF), 0x01A0},  {OneByteOpcodeFlags(0xFE), 0x4110},  {OneByteOpcodeFlags(0x80), 0x0510},
      {OneByteOpcodeFlags(0x81), 0x0DA0},  {OneByteOpcodeFlags(0x83), 0x05A0},  {TwoByteOpcodeFlags(0x80), 0x1C00},
      {TwoByteOpcodeFlags(0xB6), 0x2154},  {TwoByteOpcodeFlags(0xA2), 0x8000},  {TwoByteOpcodeFlags(0x0F), 0x052D},
      {GroupOpcodeFlags(0xF6, 0), 0x0510}, {GroupOpcodeFlags(0xF6, 1), 0xFFFF}, {GroupOpcodeFlags(0xF6, 2), 0x4110},
      {GroupOpcodeFlags(0xF6, 7), 0x8110}, {GroupOpcodeFlags(0xF6, 8), 0x0510}, {GroupOpcodeFlags(0xF6, 15), 0x8110},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  int invalid = 0;
  // The total also covers rows that the samples above leave out. op is an int because a uint8_t
  // would wrap from 255 to 0 and never end the loop.
  for (int op = 0; op < 256; ++op) invalid += TwoByteOpcodeFlags(uint8_t(op)) == 0xFFFF;
  EXPECT_EQ(invalid, 30);
}

TEST(KovDisAsmRead, SnapshotAndGuardedReads) {
  TAddressSpace space;
  ASSERT_TRUE(space.Commit(0x10000, 0x1000, PAGE_READONLY, 0x10000));
  // This region touches the first one and shares its allocation but has another protection; the
  // snapshot still has to merge the two.
  ASSERT_TRUE(space.Commit(0x11000, 0x1000, PAGE_READWRITE, 0x10000));
  ASSERT_TRUE(space.Commit(0x12000, 0x1000, PAGE_EXECUTE, 0x10000));
  ASSERT_TRUE(space.Commit(0x20000, 0x1000, PAGE_READWRITE | PAGE_GUARD, 0x20000));
  const TDATryRead snapshot = TakeReadSnapshot(space);
  ASSERT_GE(snapshot.size(), 4u);
  EXPECT_EQ(snapshot[0].flags, 0);
  EXPECT_EQ(snapshot[1].areaBegin, 0x10000u);
  EXPECT_EQ(snapshot[1].areaEnd, 0x12000u);  // both readable regions in one run
  struct Case {
    uint32_t address, count;
    // 2 means readable throughout and 0 not readable. The execute-only page gets 1, and the reads
    // below do succeed on it. The block at 0x11FFC ends at 0x12004, four bytes past its run, and
    // gets 0.
    uint8_t readability;
  } cases[] = {
      {0x10000, 0x2000, 2}, {0x11FFC, 8, 0},  // runs past its run
      {0x12000, 4, 1},      {0x20000, 4, 0}, {0x30000, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapshotReadability(&snapshot, c.address, c.count), c.readability) << std::hex << c.address;
  uint32_t value = 0;
  EXPECT_TRUE(ReadMemSafe(space, 0x12000, &value, 4, &snapshot));
  EXPECT_TRUE(ReadMemSafe(space, 0x12000, &value, 4, nullptr));
  EXPECT_FALSE(ReadMemSafe(space, 0x20000, &value, 4, nullptr));
  EXPECT_FALSE(ReadMemSafe(space, 0x11FFC, &value, 8, &snapshot));
  EXPECT_EQ(SnapshotReadability(nullptr, 0x10000, 4), 0);
  EXPECT_EQ(GetIdObfuscator(), 0u);
}

}  // namespace
