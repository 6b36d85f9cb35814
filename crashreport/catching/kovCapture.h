#pragma once
// What the library keeps of raised exceptions: the per-thread capture state
// of the latest raise, and the raise address and stack of every C++ throw,
// taken by the library's own throw entry in front of the run time's.
#include <cstdint>
#include <exception>
#include <optional>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/catching/kovSysExceptions.h"

struct TRaiseState {
  std::exception_ptr lastExceptObject;
  uint64_t lastExceptAddr = 0;
  std::optional<TKovContext> lastContext;
  TExceptionRecord lastExceptRecord;
  TDAInnerException innerChain;  // newest first
};
// The calling thread's state.
TRaiseState& ThreadRaiseState();
// A pending older exception moves into the inner chain.
void RecordRaise(const std::exception_ptr& object, uint64_t address, const TExceptionRecord* record,
                 const TKovContext* context);
void ClearLastRaise();

// Throws are recorded only between these two.
void InstallCppExceptionHooks();
void RemoveCppExceptionHooks();
// The raise address and prepared stack of the exception the thread is
// handling, else of the given one; false when the throw was not recorded.
bool CppExceptionInfo(const std::exception_ptr& object, uint64_t& address, AnsiString& preparedStack);
// The terminate handler: an uncaught exception ends in "Abnormal program
// termination", reported where it was thrown.
[[noreturn]] void CppTerminateHook();

// An exception the central handling took: the end of its catch block is not
// heard again as a hidden one.
void NoteHandledException(const std::exception_ptr& object);
