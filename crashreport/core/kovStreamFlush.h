#pragma once
// The program's buffered output flushed at its end without waiting on a stream another thread
// holds: fflush(NULL) takes each stream's lock, and a thread waiting in fgets on its input holds
// that stream's for good.

// Flushes every stream with output pending whose lock is free (or this thread's); a stream another
// thread holds is left to the C library's own last flush, which takes no stream's lock.
void FlushFreeOutputStreams();
