#pragma once
// Dynamic libraries by the file names the program gives.
//
// A bare file name is looked for first in the program's own folder
// (ignoring case, as the platform's file names do), then through the
// system's search. Names the environment profile lists as absent never load.
// A module built into the program (registered with RegisterBuiltinModule)
// answers for its name before any file.
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

using FARPROC = void (*)();

// Sets ERROR_MOD_NOT_FOUND for a missing file, ERROR_BAD_FORMAT for a file
// that is not a loadable library.
HMODULE LoadLibrary(const String& fileName);
// The module if it is already loaded (or built in), without loading it.
HMODULE GetModuleHandle(const String& fileName);
// Sets ERROR_PROC_NOT_FOUND when the module lacks the name.
FARPROC GetProcAddress(HMODULE module, const std::string& procName);
BOOL FreeLibrary(HMODULE module);
// The full path of a loaded library, or of the program for nullptr.
String GetModuleFileName(HMODULE module);
// The folder of the running program, with no trailing separator.
std::string ProgramFolder();

// Functions the stand-in itself provides under a platform library's name,
// so that looking them up by name works as the callers expect.
void RegisterBuiltinModule(const String& fileName, std::vector<std::pair<std::string, FARPROC>> exports);
