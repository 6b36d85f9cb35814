// Names resolved through symbolic links as the system resolves them when it opens a file, its
// guard against links in shared folders included.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"

namespace {

namespace fs = std::filesystem;

// The most links one name may lead through, as the system allows.
constexpr int kMostLinks = 40;

struct TResolution {
  std::string Target;
  std::string RefusedLink;
};

// Whether the system's guard follows the link: in a folder everyone may add to and only owners
// remove from, only a link of the person's or of the folder's owner is followed, so nobody can
// plant one there that leads a person's save to a file of their own choosing.
bool GuardFollows(const struct stat& link, const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return true;
  const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

std::deque<std::string> Components(const fs::path& path) {
  std::deque<std::string> names;
  for (const fs::path& part : path.relative_path()) names.push_back(part.string());
  return names;
}

// The rest of a name past the first part that is not there, taken as written.
fs::path Appended(fs::path resolved, std::deque<std::string>& rest) {
  for (; !rest.empty(); rest.pop_front()) {
    if (rest.front().empty() || rest.front() == ".") continue;
    resolved = rest.front() == ".." ? resolved.parent_path() : resolved / rest.front();
  }
  return resolved;
}

// Walks the name part by part. A link that leads to no file yet is followed too (as an open for
// writing would), so the file is made where it leads and the link stays. Links leading round
// leave the name as given, for the save to find them.
TResolution Resolve(const std::string& path) {
  if (path.empty()) return {path, ""};
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return {path, ""};
  std::deque<std::string> rest = Components(absolute);
  fs::path resolved = absolute.root_path();
  for (int links = 0; !rest.empty();) {
    const std::string name = rest.front();
    if (name.empty() || name == "." || name == "..") {
      if (name == "..") resolved = resolved.parent_path();
      rest.pop_front();
      continue;
    }
    const fs::path next = resolved / name;
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) return {Appended(resolved, rest).string(), ""};
    rest.pop_front();
    if (!S_ISLNK(status.st_mode)) {
      resolved = next;
      continue;
    }
    if (!GuardFollows(status, resolved.string())) return {path, next.string()};
    if (++links > kMostLinks) return {path, ""};
    const fs::path leadsTo = fs::read_symlink(next, error);
    if (error) return {path, ""};
    if (leadsTo.is_absolute()) resolved = leadsTo.root_path();
    const std::deque<std::string> inner = Components(leadsTo);
    rest.insert(rest.begin(), inner.begin(), inner.end());
  }
  return {resolved.string(), ""};
}

}  // namespace

std::string ReplaceTarget(const std::string& path) { return Resolve(path).Target; }

std::string ReplaceTarget(const String& fileName) { return ReplaceTarget(StringToFileName(fileName)); }

std::string RefusedLink(const std::string& path) { return Resolve(path).RefusedLink; }
