// One instruction of the listing: address, prefixes, mnemonic, operands and
// a comment naming the call target or quoting the text an operand points at.
#include "crashreport/foundation/kovDisAsmText.h"

#include <cctype>

#include "crashreport/foundation/kovDisAsmFlags.h"
#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/foundation/kovDisAsmMnemonics.h"
#include "crashreport/foundation/kovDisAsmTextInternal.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/FileUtils.h"

namespace {

using namespace dis;

// The register tables follow the processor's encoding order, so a 3-bit field indexes them
// directly; byte registers 4 to 7 are the high halves.
const char* const kByteRegs[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
const char* const kWordRegs[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
const char* const kDwordRegs[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kSegRegs[8] = {"es", "cs", "ss", "ds", "fs", "gs", "", ""};
// Indexed by operand size in bytes; sizes without a keyword stay empty.
const char* const kSizeNames[17] = {"", "byte",  "word", "", "dword", "", "", "",     "qword",
                                    "", "tbyte", "",     "", "",      "", "", "oword"};

enum TOperandKind { okNone, okByte, okWord, okDword, okMmx, okX87, okXmm, okSegment, okControl };

// The parts of an instruction the listing shows, read again from its bytes.
struct TParsed {
  bool opsize = false, adsize = false, lock = false, repne = false, rep = false;
  uint8_t segment = 0;  // 1-6: es, cs, ss, ds, fs, gs
  // Two-byte opcodes are stored as 0x0F00 plus the second byte, so a test for less than 0x100
  // selects the one-byte map.
  uint16_t opcode = 0;
  uint16_t flags = 0;
  bool hasModRm = false;
  uint8_t mod = 0, reg = 0, rm = 0;
  // -1 means absent, since 0 is a real register (eax).
  int base = -1, index = -1, scale = 1;
  int32_t disp = 0;
  int dispSize = 0;
  uint32_t dispAddr = 0;
  // Sign-extended for sizes 1, 2 and 4; sizes 3 and 6 hold two packed fields, which Immediate
  // takes apart.
  int64_t imm = 0;
  int immSize = 0;
  uint8_t lastByte = 0;
  bool registerForm() const { return hasModRm && mod == 3; }
};

bool ReadBytes(const TAddressSpace& space, uint32_t at, uint32_t end, TBytes& bytes) {
  // An end at or before the start is refused, as is a span above 16 bytes; an x86 instruction has
  // at most 15.
  if (end <= at || end - at > 16) return false;
  bytes.resize(end - at);
  return space.Read(at, bytes.data(), end - at);
}

int64_t SignedValue(const TBytes& b, size_t at, int size) {
  uint32_t value = 0;
  // Goes from the highest byte down because the value is little-endian: F8 FF becomes 0xFFF8,
  // which is -8 for size 2.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | b[at + size_t(i)];
  if (size == 1) return int8_t(value);
  if (size == 2) return int16_t(value);
  return int32_t(value);
}

// On entry at indexes the ModRM byte, on return the first byte after the displacement, where Parse
// expects the immediate. Register forms stop after the ModRM byte.
void ParseModRm(const TBytes& b, size_t& at, uint32_t start, TParsed& p) {
  const uint8_t modrm = b[at++];
  p.mod = modrm >> 6;
  p.reg = (modrm >> 3) & 7;
  p.rm = modrm & 7;
  if (p.mod == 3) return;
  if (p.adsize) {
    // 16-bit addressing has fixed register pairs: rm 0 gives 3 and 6, which is bx+si.
    static const int kBase16[8] = {3, 3, 5, 5, 6, 7, 5, 3};
    static const int kIndex16[8] = {6, 7, 6, 7, -1, -1, -1, -1};
    p.base = kBase16[p.rm];
    p.index = kIndex16[p.rm];
    p.dispSize = p.mod == 1 ? 1 : p.mod == 2 ? 2 : 0;
    // This encoding, which would otherwise be plain [bp], means a bare 16-bit address.
    if (p.mod == 0 && p.rm == 6) {
      p.base = -1;
      p.dispSize = 2;
    }
  } else {
    p.base = p.rm;
    if (p.rm == 4) {
      const uint8_t sib = b[at++];
      p.base = sib & 7;
      // Index 4 means no index: SIB 0x24 has base 4 and index 4 and is plain [esp].
      p.index = ((sib >> 3) & 7) == 4 ? -1 : (sib >> 3) & 7;
      p.scale = 1 << (sib >> 6);
    }
    p.dispSize = p.mod == 1 ? 1 : p.mod == 2 ? 4 : 0;
    // Tested after the SIB byte so that it covers both forms: rm 5 alone is a bare address, and
    // SIB 0x8D with mod 0 is ecx*4 plus a 32-bit displacement.
    if (p.mod == 0 && p.base == 5) {
      p.base = -1;
      p.dispSize = 4;
    }
  }
  p.dispAddr = start + uint32_t(at);
  if (p.dispSize) p.disp = int32_t(SignedValue(b, at, p.dispSize));
  at += size_t(p.dispSize);
}

bool Parse(const TBytes& b, uint32_t start, TParsed& p) {
  size_t at = 0;
  for (; at < b.size(); ++at) {
    const uint8_t c = b[at];
    // Prefixes may come in any order, and the last segment override wins. Bits 3 and 4 number the
    // first four: 0x2E >> 3 is 5, masked 1, stored as 2 for cs; 0x64 is stored as 5 for fs.
    if (c == 0x66) p.opsize = true;
    else if (c == 0x67) p.adsize = true;
    else if (c == 0xF0) p.lock = true;
    else if (c == 0xF2) p.repne = true;
    else if (c == 0xF3) p.rep = true;
    else if (c == 0x26 || c == 0x2E || c == 0x36 || c == 0x3E) p.segment = uint8_t(1 + ((c >> 3) & 3));
    else if (c == 0x64 || c == 0x65) p.segment = uint8_t(c - 0x64 + 5);
    else break;
  }
  if (at >= b.size()) return false;
  if (b[at] == 0x0F) {
    if (++at >= b.size()) return false;
    p.opcode = uint16_t(0x0F00 | b[at]);
    p.flags = TwoByteOpcodeFlags(b[at++]);
  } else {
    p.opcode = b[at];
    p.flags = OneByteOpcodeFlags(b[at++]);
  }
  p.hasModRm = ModRmKind(p.flags) != MN;
  if (p.hasModRm) {
    if (at >= b.size()) return false;
    ParseModRm(b, at, start, p);
    // Groups hold memory forms at 0 to 7 and register forms at 8 to 15. The flags must be replaced
    // before the immediate is sized: F6 /0 has an immediate byte, F6 /2 has none.
    if (ModRmKind(p.flags) == MG) p.flags = GroupOpcodeFlags(uint8_t(p.opcode), (p.mod == 3 ? 8u : 0u) + p.reg);
  }
  p.immSize = 0;
  switch (ImmKind(p.flags)) {
    case I1: p.immSize = 1; break;
    case I2: p.immSize = 2; break;
    case IV: p.immSize = p.opsize ? 2 : 4; break;
    default:
      // The opcode table gives these no immediate kind: far pointers are an offset plus a 2-byte
      // selector, A0 to A3 hold an address sized by the 67 prefix, and enter has 2 + 1 bytes.
      if (p.opcode == 0x9A || p.opcode == 0xEA) p.immSize = (p.opsize ? 2 : 4) + 2;
      else if (p.opcode >= 0xA0 && p.opcode <= 0xA3) p.immSize = p.adsize ? 2 : 4;
      else if (p.opcode == 0xC8) p.immSize = 3;
  }
  if (at + size_t(p.immSize) > b.size()) return false;
  if (p.immSize == 6 || p.immSize == 3) {
    uint64_t value = 0;
    for (int i = p.immSize - 1; i >= 0; --i) value = value << 8 | b[at + size_t(i)];
    p.imm = int64_t(value);
  } else if (p.immSize > 0) {
    p.imm = SignedValue(b, at, p.immSize);
  }
  p.lastByte = b.back();
  return true;
}

AnsiString Hex(uint64_t value) { return FmtHexInt64A(value); }
AnsiString Hex8(uint32_t value) { return FmtHexCardA(value, 8).substr(1); }

// Up to 9 the decimal and hex digits agree, so such values are printed without hex notation.
AnsiString SmallNumber(uint64_t value) { return value <= 9 ? FmtDecInt64A(int64_t(value)) : Hex(value); }

AnsiString RegisterName(TOperandKind kind, unsigned n) {
  switch (kind) {
    case okByte: return kByteRegs[n & 7];
    case okWord: return kWordRegs[n & 7];
    case okDword: return kDwordRegs[n & 7];
    case okMmx: return "mm" + FmtDecIntA(int32_t(n));
    case okX87: return n == 0 ? AnsiString("st") : "st(" + FmtDecIntA(int32_t(n)) + ")";
    case okXmm: return "xmm" + FmtDecIntA(int32_t(n));
    case okSegment: return kSegRegs[n & 7];
    default: return AnsiString();
  }
}

int SizeOf(TOperandKind kind, unsigned modrmKind) {
  // Must come before the switch, because the 10-byte kind maps to okX87, which has no size there.
  if (modrmKind == MT) return 10;
  switch (kind) {
    case okByte: return 1;
    case okWord: return 2;
    case okDword: return 4;
    case okMmx: return 8;
    case okXmm: return 16;
    default: return 0;
  }
}

TOperandKind ModRmOperandKind(const TParsed& p) {
  switch (ModRmKind(p.flags)) {
    case MB: return okByte;
    case MW: return okWord;
    // Only operands marked MOS shrink under 66; x87 memory operands such as those of D8 use MV
    // without the mark and stay dword.
    case MV: return p.opsize && (p.flags & MOS) ? okWord : okDword;
    case MQ: return okMmx;
    case MT: return okX87;
    case MX: return okXmm;
    default: return okNone;
  }
}

TOperandKind RegOperandKind(const TParsed& p) {
  switch (RegKind(p.flags)) {
    case RB: return okByte;
    case RW: return okWord;
    // One register kind serves two register files; the opcode range 0F20 to 0F23 tells control and
    // debug registers from segment registers.
    case RS: return p.opcode >= 0x0F20 && p.opcode <= 0x0F23 ? okControl : okSegment;
    case RD: return p.opsize && (p.flags & ROS) ? okWord : okDword;
    case RM: return okMmx;
    case RF: return okX87;
    case RX: return okXmm;
    default: return okNone;
  }
}

// F2/F3 forms of some two-byte opcodes take other operand kinds.
void AdjustForRepPrefixes(const TParsed& p, TOperandKind& regKind, TOperandKind& modrmKind) {
  if (!(p.repne || p.rep) || p.opcode < 0x0F00) return;
  switch (p.opcode) {
    case 0x0F2A:
    case 0x0F2C:
    case 0x0F2D:
      // 2A has its MMX operand in the ModRM part, 2C and 2D in the register part. Whichever it is
      // becomes a general register or dword, as in cvtsi2ss and cvttss2si.
      if (modrmKind == okMmx) modrmKind = okDword;
      else regKind = okDword;
      break;
    case 0x0F6F:
    case 0x0F70:
    case 0x0F7E:
    case 0x0F7F: regKind = modrmKind = okXmm; break;
    case 0x0FD6:
      if (p.rep) modrmKind = okXmm;
      else regKind = okXmm;
      break;
  }
}

// Under 66 the marked operands widen to XMM or narrow to 16 bits.
void ApplyOperandSize(const TParsed& p, TOperandKind& regKind, TOperandKind& modrmKind) {
  if (!p.opsize) return;
  // Decided from both kinds before either is overwritten, and after AdjustForRepPrefixes, whose
  // changes can alter the answer.
  const bool wide = p.hasModRm && (regKind == okMmx || regKind == okXmm || modrmKind == okMmx || modrmKind == okXmm ||
                                   modrmKind == okX87);
  if ((p.flags & ROS) && regKind != okNone) regKind = wide ? okXmm : okWord;
  if ((p.flags & MOS) && modrmKind != okNone) modrmKind = wide ? okXmm : okWord;
}

AnsiString Displacement(int64_t value, bool alone) {
  // Without registers the displacement is an address, so it is shown unsigned, and 0 is still
  // printed to keep the brackets from being empty.
  if (alone) return SmallNumber(uint64_t(uint32_t(value)));
  if (value == 0) return AnsiString();
  const uint64_t magnitude = uint64_t(value < 0 ? -value : value);
  return (value < 0 ? "-" : "+") + SmallNumber(magnitude);
}

AnsiString SegmentPrefix(const TParsed& p) {
  return p.segment ? AnsiString(kSegRegs[p.segment - 1]) + ":" : AnsiString();
}

// For 8B 44 8B F8 the base is ebx, the index ecx, the scale 4 and the displacement -8, which gives
// [ebx+ecx*4-8].
AnsiString MemoryOperand(const TParsed& p, TOperandKind kind) {
  const char* const* names = p.adsize ? kWordRegs : kDwordRegs;
  AnsiString inside;
  if (p.base >= 0) inside += names[p.base];
  if (p.index >= 0) {
    inside += AnsiString("+") + names[p.index];
    if (p.scale > 1) inside += "*" + FmtDecIntA(p.scale);
  }
  inside += Displacement(p.disp, p.base < 0 && p.index < 0);
  // With no base the text begins with the plus sign of the index.
  if (!inside.empty() && inside[0] == '+') inside.erase(0, 1);
  AnsiString text = SegmentPrefix(p) + "[" + inside + "]";
  const int size = SizeOf(kind, ModRmKind(p.flags));
  // The size keyword appears only where the table sets SZ, in forms whose other operand does not
  // settle the size.
  if ((p.flags & SZ) && size > 0) text = AnsiString(kSizeNames[size]) + " ptr " + text;
  return text;
}

AnsiString RegOperandWithoutModRm(const TParsed& p, TOperandKind dwordKind) {
  // Opcodes without ModRM carry the register in their low three bits: 0x93 is xchg eax, ebx.
  const unsigned low = p.opcode & 7;
  switch (RegKind(p.flags)) {
    case XAL: return "al";
    case XEAX: return RegisterName(dwordKind, 0);
    case XB: return kByteRegs[low];
    case XD: return RegisterName(dwordKind, low);
    case XEAXR: return RegisterName(dwordKind, 0) + ", " + RegisterName(dwordKind, low);
    case XDX: return (p.opcode & 1 ? RegisterName(dwordKind, 0) : AnsiString("al")) + ", dx";
    default: return AnsiString();
  }
}

// The parameter next is the address after the instruction, from which relative targets count. An
// empty result means there is no operand to show.
AnsiString Immediate(const TParsed& p, uint32_t next) {
  const uint16_t op = p.opcode;
  // For 0F 0F the final byte selects the 3DNow! operation, so it is no operand.
  if (p.immSize == 0 || op == 0x0F0F) return AnsiString();
  // 10 is the implied base of aam and aad; only another base is shown.
  if ((op == 0xD4 || op == 0xD5) && p.imm == 10) return AnsiString();
  if (op == 0x9A || op == 0xEA) {
    // The offset lies in the low bytes and the selector above it: EA 78 56 34 12 08 00 has offset
    // 0x12345678 and selector 8.
    const int offsetSize = p.immSize - 2;
    const uint64_t raw = uint64_t(p.imm);
    const uint64_t offset = raw & ((uint64_t(1) << (8 * offsetSize)) - 1);
    return Hex(raw >> (8 * offsetSize)) + ":" + Hex(offset);
  }
  if (op == 0xC8) {
    // The low 16 bits are the frame size and the third byte the nesting level, which is left out
    // when 0.
    const uint64_t raw = uint64_t(p.imm);
    const uint32_t level = uint32_t(raw >> 16);
    return SmallNumber(raw & 0xFFFF) + (level ? ", " + SmallNumber(level) : AnsiString());
  }
  if (op >= 0xA0 && op <= 0xA3) return SegmentPrefix(p) + "[" + SmallNumber(uint32_t(p.imm)) + "]";
  const bool relative = IsRelative(p.flags);
  // These immediates are shown signed. EB FE at 0x401000 has next 0x401002 and value -2, so the
  // address in parentheses is 0x401000 again.
  if (relative || op == 0x69 || op == 0x6B || (op >= 0x80 && op <= 0x83)) {
    const int64_t v = p.imm;
    const uint64_t magnitude = uint64_t(v < 0 ? -v : v);
    AnsiString text = v < 0 ? "-" + SmallNumber(magnitude) : (relative ? "+" : "") + SmallNumber(magnitude);
    if (relative) text += " (" + FmtHexCardA(next + uint32_t(v), 8) + ")";
    return text;
  }
  // The processor sign-extends this byte to the operand size, so 6A FF shows as 0xFFFFFFFF, or
  // 0xFFFF under 66.
  if (op == 0x6A) return Hex(uint64_t(p.opsize ? uint16_t(p.imm) : uint32_t(p.imm)));
  // Removes the sign extension made by SignedValue: B0 FF shows 0xFF, not a 64-bit value.
  const uint64_t mask = p.immSize >= 4 ? 0xFFFFFFFFull : (uint64_t(1) << (8 * p.immSize)) - 1;
  return SmallNumber(uint64_t(p.imm) & mask);
}

}  // namespace

// The module's exports are asked first, then ProcNameHook if it is set; an empty string means
// neither knew the address.
AnsiString NameOfAddress(const TTargetProcess& process, uint32_t address) {
  uint32_t module = 0;
  String file;
  if (ModuleOfAddress(process, address, module, file)) {
    const AnsiString name = ExportNameOfA(process, module, address, true);
    if (!name.empty()) return name;
  }
  if (!ProcNameHook) return AnsiString();
  String name;
  ProcNameHook(process, address, name);
  return WideToAnsi1252(name);
}

namespace {

// The name of a call target, looking through a jump stub.
AnsiString TargetComment(const TTargetProcess& process, uint32_t target) {
  AnsiString name = NameOfAddress(process, target);
  uint32_t module = 0;
  String file;
  const bool inModule = ModuleOfAddress(process, target, module, file);
  if (name.empty() && inModule && LocateNtHeaders(process, module) != 0) {
    TInstructionInfo stub;
    DecodeInstruction(process, target, stub);
    // Follows one jump only. The module and file are looked up again so that the suffix below
    // names the module of the final target.
    if (stub.Valid && stub.TargetAddr != 0) {
      name = NameOfAddress(process, stub.TargetAddr);
      ModuleOfAddress(process, stub.TargetAddr, module, file);
    }
  }
  if (name.empty()) return name;
  // The file name is added only for targets outside the library's own module, and not when the
  // name already has a parenthesis.
  if (module != KovLibraryModule() && name.find('(') == AnsiString::npos && !file.empty())
    name += " (" + WideToAnsi1252(ExtractFileName(file)) + ")";
  return name;
}

bool ImageRange(const TTargetProcess& process, uint32_t inside, uint32_t& begin, uint32_t& end) {
  String file;
  if (!ModuleOfAddress(process, inside, begin, file)) return false;
  const uint32_t nt = LocateNtHeaders(process, begin);
  // Missing headers or an unreadable size leave end no higher than begin, so the result is false.
  end = nt ? begin + process.ReadU32(nt + pe::kSizeOfImage).value_or(0) : 0;
  return end > begin;
}

AnsiString QuotedText(const TTargetProcess& process, uint32_t address) {
  AnsiString text;
  int good = 0, punctuation = 0, symbols = 0, others = 0;
  for (uint32_t at = address; text.size() < 100; ++at) {
    const auto c = process.ReadU8(at);
    // An unreadable byte, 0, 0x0A or 0x0C ends the text; another byte below 0x20 rejects it
    // altogether.
    if (!c || *c == 0 || *c == 0x0A || *c == 0x0C) break;
    if (*c < 0x20) return AnsiString();
    const char ch = char(*c);
    // The order of the tests matters, since the symbol range also contains letters, digits and
    // punctuation. What falls through, from 0x5E up and not alphanumeric, counts against the text
    // most.
    if (std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ') ++good;
    else if (ch == ',' || ch == '.' || ch == ':' || ch == '\\') ++punctuation;
    else if (*c >= 0x21 && *c <= 0x5D) ++symbols;
    else ++others;
    text += ch;
  }
  // Decides whether the bytes look like prose. "File not found!" has 14 good characters and 1
  // symbol, and 8 < 14 passes; a second symbol gives 16 and fails.
  const int weighted = good + punctuation / 2;
  if (text.size() < 4 || 2 * good <= 5 * punctuation || 8 * symbols >= weighted ||
      10 * others >= weighted + symbols / 4)
    return AnsiString();
  return "'" + text + "'";
}

AnsiString StringData(const TTargetProcess& process, uint32_t instruction, uint32_t address, bool followPointer) {
  uint32_t begin = 0, end = 0;
  if (!ImageRange(process, instruction, begin, end)) return AnsiString();
  // Leaves room for the 100 characters QuotedText may read; the 64-bit sum cannot wrap near the
  // top of the address space.
  const auto inRange = [&](uint32_t a) { return a >= begin && uint64_t(a) + 100 <= end; };
  if (!inRange(address)) return AnsiString();
  if (followPointer) {
    const auto pointed = process.ReadU32(address);
    // A value that does not point into the same image is taken as data, and the original address
    // is kept.
    if (pointed && inRange(*pointed)) address = *pointed;
  }
  const AnsiString name = NameOfAddress(process, address);
  return name.empty() ? QuotedText(process, address) : name;
}

AnsiString PadTo(AnsiString text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

void DisassembleInstruction(const TTargetProcess& process, uint32_t address, AnsiString& text,
                            TRegisterState* registers, TInstructionInfo& info, bool trackRegisters) {
  text.clear();
  DecodeInstructionTracked(process, address, registers, trackRegisters, info, nullptr);
  // The decoder made no progress, so the text stays empty.
  if (info.InstrNext <= address && !info.Valid) return;
  TBytes bytes;
  TParsed p;
  if (!info.Valid || !ReadBytes(process, address, info.InstrNext, bytes) || !Parse(bytes, address, p)) {
    // Bytes that cannot be shown as an instruction are listed as a single db byte, if it can be
    // read.
    const auto byte = process.ReadU8(address);
    if (byte) text = Hex8(address) + "   db " + FmtHexCardA(*byte, 2);
    return;
  }
  TMnemonicContext context{p.opcode, p.opsize, p.repne, p.rep, p.hasModRm, p.registerForm(), p.reg, p.rm, p.lastByte};
  bool implicitOperands = false;
  text = Hex8(address) + "   ";
  if (p.lock) text += "lock ";
  // On two-byte opcodes F2 and F3 select another instruction rather than repeat it, so they go to
  // ResolveMnemonic through the context instead.
  if (p.opcode < 0x100 && p.repne) text += "repne ";
  if (p.opcode < 0x100 && p.rep) text += "rep ";
  text += ResolveMnemonic(context, implicitOperands);

  TOperandKind regKind = RegOperandKind(p), modrmKind = ModRmOperandKind(p);
  AdjustForRepPrefixes(p, regKind, modrmKind);
  ApplyOperandSize(p, regKind, modrmKind);
  const bool x87 = p.opcode >= 0xD8 && p.opcode <= 0xDF;
  std::vector<AnsiString> operands;
  if (p.hasModRm) {
    // Bit 0 of the opcode separates the two files: 0F20 and 0F22 use cr, 0F21 and 0F23 use dr.
    operands.push_back(regKind == okControl ? (p.opcode & 1 ? "dr" : "cr") + FmtDecIntA(p.reg)
                                            : RegisterName(regKind, p.reg));
    if (p.registerForm()) operands.push_back(RegisterName(x87 ? okX87 : modrmKind, p.rm));
    else operands.push_back(MemoryOperand(p, modrmKind));
  } else if (p.opcode < 0x6C || p.opcode > 0x6F) {
    // The string port instructions 6C to 6F are kept out, so their implied registers are not
    // printed.
    operands.push_back(RegOperandWithoutModRm(p, p.opsize && (p.flags & ROS) ? okWord : okDword));
  }
  operands.push_back(Immediate(p, info.InstrNext));
  // The register operand was pushed first; SW marks forms where it is the source, so 89 C3 becomes
  // ebx, eax. Swapping must precede the dropping of empty operands, while positions are still
  // fixed.
  if ((p.flags & SW) && operands.size() >= 2) std::swap(operands[0], operands[1]);
  AnsiString joined;
  for (const AnsiString& operand : operands)
    if (!operand.empty()) joined += (joined.empty() ? "" : ", ") + operand;
  // The shift count is implied by these opcodes and has no bytes of its own.
  if (p.opcode == 0xD0 || p.opcode == 0xD1) joined += ", 1";
  if (p.opcode == 0xD2 || p.opcode == 0xD3 || p.opcode == 0x0FA5 || p.opcode == 0x0FAD) joined += ", cl";
  if (!joined.empty() && !implicitOperands) {
    // Operands line up at column 19; a mnemonic reaching past it still gets one space.
    text = PadTo(text, 19);
    if (text.back() != ' ') text += ' ';
    text += joined;
  }

  AnsiString comment;
  if (info.TargetAddr != 0) {
    comment = TargetComment(process, info.TargetAddr);
  } else {
    // Only 4-byte values can be addresses. A displacement is looked up first and followed as a
    // pointer. An immediate is followed only under SZ, as for A1, which loads through its address;
    // push 68 and mov B8 pass the address itself.
    if (p.dispSize == 4) comment = StringData(process, address, uint32_t(p.disp), true);
    if (comment.empty() && p.immSize == 4) comment = StringData(process, address, uint32_t(p.imm), (p.flags & SZ) != 0);
  }
  if (!comment.empty()) text = PadTo(text, 40) + "  ; " + comment;
}
