#pragma once
// Links the disassembly listing into the crash report: stores
// DisassembleFunction into DisassembleHook. Repeated calls are counted.
void InitLinkDisAsm();
void DoneLinkDisAsm();
