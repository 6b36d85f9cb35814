#include "qelvaron/SourceLooks.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qel {

namespace {

SourceLook LookAt(const std::string& path, bool followed) {
  SourceLook look;
  if ((followed ? ::stat(path.c_str(), &look.Status) : ::lstat(path.c_str(), &look.Status)) != 0) {
    look.Error = errno;
    return look;
  }
  if (!S_ISLNK(look.Status.st_mode)) return look;
  std::string target(std::max<std::size_t>(static_cast<std::size_t>(look.Status.st_size), PATH_MAX) + 1, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
    look.Error = length < 0 ? errno : ENAMETOOLONG;  // a link written again meanwhile
    return look;
  }
  target.resize(static_cast<std::size_t>(length));
  look.LinkTarget = std::move(target);
  return look;
}

SourceLook Find(const std::unordered_map<std::string, SourceLook>& looks, const std::string& path, bool followed) {
  const auto found = looks.find(path);
  return found != looks.end() ? found->second : LookAt(path, followed);
}

}  // namespace

SourceLooks SourceLooks::Take(const std::vector<std::string>& own, const std::vector<std::string>& followed) {
  SourceLooks looks;
  looks.own_.reserve(own.size());
  for (const std::string& path : own) looks.own_.try_emplace(path, LookAt(path, false));
  for (const std::string& path : followed) looks.followed_.try_emplace(path, LookAt(path, true));
  return looks;
}

SourceLook SourceLooks::Own(const std::string& path) const { return Find(own_, path, false); }

SourceLook SourceLooks::Followed(const std::string& path) const { return Find(followed_, path, true); }

}  // namespace qel
