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
  RenameVerb,
  DeleteCaption,
  DeleteOneQuestion,
  DeleteManyQuestion
};

// ExtensionFile and DeleteOneQuestion hold "%s" where the name goes, DeleteManyQuestion "%d"
// where the count goes.
String ShellWord(TShellWord word);
