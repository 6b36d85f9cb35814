#pragma once
// Beeps and sounds. A sound file (WAV and the other formats the sound file
// library reads) plays on a thread of its own; without a sound device it
// plays silently and the call still succeeds.
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

constexpr UINT MB_BEEP_DEFAULT = 0xFFFFFFFF;  // MessageBeep's simple beep
constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_FILENAME = 0x00020000;

// The desktop's bell.
void Beep();
BOOL MessageBeep(UINT type);

// Plays a sound file. SND_ASYNC returns at once; SND_NOSTOP refuses (FALSE)
// while another sound plays, else the new sound replaces it. An empty name
// stops the sound that plays. FALSE when the file cannot be read.
BOOL PlaySound(const String& fileName, HMODULE module, DWORD flags);
