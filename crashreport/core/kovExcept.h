#pragma once
// The crash library's start-up and shut-down. Without a "TKOVEXCEPT"
// settings resource start-up only takes over a restarting predecessor's
// crash history and empties the library's temporary folder; valid settings
// record thread names; "Enabled" arms the catching machinery.
#include <cstdint>

#include "platform/win/WinTypes.h"

// Run by the unit's start objects (kovExceptUnit.h): initialisation on the
// first start, finalisation on the last stop.
void KovExceptInitialization();
void KovExceptFinalization();

class TKovExceptUnit {
 public:
  TKovExceptUnit();
  ~TKovExceptUnit();
  TKovExceptUnit(const TKovExceptUnit&) = delete;
  TKovExceptUnit& operator=(const TKovExceptUnit&) = delete;
};

void StartCrashLibrary();
void StopCrashLibrary();
void TakeOverRestartState();

// The module the library is linked into; a program that links it into
// another module (and tests) says which.
HMODULE LibModule();
void SetLibModule(HMODULE module);
// A millisecond clock, and its value when the library started (0 before).
uint64_t KovTickMs();
uint64_t StartTickMs();

// The catching machinery that "Enabled" arms and shut-down disarms, given by
// the handling unit.
struct TArmRoutines {
  void (*arm)() = nullptr;
  void (*disarm)() = nullptr;
};
void SetArmRoutines(TArmRoutines routines);
bool LibraryArmed();

// Start-up cannot go on: shows the text and ends the process with this code.
constexpr int kInternalErrorExitCode = 3;
[[noreturn]] void EndWithInternalError(const char16_t* text);
