#include "qelvaron/SourceLooks.h"

#include <cerrno>

#include "qelvaron/BoundedCall.h"
#include "qelvaron/Project.h"

namespace qel {

namespace {

SourceLook LookAt(const std::string& path) {
  SourceLook look;
  if (::stat(path.c_str(), &look.Status) != 0) look.Error = errno;
  return look;
}

// A folder has a source when it was taken from a folder on the PC.
void CollectSources(const TreeNode& folder, std::vector<std::string>& sources) {
  for (const auto& child : folder.Children) {
    if (std::string source = child->Source(); !source.empty()) sources.push_back(std::move(source));
    if (child->IsDir) CollectSources(*child, sources);
  }
}

}  // namespace

SourceLooks SourceLooks::Take(const std::vector<std::string>& paths) {
  SourceLooks looks;
  looks.looks_.reserve(paths.size());
  for (const std::string& path : paths) looks.looks_.try_emplace(path, LookAt(path));
  return looks;
}

SourceLook SourceLooks::Of(const std::string& path) const {
  const auto found = looks_.find(path);
  return found != looks_.end() ? found->second : LookAt(path);
}

std::optional<SourceLooks> LookAtSources(const JobControl& wait, const Project& project, const std::string& bootImage,
                                         std::shared_ptr<const void> held) {
  std::vector<std::string> sources;
  CollectSources(project.Root(), sources);
  if (!bootImage.empty()) sources.push_back(bootImage);
  return BoundedCall(wait,
                     [sources = std::move(sources), held = std::move(held)] { return SourceLooks::Take(sources); });
}

}  // namespace qel
