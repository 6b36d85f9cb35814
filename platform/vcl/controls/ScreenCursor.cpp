/*
 * Keeps one unowned pointer to the screen's cursor interface, nullptr until set.
 */
#include "platform/vcl/controls/ScreenCursor.h"

namespace {

IScreenCursor* gScreenCursor = nullptr;

}  // namespace

IScreenCursor* ScreenCursor() { return gScreenCursor; }

void SetScreenCursor(IScreenCursor* screen) { gScreenCursor = screen; }
