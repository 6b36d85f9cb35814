#pragma once
// A test's own virtual drives for the stand-in engine: a temporary folder with
// the media folder, the source files and the drives file the engine reads, and
// the engine's variables pointing at them.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace kes_test {

class TDriveSandbox {
 public:
  // Makes /tmp/<prefix>-XXXXXX with media/, src/ and the extra folders; false when it cannot.
  bool Make(const std::string& prefix, std::initializer_list<const char*> extraFolders = {}) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    FRoot = pattern;
    for (const char* folder : {"media", "src"}) std::filesystem::create_directories(FRoot / folder);
    for (const char* folder : extraFolders) std::filesystem::create_directories(FRoot / folder);
    return true;
  }

  // Points QELVARON_DRIVES at the drives file and, with journal, QELVARON_JOURNAL at the call journal.
  void Announce(bool journal = false) const {
    setenv("QELVARON_DRIVES", (FRoot / "drives.ini").c_str(), 1);
    if (journal) setenv("QELVARON_JOURNAL", (FRoot / "journal.txt").c_str(), 1);
  }

  // Unsets the engine's variables and removes the folder.
  void Remove() {
    unsetenv("QELVARON_DRIVES");
    unsetenv("QELVARON_JOURNAL");
    std::error_code error;
    if (!FRoot.empty()) std::filesystem::remove_all(FRoot, error);
    FRoot.clear();
  }

  // The drives file: a [Media] section naming the media folder, then the drives; read when
  // the engine starts.
  void UseDrives(const std::string& drives) const {
    std::ofstream(FRoot / "drives.ini") << "[Media]\nFolder=" << (FRoot / "media").string() << "\n" << drives;
  }

  // A file below src/, made with its folders.
  std::filesystem::path WriteSource(const std::string& relative, const std::string& contents) const {
    const std::filesystem::path path = FRoot / "src" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  const std::filesystem::path& Root() const { return FRoot; }

 private:
  std::filesystem::path FRoot;
};

}  // namespace kes_test
