// Decoding one 32-bit x86 instruction.
#include "crashreport/foundation/kovDisAsm.h"

#include <algorithm>

#include "crashreport/foundation/kovDisAsmFlags.h"

namespace {

using namespace dis;

// The processor refuses longer instructions, however many prefixes repeat.
constexpr uint32_t kMaxInstructionLength = 15;
// The numbers used in the instruction encoding, which are also the indexes into TRegisterState.
constexpr int kEax = 0, kEcx = 1, kEdx = 2, kEbx = 3, kEbp = 5, kEsi = 6, kEdi = 7;

// What has been read of one instruction so far. base and index are register numbers, or -1 for
// none. dispAddr and immAddr are the addresses at which those fields are encoded, not their
// values.
struct TDecoded {
  bool opSize = false, adSize = false, repNe = false, rep = false;
  // 0 without an override, otherwise 1 to 6 for es, cs, ss, ds, fs and gs.
  int segment = 0;
  uint16_t opcode = 0;  // 0x0F00 + byte for the two-byte map
  uint16_t flags = 0;
  bool hasModRm = false;
  uint8_t modrm = 0, mod = 0, reg = 0, rm = 0;
  int base = -1, index = -1;
  int32_t disp = 0;
  uint32_t dispSize = 0, dispAddr = 0;
  int32_t imm = 0;
  uint32_t immSize = 0, immAddr = 0;
  bool RegisterForm() const { return hasModRm && mod == 3; }
};

// Hands out the instruction's bytes in order. After a failed read, Pos still points just behind
// the last byte that was read, which is what the caller reports as the end.
class TInstructionReader {
 public:
  TInstructionReader(const TAddressSpace& space, const TDATryRead* snapshot, uint32_t start)
      : FSpace(space), FSnapshot(snapshot), FStart(start), FPos(start) {}

  bool Byte(uint8_t& value) {
    // The unsigned difference stays right when the address wraps past 0xFFFFFFFF. The limit also
    // ends the prefix loop: after 15 prefixes the next read fails.
    if (FPos - FStart >= kMaxInstructionLength) return false;
    if (!ReadMemSafe(FSpace, FPos, &value, 1, FSnapshot)) return false;
    ++FPos;
    return true;
  }

  // Little-endian, sign-extended; a far pointer's selector bytes are read past.
  bool Signed(uint32_t size, int32_t& value) {
    // 64 bits wide because a far pointer can have six bytes, the last of them shifted by 40.
    uint64_t raw = 0;
    for (uint32_t i = 0; i < size; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      raw |= uint64_t(b) << (8 * i);
    }
    if (size == 1) value = int8_t(raw);
    else if (size == 2) value = int16_t(raw);
    else value = int32_t(uint32_t(raw));
    return true;
  }

  uint32_t Pos() const { return FPos; }

 private:
  const TAddressSpace& FSpace;
  const TDATryRead* FSnapshot;
  uint32_t FStart, FPos;
};

// Of several segment prefixes the last one counts. Inside the switch, continue fetches the next
// byte, while the default case only leaves the switch, so that the break after it ends the loop
// with b holding the opcode.
bool ReadPrefixesAndOpcode(TInstructionReader& in, TDecoded& d) {
  uint8_t b;
  for (;;) {
    if (!in.Byte(b)) return false;
    switch (b) {
      case 0x66: d.opSize = true; continue;
      case 0x67: d.adSize = true; continue;
      case 0xF0: continue;
      case 0xF2: d.repNe = true; continue;
      case 0xF3: d.rep = true; continue;
      case 0x26: d.segment = 1; continue;
      case 0x2E: d.segment = 2; continue;
      case 0x36: d.segment = 3; continue;
      case 0x3E: d.segment = 4; continue;
      case 0x64: d.segment = 5; continue;
      case 0x65: d.segment = 6; continue;
      default: break;
    }
    break;
  }
  if (b != 0x0F) {
    d.opcode = b;
    d.flags = OneByteOpcodeFlags(b);
    return true;
  }
  if (!in.Byte(b)) return false;
  d.opcode = uint16_t(0x0F00 + b);
  d.flags = TwoByteOpcodeFlags(b);
  return true;
}

// rm 4 means that a SIB byte follows, and index 4 in it means no index. Base 5 with mod 0 means a
// 4-byte displacement and no base, with or without a SIB byte. For FF 24 85 the SIB byte 0x85
// gives index 0 (eax) and base 5, hence a jump through a table at a fixed address.
bool ReadAddressing32(TInstructionReader& in, TDecoded& d) {
  d.base = d.rm;
  if (d.rm == 4) {
    uint8_t sib;
    if (!in.Byte(sib)) return false;
    d.base = sib & 7;
    const int index = (sib >> 3) & 7;
    d.index = index == 4 ? -1 : index;
  }
  if (d.mod == 0 && d.base == 5) {
    d.base = -1;
    d.dispSize = 4;
  } else if (d.mod == 1) {
    d.dispSize = 1;
  } else if (d.mod == 2) {
    d.dispSize = 4;
  }
  return true;
}

// With 16-bit addressing, rm 0 to 3 pair bx or bp with si or di, and 4 to 7 use one register. mod
// 0 with rm 6 is the exception: a bare 2-byte address instead of bp.
bool ReadAddressing16(TDecoded& d) {
  static constexpr int kBase[8] = {kEbx, kEbx, kEbp, kEbp, kEsi, kEdi, kEbp, kEbx};
  if (d.mod == 0 && d.rm == 6) {
    d.dispSize = 2;
    return true;
  }
  d.base = kBase[d.rm];
  if (d.rm < 4) d.index = (d.rm & 1) ? kEdi : kEsi;
  d.dispSize = d.mod == 1 ? 1 : d.mod == 2 ? 2 : 0;
  return true;
}

// Must run before ImmediateSize, since a group opcode gets its final flags, immediate kind
// included, only from the reg field. kInvalid is tested separately because its set bits would also
// read as a ModRM kind.
bool ReadModRm(TInstructionReader& in, TDecoded& d) {
  if (d.flags == kInvalid || ModRmKind(d.flags) == 0) return true;
  if (!in.Byte(d.modrm)) return false;
  d.hasModRm = true;
  d.mod = d.modrm >> 6;
  d.reg = (d.modrm >> 3) & 7;
  d.rm = d.modrm & 7;
  if (d.mod != 3) {
    const bool ok = d.adSize ? ReadAddressing16(d) : ReadAddressing32(in, d);
    if (!ok) return false;
    // Taken only after the addressing form, because a SIB byte comes before the displacement.
    d.dispAddr = in.Pos();
    if (d.dispSize > 0 && !in.Signed(d.dispSize, d.disp)) return false;
  }
  // Register forms sit in the upper half of a group: reg 2 looks up entry 10 when mod is 3, and
  // entry 2 otherwise.
  if (ModRmKind(d.flags) == MG) d.flags = GroupOpcodeFlags(uint8_t(d.opcode), d.mod == 3 ? 8u + d.reg : d.reg);
  return true;
}

// An invalid opcode ends where it was recognised as such.
uint32_t ImmediateSize(const TDecoded& d) {
  if (d.flags == kInvalid) return 0;
  const uint32_t operandSize = d.opSize ? 2 : 4;
  switch (ImmKind(d.flags)) {
    case I1: return 1;
    case I2: return 2;
    case IV: return operandSize;
    default: break;
  }
  // These operands do not fit the immediate kinds: a far pointer is an offset plus a 2-byte
  // selector, the moves between the accumulator and a fixed address follow the address size, and
  // enter takes a 2-byte and a 1-byte value.
  if (d.opcode == 0x9A || d.opcode == 0xEA) return operandSize + 2;
  if (d.opcode >= 0xA0 && d.opcode <= 0xA3) return d.adSize ? 2 : 4;
  if (d.opcode == 0xC8) return 3;
  return 0;
}

bool In(uint8_t value, std::initializer_list<uint8_t> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

bool Passes3DNowSuffix(uint8_t suffix) {
  return In(suffix, {0x0C, 0x0D, 0x1C, 0x1D, 0x8A, 0x8E, 0x90, 0x94, 0x96, 0x97, 0x9A, 0x9E,
                     0xA0, 0xA4, 0xA6, 0xA7, 0xAA, 0xAE, 0xB0, 0xB4, 0xB6, 0xB7, 0xBB, 0xBF});
}

bool PassesOneByteRules(const TDecoded& d) {
  const bool memory = !d.RegisterForm();
  switch (d.opcode) {
    case 0x62:
    case 0x8D:
    case 0xC4:
    case 0xC5: return memory;
    case 0x8C:
    case 0x8E: return d.reg < 6;
    case 0xD9: return memory || !In(d.modrm, {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xE2, 0xE3, 0xE6, 0xE7, 0xEF});
    case 0xDA: return memory || (d.modrm != 0xE8 && (d.modrm < 0xEA || d.modrm > 0xEF));
    case 0xDB: return memory || d.modrm < 0xE5 || d.modrm > 0xE7;
    case 0xDF: return memory || d.modrm < 0xE1 || d.modrm > 0xE7;
    case 0xFE: return d.reg < 2;
    // 3 and 5 are the far call and far jump, which need a pointer in memory; 7 names no
    // instruction.
    case 0xFF: return d.reg < 7 && (memory || (d.reg != 3 && d.reg != 5));
    default: return true;
  }
}

bool PassesTwoByteRules(const TDecoded& d) {
  const bool memory = !d.RegisterForm();
  switch (d.opcode & 0xFF) {
    case 0x00: return d.reg < 6;
    case 0x01: return d.reg != 5 && (d.reg > 3 || memory);
    case 0x0D: return memory && d.reg < 2;
    // The suffix stands behind the operands and is read as the immediate, so validity can be
    // judged only once the whole instruction has been read.
    case 0x0F: return Passes3DNowSuffix(uint8_t(d.imm));
    case 0x18: return memory && d.reg < 4;
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23: return !memory;
    case 0x6C:
    case 0x6D: return d.opSize;
    case 0x71:
    case 0x72: return !memory && (d.reg == 2 || d.reg == 4 || d.reg == 6);
    case 0x73: return !memory && (d.reg == 2 || d.reg == 3 || d.reg == 6 || d.reg == 7);
    case 0x7C:
    case 0x7D:
    case 0xD0: return d.opSize || d.repNe;
    case 0xAE: return d.reg == 7 || (d.reg <= 3 && memory) || ((d.reg == 5 || d.reg == 6) && !memory);
    case 0xB2:
    case 0xB4:
    case 0xB5:
    case 0xC3:
    case 0xC7: return memory;
    case 0xBA: return d.reg > 3;
    case 0xD6:
    case 0xE6: return d.opSize || d.repNe || d.rep;
    case 0xF0: return d.repNe;
    default: return true;
  }
}

bool IsValid(const TDecoded& d) {
  if (d.flags == kInvalid) return false;
  return d.opcode >= 0x0F00 ? PassesTwoByteRules(d) : PassesOneByteRules(d);
}

uint32_t ReadSlot(const TAddressSpace& space, uint32_t address, const TDATryRead* snapshot, bool& ok) {
  uint32_t value = 0;
  uint8_t bytes[4];
  ok = ReadMemSafe(space, address, bytes, 4, snapshot);
  if (ok) value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  return value;
}

// Finds the target of a call or jump through memory or a register. Without usable register
// knowledge the target stays 0, and the instruction is still a valid call or jump.
void ResolveIndirect(const TAddressSpace& space, const TDecoded& d, const TRegisterState* regs,
                     const TDATryRead* snapshot, TInstructionInfo& info) {
  // A bare 4-byte address, as in FF 25, needs no registers: the displacement is the address of the
  // slot that holds the target.
  const bool absoluteSlot = !d.RegisterForm() && !d.adSize && d.base < 0 && d.index < 0 && d.dispSize == 4;
  if (absoluteSlot) {
    info.TargetFieldRef = d.dispAddr;
    info.TargetFieldSize = 4;
    info.Widenable = true;
    // With a segment override the slot's address is relative to that segment, so the target stays
    // unknown. Otherwise a slot that cannot be read makes the instruction invalid.
    if (d.segment == 0) {
      bool ok;
      info.TargetAddr = ReadSlot(space, uint32_t(d.disp), snapshot, ok);
      info.Valid = ok;
    }
    return;
  }
  if (!regs || d.index >= 0 || d.dispSize != 0) return;
  const int reg = d.RegisterForm() ? d.rm : d.base;
  if (reg < 0 || (*regs)[size_t(reg)] == 0) return;
  // The tracked entry is the address of the constant, not the constant. After a mov eax, imm32 at
  // 0x401000 it is 0x401001: call eax goes to the value stored there, while call [eax] takes that
  // value as a slot and reads once more.
  const uint32_t entry = (*regs)[size_t(reg)];
  bool ok;
  const uint32_t immediate = ReadSlot(space, entry, snapshot, ok);
  info.TargetFieldSize = 4;
  if (d.RegisterForm()) {
    info.TargetField = entry;
    info.TargetAddr = ok ? immediate : 0;
    return;
  }
  info.TargetFieldRef = entry;
  if (d.segment == 0) {
    info.TargetAddr = ok ? ReadSlot(space, immediate, snapshot, ok) : 0;
    info.Valid = ok;
  }
}

void ResolveTarget(const TAddressSpace& space, const TDecoded& d, const TRegisterState* regs,
                   const TDATryRead* snapshot, TInstructionInfo& info) {
  if (IsRelative(d.flags)) {
    info.TargetIsRelative = true;
    info.TargetField = d.immAddr;
    // Relative targets count from the end of the instruction: E8 at 0x401000 with 0x10 has its
    // field at 0x401001 and goes to 0x401001 + 4 + 0x10 = 0x401015.
    info.TargetAddr = d.immAddr + d.immSize + uint32_t(d.imm);
    info.TargetFieldSize = int32_t(d.immSize);
    // The loop instructions and jecxz, 0xE0 to 0xE3, exist only with a 1-byte displacement.
    info.Widenable = d.opcode < 0xE0 || d.opcode > 0xE3;
    info.IsCall = d.opcode == 0xE8;
    info.IsJump = !info.IsCall;
    return;
  }
  if (d.opcode == 0xFF && d.reg >= 2 && d.reg <= 5) {
    info.IsCall = d.reg <= 3;
    info.IsJump = !info.IsCall;
    ResolveIndirect(space, d, regs, snapshot, info);
    return;
  }
  // Direct far calls and jumps are marked as such, but their target is left at 0.
  info.IsCall = d.opcode == 0x9A;
  info.IsJump = d.opcode == 0xEA;
}

// Byte registers 4-7 are ah, ch, dh, bh: parts of eax..ebx.
int Gpr(int number, bool byteRegister) { return byteRegister ? (number & 3) : number; }

// Forgets the registers that the opcode's class names as written. The rm operand counts only in
// register form, since a write to memory changes no register.
void ApplyTrackingClass(const TDecoded& d, TRegisterState& regs) {
  const bool regIsByte = RegKind(d.flags) == RB || RegKind(d.flags) == XB;
  const bool rmIsByte = ModRmKind(d.flags) == MB;
  const int opcodeReg = Gpr(d.opcode & 7, RegKind(d.flags) == XB);
  auto forget = [&regs](int r) { regs[size_t(r)] = 0; };
  const unsigned cls = TrackClass(d.flags);
  if (cls == 1 || cls == 5) forget(Gpr(d.reg, regIsByte));
  if ((cls == 2 || cls == 5 || cls == 6) && d.RegisterForm()) forget(Gpr(d.rm, rmIsByte));
  if (cls == 3 || cls == 7) forget(opcodeReg);
  if (cls == 4 || cls == 6 || cls == 7) forget(kEax);
}

void ApplyOneByteEffects(const TDecoded& d, TRegisterState& regs) {
  auto forget = [&regs](int r) { regs[size_t(r)] = 0; };
  const uint8_t op = uint8_t(d.opcode);
  const bool reg = d.RegisterForm();
  // The first match wins. Only 32-bit moves pass on or record a constant's address, as a 16-bit
  // one replaces just half of the register; the other cases forget registers that the instruction
  // writes implicitly or only for some reg values.
  if (op == 0x8B && reg && !d.opSize) regs[d.reg] = regs[d.rm];
  else if (op >= 0xB8 && op <= 0xBF && !d.opSize) regs[op & 7] = d.immAddr;
  else if (op == 0xC7 && reg && !d.opSize) regs[d.rm] = d.immAddr;
  else if (op == 0x61) regs.fill(0);
  else if (op == 0x99) forget(kEdx);
  else if (op >= 0xA4 && op <= 0xA7) {
    forget(kEsi);
    forget(kEdi);
  } else if (In(op, {0xAA, 0xAB, 0xAE, 0xAF, 0x6C, 0x6D})) forget(kEdi);
  else if (In(op, {0xAC, 0xAD, 0x6E, 0x6F})) forget(kEsi);
  else if (op >= 0x80 && op <= 0x83 && reg && d.reg != 7) forget(Gpr(d.rm, op == 0x80 || op == 0x82));
  else if (op == 0xC8 || op == 0xC9) forget(kEbp);
  else if (op == 0xDF && d.modrm == 0xE0) forget(kEax);
  else if (op >= 0xE0 && op <= 0xE2) forget(kEcx);
  else if (op == 0xF7 && d.reg >= 4) forget(kEdx);
  else if (op == 0xFF && reg && d.reg <= 1) forget(d.rm);
}

// Here too only registers are forgotten, such as edx for rdtsc or all four results of cpuid; none
// of these cases records a constant.
void ApplyTwoByteEffects(const TDecoded& d, TRegisterState& regs) {
  auto forget = [&regs](int r) { regs[size_t(r)] = 0; };
  const uint8_t op = uint8_t(d.opcode);
  const bool reg = d.RegisterForm();
  if (op == 0x00 && reg && d.reg <= 1) forget(d.rm);
  else if (op == 0x01 && reg && d.reg == 4) forget(d.rm);
  else if ((op == 0x2C || op == 0x2D) && (d.repNe || d.rep)) forget(d.reg);
  else if (op >= 0x31 && op <= 0x33) forget(kEdx);
  else if ((op == 0x7E || op == 0x7F) && reg && !d.rep) forget(d.rm);
  else if (op == 0xA2) {
    forget(kEax);
    forget(kEcx);
    forget(kEdx);
    forget(kEbx);
  } else if (op == 0xBA && reg && d.reg > 4) forget(d.rm);
  else if (op == 0xC7) forget(kEdx);
}

// The class comes first: a mov with an immediate may have its register forgotten there, and the
// specific step then records the new address. In reverse order that address could be lost.
void TrackRegisters(const TDecoded& d, TRegisterState& regs) {
  ApplyTrackingClass(d, regs);
  if (d.opcode >= 0x0F00) ApplyTwoByteEffects(d, regs);
  else ApplyOneByteEffects(d, regs);
}

}  // namespace

// Reads prefixes, opcode, addressing and immediate, checks the result, then resolves the target
// and updates the registers. Address 0 or an instruction that is incomplete or invalid returns
// with Valid false and the registers untouched. To follow constants through code, pass the same
// registers from one instruction to the next.
void DecodeInstructionTracked(const TAddressSpace& space, uint32_t address, TRegisterState* registers,
                              bool trackRegisters, TInstructionInfo& info, const TDATryRead* snapshot) {
  info = TInstructionInfo{};
  info.InstrStart = address;
  if (address == 0) return;
  TInstructionReader in(space, snapshot, address);
  TDecoded d;
  bool complete = ReadPrefixesAndOpcode(in, d) && ReadModRm(in, d);
  if (complete) {
    d.immSize = ImmediateSize(d);
    d.immAddr = in.Pos();
    complete = d.immSize == 0 || in.Signed(d.immSize, d.imm);
  }
  // Set before the validity check, so that a failed decode still tells how far it read.
  info.InstrNext = in.Pos();
  info.Opcode = d.opcode;
  info.ModRmByte = d.modrm;
  if (!complete || !IsValid(d)) return;
  info.Valid = true;
  const bool tracking = trackRegisters && registers;
  // A repeated string instruction counts down in ecx. For two-byte opcodes these prefixes can
  // select another instruction instead, so ecx is kept.
  if ((d.rep || d.repNe) && tracking && d.opcode < 0x0F00) (*registers)[kEcx] = 0;
  ResolveTarget(space, d, tracking ? registers : nullptr, snapshot, info);
  // A branch to the very next instruction, such as E8 with displacement 0, counts as neither call
  // nor jump. The test against 0 keeps an unknown target from matching an end address that wrapped
  // to 0.
  if ((info.IsCall || info.IsJump) && info.TargetAddr == info.InstrNext && info.TargetAddr != 0) {
    info.IsCall = info.IsJump = info.TargetIsRelative = info.Widenable = false;
    info.TargetAddr = info.TargetField = info.TargetFieldRef = 0;
    info.TargetFieldSize = 0;
  }
  // Comes after ResolveTarget, which needs the values from before the instruction: call eax would
  // otherwise find eax already forgotten.
  if (tracking) {
    TrackRegisters(d, *registers);
    // A called routine may leave anything in the registers it need not keep.
    if (info.IsCall) (*registers)[kEax] = (*registers)[kEcx] = (*registers)[kEdx] = 0;
  }
}

// With no registers tracked, call eax is reported as a valid call with target 0.
void DecodeInstruction(const TAddressSpace& space, uint32_t address, TInstructionInfo& info) {
  DecodeInstructionTracked(space, address, nullptr, false, info, nullptr);
}

void DecodeInstructionGuarded(const TAddressSpace& space, uint32_t address, const TDATryRead* snapshot,
                              TInstructionInfo& info) {
  DecodeInstructionTracked(space, address, nullptr, false, info, snapshot);
}
