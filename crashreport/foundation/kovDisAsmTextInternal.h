#pragma once
// Private: what the function listing shares with the instruction text.
#include <cstdint>

#include "crashreport/foundation/kovProcess.h"
#include "platform/rtl/RtlTypes.h"

// The export name (with its unit when mangled), else the debug name.
AnsiString NameOfAddress(const TTargetProcess& process, uint32_t address);
