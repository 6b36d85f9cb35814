// A library the program is linked with whose initialisation, run before the program's own,
// registers an exit routine with on_exit: it runs after every finalisation of the program file.
// Asked by KovAskEarlyEndWork, that routine reads null itself ("main") or starts a worker that
// reads null 100 ms into the routine's 900 ms ("worker").
#include <time.h>

#include <cstdlib>
#include <string_view>
#include <thread>

#include "KovChildFaults.h"

namespace kov_early_end_module {

std::string_view gAsked;

void Sleep(long milliseconds) {
  timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
  while (nanosleep(&rest, &rest) != 0) {
  }
}

void RunAskedWork(int, void*) {
  if (gAsked == "main") ReadNullPointer(nullptr);
  if (gAsked != "worker") return;
  std::thread([] {
    Sleep(100);
    ReadNullPointer(nullptr);
  }).detach();
  Sleep(900);
}

__attribute__((constructor)) void RegisterEndWork() { on_exit(RunAskedWork, nullptr); }

}  // namespace kov_early_end_module

extern "C" __attribute__((visibility("default"))) void KovAskEarlyEndWork(const char* how) {
  kov_early_end_module::gAsked = how;
}
