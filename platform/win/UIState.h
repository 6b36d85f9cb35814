#pragma once
// Private: the default window procedure's share of keyboard cues.
#include "platform/win/Window.h"

// Answers WM_QUERYUISTATE, WM_CHANGEUISTATE and WM_UPDATEUISTATE (true, with the result), and
// lets a key press show the cues it calls for: Alt the access keys, Tab and the arrows the
// focus (false: the key goes on to the rest of the default handling).
bool DefaultUIStateMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result);
