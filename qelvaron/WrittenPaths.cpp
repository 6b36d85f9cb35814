#include "qelvaron/WrittenPaths.h"

#include "engine/EngineRecords.h"
#include "qelvaron/Codes.h"
#include "qelvaron/Project.h"

namespace qel {

WrittenPaths::WrittenPaths(SessionReader& session, const PlannedFileList& files) : session_(session) {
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

void WrittenPaths::AddRecords(const std::u16string& folder, const std::u16string& plannedFolder,
                              const std::u16string& name, const PlannedFile* file, std::vector<std::u16string>& paths) {
  auto fits = [file](const EntryInfo& entry) {
    const bool isFolder = (entry.Attributes & engine_records::eaDirectory) != 0;
    return file == nullptr ? isFolder : !isFolder && entry.Size == file->Size();
  };
  const std::vector<EntryInfo>& entries = Listing(folder);
  for (const EntryInfo& entry : entries)
    if (entry.Name == name && fits(entry)) {
      paths.push_back(folder + u"\\" + name);
      return;
    }
  const std::set<std::u16string>& planned = plannedNames_[plannedFolder];
  for (const EntryInfo& entry : entries) {
    std::u16string path = folder + u"\\" + entry.Name;
    if (fits(entry) && !planned.contains(entry.Name) && !claimed_.contains(path)) paths.push_back(std::move(path));
  }
}

// A folder that cannot be listed holds nothing to find.
const std::vector<EntryInfo>& WrittenPaths::Listing(const std::u16string& folder) {
  auto [found, added] = listings_.try_emplace(folder);
  if (added && session_.List(folder.empty() ? u"\\" : folder, found->second) != cdOk) found->second.clear();
  return found->second;
}

}  // namespace qel
