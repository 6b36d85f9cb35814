// Saves the bytes of one file as the content of another, as every writer of a person's file
// does, for the tests that stop a save at one of its steps: 0 once saved, 1 when it failed.
#include <fstream>
#include <sstream>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ostringstream content;
  content << std::ifstream(argv[2], std::ios::binary).rdbuf();
  const std::string bytes = content.str();
  try {
    SaveFileContent(FileNameToString(argv[1]), bytes.data(), bytes.size());
  } catch (const Exception&) {
    return 1;
  }
  return 0;
}
