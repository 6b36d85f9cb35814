// A program that switches the crash library on as its author would (unit header, settings from
// KovLateSettings.form: saves report.txt, no restart), linked with a library that registered an
// exit routine before the program began (KovEarlyEndModule). The program asks that routine to
// fault as argv[1] names ("main" or "worker") and ends by exit(0).
#include <cstdlib>

#include "crashreport/catching/kovExceptUnit.h"

extern "C" void KovAskEarlyEndWork(const char* how);

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  KovAskEarlyEndWork(argv[1]);
  std::exit(0);
}
