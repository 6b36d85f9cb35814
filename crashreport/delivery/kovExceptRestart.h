#pragma once
// The last actions on a crashed program: start a new instance that takes
// over the crash history, or end at once.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// The exit code of CloseProgramNow.
extern int32_t CloseExitCode;

// Starts the program again (with commandLine, or this process's own
// arguments when empty), hands it the restart record and ends this
// process with exit code 2: at once when hard, else through the orderly exit.
// The new instance is started without the C library's fork, so that a crash inside the heap, whose
// lock the crashed thread holds, does not hold the restart: with this process's own arguments,
// prepared beforehand by PrepareRestart, nothing is allocated on the way.
[[noreturn]] void RestartProgram(const String& commandLine, bool hard);
// Reads this process's arguments for a later restart; run as the library arms.
void PrepareRestart();
[[noreturn]] void CloseProgramNow();

// A command line split at blanks, double quotes grouping.
std::vector<AnsiString> SplitCommandLine(const AnsiString& commandLine);
// The new instance started held back until its record is published; its
// process id, or 0 when it could not start.
uint32_t StartNewInstance(const std::vector<AnsiString>& arguments);
