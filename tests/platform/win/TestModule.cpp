// A small shared library for the dynamic-library tests.
extern "C" int KesTestAnswer() { return 42; }
