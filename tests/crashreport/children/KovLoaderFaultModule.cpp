// A library that misbehaves, as KOV_MODULE_FAULT asks, while the loader runs its initialisation or
// its end with the loader's lock held: "initoverflow" overflows the stack as it is loaded,
// "finifault" reads null as it is unloaded (by dlclose, or by the program's end).
#include <cstdlib>
#include <string_view>

#include "KovChildFaults.h"

namespace {

// Read through a volatile pointer: a store to a constant null the optimiser would drop.
int* volatile gNowhere = nullptr;

bool Asked(std::string_view fault) {
  const char* asked = std::getenv("KOV_MODULE_FAULT");
  return asked && fault == asked;
}

}  // namespace

__attribute__((constructor)) static void MisbehaveWhileLoaded() {
  if (Asked("initoverflow")) RecurseWithoutEnd(0, -1);
}

__attribute__((destructor, no_sanitize("address", "undefined"))) static void MisbehaveWhileUnloaded() {
  if (Asked("finifault")) *static_cast<volatile int*>(gNowhere) = 1;
}
