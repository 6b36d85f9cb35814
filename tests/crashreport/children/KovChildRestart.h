// What every crash child program shares: the folder its reports go to, and the record of a
// restart the library made, which the tests read back.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline std::string OutputFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/kovprogram"; }

// The descriptors this program was started holding, one a line.
inline std::string HeldDescriptors() {
  std::string held;
  DIR* listing = opendir("/proc/self/fd");
  if (!listing) return "unreadable\n";
  while (const dirent* entry = readdir(listing))
    if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(listing))
      held += std::string(entry->d_name) + "\n";
  closedir(listing);
  return held;
}

// The first start leaves a marker; a later start is the restart and writes the descriptors it was
// handed, then its arguments whole (through a rename, so a test never reads half of them). Returns
// whether this is the restart.
inline bool RecordRestart(int argc, char** argv) {
  const std::string marker = OutputFolder() + "/started";
  if (access(marker.c_str(), F_OK) != 0) {
    std::ofstream(marker) << getpid();
    return false;
  }
  const std::string held = HeldDescriptors();
  std::ofstream(OutputFolder() + "/restarted-held.txt") << held;
  const std::string written = OutputFolder() + "/restarted.part";
  {
    std::ofstream restarted(written);
    for (int i = 1; i < argc; ++i) restarted << argv[i] << "\n";
  }
  std::rename(written.c_str(), (OutputFolder() + "/restarted.txt").c_str());
  return true;
}

// RecordRestart from a constructor that runs before the library arms, so that the descriptors
// written are those the restart handed over; the restart ends there.
inline void RecordRestartAsItStarts() {
  std::vector<std::string> arguments;
  {
    std::ifstream commandLine("/proc/self/cmdline");
    for (std::string argument; std::getline(commandLine, argument, '\0');) arguments.push_back(argument);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  if (RecordRestart(int(argv.size()), argv.data())) std::_Exit(0);
}
