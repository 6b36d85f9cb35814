#include "qelvaron/SourceFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "engine/EngineRecords.h"
#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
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

uint32_t SourceAttributes(const std::string& path, bool dir) {
  uint32_t bits = dir ? uint32_t{engine_records::eaDirectory} : 0u;
  if (std::string_view(path).substr(path.rfind('/') + 1).starts_with('.')) bits |= engine_records::eaHidden;
  if (access(path.c_str(), W_OK) != 0) bits |= engine_records::eaReadOnly;
  return bits;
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

bool LeadsIntoRoot(const std::string& root, const std::string& path) {
  std::string target = ResolvedPath(path);
  if (target.empty() || root.empty()) return false;
  return root == "/" || target == root || (target.starts_with(root) && target[root.size()] == '/');
}

// Links are followed to what they lead to; only files and folders are read.
SourceItem Examine(const std::string& root, const std::string& folder, std::string_view ownName) {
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
  else if (link && S_ISDIR(item.Info.st_mode) && LeadsIntoRoot(root, item.Path))
    item.Fault = u"a link that leads back into the folder being added";
  item.Attributes = SourceAttributes(item.Path, item.IsDir());
  return item;
}

// A folder opened and listed, its entries looked at.
struct Listing {
  bool Opened = false;
  int OpenError = 0;
  struct stat Info {};
  std::optional<std::vector<SourceItem>> Items;
};

Listing ListFolder(const std::string& root, const std::string& folder, int flags) {
  Listing listing;
  int descriptor = ::open(folder.c_str(), flags);
  if (descriptor < 0 || fstat(descriptor, &listing.Info) != 0) {
    listing.OpenError = errno;
    if (descriptor >= 0) ::close(descriptor);
    return listing;
  }
  listing.Opened = true;
  std::optional<std::vector<std::string>> names = OwnNames(descriptor);
  if (!names) return listing;
  listing.Items.emplace();
  listing.Items->reserve(names->size());
  for (const std::string& name : *names) listing.Items->push_back(Examine(root, folder, name));
  return listing;
}

}  // namespace

SourceWalk::SourceWalk(const JobControl& wait, const std::string& root, Warn warn)
    : wait_(wait), warn_(std::move(warn)) {
  std::optional<std::string> resolved = BoundedCall(wait_, [root] { return ResolvedPath(root); });
  aborted_ = !resolved;
  if (resolved) root_ = std::move(*resolved);
}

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
  std::optional<Listing> listing =
      aborted_ ? std::nullopt
               : BoundedCall(wait_, [root = root_, folder, flags] { return ListFolder(root, folder, flags); });
  if (!listing) {
    aborted_ = true;
    return std::nullopt;
  }
  const struct stat& info = listing->Info;
  if (!listing->Opened) {
    Tell(examined != nullptr && listing->OpenError == ELOOP ? u"left out, the folder was replaced while it was added"
                                                            : u"left out, the folder cannot be read",
         folder);
    return std::nullopt;
  }
  if (examined != nullptr && (info.st_dev != examined->st_dev || info.st_ino != examined->st_ino)) {
    Tell(u"left out, the folder was replaced while it was added", folder);
    return std::nullopt;
  }
  if (!entered_.insert({info.st_dev, info.st_ino}).second) {
    Tell(u"left out, a folder this add has taken in already", folder);
    return std::nullopt;
  }
  if (!listing->Items) {
    Tell(u"left out, the folder cannot be read", folder);
    return std::nullopt;
  }
  LeaveOutNamesMet(*listing->Items);
  return std::move(listing->Items);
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
  if (warn_) warn_(why + u": " + FileNameToString(path));
}

}  // namespace qel
