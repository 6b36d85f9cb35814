#pragma once
// The shell's own words in the desktop's language, as the system shell follows the system's
// language rather than the program's.
#include "platform/rtl/DesktopLanguage.h"
#include "platform/rtl/RtlTypes.h"

enum class TShellWord {
  Name,
  Size,
  Type,
  Modified,
  FileFolder,
  File,
  ExtensionFile,
  Home,
  Computer,
  OpenVerb,
  PasteVerb,
  DeleteVerb,
  RenameVerb
};

// ExtensionFile holds "%s" where the extension goes.
String ShellWord(TShellWord word);
