#pragma once
// The desktop's language, which the system's own windows (message boxes, file dialogs, the
// shell's lists) speak whatever language a program speaks: Czech where LC_ALL, LC_MESSAGES or
// LANG (the first one set) names Czech, else English.
#include <cstdint>

bool DesktopSpeaksCzech();
// The ANSI code page a system of the desktop's language uses, by LC_ALL, LC_CTYPE or LANG (the
// first one set): 1250 where it names Czech, else 1252.
uint32_t DesktopAnsiCodePage();
