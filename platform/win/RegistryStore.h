#pragma once
// Private: the registry's key tree and the store file it lives in.
#include <map>
#include <memory>
#include <string>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

struct RegValue {
  String name;
  DWORD type = 0;
  TBytes data;
};

// The deepest a key may be nested below its root, as the desktop's own store allows.
constexpr size_t kMaxKeyDepth = 512;

// Children and values are keyed by their case-folded names.
struct RegKey {
  RegKey() = default;
  RegKey(RegKey&&) = default;
  RegKey& operator=(RegKey&&) = default;
  // Frees the subtree level by level, never recursing once per level.
  ~RegKey();

  String name;
  std::map<String, std::unique_ptr<RegKey>> subKeys;
  std::map<String, RegValue> values;
};

// The store file's text form. Parsing fails with the line and the reason; a key nested
// deeper than kMaxKeyDepth is damage. Lines may end in CR LF.
std::string SerializeRegistry(const RegKey& root);
bool ParseRegistry(const std::string& text, RegKey& root, std::string& problem);

// Reads a store file into root, with the version read in stamp (empty when there is no file),
// under the lock another program's save in place holds, so a save is never read half made.
// A missing file gives an empty tree; one damaged at rest (not changing while it is read) is
// renamed aside and reported in problem (root stays empty); an unreadable one (what is not a
// regular file, one whose lock another program holds too long) is reported, errno telling
// why, and false returned: it must not be overwritten.
bool LoadRegistryFile(const std::string& path, RegKey& root, std::string& problem, std::string& stamp);
// Identifies the file's current version (empty when it does not exist), so a
// change by another process can be noticed.
std::string StoreFileStamp(const std::string& path);
// Writes the file through a temporary file and a rename, to the target of a link and keeping
// the file's mode; a read-only store is refused. Returns 0 or the system's error number.
int SaveRegistryFile(const std::string& path, const RegKey& root, std::string& problem);
