#pragma once
// What one look at each source of a project saw. Prepare looks at them all at once through a
// bounded call, and the layout takes what that look saw rather than look again under the engine
// lock, where a share that stopped answering since would hold it for good.
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
  // Looks at each path through links: the disc holds the file or folder a link leads to.
  static SourceLooks Take(const std::vector<std::string>& paths);

  // The look at `path`; one not taken before is taken now (a layout only measured looks as it goes).
  SourceLook Of(const std::string& path) const;

 private:
  std::unordered_map<std::string, SourceLook> looks_;
};

// Looks at the project's files and folders, and at the boot image when `bootImage` is not empty,
// through a bounded call of `wait`: nothing when it was aborted first. The look keeps `held` until
// it returns, even once given up on.
std::optional<SourceLooks> LookAtSources(const JobControl& wait, const Project& project, const std::string& bootImage,
                                         std::shared_ptr<const void> held = nullptr);

}  // namespace qel
