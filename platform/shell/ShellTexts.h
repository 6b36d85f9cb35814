#pragma once
// The shell's own words in the desktop's language: English, or Czech where LC_ALL,
// LC_MESSAGES or LANG (the first one set) names Czech, as the system shell follows the
// system's language rather than the program's.
#include "platform/rtl/RtlTypes.h"

enum class TShellWord { Name, Size, Type, Modified, FileFolder, File, ExtensionFile, Home, Computer };

bool DesktopSpeaksCzech();
// ExtensionFile holds "%s" where the extension goes.
String ShellWord(TShellWord word);
