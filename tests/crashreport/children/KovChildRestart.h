// What every crash child program shares: the folder its reports go to, and the record of a
// restart the library made, which the tests read back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

inline std::string OutputFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/kovprogram"; }

// The first start leaves a marker; a later start is the restart and writes its arguments whole
// (through a rename, so a test never reads half of them). Returns whether this is the restart.
inline bool RecordRestart(int argc, char** argv) {
  const std::string marker = OutputFolder() + "/started";
  if (access(marker.c_str(), F_OK) != 0) {
    std::ofstream(marker) << getpid();
    return false;
  }
  const std::string written = OutputFolder() + "/restarted.part";
  {
    std::ofstream restarted(written);
    for (int i = 1; i < argc; ++i) restarted << argv[i] << "\n";
  }
  std::rename(written.c_str(), (OutputFolder() + "/restarted.txt").c_str());
  return true;
}
