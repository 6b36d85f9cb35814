// A program of its own: GDI+ already runs when main begins, as the graphics
// unit starts it with the program.
#include "graphics/VadGDIP.h"

int main() {
  const bool started = GdipStartupCount() > 0;
  // The unit is part of any program that draws through it.
  (void)LastDPIScale();
  return started ? 0 : 1;
}
