#pragma once
// The disassembly listing: one line per instruction with address, source
// line, mnemonic, operands and a comment, and the listing of a whole
// function with labels, case and exception tables and a line limit around
// the exception address.
#include <cstdint>

#include "crashreport/foundation/kovDisAsm.h"
#include "crashreport/foundation/kovDisAsmParse.h"
#include "crashreport/foundation/kovProcess.h"
#include "platform/rtl/RtlTypes.h"

void DisassembleInstruction(const TTargetProcess& process, uint32_t address, AnsiString& text,
                            TRegisterState* registers, TInstructionInfo& info, bool trackRegisters);

// The routine that kovLinkDisAsm stores into DisassembleHook.
void DisassembleFunction(const TTargetProcess& process, uint32_t function, AnsiString& text, uint32_t exceptAddr,
                         TFunctionInfo& info, bool autoDelimiters, int32_t maxLines);
