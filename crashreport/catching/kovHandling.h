#pragma once
// The central handling: every interceptor passes its exception to
// HandleException, which completes what the caller could not know and hands
// the work to the handler thread through a pipe while the caller waits.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovExceptTypes.h"
#include "crashreport/catching/kovSysExceptions.h"

// The handling request as it crosses the pipe: the fields and order of the
// platform's 144-byte request, pointers and addresses 64 bits wide.
struct THandlingRequest {
  int32_t event = 0;  // the waiting caller's event descriptor + 1; 0 in a stop request
  uint32_t callingThreadId = 0;
  uint8_t exceptType = etNormal;
  uint8_t canContinue = 0;
  uint8_t source = esManual;
  uint8_t padding0[5] = {};
  const std::exception_ptr* exceptObject = nullptr;
  uint64_t exceptAddr = 0;
  uint64_t currentEsp = 0;
  uint64_t currentEbp = 0;
  const TKovContext* context = nullptr;
  TExceptionRecord exceptionRecord;
  String* showReport = nullptr;
  const void* relatedObject = nullptr;
  HMODULE package = nullptr;
  const char* preparedStackPtr = nullptr;
  uint32_t preparedStackLen = 0;
  uint32_t padding1 = 0;
  const TDAInnerException* inner = nullptr;
};
static_assert(sizeof(THandlingRequest) == 144);
static_assert(offsetof(THandlingRequest, exceptionRecord) == 56);
static_assert(offsetof(THandlingRequest, inner) == 136);

struct THandleArgs {
  TExceptType exceptType = etNormal;
  std::exception_ptr exceptObject;
  uint64_t exceptAddr = 0;
  bool canContinue = true;
  uint64_t esp = 0, ebp = 0;  // 0: the caller's
  const TKovContext* context = nullptr;
  TExceptSource source = esManual;
  const void* relatedObject = nullptr;
  HMODULE package = nullptr;
  String* reportText = nullptr;
};
void HandleException(THandleArgs args);

// Called first in the fault signal's handler, before the stack is taken: the
// program's end waits for the fault from then on. HandleFaultFromSignal ends
// the count. Async-signal-safe.
void NoteFaultBegun();
// Whether the thread is the one running the program's end: after its fault the program cannot go
// on. Async-signal-safe.
bool IsEndingThread(uint32_t tid);
// Whether a fault's or an exception's report is being made. Async-signal-safe.
bool FaultHandlingInProgress();
// A SIGABRT sent from elsewhere (a supervisor's watchdog) while a report is made: raised once the
// handling is over. Async-signal-safe.
void DeferAbortToHandlingEnd();
// Waits, bounded, until every counted fault's handling is over.
void AwaitFaultReports();
// For the program's end: a fault after the main settings are dropped is handled with them still,
// by a handler thread left to the process's end.
void PrepareHandlingForEnd();
// The signal path: only async-signal-safe steps (the request, the pipe, the
// wait). False when no handler thread took the request.
bool HandleFaultFromSignal(const TExceptionRecord& record, const TKovContext& context, const uint64_t* frames,
                           int frameCount, bool canContinue);

void ProcessHandlingRequest(const THandlingRequest& request);
bool StartHandlerThread();
void StopHandlerThread();

// The class lists of the filters and their switches decide how an exception
// is handled.
void ChooseFilter(TIKEException& exception);
void CompleteExceptParams(std::exception_ptr& object, uint64_t& address, AnsiString& preparedStack,
                          std::optional<TKovContext>& context);

void ReserveMemory();
void ReleaseMemoryReserve();
bool MemoryReserved();

void AutoSaveCheck(const IKEException& exception, bool secondPass);
void FinishAutoActions(const IKEException& exception, bool wait);

// Ends the process at once (the report and the close actions are done).
[[noreturn]] void CloseProgramNow(const IKEException& exception);
