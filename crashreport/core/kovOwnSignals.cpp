#include "crashreport/core/kovOwnSignals.h"

#include <signal.h>

#include <atomic>
#include <mutex>

namespace {

struct TOwnSignals {
  std::atomic<int> capture{0};
  int pluginTimer = 0;
};

// Left to its default course, and not held back by a program that takes it through a descriptor.
bool FreeForTheLibrary(int signal, int taken) {
  if (signal == taken) return false;
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return false;
  // Either form of handler, or SIG_IGN, is the program's choice for it.
  const bool handled = current.sa_handler != SIG_DFL;
  sigset_t held;
  sigemptyset(&held);
  pthread_sigmask(SIG_BLOCK, nullptr, &held);
  return !handled && sigismember(&held, signal) != 1;
}

// The first free one from SIGRTMIN+6 on, as the library has long taken, then the lower ones.
int ChooseFree(int taken) {
  for (int signal = SIGRTMIN + 6; signal <= SIGRTMAX; ++signal)
    if (FreeForTheLibrary(signal, taken)) return signal;
  for (int signal = SIGRTMIN + 5; signal >= SIGRTMIN; --signal)
    if (FreeForTheLibrary(signal, taken)) return signal;
  return 0;
}

// Asked first as the library arms; SIGRTMIN is the C library's answer at run time.
TOwnSignals& OwnSignals() {
  static TOwnSignals chosen;
  static std::once_flag once;
  std::call_once(once, [] {
    chosen.capture = ChooseFree(0);
    chosen.pluginTimer = ChooseFree(chosen.capture);
  });
  return chosen;
}

}  // namespace

int CaptureSignal() { return OwnSignals().capture; }

int PluginTimerSignal() { return OwnSignals().pluginTimer; }

int MoveCaptureSignal() {
  TOwnSignals& chosen = OwnSignals();
  const int taken = chosen.capture;
  int next = ChooseFree(chosen.pluginTimer);
  if (next == taken) next = 0;
  chosen.capture = next;
  return next;
}
