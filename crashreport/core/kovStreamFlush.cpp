#include "crashreport/core/kovStreamFlush.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdio_ext.h>

extern "C" {
void _IO_list_lock();
void _IO_list_unlock();
}

namespace {

// The C library's list of open streams, linked through each stream's _chain. Looked up rather than
// named, so that no copy of the variable is made in the program beside the C library's own.
FILE* FirstStream() {
  static FILE** const streams = static_cast<FILE**>(dlsym(RTLD_DEFAULT, "_IO_list_all"));
  return streams ? *streams : nullptr;
}

constexpr int kMostStreams = 256;

// The streams with output pending, taken under the list's lock.
int PendingStreams(FILE* (&pending)[kMostStreams]) {
  int count = 0;
  _IO_list_lock();
  for (FILE* stream = FirstStream(); stream && count < kMostStreams; stream = stream->_chain)
    if (__fwritable(stream) && __fpending(stream) > 0) pending[count++] = stream;
  _IO_list_unlock();
  return count;
}

}  // namespace

// Flushed with the list's lock free: a flush into a pipe whose reader faulted never ends, and a
// report needs that lock wherever the C library opens a file (the time zone's, say).
void FlushFreeOutputStreams() {
  FILE* pending[kMostStreams];
  const int count = PendingStreams(pending);
  for (int index = 0; index < count; ++index) {
    if (ftrylockfile(pending[index]) != 0) continue;
    fflush_unlocked(pending[index]);
    funlockfile(pending[index]);
  }
}
