#pragma once
// The library's hooks in the platform's threads and message retrieval: every
// thread's creator is recorded, what a thread routine or a thread class's
// Execute lets escape and what a synchronised call raises go to the central
// handling, and message retrieval is where a paused thread holds.
#include <cstdint>

void InstallThreadCreationHooks();
void RemoveThreadCreationHooks();
// The thread that started this one through the library's entry (0 for any other).
uint32_t ThreadCreatorTid();
void InstallMessageHooks();
void RemoveMessageHooks();

// The exit value of a thread whose routine let an exception escape.
inline void* const kThreadFailedResult = reinterpret_cast<void*>(intptr_t(-1));
