#pragma once
// The texts of a report's sections that do not depend on the exception
// object, and the services the sections take from other units: the stack
// tracer, single call-stack lines, the disassembly listing and the state of
// other threads. A missing service leaves its placeholder or fallback text.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "crashreport/core/kovExceptTypes.h"
#include "crashreport/foundation/kovMemoryView.h"
#include "platform/rtl/RtlTypes.h"

// Nine lines "eax = 0012ff80" for a 32-bit context; the running program's
// 64-bit contexts give seventeen lines of 16 digits.
String GetCpuRegisters(const TKovContext& context);
// At most 20 lines of 16 bytes from the stack pointer up to the end of its region.
String GetStackDump(const TKovContext& context, const TMemoryView& memory);
// An address as the report prints it: 8 lowercase hexadecimal digits, 16 for
// addresses above 32 bits.
String FormatReportAddr(uint64_t address);

struct TThreadState {
  TKovContext context;
  uint64_t stackBottom = 0, stackTop = 0;
  int32_t priority = 0;
  bool suspended = false;
};
// The state of a thread of the running program; only the calling thread's
// registers can be read without stopping the thread.
using TThreadStateReader = std::function<bool(uint32_t tid, TThreadState& state)>;
bool ReadLiveThreadState(uint32_t tid, TThreadState& state);

struct TTraceRequest {
  uint32_t tid = 0;
  bool hideUglyItems = false, showRelativeAddrs = true, showRelativeLines = true;
  bool dontAddExceptAddr = false;
  const std::atomic<bool>* abort = nullptr;
  const AnsiString* preparedStack = nullptr;
  bool bcbTermination = false, extException = false, exceptThread = false;
  uint64_t ebp = 0, creatorAddr = 0, stackBottom = 0, stackTop = 0, exceptAddr = 0;
  const TKovContext* context = nullptr;
  const TMemoryView* memory = nullptr;
};

struct TTraceResult {
  String text;
  uint32_t firstValue = 0, crc = 0;
  bool hasLines = false;
  uint64_t function = 0, functionAddr = 0;
  std::vector<String> debugInfoNotes;  // "module|stamp"
};

struct TReportServices {
  std::function<TTraceResult(const TTraceRequest&)> traceStack;
  std::function<String(uint64_t address, bool relAddr, bool relLine)> formatStackAddr;
  std::function<String(const String& phase, bool relAddr, bool relLine)> formatInternalError;
  // The listing of the function around the address; "" when it is not valid.
  std::function<String(uint64_t function, uint64_t address, bool autoDelimiters, int32_t maxLines)> disassemble;
  TThreadStateReader readThreadState = ReadLiveThreadState;
};
void SetReportServices(TReportServices services);
TReportServices ReportServices();

String FormatStackAddrText(uint64_t address, bool relAddr, bool relLine);
String FormatInternalErrorText(const String& phase, bool relAddr = true, bool relLine = true);
// The text work makes; when it faults, the internal error's mark for phase.
String GuardedText(const String& phase, const std::function<String()>& work);

constexpr const char16_t* kSoonText = u"will be calculated soon";
constexpr const char16_t* kSectionSoonText = u">> will be calculated soon";
