#pragma once
// Faults of the running program arrive as signals, handled on an alternate
// stack and mapped to the platform's exception codes; the faulting thread
// waits in its handler while the handler thread builds the report.
#include <signal.h>

#include <cstdint>

void InstallFaultHandlers();
void RemoveFaultHandlers();
bool FaultHandlersInstalled();
// The platform's exception code of a fault; sp is the stack pointer at it.
uint32_t ExceptionCodeOf(int signal, const siginfo_t& info, uint64_t sp);
