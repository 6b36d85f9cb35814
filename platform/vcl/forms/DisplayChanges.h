#pragma once
// Private: tells the forms' windows when the screens change (WM_DISPLAYCHANGE)
// and when the desktop's theme or palette changes (WM_THEMECHANGED), as the
// platform broadcasts them to its top-level windows.
void WatchDisplayChanges();
