#pragma once
// Work the handling does on a crashed program's behalf (a plug-in, a report
// section, an author's handler) may itself fault. Run guarded, such a fault
// ends only that work: the fault signal's handler jumps back to the guard,
// and the caller leaves the part out instead of the program dying or the
// handling waiting for itself.
#include <functional>

// Runs work on the calling thread; false when it faulted (SIGSEGV, SIGBUS,
// SIGFPE or SIGILL raised by the processor) or aborted (SIGABRT the thread
// raised itself, as abort() and a failing assert do). Exceptions pass through.
bool RunFaultGuarded(const std::function<void()>& work);
// The same without allocation, for a signal handler.
bool RunFaultGuarded(void (*work)(void*), void* data);
// For the fault signal's handler: jumps to the calling thread's innermost
// guard, restoring its signal mask; returns when the thread has none.
void JumpToFaultGuard();
// Ends the calling thread at once, without unwinding (a faulted thread's stack cannot be unwound,
// nor an end routine's that may not throw); its joiner still sees it end. Async-signal-safe.
[[noreturn]] void EndThreadAtOnce();
// Copies size bytes from address without faulting (through a pipe, which the
// kernel fills with EFAULT instead of a signal); false when any is unmapped.
// Async-signal-safe.
bool ReadMemorySafely(const void* address, void* out, size_t size);
