#pragma once
// Private: the message queue's services for the rest of the library.
#include <functional>

#include "platform/win/WinTypes.h"

// Gives the calling thread its message queue if it has none yet.
void EnsureMessageQueue();

// Drops everything queued for a freed window, but a device's mouse, which stays for the
// window beneath the pointer (no window until a loop reads it); its waiting senders get 0.
void ForgetWindowInQueues(HWND window);
// Client and non-client mouse messages, the wheel's included.
bool IsMouseMessage(UINT message);

// Runs call on the given thread's queue. With wait, blocks (serving calls
// sent to the current thread meanwhile) and rethrows what the call threw;
// false when that thread has no queue or ended before the call ran.
bool RunOnThread(DWORD threadId, std::function<void()> call, bool wait);

// The key of the last WM_KEYDOWN or WM_SYSKEYDOWN the calling thread took from its queue.
WPARAM LastKeyDownTaken();
