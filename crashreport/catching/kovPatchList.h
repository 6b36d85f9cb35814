#pragma once
// The code patch list: every change of running code the library must undo
// keeps the bytes it found and the bytes it wrote, so that undoing restores
// exactly what was there and leaves alone a place somebody else has changed
// since. Failures give false; nothing raises.
#include <cstdint>

// `allocation`: executable memory that belongs to the patch (a stub), released
// with the list; size 0 when there is none.
bool WriteCodePatch(void* address, const void* newBytes, uint32_t length, void* allocation = nullptr,
                    uint32_t allocationSize = 0);
void RevertCodePatches();
void DiscardCodePatches();
int32_t CodePatchCount();

// E9 + displacement at the routine's entry; a routine that begins with an
// indirect jump through a slot (FF 25) has the jump's target patched instead.
bool WriteJumpPatch(void* routine, const void* destination);
// E8 + displacement at the position.
bool WriteCallPatch(void* position, const void* destination);
bool WriteIntegerPatch(void* position, uint32_t value);
bool WritePointerPatch(void* position, const void* value, void* allocation = nullptr, uint32_t allocationSize = 0);
// Redirects the first relative call of the routine (up to its first return)
// whose target is the callee.
bool RedirectCallSite(void* routine, const void* callee, const void* destination);
