#pragma once
// The x86 instruction decoder of the crash library: one 32-bit instruction
// at a time, its length, whether it is a call or jump, where it goes and
// where that target is encoded, with optional tracking of registers that
// hold constants. Every read of the analysed process is guarded and may
// work against a readability snapshot taken once per operation.
#include <array>
#include <cstdint>
#include <vector>

#include "crashreport/foundation/kovProcess.h"

struct TInstructionInfo {
  bool Valid = false;
  uint16_t Opcode = 0;  // the opcode byte; 0x0F00 + byte for the two-byte map
  uint8_t ModRmByte = 0;
  bool IsCall = false;
  bool IsJump = false;
  bool TargetIsRelative = false;
  uint32_t TargetAddr = 0;      // 0 when unknown
  uint32_t TargetField = 0;     // the displacement, or the immediate a call/jmp register came from
  uint32_t TargetFieldRef = 0;  // where the address of a branch slot is encoded
  int32_t TargetFieldSize = 0;
  bool Widenable = false;
  uint32_t InstrStart = 0;
  uint32_t InstrNext = 0;
};

// eax, ecx, edx, ebx, esp, ebp, esi, edi: the address of the immediate from
// which the register's value was loaded, or 0 when the value is unknown.
using TRegisterState = std::array<uint32_t, 8>;

struct TTryRead {
  uint32_t areaBegin;
  uint32_t areaEnd;
  uint8_t flags;  // 0 not readable, 1 readable only with help (execute-only), 2 readable
};
using TDATryRead = std::vector<TTryRead>;

void DecodeInstruction(const TAddressSpace& space, uint32_t address, TInstructionInfo& info);
void DecodeInstructionGuarded(const TAddressSpace& space, uint32_t address, const TDATryRead* snapshot,
                              TInstructionInfo& info);
void DecodeInstructionTracked(const TAddressSpace& space, uint32_t address, TRegisterState* registers,
                              bool trackRegisters, TInstructionInfo& info, const TDATryRead* snapshot);

bool ReadMemSafe(const TAddressSpace& space, uint32_t source, void* destination, uint32_t count,
                 const TDATryRead* snapshot);
TDATryRead TakeReadSnapshot(const TAddressSpace& space);
uint8_t SnapshotReadability(const TDATryRead* snapshot, uint32_t address, uint32_t count);
uint8_t RegionReadability(const TMemoryBasicInfo& info);

// The 9x family's id obfuscator; 0 on the NT family, which is what this system runs.
uint32_t GetIdObfuscator();
bool IsWin95IdLayout();

// The opcode tables, for the listing. A flag word of 0xFFFF marks an invalid opcode.
uint16_t OneByteOpcodeFlags(uint8_t opcode);
uint16_t TwoByteOpcodeFlags(uint8_t opcode);
// `index` 0-7: memory forms by the reg field, 8-15: register forms. 0xFFFF for
// opcodes without a group entry.
uint16_t GroupOpcodeFlags(uint8_t opcode, unsigned index);
