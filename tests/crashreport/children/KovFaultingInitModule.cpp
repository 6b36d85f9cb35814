// A library whose initialisation faults while dlopen runs it, the loader's lock held.
__attribute__((constructor, no_sanitize("address", "undefined"))) static void FaultWhileLoaded() {
  *static_cast<volatile int*>(nullptr) = 1;
}
