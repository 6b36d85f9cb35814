// The listing's mnemonic entries per opcode, with their alternatives:
// "/" by prefix (none, 66, F2, F3), "|" by the ModRM reg field (register
// forms of long lists from the ninth on, "-" then by the rm field), ":"
// register form before memory form, "%cc" and "%seg" filled in, "S" and "P"
// by prefix. x87 opcodes get their "f" in front when resolved.
#include "crashreport/foundation/kovDisAsmMnemonics.h"

#include <array>

namespace {

// Ordered by the ModRM reg field, so the position is the meaning: opcode 0x83 with reg 5 selects
// "sub".
constexpr const char* kArith = "add|or|adc|sbb|and|sub|xor|cmp";
// Also in reg order; reg 4 and reg 6 are kept apart as "shl" and "sal".
constexpr const char* kShift = "rol|ror|rcl|rcr|shl|shr|sal|sar";

// The opcode byte is the index, so each entry must keep its place; one added or dropped shifts all
// that follow. Prefix bytes such as 0x66 and 0xF0 and the 0x0F escape have empty entries. The long
// x87 entries for 0xD9 and 0xDB are adjacent literals that join into one string, so a comma
// between their parts would break the table.
constexpr std::array<const char*, 256> kOneByte = {
    // 0x00
    "add",
    "add",
    "add",
    "add",
    "add",
    "add",
    "push    %seg",
    "pop     %seg",
    "or",
    "or",
    "or",
    "or",
    "or",
    "or",
    "push    %seg",
    "",
    // 0x10
    "adc",
    "adc",
    "adc",
    "adc",
    "adc",
    "adc",
    "push    %seg",
    "pop     %seg",
    "sbb",
    "sbb",
    "sbb",
    "sbb",
    "sbb",
    "sbb",
    "push    %seg",
    "pop     %seg",
    // 0x20
    "and",
    "and",
    "and",
    "and",
    "and",
    "and",
    "",
    "daa",
    "sub",
    "sub",
    "sub",
    "sub",
    "sub",
    "sub",
    "",
    "das",
    // 0x30
    "xor",
    "xor",
    "xor",
    "xor",
    "xor",
    "xor",
    "",
    "aaa",
    "cmp",
    "cmp",
    "cmp",
    "cmp",
    "cmp",
    "cmp",
    "",
    "aas",
    // 0x40
    "inc",
    "inc",
    "inc",
    "inc",
    "inc",
    "inc",
    "inc",
    "inc",
    "dec",
    "dec",
    "dec",
    "dec",
    "dec",
    "dec",
    "dec",
    "dec",
    // 0x50
    "push",
    "push",
    "push",
    "push",
    "push",
    "push",
    "push",
    "push",
    "pop",
    "pop",
    "pop",
    "pop",
    "pop",
    "pop",
    "pop",
    "pop",
    // 0x60
    "pushad/pusha",
    "popad/popa",
    "bound",
    "arpl",
    "",
    "",
    "",
    "",
    "push",
    "imul",
    "push",
    "imul",
    "insb",
    "insd/insw",
    "outsb",
    "outsd/outsw",
    // 0x70
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    // 0x80
    kArith,
    kArith,
    kArith,
    kArith,
    "test",
    "test",
    "xchg",
    "xchg",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "lea",
    "mov",
    "pop",
    // 0x90
    "nop",
    "xchg",
    "xchg",
    "xchg",
    "xchg",
    "xchg",
    "xchg",
    "xchg",
    "cwde/cbw",
    "cdq/cwd",
    "call",
    "wait",
    "pushfd/pushf",
    "popfd/popf",
    "sahf",
    "lahf",
    // 0xA0
    "mov",
    "mov",
    "mov",
    "mov",
    "movsb",
    "movsd/movsw",
    "cmpsb",
    "cmpsd/cmpsw",
    "test",
    "test",
    "stosb",
    "stosd/stosw",
    "lodsb",
    "lodsd/lodsw",
    "scasb",
    "scasd/scasw",
    // 0xB0
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    "mov",
    // 0xC0
    kShift,
    kShift,
    "ret",
    "ret",
    "les",
    "lds",
    "mov",
    "mov",
    "enter",
    "leave",
    "retf",
    "retf",
    "int     3",
    "int",
    "into",
    "iretd/iret",
    // 0xD0
    kShift,
    kShift,
    kShift,
    kShift,
    "aam",
    "aad",
    "salc",
    "xlat",
    "add|mul|com|comp|sub|subr|div|divr",
    "ld||st|stp|ldenv|ldcw|nstenv|nstcw|ld|xch|nop-|stp1|chs-abs---tst-xam|"
    "ld1-ldl2t-ldl2e-ldpi-ldlg2-ldln2-ldz|2xm1-yl2x-ptan-patan-xtract-prem1-decstp-incstp|"
    "prem-yl2xp1-sqrt-sincos-rndint-scale-sin-cos",
    "iadd|imul|icom|icomp|isub|isubr|idiv|idivr|cmovb|cmove|cmovbe|cmovu||-ucompp",
    "ild|isttp|ist|istp||ld||stp|cmovnb|cmovne|cmovnbe|cmovnu|-"
    "-nclex-ninit|ucomi|comi",
    "add|mul|com|comp|sub|subr|div|divr|add|mul|com2|comp3|subr|sub|divr|div",
    "ld|isttp|st|stp|rstor||nsave|nstsw|free|xch4|st|stp|ucom|ucomp",
    "iadd|imul|icom|icomp|isub|isubr|idiv|idivr|addp|mulp|comp5|-compp|subrp|subp|divrp|divp",
    "ild|isttp|ist|istp|bld|ild|bstp|istp|freep|xch7|stp8|stp9|nstsw|ucomip|comip",
    // 0xE0
    "loopne",
    "loope",
    "loop",
    "jecxz",
    "in",
    "in",
    "out",
    "out",
    "call",
    "jmp",
    "jmp",
    "jmp",
    "in",
    "in",
    "out",
    "out",
    // 0xF0
    "",
    "int1",
    "",
    "",
    "hlt",
    "cmc",
    "test||not|neg|mul|imul|div|idiv",
    "test||not|neg|mul|imul|div|idiv",
    "clc",
    "stc",
    "cli",
    "sti",
    "cld",
    "std",
    "inc|dec",
    "inc|dec|call|call|jmp|jmp|push",
};

// Indexed by the byte after 0x0F. The entry for 0x0F itself is empty because ResolveMnemonic
// handles that opcode through the suffix table first. In the sixteen alternatives of 0xAE the
// register forms start at position 8, so reg 5 gives "xrstor" for a memory operand and, at 5 + 8 =
// 13, "lfence" for a register operand.
constexpr std::array<const char*, 256> kTwoByte = {
    // 0x00
    "sldt|str|lldt|ltr|verr|verw",
    "sgdt|sidt|lgdt|lidt|smsw||lmsw|invlpg",
    "lar",
    "lsl",
    "",
    "",
    "clts",
    "",
    "invd",
    "wbinvd",
    "",
    "ud2",
    "",
    "prefetch|prefetchw",
    "femms",
    "",
    // 0x10
    "movuPS/movuPS/movsS/movsS",
    "movuPS/movuPS/movsS/movsS",
    "movhlPS:movlPS/movlPS/movddup/movsldup",
    "movlPS",
    "unpcklPS",
    "unpckhPS",
    "movlhPS:movhPS/movhPS//movshdup",
    "movhPS",
    "prefetchnta|prefetcht0|prefetcht1|prefetcht2",
    "",
    "",
    "",
    "",
    "",
    "",
    "nop",
    // 0x20
    "mov",
    "mov",
    "mov",
    "mov",
    "",
    "",
    "",
    "",
    "movaPS",
    "movaPS",
    "cvtpi2PS//cvtsi2sS/cvtsi2sS",
    "movntPS",
    "cvttPS2pi//cvttsS2si/cvttsS2si",
    "cvtPS2pi//cvtsS2si/cvtsS2si",
    "ucomisS",
    "comisS",
    // 0x30
    "wrmsr",
    "rdtsc",
    "rdmsr",
    "rdpmc",
    "sysenter",
    "sysexit",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 0x40
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    "cmov%cc",
    // 0x50
    "movmskPS",
    "sqrtPS",
    "rsqrtPS",
    "rcpPS",
    "andPS",
    "andnPS",
    "orPS",
    "xorPS",
    "addPS",
    "mulPS",
    "cvtPs2Pd/cvtPd2Ps/cvtPd2Ps",
    "cvtdq2ps/cvtps2dq//cvttps2dq",
    "subPS",
    "minPS",
    "divPS",
    "maxPS",
    // 0x60
    "punpcklbw",
    "punpcklwd",
    "punpckldq",
    "packsswb",
    "pcmpgtb",
    "pcmpgtw",
    "pcmpgtd",
    "packuswb",
    "punpckhbw",
    "punpckhwd",
    "punpckhdq",
    "packssdw",
    "punpcklqdq",
    "punpckhqdq",
    "movd",
    "movq/movdqa//movdqu",
    // 0x70
    "pshufw/pshufd/pshuflw/pshufhw",
    "||psrlw||psraw||psllw",
    "||psrld||psrad||pslld",
    "||psrlq|psrldq|||psllq|pslldq",
    "pcmpeqb",
    "pcmpeqw",
    "pcmpeqd",
    "emms",
    "vmread",
    "vmwrite",
    "",
    "",
    "/haddpd/haddps",
    "/hsubpd/hsubps",
    "movd///movq",
    "movq/movdqa//movdqu",
    // 0x80
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    "j%cc",
    // 0x90
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    "set%cc",
    // 0xA0
    "push    fs",
    "pop     fs",
    "cpuid",
    "bt",
    "shld",
    "shld",
    "",
    "",
    "push    gs",
    "pop     gs",
    "rsm",
    "bts",
    "shrd",
    "shrd",
    "fxsave|fxrstor|ldmxcsr|stmxcsr|xsave|xrstor|xsaveopt|clflush||||||lfence|mfence|sfence",
    "imul",
    // 0xB0
    "cmpxchg",
    "cmpxchg",
    "lss",
    "btr",
    "lfs",
    "lgs",
    "movzx",
    "movzx",
    "popcnt",
    "ud1",
    "||||bt|bts|btr|btc",
    "btc",
    "bsf",
    "bsr",
    "movsx",
    "movsx",
    // 0xC0
    "xadd",
    "xadd",
    "cmpPS",
    "movnti",
    "pinsrw",
    "pextrw",
    "shufPS",
    "|cmpxchg8b",
    "bswap",
    "bswap",
    "bswap",
    "bswap",
    "bswap",
    "bswap",
    "bswap",
    "bswap",
    // 0xD0
    "/addsubpd/addsubps",
    "psrlw",
    "psrld",
    "psrlq",
    "paddq",
    "pmullw",
    "/movq/movdq2q/movq2dq",
    "pmovmskb",
    "psubusb",
    "psubusw",
    "pminub",
    "pand",
    "paddusb",
    "paddusw",
    "pmaxub",
    "pandn",
    // 0xE0
    "pavgb",
    "psraw",
    "psrad",
    "pavgw",
    "pmulhuw",
    "pmulhw",
    "/cvttpd2dq/cvtpd2dq/cvtdq2pd",
    "movntq/movntdq",
    "psubsb",
    "psubsw",
    "pminsw",
    "por",
    "paddsb",
    "paddsw",
    "pmaxsw",
    "pxor",
    // 0xF0
    "//lddqu",
    "psllw",
    "pslld",
    "psllq",
    "pmuludq",
    "pmaddwd",
    "psadbw",
    "maskmovq/maskmovdqu",
    "psubb",
    "psubw",
    "psubd",
    "psubq",
    "paddb",
    "paddw",
    "paddd",
    "",
};

// 3DNow!: "|" + suffix byte + name, searched for the instruction's last byte.
constexpr char k3DNow[] =
    "|\x0Cpi2fw|\x0Dpi2fd|\x1Cpf2iw|\x1Dpf2id|\x8Apfnacc|\x8Epfpnacc|\x90pfcmpge|\x94pfmin"
    "|\x96pfrcp|\x97pfrsqrt|\x9Apfsub|\x9Epfadd|\xA0pfcmpgt|\xA4pfmax|\xA6pfrcpit1|\xA7pfrsqit1"
    "|\xAApfsubr|\xAEpfacc|\xB0pfcmpeq|\xB4pfmul|\xB6pfrcpit2|\xB7pmulhrw|\xBBpswapd|\xBFpavgusb";

// Indexed by the low four opcode bits, which short jumps, near jumps, set and cmov share: 0x75 and
// 0x0F85 both give 5, hence "jnz". A condition and its negation differ in the lowest bit.
const char* const kConditions[16] = {"o", "no", "b", "nb", "z", "nz", "be", "a",
                                     "s", "ns", "p", "np", "l", "ge", "le", "g"};
// Indexed by bits 3 to 5 of the opcode: 0x1E gives 3, so its entry becomes "push    ds". The last
// two values have no segment register.
const char* const kSegments[8] = {"es", "cs", "ss", "ds", "fs", "gs", "", ""};

// Empty fields are kept, because callers use the position as an index: "test||not" yields three
// parts, the middle one empty. Even an empty text yields one part, so element 0 exists.
std::vector<AnsiString> Split(const AnsiString& text, char separator) {
  std::vector<AnsiString> parts(1);
  for (char c : text)
    if (c == separator) parts.emplace_back();
    else parts.back() += c;
  return parts;
}

// The search resumes behind the inserted text, so a replacement that contained the pattern could
// not loop forever.
AnsiString ReplaceAll(AnsiString text, const AnsiString& what, const AnsiString& with) {
  for (size_t at = text.find(what); at != AnsiString::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// With several prefixes present, 66 wins over F2 and F2 over F3. A missing or empty alternative
// falls back to the first: "movq/movdqa//movdqu" gives "movdqu" for F3 but "movq" for F2. When the
// first is empty too, as in "/haddpd/haddps" without a prefix, the result is empty.
AnsiString ByPrefix(const AnsiString& entry, const TMnemonicContext& context) {
  const std::vector<AnsiString> byPrefix = Split(entry, '/');
  size_t choice = 0;
  if (context.opsize) choice = 1;
  else if (context.repne) choice = 2;
  else if (context.rep) choice = 3;
  return choice < byPrefix.size() && !byPrefix[choice].empty() ? byPrefix[choice] : byPrefix[0];
}

// Narrows the text by reg field, then by rm field, then by operand form. A field value past the
// end of its list gives an empty text, meaning no mnemonic. Without a ModRM byte the text passes
// through unchanged.
AnsiString ByModRm(const AnsiString& text, const TMnemonicContext& context, bool& implicitOperands) {
  if (!context.hasModRm) return text;
  AnsiString chosen = text;
  const std::vector<AnsiString> byReg = Split(text, '|');
  if (byReg.size() > 1) {
    size_t index = context.reg;
    // Lists of up to eight names serve both forms; longer ones hold the memory forms first. Opcode
    // 0xD9 with reg 4, rm 0 in register form goes to position 12, "chs-abs---tst-xam", whose part
    // 0 is "chs".
    if (byReg.size() > 8 && context.registerForm) index = context.reg + 8;
    chosen = index < byReg.size() ? byReg[index] : AnsiString();
    // The dash also tells the caller that the operands are implied. That is why "nop-" ends in
    // one: it restricts the name to rm 0 and sets the flag at the same time.
    if (byReg.size() > 8 && context.registerForm && chosen.find('-') != AnsiString::npos) {
      const std::vector<AnsiString> byRm = Split(chosen, '-');
      chosen = context.rm < byRm.size() ? byRm[context.rm] : AnsiString();
      implicitOperands = true;
    }
  }
  const std::vector<AnsiString> byForm = Split(chosen, ':');
  // Split last, since each prefix alternative may carry its own pair: "movhlPS:movlPS" is the
  // unprefixed choice of opcode 0x0F12.
  if (byForm.size() > 1) chosen = context.registerForm ? byForm[0] : byForm[1];
  return chosen;
}

}  // namespace

// Works in a fixed order: placeholders are filled, one alternative is chosen, then the capitals
// are replaced and the x87 letter is added. An empty result means that the tables have no name for
// the instruction.
AnsiString ResolveMnemonic(const TMnemonicContext& context, bool& implicitOperands) {
  implicitOperands = false;
  if (context.opcode == 0x0F0F) {
    const AnsiString table(k3DNow, sizeof k3DNow - 1);
    // The bar in front of the suffix byte ties the match to the start of an entry. Suffix 0x9E
    // finds "|", the byte and "pfadd", and at + 2 skips the first two. The last entry has no
    // closing bar, so it runs to the end of the table.
    const size_t at = table.find(AnsiString("|") + char(context.lastByte));
    if (at == AnsiString::npos) return AnsiString();
    const size_t end = table.find('|', at + 1);
    return table.substr(at + 2, (end == AnsiString::npos ? table.size() : end) - at - 2);
  }
  const bool twoByte = context.opcode >= 0x0F00;
  const uint8_t op = uint8_t(context.opcode);
  AnsiString text = twoByte ? kTwoByte[op] : kOneByte[op];
  text = ReplaceAll(text, "%cc", kConditions[op & 15]);
  text = ReplaceAll(text, "%seg", kSegments[(op >> 3) & 7]);
  text = ByModRm(ByPrefix(text, context), context, implicitOperands);
  // Capital S becomes the element size and capital P tells packed from scalar. "addPS" thus gives
  // "addps" without a prefix, "addpd" with 66, "addsd" with F2 and "addss" with F3. Table entries
  // must therefore use these two capitals for nothing else.
  const bool doubles = context.opsize || context.repne;
  const bool scalar = context.repne || context.rep;
  for (char& c : text) {
    if (c == 'S') c = doubles ? 'd' : 's';
  }
  for (char& c : text) {
    if (c == 'P') c = scalar ? 's' : 'p';
  }
  // An empty text is left alone; otherwise an undefined x87 form would show up as a bare "f".
  if (!twoByte && op >= 0xD8 && op <= 0xDF && !text.empty()) text = "f" + text;
  return text;
}
