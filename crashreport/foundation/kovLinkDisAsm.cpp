#include "crashreport/foundation/kovLinkDisAsm.h"

#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/foundation/kovDisAsmText.h"

namespace {
int gInitCount = 0;
}

void InitLinkDisAsm() {
  if (gInitCount++ == 0) DisassembleHook = DisassembleFunction;
}

// As the unit's finalization: only the count goes down; the hook stays.
void DoneLinkDisAsm() { --gInitCount; }
