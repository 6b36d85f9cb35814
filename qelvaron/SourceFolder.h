#pragma once
// A folder on the PC as an add takes it in: each entry keeps its own path (the
// bytes the system gave) and gets a name the disc tree can carry; what cannot
// be taken is named with the reason, and the rest of the folder goes in.
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class JobControl;
struct FolderListing;

// Why an entry of a folder cannot be taken.
enum class LeftOut { None, Unreadable, LeadsNowhere, NotFileOrFolder, LeadsBack, NameMet };

struct SourceItem {
  std::string Path;     // the entry's own path
  std::u16string Name;  // its name in the tree
  struct stat Info {};  // of what it leads to
  mode_t Own = 0;       // the entry's own kind: a link, or what Info says
  LeftOut Fault = LeftOut::None;
  bool Renamed = false;     // its own name is not one the tree carries
  uint32_t Attributes = 0;  // the attribute bits it has on the PC
  bool IsDir() const { return S_ISDIR(Info.st_mode); }
};

// The tree's name of an entry's own name: a name that is not UTF-8 is read as
// Latin-1 (a character a byte), and a backslash, the tree's separator, becomes
// "_". `renamed` tells whether either happened.
std::u16string TreeNameOf(std::string_view ownName, bool& renamed);

// The attribute bits a file or folder on the PC has (a look at the file).
uint32_t SourceAttributes(const std::string& path, bool dir);

// One walk over the folder being added, in bounded time: no folder is entered
// twice, and a link that leads back into the folder being added is not followed.
// The folders are listed and their entries looked at through bounded calls (see
// BoundedCall.h): on a share that stopped answering an abort ends the walk. The
// calls fill what this thread made for them: memory a call's thread took for a
// listing would stay in that thread's own malloc pool once given back, where what
// this thread makes next (the tree, the image's layout) cannot use it again.
class SourceWalk {
 public:
  using Warn = std::function<void(const std::u16string& text)>;
  // `warn` hears each entry left out or renamed; none for a walk that only looks.
  SourceWalk(const JobControl& wait, const std::string& root, Warn warn);

  // Whether the walk was aborted in a wait: what it entered since is none.
  bool Aborted() const { return aborted_; }

  // The items of a folder of the walk (the root first), sorted by their own
  // names; none when it is left out: it cannot be listed, or was entered before.
  std::optional<std::vector<SourceItem>> Enter(const std::string& folder);
  // The same for a folder the walk examined, entered only while it is still the one examined.
  std::optional<std::vector<SourceItem>> Enter(const SourceItem& folder);
  // Whether an item the add's filters let in can be taken: one that cannot is named.
  bool Takes(const SourceItem& item);

 private:
  std::optional<std::vector<SourceItem>> Enter(const std::string& folder, int flags, const struct stat* examined);
  // Runs `work` through a bounded call; false, and the walk aborted, when the wait was aborted.
  template <typename Work>
  bool Bounded(Work work);
  bool Admits(const FolderListing& listing, const std::string& folder, const struct stat* examined);
  std::optional<std::vector<std::string>> NamesIn(const std::shared_ptr<FolderListing>& listing);
  void LeaveOutNamesMet(std::vector<SourceItem>& items) const;
  void Tell(const std::u16string& why, const std::string& path);

  const JobControl& wait_;
  std::string root_;  // the folder being added, all links resolved
  bool aborted_ = false;
  std::set<std::pair<dev_t, ino_t>> entered_;
  Warn warn_;
};

}  // namespace qel
