#include "qelvaron/SourceFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Project.h"

namespace qel {

std::u16string TreeNameOf(std::string_view ownName, bool& renamed) {
  std::u16string name = Utf8ToString(ownName);
  renamed = StringToUtf8(name) != ownName;
  if (renamed) {
    name.clear();
    for (char byte : ownName) name.push_back(static_cast<unsigned char>(byte));
  }
  for (char16_t& c : name) {
    if (c != u'\\') continue;
    c = u'_';
    renamed = true;
  }
  return name;
}

namespace {

std::string ResolvedPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

std::string PathIn(const std::string& folder, std::string_view ownName) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(ownName);
}

// The own names of an open folder's entries, or none when the listing fails
// part-way or at once. The listing takes over the descriptor.
std::optional<std::vector<std::string>> OwnNames(int folder) {
  auto close = [](DIR* open) { closedir(open); };
  std::unique_ptr<DIR, decltype(close)> listing(fdopendir(folder), close);
  if (!listing) {
    ::close(folder);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.get());
    if (entry == nullptr) break;
    std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

SourceWalk::SourceWalk(const std::string& root, Warn warn) : root_(ResolvedPath(root)), warn_(std::move(warn)) {}

std::optional<std::vector<SourceItem>> SourceWalk::Enter(const std::string& folder) {
  return Enter(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, nullptr);
}

// What is entered is what was examined: a folder swapped for a link or
// another folder since then is left out rather than followed.
std::optional<std::vector<SourceItem>> SourceWalk::Enter(const SourceItem& folder) {
  const bool link = S_ISLNK(folder.Own);
  return Enter(folder.Path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW), &folder.Info);
}

std::optional<std::vector<SourceItem>> SourceWalk::Enter(const std::string& folder, int flags,
                                                         const struct stat* examined) {
  int descriptor = ::open(folder.c_str(), flags);
  struct stat info {};
  if (descriptor < 0 || fstat(descriptor, &info) != 0) {
    if (descriptor >= 0) ::close(descriptor);
    Tell(examined != nullptr && errno == ELOOP ? u"left out, the folder was replaced while it was added"
                                               : u"left out, the folder cannot be read",
         folder);
    return std::nullopt;
  }
  if (examined != nullptr && (info.st_dev != examined->st_dev || info.st_ino != examined->st_ino)) {
    ::close(descriptor);
    Tell(u"left out, the folder was replaced while it was added", folder);
    return std::nullopt;
  }
  if (!entered_.insert({info.st_dev, info.st_ino}).second) {
    ::close(descriptor);
    Tell(u"left out, a folder this add has taken in already", folder);
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> names = OwnNames(descriptor);
  if (!names) {
    Tell(u"left out, the folder cannot be read", folder);
    return std::nullopt;
  }
  std::vector<SourceItem> items;
  items.reserve(names->size());
  for (const std::string& name : *names) items.push_back(Examine(folder, name));
  LeaveOutNamesMet(items);
  return items;
}

bool SourceWalk::Takes(const SourceItem& item) {
  if (!item.Fault.empty()) {
    Tell(u"left out, " + item.Fault, item.Path);
    return false;
  }
  if (item.Renamed)
    Tell(u"named \"" + item.Name + u"\" in the tree, its name is not UTF-8 or holds a backslash", item.Path);
  return true;
}

bool SourceWalk::LeadsIntoRoot(const std::string& path) const {
  std::string target = ResolvedPath(path);
  if (target.empty() || root_.empty()) return false;
  return root_ == "/" || target == root_ || (target.starts_with(root_) && target[root_.size()] == '/');
}

// Links are followed to what they lead to; only files and folders are read.
SourceItem SourceWalk::Examine(const std::string& folder, std::string_view ownName) const {
  SourceItem item;
  item.Path = PathIn(folder, ownName);
  item.Name = TreeNameOf(ownName, item.Renamed);
  struct stat own {};
  if (lstat(item.Path.c_str(), &own) != 0) {
    item.Fault = u"it cannot be read";
    return item;
  }
  item.Info = own;
  item.Own = own.st_mode;
  bool link = S_ISLNK(own.st_mode);
  if (link && stat(item.Path.c_str(), &item.Info) != 0)
    item.Fault = errno == EACCES ? u"it cannot be read" : u"a link that leads nowhere";
  else if (!S_ISREG(item.Info.st_mode) && !S_ISDIR(item.Info.st_mode))
    item.Fault = u"not a file or folder (a pipe, socket or device)";
  else if (link && S_ISDIR(item.Info.st_mode) && LeadsIntoRoot(item.Path))
    item.Fault = u"a link that leads back into the folder being added";
  return item;
}

// A name given in place of one the tree cannot carry may meet another's: it is left out, the other kept.
void SourceWalk::LeaveOutNamesMet(std::vector<SourceItem>& items) const {
  for (SourceItem& item : items) {
    if (!item.Renamed || !item.Fault.empty()) continue;
    bool met = std::any_of(items.begin(), items.end(),
                           [&](const SourceItem& other) { return &other != &item && SameName(other.Name, item.Name); });
    if (met) item.Fault = u"its name in the tree, \"" + item.Name + u"\", is another entry's";
  }
}

void SourceWalk::Tell(const std::u16string& why, const std::string& path) {
  if (warn_) warn_(why + u": " + Utf8ToString(path));
}

}  // namespace qel
