// A library whose initialisation faults while dlopen runs it, the loader's lock held.

// Read through a volatile pointer: a store to a constant null the optimiser would drop.
static int* volatile gNowhere = nullptr;

__attribute__((constructor, no_sanitize("address", "undefined"))) static void FaultWhileLoaded() {
  *static_cast<volatile int*>(gNowhere) = 1;
}
