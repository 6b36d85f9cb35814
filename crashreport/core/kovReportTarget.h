#pragma once
// Reports of a described 32-bit process: the report services over the stack
// tracer, the call-stack lines and the disassembly listing of that process.
class TTargetProcess;

// The process must outlive the reports built with these services.
void UseTargetReportServices(const TTargetProcess& process);
