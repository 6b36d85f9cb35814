#pragma once
// What one look at each source of a project saw. Prepare looks at them all at once through a
// bounded call, and the layout takes what that look saw rather than look again under the engine
// lock, where a share that stopped answering since would hold it for good.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class JobControl;
class Project;

struct SourceLook {
  int Error = 0;          // why the item could not be looked at; 0 when it was
  struct stat Status {};  // of what the path leads to: a link is followed
};

class SourceLooks {
 public:
  // Room for a look at each of this many paths, made on the thread that keeps the looks: a
  // bounded call that takes them fills it without allocating, so none of it is left in the
  // call thread's own malloc pool once given back.
  explicit SourceLooks(std::size_t paths) : looks_(paths) {}
  // Looks at each path through links (one a path the room was made for): the disc holds the file
  // or folder a link leads to.
  void Take(const std::vector<std::string>& paths);

  // The look at `path`; one not taken before is taken now (a layout only measured looks as it goes).
  SourceLook Of(const std::string& path) const;

 private:
  // What a layout takes of a look, kept by two hashes of the path rather than the path itself: a
  // project holds one for each of many thousand files, beside the image library's trees of them.
  // Two paths alike in both would be taken for one; a file so mistaken fails its read as changed.
  using Key = std::pair<uint64_t, uint64_t>;
  struct Kept {
    Key Path;
    int64_t Size;
    uint64_t Device, Inode;
    int64_t Modified, Accessed, Changed;
    uint32_t ModifiedNanoseconds, Mode, Owner, Group;
    int32_t Error;
  };
  static Key KeyOf(const std::string& path);
  static Kept KeptOf(const std::string& path, const SourceLook& look);
  static SourceLook LookOf(const Kept& kept);
  std::vector<Kept> looks_;  // by key
};

// Looks at the project's files and folders, and at the boot image when `bootImage` is not empty,
// through a bounded call of `wait`: nothing when it was aborted first. The look keeps `held` until
// it returns, even once given up on.
std::optional<SourceLooks> LookAtSources(const JobControl& wait, const Project& project, const std::string& bootImage,
                                         std::shared_ptr<const void> held = nullptr);

}  // namespace qel
