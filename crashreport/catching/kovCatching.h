#pragma once
// The catching machinery that "Enabled" arms: the report services of the
// running program, the handler thread and the synchronisation window, the
// C++ throw capture and terminate handler, the fault signals and, with
// "CheckFreeze", the freeze watchdog.
#include "crashreport/core/kovExcept.h"

void ArmCatching();
void DisarmCatching();
// Hands the two to start-up (kovExceptUnit.h does it before the library starts).
void UseKovCatching();
// Parts of the machinery in libraries the core does not link (the class
// library's windows); armed after the core, disarmed before it, and armed at
// once when added to an armed library.
void AddArmExtension(TArmRoutines extension);
