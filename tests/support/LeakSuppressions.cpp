// The font configuration library keeps caches it never frees; they are not
// leaks of this project's code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
