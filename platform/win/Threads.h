#pragma once
// Threads: ids, sleeping.
#include "platform/win/WinTypes.h"

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
void Sleep(DWORD milliseconds);
