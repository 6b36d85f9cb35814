// ctest runs the cases of one test program side by side, each in its own
// process, and the library's temporary folder is named by program and user.
// Every test process gets a runtime folder of its own so that one case
// emptying or creating that folder never meets another case doing the same.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct TPrivateRuntimeFolder {
  std::string path = std::filesystem::temp_directory_path().string() + "/kov-tests-XXXXXX";
  TPrivateRuntimeFolder() {
    if (mkdtemp(path.data())) setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    else path.clear();
  }
  ~TPrivateRuntimeFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

const TPrivateRuntimeFolder kRuntimeFolder;

}  // namespace
