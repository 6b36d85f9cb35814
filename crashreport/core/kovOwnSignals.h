#pragma once
// The real-time signals the library takes for itself: one to capture another thread's stack, one
// to end a plug-in called on the handling thread at its bound. Both are chosen once, as the
// library arms, among those the program has installed no handler on and the arming thread does
// not hold back, so a program's own handler keeps its signal. 0 when none was left free.
int CaptureSignal();
// The capture signal the program took since (its handler installed on it later) is given up for
// the next free one, which the caller then installs its handler on; 0 when none is free.
int MoveCaptureSignal();
int PluginTimerSignal();
