#pragma once
// Private: the bit fields of an opcode flag word.
#include <cstdint>

namespace dis {
// bits 0-2: the register operand's kind (listing only)
constexpr uint16_t RN = 0, RB = 1, RW = 2, RS = 3, RD = 4, RM = 5, RF = 6, RX = 7;
// without a ModRM byte: al, eax, byte or 32-bit register from the opcode,
// eax plus a register from the opcode, al/eax plus dx
constexpr uint16_t XAL = 1, XEAX = 2, XB = 4, XD = 5, XEAXR = 6, XDX = 7;
// bits 3-5: the ModRM operand
constexpr uint16_t MN = 0, MG = 1, MB = 2, MW = 3, MV = 4, MQ = 5, MT = 6, MX = 7;
// bits 6-9
constexpr uint16_t ROS = 0x40, MOS = 0x80, SZ = 0x100, SW = 0x200;
// bits 10-11: immediate; bit 12: relative branch target
constexpr uint16_t I1 = 1, I2 = 2, IV = 3;
constexpr uint16_t REL = 0x1000;
constexpr uint16_t kInvalid = 0xFFFF;

constexpr uint16_t F(uint16_t reg, uint16_t modrm, uint16_t imm = 0, uint16_t cls = 0, uint16_t extra = 0) {
  return uint16_t(reg | modrm << 3 | extra | imm << 10 | cls << 13);
}

constexpr unsigned RegKind(uint16_t f) { return f & 7; }
constexpr unsigned ModRmKind(uint16_t f) { return (f >> 3) & 7; }
constexpr unsigned ImmKind(uint16_t f) { return (f >> 10) & 3; }
constexpr bool IsRelative(uint16_t f) { return f & REL; }
constexpr unsigned TrackClass(uint16_t f) { return f >> 13; }
}  // namespace dis
