// Started under a desktop's locale variables: prints the ANSI code page the program took; given an
// INI file, reads [Text] Value from it and writes it back unchanged, and as Copy.
#include <cstdio>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Unicode.h"

int main(int argc, char** argv) {
  std::printf("%u\n", static_cast<unsigned>(SystemAnsiCodePage()));
  if (argc != 2) return 0;
  TIniFile ini(Utf8ToString(argv[1]));
  const String value = ini.ReadString(u"Text", u"Value", u"");
  ini.WriteString(u"Text", u"Value", value);
  ini.WriteString(u"Text", u"Copy", value);
  ini.UpdateFile();
  return 0;
}
