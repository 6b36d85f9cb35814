#include "crashreport/core/kovFaultGuard.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <setjmp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

thread_local sigjmp_buf* tGuard = nullptr;

}  // namespace

bool RunFaultGuarded(const std::function<void()>& work) {
  return RunFaultGuarded([](void* data) { (*static_cast<const std::function<void()>*>(data))(); },
                         const_cast<std::function<void()>*>(&work));
}

bool RunFaultGuarded(void (*work)(void*), void* data) {
  sigjmp_buf here;
  sigjmp_buf* const outer = tGuard;
  if (sigsetjmp(here, 1) != 0) {
    tGuard = outer;
    return false;
  }
  tGuard = &here;
  try {
    work(data);
  } catch (...) {
    tGuard = outer;
    throw;
  }
  tGuard = outer;
  return true;
}

void JumpToFaultGuard() {
  if (sigjmp_buf* guard = tGuard) siglongjmp(*guard, 1);
}

void EndThreadAtOnce() {
  // A thread made later in this one's place gets its descriptor with the key values left in it:
  // cleared, they are not taken for its own (the address sanitizer checks its key is empty). A
  // null value allocates nothing.
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) pthread_setspecific(key, nullptr);
  for (;;) syscall(SYS_exit, 0);
}

bool ReadMemorySafely(const void* address, void* out, size_t size) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  const auto* from = static_cast<const char*>(address);
  auto* to = static_cast<char*>(out);
  bool whole = true;
  // A pipe holds a page at least: read back after each small write.
  for (size_t done = 0; whole && done < size;) {
    const size_t part = size - done < 512 ? size - done : 512;
    ssize_t written;
    do {
      written = write(ends[1], from + done, part);
    } while (written < 0 && errno == EINTR);
    whole = written == ssize_t(part) && read(ends[0], to + done, part) == ssize_t(part);
    done += part;
  }
  close(ends[0]);
  close(ends[1]);
  return whole;
}
