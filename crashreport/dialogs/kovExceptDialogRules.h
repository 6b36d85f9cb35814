#pragma once
// The crash dialog's decisions: what closing it does, what a button press asks
// of the exception, how a size change stretches it and where the countdown bar stands.
#include <optional>

#include "crashreport/dialogs/kovExceptDialogRecord.h"
#include "platform/gdi/GdiTypes.h"

enum TBoxAction : uint8_t { baNone, baSend, baSave, baPrint, baDetails, baContinue, baRestart, baClose };

// WM_CLOSE (close box, Alt+F4, Escape).
TBoxAction CloseRule(const TBoxRecord& record);
// A press of the button with this TKEButton ordinal.
TBoxAction ButtonRule(int32_t button, bool canContinue);

struct TStretch {
  int32_t dx = 0, dy = 0;
};
// WM_WINDOWPOSCHANGING once the layout is done: how far the right-hand buttons move and the
// report area grows; nothing when the change is no resize or is below the smallest height.
std::optional<TStretch> StretchRule(UINT flags, SIZE wanted, SIZE current, int32_t minHeight);

// The countdown bar's position in a button of client width width after elapsedMs of
// delaySeconds; the countdown is over once the bar passes the end.
int32_t CountdownBar(uint32_t elapsedMs, int32_t width, int32_t delaySeconds, bool noOwnerDraw);
bool CountdownOver(int32_t bar, int32_t width, bool noOwnerDraw);
