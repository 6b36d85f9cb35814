#pragma once
// Where a written tree holds the planned files it does not hold at their own paths. A tree
// that names files its own way (Joliet cuts a long name, and renames every name of a folder
// that comes out alike) holds such a file as a record no planned name claims, in its folder
// found the same way, of the file's size, whose data lies in the session written (an earlier
// session's copy is not the file). The record of the name the tree would give the file is tried
// first, then those whose names the tree may have renamed it to.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qelvaron/PlannedFiles.h"
#include "qelvaron/Sessions.h"

namespace qel {

class WrittenPaths {
 public:
  WrittenPaths(SessionReader& session, const PlannedFileList& files, uint32_t sessionStart);
  // The records that may hold `file`, by their paths in the tree; none a file was found in.
  std::vector<std::u16string> Of(const PlannedFile& file);
  // The record holds a planned file: no other file is looked for in it.
  void Claim(const std::u16string& path) { claimed_.insert(path); }

 private:
  void AddRecords(const std::u16string& folder, const std::u16string& plannedFolder, const std::u16string& name,
                  const PlannedFile* file, std::vector<std::u16string>& paths);
  const std::vector<EntryInfo>& Listing(const std::u16string& folder);

  SessionReader& session_;
  uint32_t sessionStart_;
  std::map<std::u16string, std::set<std::u16string>> plannedNames_;  // by planned folder
  std::map<std::u16string, std::vector<EntryInfo>> listings_;        // by folder in the tree
  std::set<std::u16string> claimed_;
};

}  // namespace qel
