/*
 * Keeps a separate last error code for each thread, initially ERROR_SUCCESS.
 */
#include "platform/win/WinTypes.h"

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tLastError; }

void SetLastError(DWORD code) { tLastError = code; }
