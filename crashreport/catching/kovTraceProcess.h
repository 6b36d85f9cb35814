#pragma once
// A report of all threads of the process on request, written into a shared
// memory block that the asking program provides.
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

// A freeze-type report of every thread, with the settings of the calling module.
String ReportAllThreads();
// Writes the report as UTF-8 into "kovTraceProcessMap", cut to size - 1 bytes
// and to the block's own size, then a terminating zero; size 0 puts it on the
// clipboard. Result 0.
extern "C" uint32_t kovTraceProcess(uint32_t size);
