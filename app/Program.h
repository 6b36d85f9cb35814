#pragma once
// The program's start: its classes, its windows in their order, and what it needs of the desktop.
#include "platform/rtl/RtlTypes.h"

class TFrmMain;

// Makes the classes of the program's windows known to the component stream.
void RegisterProgramClasses();
// Whether a window can be shown: a display, or a platform plugin named in the environment.
bool HasDisplay();
// Creates the windows in start-up order; the main window first, as the others link to
// its language dispatcher.
TFrmMain* CreateProgramWindows();
