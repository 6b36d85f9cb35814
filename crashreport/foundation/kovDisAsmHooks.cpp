/*
 * Defines the three hook pointers, each null until assigned elsewhere.
 */
#include "crashreport/foundation/kovDisAsmHooks.h"

TProcNameHook ProcNameHook = nullptr;
TLineNumberHook LineNumberHook = nullptr;
TDisassembleHook DisassembleHook = nullptr;
