#pragma once
// The progress alert as a window of the program: its title, the current
// area's text and the bar, centred when activated, else in its screen slot
// at the bottom-right corner.
#include "crashreport/delivery/kovNVPrgrAlert.h"

// Alerts shown on the calling (main) thread get a window from now on;
// alerts of other threads keep their state only.
void InstallProgressAlertWindows();
void UninstallProgressAlertWindows();
