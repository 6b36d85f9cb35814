/*
 * Installs report services that answer from a described process instead of the running one. Each
 * service that needs the process holds it by reference, and the stack trace service translates the
 * request into the tracer's parameters and the trace back into the report's result. The finished
 * set replaces the current one in a single step.
 */
#include "crashreport/core/kovReportTarget.h"

#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/foundation/kovStackTrace.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

TTraceResult TraceTarget(const TTargetProcess& process, const TTraceRequest& request) {
  TStackTraceParams params;
  params.hideUglyItems = request.hideUglyItems;
  params.showRelativeAddrs = request.showRelativeAddrs;
  params.showRelativeLines = request.showRelativeLines;
  params.dontAddTopItem = request.dontAddExceptAddr;
  TDAUnicodeString notes;
  // The tracer gets only a pointer to notes, so notes must live until the trace is built; its
  // content is copied into the result afterwards.
  params.minDebugInfos = &notes;
  params.abort = request.abort;
  if (request.preparedStack) params.rawStack = *request.preparedStack;
  params.bcbTermination = request.bcbTermination;
  // Requests carry 64-bit addresses, but the process is a 32-bit one, so the low half is kept here
  // and below: 0x10012FF80 would become 0x0012FF80.
  params.framePointer = uint32_t(request.ebp);
  params.creatorAddr = uint32_t(request.creatorAddr);
  params.stackStart = uint32_t(request.stackBottom);
  params.stackEnd = uint32_t(request.stackTop);
  params.extException = request.extException;
  params.exceptThread = request.exceptThread;
  params.exceptAddr = uint32_t(request.exceptAddr);
  const TStackTraceResult trace = BuildStackTrace(process, params);
  TTraceResult result;
  result.text = trace.text;
  result.firstValue = trace.firstValue;
  result.crc = trace.checkSum;
  result.hasLines = trace.hasLineNumbers;
  result.function = trace.funcStart;
  result.functionAddr = trace.funcAddr;
  result.debugInfoNotes = notes;
  return result;
}

String DisassembleTarget(const TTargetProcess& process, uint64_t function, uint64_t address, bool autoDelimiters,
                         int32_t maxLines) {
  AnsiString text;
  TFunctionInfo info;
  DisassembleHook(process, uint32_t(function), text, uint32_t(address), info, autoDelimiters, maxLines);
  // The text counts only if the hook marked info as valid; otherwise the empty string tells the
  // caller that there is no listing.
  return info.IsValid ? Ansi1252ToWide(text) : String();
}

}  // namespace

void UseTargetReportServices(const TTargetProcess& process) {
  TReportServices services;
  services.traceStack = [&process](const TTraceRequest& request) { return TraceTarget(process, request); };
  services.formatStackAddr = [&process](uint64_t address, bool relAddr, bool relLine) {
    return FormatStackAddr(process, uint32_t(address), relAddr, relLine);
  };
  services.formatInternalError = [&process](const String& phase, bool relAddr, bool relLine) {
    return FormatInternalError(process, phase, std::nullopt, relAddr, relLine);
  };
  // The hook is tested only at this point, and DisassembleTarget calls it without a test. A hook
  // set later adds no listing until the services are installed again.
  if (DisassembleHook)
    services.disassemble = [&process](uint64_t function, uint64_t address, bool autoDelimiters, int32_t maxLines) {
      return DisassembleTarget(process, function, address, autoDelimiters, maxLines);
    };
  // A described thread has no live state: its entries trace from the event's context.
  services.readThreadState = [](uint32_t, TThreadState&) { return true; };
  SetReportServices(std::move(services));
}
