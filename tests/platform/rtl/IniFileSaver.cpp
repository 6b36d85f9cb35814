// Saves one change to an INI file, as a program of a person does, for the tests that stop a
// save at each of its steps: 0 once saved, 1 when the save failed.
#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    TIniFile ini(FileNameToString(argv[1]));
    ini.WriteString(u"Bars", u"Count", u"3");
    ini.DeleteKey(u"Bars", u"Layout");
    ini.UpdateFile();
  } catch (const Exception&) {
    return 1;
  }
  return 0;
}
