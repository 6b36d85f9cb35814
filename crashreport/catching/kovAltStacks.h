#pragma once
// The alternate stacks the fault signals run on: without one, a thread's stack overflow cannot
// be reported. Threads started while the library is armed get theirs as they start; threads
// that ran before it was armed get theirs when it arms.

// Gives the calling thread the alternate stack a stack overflow is reported on.
void EnsureAltStack();
// Gives every other thread of the process that has no alternate stack one, each in turn, by a
// signal it handles itself. A thread that holds the signal back is passed over.
void GiveAltStacksToOtherThreads();
