#pragma once
// The alternate stacks the fault signals run on: without one, a thread's stack overflow cannot
// be reported. Threads started while the library is armed get theirs as they start. Threads
// that ran before it was armed get none: signalling them would cut their sleeps and polls short.

// Gives the calling thread the alternate stack a stack overflow is reported on.
void EnsureAltStack();
