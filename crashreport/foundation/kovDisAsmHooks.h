#pragma once
// Routine variables that link the listing, the debug-information reader and
// the crash core without a compile-time dependency; callers test them for null.
#include <cstdint>

#include "crashreport/foundation/kovDisAsmParse.h"
#include "crashreport/foundation/kovProcess.h"
#include "platform/rtl/RtlTypes.h"

using TProcNameHook = void (*)(const TTargetProcess& process, uint32_t address, String& name);
using TLineNumberHook = void (*)(const TTargetProcess& process, uint32_t address, int32_t& line, uint32_t& rangeBegin,
                                 uint32_t& rangeEnd);
using TDisassembleHook = void (*)(const TTargetProcess& process, uint32_t function, AnsiString& text,
                                  uint32_t exceptAddr, TFunctionInfo& info, bool autoDelimiters, int32_t maxLines);

// Filled by the debug-information unit.
extern TProcNameHook ProcNameHook;
extern TLineNumberHook LineNumberHook;
// Filled by the unit that links the listing in (kovLinkDisAsm).
extern TDisassembleHook DisassembleHook;
