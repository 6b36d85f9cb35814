#pragma once
// The engine's current project: its type and the disc tree built by the tree
// exports. Items keep their source on the PC; nothing is copied until a job runs.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace qel {

enum ProjectType : int32_t {
  ptAudio,
  ptCue,
  ptData,
  ptVCD,
  ptSVCD,
  ptVideoDVD,
  ptUDFDVD,
  ptISOUDF,
  ptBluray,
  ptMixedMode,
  ptRaw,
  ptNone
};

inline constexpr int kMaxNesting = 8;

using EngineDateBytes = std::array<uint8_t, 14>;
// A moment, in seconds since 1970 UTC; none where a date was given empty.
// Times are kept as instants; engine dates (local clock time without an
// offset) are made only where a record asks for one.
using Instant = std::optional<int64_t>;

struct TreeNode;

// Items found by their names, compared and hashed without regard to the case
// of a-z, as the tree tells them apart; a name looks an item up directly.
struct FoldedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view name) const;
  std::size_t operator()(const TreeNode* item) const;
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, const TreeNode* b) const;
  bool operator()(const TreeNode* a, std::u16string_view b) const { return (*this)(b, a); }
  bool operator()(const TreeNode* a, const TreeNode* b) const;
};

// Fields ordered so that a file's item is as small as it can be: a tree holds
// an item for each of many thousand files.
struct TreeNode {
  std::u16string Name;
  std::string Source;  // UTF-8 path of the file on the PC (files only)
  uint64_t Size = 0;
  uint32_t Attributes = 0;  // engine attribute bits (directory bit kept for folders)
  bool IsDir = false;
  Instant Modification, Creation, Access;
  void* UserParam = nullptr;
  std::vector<std::unique_ptr<TreeNode>> Children;  // in the order added; changed only through the calls below

  TreeNode* Child(std::u16string_view name) const;
  TreeNode& Adopt(std::unique_ptr<TreeNode> child);
  void Remove(const TreeNode* child);
  void RenameChild(TreeNode& child, std::u16string name);
  void ClearChildren();

 private:
  // Children by name, so a folder of many thousand items is searched at once.
  using ChildIndex = std::unordered_set<TreeNode*, FoldedNameHash, FoldedNameEqual>;
  std::unique_ptr<ChildIndex> index_;
};

// What the tree reports while it changes; raised at once on the caller's thread.
struct TreeEvents {
  std::function<void(const std::u16string& fullPath, const TreeNode& file)> FileAdded;
  std::function<void(const std::u16string& fullPath)> DirCreated;
  std::function<void(const std::u16string& fullPath, const std::u16string& destination, const std::u16string& name)>
      FileRemoved;
};

enum SavePath : int32_t { spDontSavePath, spWholePath, spParentDirOnly };

struct AddDirRequest {
  std::u16string Source, Destination, FileSpec;
  uint32_t Attributes = 127;
  bool Recursive = true;
  int32_t Save = spDontSavePath;
};

class Project {
 public:
  Project(ProjectType type, int32_t sessionToContinue);

  ProjectType Type() const { return type_; }
  int32_t SessionToContinue() const { return sessionToContinue_; }
  const TreeNode& Root() const { return root_; }
  void SetEvents(TreeEvents events) { events_ = std::move(events); }

  int32_t CreateDir(std::u16string_view name, std::u16string_view destination);
  int32_t AddFile(std::u16string_view source, std::u16string_view destination, std::u16string_view fileName,
                  int32_t savePath);
  int32_t AddDir(const AddDirRequest& request);
  int32_t RemoveDir(std::u16string_view path);
  int32_t RemoveFile(std::u16string_view name, std::u16string_view destination);
  int32_t Rename(std::u16string_view source, std::u16string_view destination, bool dir);
  int32_t DirExists(std::u16string_view path) const;
  void ClearAll();

  int32_t SetAttributes(std::u16string_view path, uint32_t attributes);
  int32_t SetTimes(std::u16string_view path, Instant creation, Instant modification, Instant access);
  int32_t SetUserParam(std::u16string_view path, void* param);

  const TreeNode* Find(std::u16string_view path) const;
  uint64_t TotalSize() const;
  // A copy of the type, the tree and the raw data file, without the tree's events.
  std::shared_ptr<const Project> Snapshot() const;
  // Files in tree order with their disc paths ("\dir\name").
  void ForEachFile(const std::function<void(const std::u16string&, const TreeNode&)>& visit) const;

  // The raw data file of a raw project (the source of AddFile without a destination folder).
  const std::string& RawDataFile() const { return rawDataFile_; }

 private:
  TreeNode* FindDir(std::u16string_view path);
  int32_t MakeDirChain(TreeNode*& dir, std::u16string& dirPath, const std::vector<std::u16string>& names);
  int32_t AddFolderContents(const std::string& source, TreeNode* dir, const std::u16string& dirPath,
                            const AddDirRequest& request);
  void ReportRemoved(const TreeNode& node, const std::u16string& parentPath);

  ProjectType type_;
  int32_t sessionToContinue_;
  TreeNode root_;
  TreeEvents events_;
  std::string rawDataFile_;
};

// Tree path helpers: "\a\b" <-> {"a","b"}; depth of a folder path.
std::vector<std::u16string> SplitTreePath(std::u16string_view path);
std::u16string JoinTreePath(const std::vector<std::u16string>& names);
bool SameName(std::u16string_view a, std::u16string_view b);
// Disc names shown to the tree callbacks.
std::u16string IsoName(std::u16string_view name, bool dir);
std::u16string JolietName(std::u16string_view name);
// Engine date of a time_t (local time), and the OLE date-time of one.
EngineDateBytes EngineDateOf(Instant instant);
// The instant an engine date names; in the repeated hour of a clock change
// the date itself cannot tell which, and the first is taken.
Instant InstantOf(const EngineDateBytes& date);
double OleDateOf(Instant instant);

}  // namespace qel
