/*
 * FPath drives everything here: while it is empty there is no folder, NewFile fills it through
 * MakeFolder, and Release and the destructor delete only once it is set.
 */
#include "app/TempFiles.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"

TPrivateTempFolder::~TPrivateTempFolder() {
  if (FPath.empty()) return;
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(StringToFileName(FPath), error);
}

bool TPrivateTempFolder::MakeFolder() {
  if (!FPath.empty()) return true;
  std::string pattern = StringToFileName(GetTempPath()) + "kestrune-XXXXXX";
  if (!::mkdtemp(pattern.data())) return false;  // mode 0700
  // Set only on success, so after a failure the next call tries again.
  FPath = FileNameToString(pattern);
  return true;
}

bool TPrivateTempFolder::NewFile(const String& prefix, const String& extension, String& fileName) {
  if (!MakeFolder()) return false;
  const std::string suffix = StringToFileName(extension);
  std::string name = StringToFileName(FPath + u"/" + prefix) + "XXXXXX" + suffix;
  // The suffix length, 4 for ".tmp", tells mkstemps where the six X's end.
  const int handle = ::mkstemps(name.data(), static_cast<int>(suffix.size()));  // O_EXCL, mode 0600
  if (handle < 0) return false;
  ::close(handle);
  fileName = FileNameToString(name);
  return true;
}

void TPrivateTempFolder::Release(const String& fileName) {
  const std::filesystem::path file(StringToFileName(fileName));
  // Compared as written, without resolving links: only direct children pass.
  if (FPath.empty() || file.parent_path() != std::filesystem::path(StringToFileName(FPath))) return;
  std::error_code error;
  std::filesystem::remove(file, error);
}
