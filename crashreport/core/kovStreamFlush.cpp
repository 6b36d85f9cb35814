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

void FlushIfFree(FILE* stream) {
  if (!__fwritable(stream) || __fpending(stream) == 0) return;
  if (ftrylockfile(stream) != 0) return;
  fflush_unlocked(stream);
  funlockfile(stream);
}

}  // namespace

void FlushFreeOutputStreams() {
  // The list's lock is held only while streams are opened, closed or all flushed.
  _IO_list_lock();
  for (FILE* stream = FirstStream(); stream; stream = stream->_chain) FlushIfFree(stream);
  _IO_list_unlock();
}
