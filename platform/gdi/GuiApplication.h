#pragma once
// Private: painters, fonts and image plugins need a GUI application object.

// Makes one when the host has none by the time drawing first needs it, not at
// start-up, so that a program can still make its own application object first.
void EnsureGuiApplication();
