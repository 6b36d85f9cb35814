#pragma once
// Private: the mnemonic of a decoded instruction for the listing.
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

struct TMnemonicContext {
  uint16_t opcode = 0;  // 0x0F00 + byte for the two-byte map
  bool opsize = false, repne = false, rep = false;
  bool hasModRm = false, registerForm = false;
  uint8_t reg = 0, rm = 0;
  uint8_t lastByte = 0;  // the 3DNow! suffix
};

// implicitOperands: an x87 form chosen by its rm field, which names its
// operands itself.
AnsiString ResolveMnemonic(const TMnemonicContext& context, bool& implicitOperands);
