#pragma once
// The library's hooks in the platform's threads and message retrieval: a
// thread class's creator is recorded, what its Execute lets escape and what
// a synchronised call raises go to the central handling, and message
// retrieval is where a paused thread holds.
void InstallThreadCreationHooks();
void RemoveThreadCreationHooks();
void InstallMessageHooks();
void RemoveMessageHooks();
