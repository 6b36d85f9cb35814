#pragma once
// The desktop's language, which the system's own windows (message boxes, file dialogs, the
// shell's lists) speak whatever language a program speaks: Czech where LC_ALL, LC_MESSAGES or
// LANG (the first one set) names Czech, else English.

bool DesktopSpeaksCzech();
