#pragma once
// The medium state last read from each state file, so that the questions a window asks one
// after another read the file once. An entry holds while the file is the one it was read from
// (the same file, size and times) and this process has saved no medium since.
#include <sys/types.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "qelvaron/Medium.h"

namespace qel {

class MediumCache {
 public:
  // As LoadMedium, from the entry when it still holds.
  StateRead Load(const MediumFiles& files, MediumState& medium);

 private:
  struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    bool operator==(const FileStamp& other) const;
  };
  struct Entry {
    FileStamp Stamp;
    uint64_t Saves = 0;
    MediumState Medium;
  };
  static bool StampOf(const std::string& path, FileStamp& stamp);

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;  // by state file path
};

}  // namespace qel
