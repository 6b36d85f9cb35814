#pragma once
// Call stacks of the running program's threads. A thread's return addresses
// come from the unwinder over the modules' call-frame information, taken on
// the thread itself: the faulting thread in its signal handler, any other
// thread through a capture signal sent to it. The report services built on
// them name every address from the modules' symbol tables.
#include <cstdint>

#include "crashreport/core/kovExceptTypes.h"
#include "platform/rtl/RtlTypes.h"

constexpr int kMaxLiveFrames = 64;

struct TLiveStack {
  TKovContext context;
  uint64_t frames[kMaxLiveFrames] = {};
  int count = 0;
};

struct ucontext_t;
// The registers of a machine context, a signal's or getcontext's.
TKovContext KovContextOf(const ucontext_t& context);
// Loads the unwinder and installs the capture signal's handler; after it,
// CaptureFrames may run inside a signal handler.
void PrepareLiveCapture();
// The calling thread's return addresses, beginning at the interrupted
// instruction when it is given and met, else at the caller.
int CaptureFrames(uint64_t* frames, int max, uint64_t fromAddress);
// The faulting thread's return addresses, taken in its fault signal's handler
// from the signal's context. A program counter holding no code (a call through
// a bad pointer) is passed over: the trace begins at the caller's return
// address on the stack. A frame the unwinder cannot read ends the trace there.
int CaptureSignalFrames(ucontext_t& context, bool atNoCode, uint64_t* frames, int max);
// Another thread's registers and stack, taken by that thread in the capture
// signal's handler; false when it does not answer in time.
bool CaptureThreadStack(uint32_t tid, TLiveStack& stack, uint32_t timeoutMs);
// A thread inside the library's fault handling, noted by its signal handler
// (async-signal-safe; address 0 clears): traced by another thread's report,
// its stack begins at its faulting instruction, named as the instruction itself.
void NoteThreadFault(uint32_t tid, uint64_t faultAddress);
// A prepared stack: the addresses as 8-byte little-endian values.
AnsiString PackFrames(const uint64_t* frames, int count);
// Report services for the running program.
void UseLiveReportServices();
