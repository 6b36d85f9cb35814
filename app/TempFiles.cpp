#include "app/TempFiles.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"

TPrivateTempFolder::~TPrivateTempFolder() {
  if (FPath.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(StringToUtf8(FPath), error);
}

bool TPrivateTempFolder::MakeFolder() {
  if (!FPath.empty()) return true;
  std::string pattern = StringToUtf8(GetTempPath()) + "kestrune-XXXXXX";
  if (!::mkdtemp(pattern.data())) return false;  // mode 0700
  FPath = Utf8ToString(pattern);
  return true;
}

bool TPrivateTempFolder::NewFile(const String& prefix, const String& extension, String& fileName) {
  if (!MakeFolder()) return false;
  const std::string suffix = StringToUtf8(extension);
  std::string name = StringToUtf8(FPath + u"/" + prefix) + "XXXXXX" + suffix;
  const int handle = ::mkstemps(name.data(), static_cast<int>(suffix.size()));  // O_EXCL, mode 0600
  if (handle < 0) return false;
  ::close(handle);
  fileName = Utf8ToString(name);
  return true;
}

void TPrivateTempFolder::Release(const String& fileName) {
  const std::filesystem::path file(StringToUtf8(fileName));
  if (FPath.empty() || file.parent_path() != std::filesystem::path(StringToUtf8(FPath))) return;
  std::error_code error;
  std::filesystem::remove(file, error);
}
