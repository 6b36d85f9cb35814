#pragma once
// The engine's current project: its type and the disc tree built by the tree
// exports. Items keep their source on the PC; nothing is copied until a job runs.
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineInterface.h"
#include "qelvaron/ProjectItemName.h"
#include "qelvaron/ProjectSourcePath.h"

namespace qel {

using ProjectType = TProjectType;

inline constexpr int kMaxNesting = 8;

using EngineDateBytes = std::array<uint8_t, 14>;
// A moment, in seconds since 1970 UTC; none where a date was given empty.
// Times are kept as instants; engine dates (local clock time without an
// offset) are made only where a record asks for one.
using Instant = std::optional<int64_t>;

struct TreeNode;
struct SourceItem;
class SourceWalk;
class JobControl;

// An instant kept in eight bytes, none as a value no clock gives: a tree
// holds three for each of many thousand items.
class StoredInstant {
 public:
  StoredInstant() = default;
  StoredInstant(int64_t seconds) : seconds_(seconds) {}
  StoredInstant(Instant instant) : seconds_(instant.value_or(kNone)) {}
  operator Instant() const { return *this ? Instant(seconds_) : std::nullopt; }
  explicit operator bool() const { return seconds_ != kNone; }
  int64_t operator*() const { return seconds_; }
  int64_t value_or(int64_t otherwise) const { return *this ? seconds_ : otherwise; }

 private:
  static constexpr int64_t kNone = INT64_MIN;
  int64_t seconds_ = kNone;
};

// A hold on a tree item. The snapshots of a tree share the items it has not
// changed since (see Project::Snapshot): an item held twice is copied before
// it changes, so a snapshot costs in proportion to what changes after it.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(std::unique_ptr<TreeNode> node);
  NodeRef(const NodeRef& other);
  NodeRef(NodeRef&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  NodeRef& operator=(NodeRef other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~NodeRef();

  TreeNode* get() const { return node_; }
  TreeNode& operator*() const { return *node_; }
  TreeNode* operator->() const { return node_; }
  // Whether another tree holds the item too.
  bool Shared() const;

 private:
  TreeNode* node_ = nullptr;
};

// A folder's items in the order added, and a table of them by name (compared
// without regard to the case of a-z, as the tree tells them apart), so a
// folder of many thousand items is searched at once. A file holds only the
// empty pointer; changed only through TreeNode.
class ChildList {
 public:
  using Items = std::vector<NodeRef>;
  Items::const_iterator begin() const { return items().begin(); }
  Items::const_iterator end() const { return items().end(); }
  std::size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  const NodeRef& operator[](std::size_t index) const { return folder_->InOrder[index]; }

 private:
  friend struct TreeNode;
  friend class Project;
  struct Folder {
    Items InOrder;
    // Open addressing, a power of two long, at most half full: an item's
    // place in InOrder plus one, 0 where none is.
    std::vector<uint32_t> Slots;
  };
  const Items& items() const;
  TreeNode* At(uint32_t slot) const { return folder_->InOrder[slot - 1].get(); }
  // The place in InOrder of the item of that name.
  std::optional<std::size_t> PlaceOf(std::u16string_view name) const;
  void Index(std::size_t place);
  // The item's place when the table held it.
  std::optional<std::size_t> Unindex(const TreeNode* item);
  void Grow();
  std::unique_ptr<Folder> folder_;
};

// Where a file's bytes lie on the PC (UTF-8). A file named as its source keeps
// only the source's folder, shared with the other files added from it, and
// takes the rest from its item's name.
class NodeSource {
 public:
  std::string Path(const ItemName& name) const;
  // `recentFolder` is the folder of the source set last, taken when this one lies in it too.
  void Set(const std::string& path, const ItemName& name, SourcePath& recentFolder);
  // Keeps the whole path, as the item's name is about to change.
  void Unname(const ItemName& name);

 private:
  SourcePath path_;
};

// Fields ordered so that a file's item is as small as it can be: a tree holds
// an item for each of many thousand files.
struct TreeNode {
  ItemName Name;
  uint64_t Size = 0;
  StoredInstant Modification, Creation, Access;
  void* UserParam = nullptr;
  ChildList Children;
  NodeSource FileSource;             // files, and folders taken from folders on the PC
  std::atomic<uint32_t> Holders{0};  // the lists holding the item, a tree's or a snapshot's (NodeRef)
  uint32_t Attributes = 0;           // engine attribute bits (directory bit kept for folders)
  bool IsDir = false;

  TreeNode() = default;
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;
  // A copy holding the same items.
  std::unique_ptr<TreeNode> Copy() const;

  std::string Source() const { return FileSource.Path(Name); }
  // Sets the source of a file already named.
  void SetSource(const std::string& path, SourcePath& recentFolder) { FileSource.Set(path, Name, recentFolder); }

  const TreeNode* Child(std::u16string_view name) const;
  // The item of that name, held by this one alone: one a snapshot shares is copied first.
  TreeNode* OwnChild(std::u16string_view name);
  TreeNode& Adopt(std::unique_ptr<TreeNode> child);
  void Remove(const TreeNode* child);
  void RenameChild(TreeNode& child, ItemName name);
  void ClearChildren() { Children.folder_.reset(); }
};

// With malloc's header an item of 104 bytes takes a block of 112, one more byte a block of 128.
static_assert(sizeof(TreeNode) <= 104);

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
  // The sources are looked at through bounded calls of `wait`: an abort ends the add (cdAborted).
  int32_t AddFile(const JobControl& wait, std::u16string_view source, std::u16string_view destination,
                  std::u16string_view fileName, int32_t savePath);
  // Entries of the folder that cannot be taken are left out, each named in a warning.
  int32_t AddDir(const JobControl& wait, const AddDirRequest& request, std::vector<std::u16string>& warnings);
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
  // The bytes of the files' whole sectors, kept as the tree changes: asked after every change.
  int64_t FileSectorBytes() const { return fileSectorBytes_; }
  std::size_t FileCount() const { return fileCount_; }
  // A copy of the type, the tree and the raw data file, without the tree's events. It shares the
  // items with this tree until either changes them: made at once however large the tree.
  std::shared_ptr<const Project> Snapshot() const;
  // Files in tree order with their disc paths ("\dir\name").
  void ForEachFile(const std::function<void(const std::u16string&, const TreeNode&)>& visit) const;

  // The raw data file of a raw project (the source of AddFile without a destination folder).
  const std::string& RawDataFile() const { return rawDataFile_; }

 private:
  // The item at the path, held by this tree alone: what a snapshot shares is copied first.
  TreeNode* Own(std::u16string_view path);
  TreeNode* FindDir(std::u16string_view path);
  void CountFiles(const TreeNode& item, int sign);
  int32_t MakeDirChain(TreeNode*& dir, std::u16string& dirPath, const std::vector<std::u16string>& names);
  int32_t AddSourceFile(const std::string& source, const struct stat& info, uint32_t attributes, TreeNode& dir,
                        const std::u16string& dirPath, const std::u16string& name);
  int32_t AddFolderContents(SourceWalk& walk, const std::vector<SourceItem>& items, TreeNode* dir,
                            const std::u16string& dirPath, const AddDirRequest& request);
  int32_t AddSubFolder(SourceWalk& walk, const SourceItem& folder, TreeNode* dir, std::u16string dirPath,
                       const AddDirRequest& request);
  void TakeFolderSource(TreeNode& made, const SourceItem& folder);
  void ReportRemoved(const TreeNode& node, const std::u16string& parentPath);

  ProjectType type_;
  int32_t sessionToContinue_;
  TreeNode root_;
  TreeEvents events_;
  std::string rawDataFile_;
  SourcePath recentSourceFolder_;
  int64_t fileSectorBytes_ = 0;
  std::size_t fileCount_ = 0;
};

// Tree path helpers: "\a\b" <-> {"a","b"}; depth of a folder path.
std::vector<std::u16string> SplitTreePath(std::u16string_view path);
std::u16string JoinTreePath(const std::vector<std::u16string>& names);
bool SameName(std::u16string_view a, std::u16string_view b);
// Disc names shown to the tree callbacks.
std::u16string IsoName(std::u16string_view name, bool dir);
std::u16string JolietName(std::u16string_view name, bool dir);
// Engine date of a time_t (local time), and the OLE date-time of one.
EngineDateBytes EngineDateOf(Instant instant);
// The instant an engine date names; in the repeated hour of a clock change
// the date itself cannot tell which, and the first is taken.
Instant InstantOf(const EngineDateBytes& date);
double OleDateOf(Instant instant);

}  // namespace qel
