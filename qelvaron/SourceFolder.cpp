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

bool LeadsIntoRoot(const std::string& root, const std::string& path) {
  std::string target = ResolvedPath(path);
  if (target.empty() || root.empty()) return false;
  return root == "/" || target == root || (target.starts_with(root) && target[root.size()] == '/');
}

// Links are followed to what they lead to; only files and folders are read. The item's path and
// name are given; the rest is filled in on the thread of a bounded call. Its only allocations,
// freed before it returns, tell whether a link to a folder leads back into the root.
void Examine(const std::string& root, SourceItem& item) {
  struct stat own {};
  if (lstat(item.Path.c_str(), &own) != 0) {
    item.Fault = LeftOut::Unreadable;
    return;
  }
  item.Info = own;
  item.Own = own.st_mode;
  bool link = S_ISLNK(own.st_mode);
  if (link && stat(item.Path.c_str(), &item.Info) != 0)
    item.Fault = errno == EACCES ? LeftOut::Unreadable : LeftOut::LeadsNowhere;
  else if (!S_ISREG(item.Info.st_mode) && !S_ISDIR(item.Info.st_mode)) item.Fault = LeftOut::NotFileOrFolder;
  else if (link && S_ISDIR(item.Info.st_mode) && LeadsIntoRoot(root, item.Path)) item.Fault = LeftOut::LeadsBack;
  item.Attributes = SourceAttributes(item.Path, item.IsDir());
}

std::u16string WhyLeftOut(const SourceItem& item) {
  switch (item.Fault) {
    case LeftOut::Unreadable: return u"it cannot be read";
    case LeftOut::LeadsNowhere: return u"a link that leads nowhere";
    case LeftOut::NotFileOrFolder: return u"not a file or folder (a pipe, socket or device)";
    case LeftOut::LeadsBack: return u"a link that leads back into the folder being added";
    case LeftOut::NameMet: return u"its name in the tree, \"" + item.Name + u"\", is another entry's";
    case LeftOut::None: break;
  }
  return {};
}

// The folder's entries are read this many bytes at a call.
constexpr std::size_t kRecordBytes = 64 << 10;

// The items of a folder whose entries have these own names: their paths and tree names.
std::vector<SourceItem> ItemsNamed(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<SourceItem> items(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    items[i].Path = PathIn(folder, names[i]);
    items[i].Name = TreeNameOf(names[i], items[i].Renamed);
  }
  return items;
}

}  // namespace

// A folder being listed through bounded calls, which fill it in place: it is made on the
// caller's thread, and a call given up on keeps it until that returns.
struct FolderListing {
  FolderListing() : Records(kRecordBytes) {}
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  ~FolderListing() {
    if (Descriptor >= 0) ::close(Descriptor);
  }
  void Open(const std::string& folder, int flags) {
    Descriptor = ::open(folder.c_str(), flags);
    if (Descriptor >= 0 && fstat(Descriptor, &Info) == 0) return;
    OpenError = errno;
    if (Descriptor >= 0) ::close(Descriptor);
    Descriptor = -1;
  }
  // Reads the next entries into Records; Read tells how many bytes, 0 at the end, -1 on failure.
  void ReadRecords() { Read = getdents64(Descriptor, Records.data(), Records.size()); }
  // The own names of the entries read last.
  void AddNames(std::vector<std::string>& names) const {
    for (ssize_t at = 0; at < Read;) {
      const auto* record = reinterpret_cast<const dirent64*>(Records.data() + at);
      std::string_view name(record->d_name);
      if (name != "." && name != "..") names.emplace_back(name);
      at += record->d_reclen;
    }
  }
  int Descriptor = -1;
  int OpenError = 0;
  struct stat Info {};
  std::vector<char> Records;  // the entries read last, as the system lays them out
  ssize_t Read = 0;
};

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

template <typename Work>
bool SourceWalk::Bounded(Work work) {
  aborted_ = aborted_ || !BoundedCall(wait_, [work = std::move(work)]() mutable {
               work();
               return true;
             });
  return !aborted_;
}

std::optional<std::vector<SourceItem>> SourceWalk::Enter(const std::string& folder, int flags,
                                                         const struct stat* examined) {
  const auto listing = std::make_shared<FolderListing>();
  if (!Bounded([listing, folder, flags] { listing->Open(folder, flags); }) || !Admits(*listing, folder, examined))
    return std::nullopt;
  std::optional<std::vector<std::string>> names = NamesIn(listing);
  if (!names) {
    if (!aborted_) Tell(u"left out, the folder cannot be read", folder);
    return std::nullopt;
  }
  const auto items = std::make_shared<std::vector<SourceItem>>(ItemsNamed(folder, *names));
  names.reset();
  if (!Bounded([root = root_, items] {
        for (SourceItem& item : *items) Examine(root, item);
      }))
    return std::nullopt;
  LeaveOutNamesMet(*items);
  return std::move(*items);
}

// Whether the opened folder is entered: not when it could not be opened, was swapped since it was
// examined, or was entered before.
bool SourceWalk::Admits(const FolderListing& listing, const std::string& folder, const struct stat* examined) {
  const struct stat& info = listing.Info;
  if (listing.Descriptor < 0) {
    Tell(examined != nullptr && listing.OpenError == ELOOP ? u"left out, the folder was replaced while it was added"
                                                           : u"left out, the folder cannot be read",
         folder);
    return false;
  }
  if (examined != nullptr && (info.st_dev != examined->st_dev || info.st_ino != examined->st_ino)) {
    Tell(u"left out, the folder was replaced while it was added", folder);
    return false;
  }
  if (!entered_.insert({info.st_dev, info.st_ino}).second) {
    Tell(u"left out, a folder this add has taken in already", folder);
    return false;
  }
  return true;
}

// The own names of the folder's entries, sorted; none when the listing fails part-way or at once,
// or the walk was aborted.
std::optional<std::vector<std::string>> SourceWalk::NamesIn(const std::shared_ptr<FolderListing>& listing) {
  std::vector<std::string> names;
  for (;;) {
    if (!Bounded([listing] { listing->ReadRecords(); })) return std::nullopt;
    if (listing->Read <= 0) break;
    listing->AddNames(names);
  }
  if (listing->Read < 0) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

bool SourceWalk::Takes(const SourceItem& item) {
  if (item.Fault != LeftOut::None) {
    Tell(u"left out, " + WhyLeftOut(item), item.Path);
    return false;
  }
  if (item.Renamed)
    Tell(u"named \"" + item.Name + u"\" in the tree, its name is not UTF-8 or holds a backslash", item.Path);
  return true;
}

// A name given in place of one the tree cannot carry may meet another's: it is left out, the other kept.
void SourceWalk::LeaveOutNamesMet(std::vector<SourceItem>& items) const {
  for (SourceItem& item : items) {
    if (!item.Renamed || item.Fault != LeftOut::None) continue;
    bool met = std::any_of(items.begin(), items.end(),
                           [&](const SourceItem& other) { return &other != &item && SameName(other.Name, item.Name); });
    if (met) item.Fault = LeftOut::NameMet;
  }
}

void SourceWalk::Tell(const std::u16string& why, const std::string& path) {
  if (warn_) warn_(why + u": " + FileNameToString(path));
}

}  // namespace qel
