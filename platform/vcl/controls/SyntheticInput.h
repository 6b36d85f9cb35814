#pragma once
// Input as a person gives it: events handed to the window system's side of
// the top-level window under the point, so they take the same path as real
// input (hit testing, the implicit grab of a pressed button, enter and leave,
// key routing to the focused window). For tests and demonstrations; the
// control's form must be showing.
#include <vector>

#include "platform/vcl/controls/Controls.h"

// Points are in the control's client coordinates.
void InputMouseMove(TControl& control, TPoint point, TShiftState shift = {});
void InputMouseDown(TControl& control, TMouseButton button, TPoint point, TShiftState shift = {});
void InputMouseUp(TControl& control, TMouseButton button, TPoint point, TShiftState shift = {});
// Move, press and release at one point.
void InputClick(TControl& control, TPoint point, TMouseButton button = mbLeft);
// Two clicks, the second reported as a double click.
void InputDoubleClick(TControl& control, TPoint point);
// The cursor leaves the control's top-level window.
void InputMouseLeave(TControl& control);
void InputMouseWheel(TControl& control, TPoint point, int delta);
// Press and release of a key at the focused window, with the character it
// types (letters, digits, space, Enter, Tab, Escape) when no Ctrl is held.
void InputKey(WORD virtualKey, TShiftState shift = {});
// Types text at the focused window, one key press per character as a keyboard
// layout gives it (capitals with Shift, accented letters included).
void InputText(const String& text);
// Files dragged in from outside the program and dropped on the control's window;
// false when the window refused them.
bool InputDropFiles(TWinControl& control, TPoint point, const std::vector<String>& files);
