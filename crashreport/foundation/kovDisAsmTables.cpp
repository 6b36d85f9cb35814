// Opcode tables of the 32-bit decoder: the one-byte map, the 0F map and the
// groups whose operands depend on the ModRM byte.
#include <array>

#include "crashreport/foundation/kovDisAsm.h"
#include "crashreport/foundation/kovDisAsmFlags.h"

namespace {

using namespace dis;

constexpr uint16_t X = kInvalid;
// The eight arithmetic rows: Eb,Gb  Ev,Gv  Gb,Eb  Gv,Ev  AL,Ib  eAX,Iv.
constexpr uint16_t A0 = F(RB, MB, 0, 2, SW), A1 = F(RD, MV, 0, 2, ROS | MOS | SW),
                   A2 = F(RB, MB, 0, 1), A3 = F(RD, MV, 0, 1, ROS | MOS),
                   A4 = F(XAL, MN, I1, 4), A5 = F(XEAX, MN, IV, 4, ROS);
// cmp changes nothing.
constexpr uint16_t C0 = F(RB, MB, 0, 0, SW), C1 = F(RD, MV, 0, 0, ROS | MOS | SW),
                   C2 = F(RB, MB), C3 = F(RD, MV, 0, 0, ROS | MOS), C4 = F(XAL, MN, I1),
                   C5 = F(XEAX, MN, IV, 0, ROS);
constexpr uint16_t N = 0;                        // no operands the decoder cares for
constexpr uint16_t EAX = F(0, MN, 0, 4);         // changes eax
constexpr uint16_t INC = F(XD, MN, 0, 3, ROS);   // register from the opcode changes
constexpr uint16_t PSH = F(XD, MN, 0, 0, ROS);
constexpr uint16_t JS = F(0, MN, I1, 0, REL);    // 0x1400
constexpr uint16_t JN = F(0, MN, IV, 0, REL);    // 0x1C00
constexpr uint16_t MOVB = F(XB, MN, I1, 3);
constexpr uint16_t MOVD = F(XD, MN, IV, 3, ROS); // 0x6C45
constexpr uint16_t SHB = F(0, MB, 0, 2, SZ), SHV = F(0, MV, 0, 2, MOS | SZ);

constexpr std::array<uint16_t, 256> kOneByte = {
    // 0x00
    A0, A1, A2, A3, A4, A5, N, N, A0, A1, A2, A3, A4, A5, N, X,
    // 0x10
    A0, A1, A2, A3, A4, A5, N, N, A0, A1, A2, A3, A4, A5, N, N,
    // 0x20
    A0, A1, A2, A3, A4, A5, N, EAX, A0, A1, A2, A3, A4, A5, N, EAX,
    // 0x30
    A0, A1, A2, A3, A4, A5, N, EAX, C0, C1, C2, C3, C4, C5, N, EAX,
    // 0x40 inc, dec
    INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC, INC,
    // 0x50 push, pop
    PSH, PSH, PSH, PSH, PSH, PSH, PSH, PSH, INC, INC, INC, INC, INC, INC, INC, INC,
    // 0x60 pushad popad bound arpl fs gs opsize adsize push imul push imul ins ins outs outs
    N, N, F(RD, MV, 0, 0, ROS | MOS), F(RW, MW, 0, 2, SW), N, N, N, N, F(0, MN, IV),
    F(RD, MV, IV, 1, ROS | MOS), F(0, MN, I1), F(RD, MV, I1, 1, ROS | MOS), F(XDX, MN),
    F(XDX, MN), F(XDX, MN), F(XDX, MN),
    // 0x70 short conditional jumps
    JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS, JS,
    // 0x80 immediate groups, test, xchg, mov, lea, pop
    F(0, MB, I1, 0, SZ), F(0, MV, IV, 0, MOS | SZ), F(0, MB, I1, 0, SZ), F(0, MV, I1, 0, MOS | SZ),
    C0, C1, F(RB, MB, 0, 5, SW), F(RD, MV, 0, 5, ROS | MOS | SW), F(RB, MB, 0, 2, SW), A1,
    F(RB, MB, 0, 1), F(RD, MV, 0, 1, ROS | MOS), F(RS, MW, 0, 2, SW), F(RD, MV, 0, 1, ROS | MOS),
    F(RS, MW), F(0, MV, 0, 2, MOS | SZ),
    // 0x90 nop, xchg eax, cwde cdq callf wait pushfd popfd sahf lahf
    N, F(XEAXR, MN, 0, 7, ROS), F(XEAXR, MN, 0, 7, ROS), F(XEAXR, MN, 0, 7, ROS),
    F(XEAXR, MN, 0, 7, ROS), F(XEAXR, MN, 0, 7, ROS), F(XEAXR, MN, 0, 7, ROS),
    F(XEAXR, MN, 0, 7, ROS), EAX, N, N, N, N, N, N, EAX,
    // 0xA0 mov moffs, string operations, test
    F(XAL, MN, 0, 4, SZ), F(XEAX, MN, 0, 4, ROS | SZ), F(XAL, MN, 0, 0, SZ | SW),
    F(XEAX, MN, 0, 0, ROS | SZ | SW), N, N, N, N, C4, C5, N, N, EAX, EAX, N, N,
    // 0xB0 mov register, immediate
    MOVB, MOVB, MOVB, MOVB, MOVB, MOVB, MOVB, MOVB, MOVD, MOVD, MOVD, MOVD, MOVD, MOVD, MOVD, MOVD,
    // 0xC0 shifts, ret, les, lds, mov, enter, leave, retf, int, into, iret
    F(0, MB, I1, 2, SZ), F(0, MV, I1, 2, MOS | SZ), F(0, MN, I2), N, F(RD, MV, 0, 1, ROS),
    F(RD, MV, 0, 1, ROS), F(0, MB, I1, 2, SZ), F(0, MV, IV, 2, MOS | SZ), N, N, F(0, MN, I2), N, N,
    F(0, MN, I1), N, N,
    // 0xD0 shifts, aam, aad, salc, xlat, x87
    SHB, SHV, SHB, SHV, F(0, MN, I1, 4), F(0, MN, I1, 4), EAX, EAX, F(0, MG), F(0, MG), F(0, MG),
    F(0, MG), F(0, MG), F(0, MG), F(0, MG), F(0, MG),
    // 0xE0 loop, jecxz, in, out, call, jmp, jmpf, jmp short, in, out
    JS, JS, JS, JS, F(XAL, MN, I1, 4), F(XEAX, MN, I1, 4, ROS), F(XAL, MN, I1),
    F(XEAX, MN, I1, 0, ROS), JN, JN, N, JS, F(XDX, MN, 0, 4), F(XDX, MN, 0, 4, ROS), F(XDX, MN),
    F(XDX, MN, 0, 0, ROS),
    // 0xF0 lock int1 rep rep hlt cmc group3 group3 clc stc cli sti cld std inc/dec group5
    N, N, N, N, N, N, F(0, MG), F(0, MG), N, N, N, N, N, N, F(0, MB, 0, 2, SZ),
    F(0, MV, 0, 0, MOS | SZ),
};

constexpr uint16_t SSE = F(RX, MX), SSEW = F(RX, MX, 0, 0, SW);
constexpr uint16_t MMX = F(RM, MQ);
constexpr uint16_t JCC = JN;
constexpr uint16_t SETCC = F(0, MB, 0, 2);
constexpr uint16_t CMOV = F(RD, MV, 0, 1, ROS | MOS);
constexpr uint16_t BSWAP = F(XD, MN, 0, 3);

constexpr std::array<uint16_t, 256> kTwoByte = {
    // 0x00 group6 group7 lar lsl - - clts - invd wbinvd - ud2 - prefetch femms 3DNow!
    F(0, MW, 0, 0, SZ), F(0, MV, 0, 0, SZ), F(RD, MW, 0, 1, ROS), F(RD, MW, 0, 1, ROS), X, X, N, X,
    N, N, X, N, X, F(0, MB, 0, 0, SZ), N, F(RM, MQ, I1, 0, SZ),
    // 0x10 SSE moves, prefetch group, hint nops, nop Ev
    SSE, SSEW, F(RX, MQ), F(RX, MQ, 0, 0, SW), SSE, SSE, F(RX, MQ), F(RX, MQ, 0, 0, SW),
    F(0, MB, 0, 0, SZ), X, X, X, X, X, X, F(0, MV, 0, 0, MOS | SZ),
    // 0x20 mov to and from control and debug registers
    F(RS, MV, 0, 2, SW), F(RS, MV, 0, 2, SW), F(RS, MV), F(RS, MV), X, X, X, X, SSE, SSEW,
    F(RX, MQ), SSEW, F(RM, MX), F(RM, MX), SSE, SSE,
    // 0x30 wrmsr rdtsc rdmsr rdpmc sysenter sysexit; 0F 38 and 0F 3A are not covered
    N, EAX, EAX, EAX, N, N, X, X, X, X, X, X, X, X, X, X,
    // 0x40 cmovcc
    CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV, CMOV,
    // 0x50 movmskps, SSE arithmetic
    F(RD, MX, 0, 1), SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE, SSE,
    // 0x60 MMX unpack and pack, punpck*qdq, movd, movq
    MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, SSE, SSE, F(RM, MV),
    MMX,
    // 0x70 pshufw, shift groups, pcmpeq, emms, vmread, vmwrite, haddps, hsubps, movd, movq
    F(RM, MQ, I1), F(0, MQ, I1), F(0, MQ, I1), F(0, MQ, I1), MMX, MMX, MMX, N, F(RD, MV, 0, 2, SW),
    F(RD, MV), X, X, SSE, SSE, F(RM, MV, 0, 0, SW), F(RM, MQ, 0, 0, SW),
    // 0x80 near conditional jumps
    JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC, JCC,
    // 0x90 setcc
    SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC, SETCC,
    SETCC, SETCC, SETCC,
    // 0xA0 push fs, pop fs, cpuid, bt, shld, -, -, push gs, pop gs, rsm, bts, shrd, group15, imul
    N, N, F(0, MN, 0, 4), F(RD, MV, 0, 0, ROS | MOS | SW), F(RD, MV, I1, 2, ROS | MOS | SW),
    F(RD, MV, 0, 2, ROS | MOS | SW), X, X, N, N, N, F(RD, MV, 0, 2, ROS | MOS | SW),
    F(RD, MV, I1, 2, ROS | MOS | SW), F(RD, MV, 0, 2, ROS | MOS | SW), F(0, MV, 0, 0, SZ),
    F(RD, MV, 0, 1, ROS | MOS),
    // 0xB0 cmpxchg, lss, btr, lfs, lgs, movzx, popcnt, ud1, group8, btc, bsf, bsr, movsx
    F(RB, MB, 0, 6, SW), F(RD, MV, 0, 6, ROS | MOS | SW), F(RD, MV, 0, 1, ROS),
    F(RD, MV, 0, 2, ROS | MOS | SW), F(RD, MV, 0, 1, ROS), F(RD, MV, 0, 1, ROS),
    F(RD, MB, 0, 1, ROS | SZ), F(RD, MW, 0, 1, ROS | SZ), F(RD, MV, 0, 1, ROS | MOS),
    F(RD, MV, 0, 0, ROS | MOS), F(0, MV, I1, 0, MOS | SZ), F(RD, MV, 0, 2, ROS | MOS | SW),
    F(RD, MV, 0, 1, ROS | MOS), F(RD, MV, 0, 1, ROS | MOS), F(RD, MB, 0, 1, ROS | SZ),
    F(RD, MW, 0, 1, ROS | SZ),
    // 0xC0 xadd, cmpps, movnti, pinsrw, pextrw, shufps, group9, bswap
    F(RB, MB, 0, 5, SW), F(RD, MV, 0, 5, ROS | MOS | SW), F(RX, MX, I1), F(RD, MV, 0, 0, SW),
    F(RM, MV, I1), F(RD, MQ, I1, 1), F(RX, MX, I1), F(0, MQ, 0, 4, SZ), BSWAP, BSWAP, BSWAP, BSWAP,
    BSWAP, BSWAP, BSWAP, BSWAP,
    // 0xD0 addsubps, MMX shifts and arithmetic, movq, pmovmskb
    SSE, MMX, MMX, MMX, MMX, MMX, F(RX, MQ, 0, 0, SW), F(RD, MQ, 0, 1), MMX, MMX, MMX, MMX, MMX,
    MMX, MMX, MMX,
    // 0xE0
    MMX, MMX, MMX, MMX, MMX, MMX, SSE, F(RM, MQ, 0, 0, SW), MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX,
    // 0xF0 lddqu, MMX arithmetic
    SSE, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, MMX, X,
};

struct TGroup {
  uint8_t opcode;
  std::array<uint16_t, 16> flags;
};

constexpr uint16_t FPM4 = F(0, MV, 0, 0, SZ), FPM8 = F(0, MQ, 0, 0, SZ), FPM10 = F(0, MT, 0, 0, SZ),
                   FPM2 = F(0, MW, 0, 0, SZ), FPENV = F(0, MB), FPR = F(RF, MT);
constexpr uint16_t AXW = F(0, MW, 0, 4, SZ);  // fnstsw ax via DF E0 is tracked apart

constexpr std::array<TGroup, 10> kGroups = {{
    {0xF6, {F(0, MB, I1, 0, SZ), X, F(0, MB, 0, 2, SZ), F(0, MB, 0, 2, SZ), F(0, MB, 0, 4, SZ),
            F(0, MB, 0, 4, SZ), F(0, MB, 0, 4, SZ), F(0, MB, 0, 4, SZ), F(0, MB, I1, 0, SZ), X,
            F(0, MB, 0, 2, SZ), F(0, MB, 0, 2, SZ), F(0, MB, 0, 4, SZ), F(0, MB, 0, 4, SZ),
            F(0, MB, 0, 4, SZ), F(0, MB, 0, 4, SZ)}},
    {0xF7, {F(0, MV, IV, 0, MOS | SZ), X, F(0, MV, 0, 2, MOS | SZ), F(0, MV, 0, 2, MOS | SZ),
            F(0, MV, 0, 4, MOS | SZ), F(0, MV, 0, 4, MOS | SZ), F(0, MV, 0, 4, MOS | SZ),
            F(0, MV, 0, 4, MOS | SZ), F(0, MV, IV, 0, MOS | SZ), X, F(0, MV, 0, 2, MOS | SZ),
            F(0, MV, 0, 2, MOS | SZ), F(0, MV, 0, 4, MOS | SZ), F(0, MV, 0, 4, MOS | SZ),
            F(0, MV, 0, 4, MOS | SZ), F(0, MV, 0, 4, MOS | SZ)}},
    {0xD8, {FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPR, FPR, FPR, FPR, FPR, FPR, FPR, FPR}},
    {0xD9, {FPM4, X, FPM4, FPM4, FPENV, FPM2, FPENV, FPM2, FPR, FPR, FPR, FPR, FPR, FPR, FPR, FPR}},
    {0xDA, {FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPM4, FPR, FPR, FPR, FPR, X, FPR, X, X}},
    {0xDB, {FPM4, FPM4, FPM4, FPM4, X, FPM10, X, FPM10, FPR, FPR, FPR, FPR, FPR, FPR, FPR, X}},
    {0xDC, {FPM8, FPM8, FPM8, FPM8, FPM8, FPM8, FPM8, FPM8, FPR, FPR, FPR, FPR, FPR, FPR, FPR, FPR}},
    {0xDD, {FPM8, FPM8, FPM8, FPM8, FPENV, X, FPENV, FPM2, FPR, FPR, FPR, FPR, FPR, FPR, X, X}},
    {0xDE, {FPM2, FPM2, FPM2, FPM2, FPM2, FPM2, FPM2, FPM2, FPR, FPR, FPR, FPR, FPR, FPR, FPR, FPR}},
    {0xDF, {FPM2, FPM2, FPM2, FPM2, FPM10, FPM8, FPM10, FPM8, FPR, FPR, FPR, FPR, AXW, FPR, FPR, X}},
}};

}  // namespace

uint16_t OneByteOpcodeFlags(uint8_t opcode) { return kOneByte[opcode]; }
uint16_t TwoByteOpcodeFlags(uint8_t opcode) { return kTwoByte[opcode]; }

uint16_t GroupOpcodeFlags(uint8_t opcode, unsigned index) {
  for (const TGroup& group : kGroups)
    if (group.opcode == opcode && index < 16) return group.flags[index];
  return kInvalid;
}
