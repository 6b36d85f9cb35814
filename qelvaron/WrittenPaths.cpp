#include "qelvaron/WrittenPaths.h"

#include "engine/EngineRecords.h"
#include "qelvaron/Codes.h"
#include "qelvaron/JolietNames.h"
#include "qelvaron/Project.h"

namespace qel {

WrittenPaths::WrittenPaths(SessionReader& session, const PlannedFileList& files, uint32_t sessionStart)
    : session_(session), sessionStart_(sessionStart) {
  for (const PlannedFile& file : files) {
    std::u16string folder;
    for (const std::u16string& name : SplitTreePath(file.DiscPath())) {
      plannedNames_[folder].insert(name);
      folder += u"\\" + name;
    }
  }
}

// Each step keeps the folders (and at last the files) the planned path may lead to: an entry of
// the planned name where there is one, else every entry no planned name claims.
std::vector<std::u16string> WrittenPaths::Of(const PlannedFile& file) {
  const std::vector<std::u16string> names = SplitTreePath(file.DiscPath());
  std::vector<std::u16string> paths{u""};
  std::u16string plannedFolder;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<std::u16string> next;
    const PlannedFile* last = i + 1 == names.size() ? &file : nullptr;
    for (const std::u16string& folder : paths) AddRecords(folder, plannedFolder, names[i], last, next);
    plannedFolder += u"\\" + names[i];
    paths = std::move(next);
  }
  return paths;
}

namespace {

// A name's stem (without its extension) and extension.
std::pair<std::u16string_view, std::u16string_view> StemAndExtension(std::u16string_view name, bool isFolder) {
  const std::size_t dot = isFolder ? std::u16string_view::npos : name.rfind(u'.');
  if (dot == std::u16string_view::npos) return {name, u""};
  return {name.substr(0, dot), name.substr(dot)};
}

// Whether the tree may have named an item `form` (its own Joliet name) `written`: that name, or
// one renamed from it, a number in place of the stem's end and the extension kept.
bool MayBeRenamedTo(std::u16string_view form, std::u16string_view written, bool isFolder) {
  if (written == form) return true;
  auto [formStem, formExtension] = StemAndExtension(form, isFolder);
  auto [stem, extension] = StemAndExtension(written, isFolder);
  if (extension != formExtension) return false;
  std::size_t kept = stem.size();
  while (kept > 0 && stem[kept - 1] >= u'0' && stem[kept - 1] <= u'9') --kept;
  return kept < stem.size() && formStem.starts_with(stem.substr(0, kept));
}

}  // namespace

void WrittenPaths::AddRecords(const std::u16string& folder, const std::u16string& plannedFolder,
                              const std::u16string& name, const PlannedFile* file, std::vector<std::u16string>& paths) {
  const bool isFolder = file == nullptr;
  auto fits = [this, file](const EntryInfo& entry) {
    const bool entryIsFolder = (entry.Attributes & engine_records::eaDirectory) != 0;
    if (file == nullptr) return entryIsFolder;
    return !entryIsFolder && entry.Size == file->Size() && (entry.Size == 0 || entry.Address >= sessionStart_);
  };
  const std::vector<EntryInfo>& entries = Listing(folder);
  for (const EntryInfo& entry : entries)
    if (entry.Name == name && fits(entry)) {
      paths.push_back(folder + u"\\" + name);
      return;
    }
  const std::set<std::u16string>& planned = plannedNames_[plannedFolder];
  const std::u16string form = FromCodePoints(JolietForm(CodePoints(name), isFolder));
  const std::size_t first = paths.size();
  for (const EntryInfo& entry : entries) {
    std::u16string path = folder + u"\\" + entry.Name;
    if (!fits(entry) || planned.contains(entry.Name) || claimed_.contains(path) ||
        !MayBeRenamedTo(form, entry.Name, isFolder))
      continue;
    paths.push_back(std::move(path));
    if (entry.Name == form) std::swap(paths[first], paths.back());
  }
}

// A folder that cannot be listed holds nothing to find.
const std::vector<EntryInfo>& WrittenPaths::Listing(const std::u16string& folder) {
  auto [found, added] = listings_.try_emplace(folder);
  if (added && session_.List(folder.empty() ? u"\\" : folder, found->second) != cdOk) found->second.clear();
  return found->second;
}

}  // namespace qel
