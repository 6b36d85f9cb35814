#pragma once
// What one look at each source of a project saw. Prepare looks at them all at once through a
// bounded call, and the layout takes what that look saw rather than look again under the engine
// lock, where a share that stopped answering since would hold it for good.
#include <sys/stat.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

struct SourceLook {
  int Error = 0;           // why the item could not be looked at; 0 when it was
  struct stat Status {};   // of the item itself, a link not followed, or with `Followed` what it leads to
  std::string LinkTarget;  // what a link holds
};

class SourceLooks {
 public:
  // Looks at each of `own` as it is (a link as a link) and at each of `followed` through links.
  static SourceLooks Take(const std::vector<std::string>& own, const std::vector<std::string>& followed);

  // The look at `path`; one not taken before is taken now (a layout only measured looks as it goes).
  SourceLook Own(const std::string& path) const;
  SourceLook Followed(const std::string& path) const;

 private:
  std::unordered_map<std::string, SourceLook> own_, followed_;
};

}  // namespace qel
