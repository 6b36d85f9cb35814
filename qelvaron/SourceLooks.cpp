/*
 * Stats each source of a project once and keeps the results as a compact table sorted by path
 * hash, so later lookups are binary searches. LookAtSources gathers the paths and sizes the table,
 * Take fills and sorts it inside the bounded call, and Of relies on the order Take leaves.
 */
#include "qelvaron/SourceLooks.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>

#include "qelvaron/BoundedCall.h"
#include "qelvaron/Project.h"

namespace qel {

namespace {

SourceLook LookAt(const std::string& path) {
  SourceLook look;
  // A failed look is kept as a result too, so Of can report it without touching the file again.
  if (::stat(path.c_str(), &look.Status) != 0) look.Error = errno;
  return look;
}

uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = 14695981039346656037ULL;
  // Without the cast a signed char of 0xC3 would be extended and flip the upper 56 bits as well.
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return hash;
}

// A folder has a source when it was taken from a folder on the PC.
void CollectSources(const TreeNode& folder, std::vector<std::string>& sources) {
  for (const auto& child : folder.Children) {
    if (std::string source = child->Source(); !source.empty()) sources.push_back(std::move(source));
    if (child->IsDir) CollectSources(*child, sources);
  }
}

}  // namespace

SourceLooks::Key SourceLooks::KeyOf(const std::string& path) {
  return {Fnv1a(path), std::hash<std::string_view>{}(path)};
}

SourceLooks::Kept SourceLooks::KeptOf(const std::string& path, const SourceLook& look) {
  const struct stat& status = look.Status;
  // The order follows the members of Kept; nanoseconds stay below 1,000,000,000 and so fit 32
  // bits.
  return {KeyOf(path),           status.st_size,
          status.st_dev,         status.st_ino,
          status.st_mtim.tv_sec, status.st_atim.tv_sec,
          status.st_ctim.tv_sec, static_cast<uint32_t>(status.st_mtim.tv_nsec),
          status.st_mode,        status.st_uid,
          status.st_gid,         look.Error};
}

SourceLook SourceLooks::LookOf(const Kept& kept) {
  SourceLook look;
  look.Error = kept.Error;
  struct stat& status = look.Status;
  status.st_size = kept.Size;
  status.st_dev = kept.Device;
  status.st_ino = kept.Inode;
  // Only this time keeps its nanoseconds: the other two come back with 0, as do the fields Kept
  // has no room for.
  status.st_mtim = {kept.Modified, static_cast<long>(kept.ModifiedNanoseconds)};
  status.st_atim.tv_sec = kept.Accessed;
  status.st_ctim.tv_sec = kept.Changed;
  status.st_mode = kept.Mode;
  status.st_uid = kept.Owner;
  status.st_gid = kept.Group;
  return look;
}

void SourceLooks::Take(const std::vector<std::string>& paths) {
  for (std::size_t i = 0; i < paths.size(); ++i) looks_[i] = KeptOf(paths[i], LookAt(paths[i]));
  std::sort(looks_.begin(), looks_.end(), [](const Kept& a, const Kept& b) { return a.Path < b.Path; });
}

SourceLook SourceLooks::Of(const std::string& path) const {
  const Key wanted = KeyOf(path);
  const auto found = std::lower_bound(looks_.begin(), looks_.end(), wanted,
                                      [](const Kept& kept, const Key& key) { return kept.Path < key; });
  // lower_bound gives the first key not below the wanted one, so equality is checked. The fallback
  // look runs unbounded on the caller's thread and isn't kept.
  return found != looks_.end() && found->Path == wanted ? LookOf(*found) : LookAt(path);
}

std::optional<SourceLooks> LookAtSources(const JobControl& wait, const Project& project, const std::string& bootImage,
                                         std::shared_ptr<const void> held) {
  std::vector<std::string> sources;
  CollectSources(project.Root(), sources);
  if (!bootImage.empty()) sources.push_back(bootImage);
  // Shared with the call, which may still be filling the table after an abort has made this
  // function return.
  const auto looks = std::make_shared<SourceLooks>(sources.size());
  const bool taken = BoundedCall(wait, [looks, sources = std::move(sources), held = std::move(held)] {
                       looks->Take(sources);
                       return true;
                     }).has_value();
  if (!taken) return std::nullopt;
  return std::move(*looks);
}

}  // namespace qel
