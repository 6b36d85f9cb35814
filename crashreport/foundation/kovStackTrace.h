#pragma once
// The stack tracer: turns the stack memory of a thread of the analysed
// process into a call stack (one line per frame with address, module, unit,
// line and function), heuristically, from every stack value that may be a
// return address; and the fast raw capture of those values.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "crashreport/foundation/kovProcess.h"
#include "crashreport/foundation/kovTypes.h"
#include "platform/rtl/RtlTypes.h"

struct TStackItem {
  uint32_t Addr = 0;
  uint32_t relAddr = 0;
  String ModuleName;
  String UnitName;
  int32_t Line = 0;
  int32_t relLine = 0;
  String FunctionName;
};
using TStackTrace = std::vector<TStackItem>;

// The exception class of an abnormal termination of a C++ run time.
class BcbTermination : public KovException {
 public:
  explicit BcbTermination(String message) : KovException(std::move(message)) {}
};

// An internal fault of the tracer or of a report step at a known address of
// the analysed process; its location is shown in the internal-error text.
class EKovInternalFault : public std::runtime_error {
 public:
  explicit EKovInternalFault(uint32_t address) : std::runtime_error("internal fault"), FAddress(address) {}
  uint32_t Address() const { return FAddress; }

 private:
  uint32_t FAddress;
};

struct TStackTraceParams {
  bool hideUglyItems = false;
  bool showRelativeAddrs = false;
  bool showRelativeLines = false;
  bool dontAddTopItem = false;
  // Receives "module|fingerprint" of modules with minimal debug information.
  TDAUnicodeString* minDebugInfos = nullptr;
  const std::atomic<bool>* abort = nullptr;
  AnsiString rawStack;  // from CaptureRawStack, may be empty
  bool bcbTermination = false;
  uint32_t framePointer = 0;  // the thread's ebp, 0 when unknown
  uint32_t creatorAddr = 0;   // where the thread was created from, 0 when unknown
  // The slots scanned: stackStart (lowest) up to stackEnd (exclusive). There
  // is no current thread in an explicit target, so both must be given.
  uint32_t stackStart = 0, stackEnd = 0;
  bool extException = false;  // an operating-system exception
  bool exceptThread = false;  // this thread raised it
  uint32_t exceptAddr = 0;
  // Progress 0-1000; may throw, which the phase guard reports as an internal error.
  std::function<void(int32_t position)> progress;
};

struct TStackTraceResult {
  String text;
  uint32_t firstValue = 0;
  uint32_t checkSum = 0;
  bool hasLineNumbers = false;
  uint32_t funcStart = 0;  // the innermost listed function's start, for the disassembly
  uint32_t funcAddr = 0;   // and the address inside it
  uint32_t innermostAddr = 0;
  TStackTrace trace;
};

// Traces run one at a time; the module and function caches persist.
TStackTraceResult BuildStackTrace(const TTargetProcess& process, const TStackTraceParams& params);

// Candidate return addresses of the stack range as a byte string: count,
// then per entry a flag byte (1 = frame-chain slot) and the address.
AnsiString CaptureRawStack(const TTargetProcess& process, uint32_t framePointer, uint32_t stackStart,
                           uint32_t stackEnd);

String FormatStackAddr(const TTargetProcess& process, uint32_t address, bool relAddr, bool relLine);
// faultAddress: the address of the current internal fault, none when there is none.
String FormatInternalError(const TTargetProcess& process, const String& phase, std::optional<uint32_t> faultAddress,
                           bool relAddr, bool relLine);

// Whether the value may be a return address: a call instruction ends there.
bool PassesCallTest(const TAddressSpace& space, uint32_t afterInstr);

// Empties the module and function caches (the unit's finalization).
void FreeStackTraceCaches();
