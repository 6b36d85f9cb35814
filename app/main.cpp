// Program start. The windows are not built yet, so the program says so
// plainly instead of showing a window that does nothing.
#include <cstdio>

#include "crashreport/kovExceptUnit.h"

int main() {
  std::puts("Tresilo Kestrune: the platform core is built; the windows are not yet.");
  return 0;
}
