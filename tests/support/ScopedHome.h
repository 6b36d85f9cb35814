#pragma once
// A person's home of a test's own: HOME and XDG_CONFIG_HOME point into it while the object
// lives; with a documents folder name, user-dirs.dirs names that folder as the documents.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kes_test {

class TScopedHome {
 public:
  TScopedHome(const std::filesystem::path& home, const std::string& documents)
      : FHome(Kept("HOME")), FConfig(Kept("XDG_CONFIG_HOME")) {
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << documents << "\"\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  }
  ~TScopedHome() {
    Restore("HOME", FHome);
    Restore("XDG_CONFIG_HOME", FConfig);
  }
  TScopedHome(const TScopedHome&) = delete;
  TScopedHome& operator=(const TScopedHome&) = delete;

 private:
  struct TKept {
    bool set;
    std::string value;
  };
  static TKept Kept(const char* name) {
    const char* value = getenv(name);
    return TKept{value != nullptr, value ? value : ""};
  }
  static void Restore(const char* name, const TKept& kept) {
    if (kept.set) setenv(name, kept.value.c_str(), 1);
    else unsetenv(name);
  }

  TKept FHome;
  TKept FConfig;
};

}  // namespace kes_test
