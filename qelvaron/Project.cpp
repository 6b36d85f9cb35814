/*
 * Keeps the tree of files and folders planned for a disc and fills it from source paths on the PC.
 * A tree path is split into names and walked from the root: Find only reads, while Own first
 * copies the items on the way that a snapshot still shares, so a change has to start from Own. A
 * folder holds its items in order plus a hash table of their places, and insertions, removals and
 * renames must keep both in step. Adding a source folder first looks for clashing names, then
 * walks the source again and adds. CountFiles keeps the file count and sector total.
 */
#include "qelvaron/Project.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/EngineRecords.h"
#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/Codes.h"
#include "qelvaron/JolietNames.h"
#include "qelvaron/SourceFolder.h"

namespace fs = std::filesystem;
using engine_records::eaDirectory;
using engine_records::eaHidden;
using engine_records::eaReadOnly;

namespace qel {

namespace {

// Only a to z are folded, so "é" and "É" stay different names. The hash, SameName and the clash
// check all build on this one rule and must go on agreeing.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (pattern.empty()) return true;
  if (pattern.front() == u'*') {
    // A star may stand for nothing (skip 0) up to the whole rest of the name, so each remaining
    // tail is tried.
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (pattern.front() != u'?' && FoldAscii(pattern.front()) != FoldAscii(name.front())) return false;
  return WildcardMatch(pattern.substr(1), name.substr(1));
}

bool MatchesSpec(std::u16string_view spec, std::u16string_view name) {
  // "*.*" is taken here because the matcher would demand a dot and refuse a name such as "README".
  if (spec.empty() || spec == u"*.*" || spec == u"*") return true;
  return WildcardMatch(spec, name);
}

// A source file as one look saw it: whether it can be added and what it holds.
struct LookedFile {
  bool Regular = false;
  struct stat Info {};
  uint32_t Attributes = 0;
};

// One look at a source file, through a bounded call: a project of many thousand files is opened
// file by file, and on a share that stopped answering an abort ends the wait (none then).
std::optional<LookedFile> LookAtFile(const JobControl& wait, const std::string& path) {
  // The body holds its own copy of the path and returns its result by value, so it refers to
  // nothing in the caller's frame if the wait ends first.
  return BoundedCall(wait, [path] {
    LookedFile looked;
    looked.Regular = stat(path.c_str(), &looked.Info) == 0 && S_ISREG(looked.Info.st_mode);
    if (looked.Regular) looked.Attributes = SourceAttributes(path, false);
    return looked;
  });
}

void FillFromSource(TreeNode& node, const struct stat& info, uint32_t attributes) {
  node.Modification = info.st_mtime;
  node.Creation = info.st_ctime;
  node.Access = info.st_atime;
  node.Size = static_cast<uint64_t>(info.st_size);
  node.Attributes = attributes;
}

// ISO 9660 holds eight folder levels; a project that carries UDF holds any number.
int NestingLimit(ProjectType type) {
  bool udf = type == ptVideoDVD || type == ptUDFDVD || type == ptISOUDF || type == ptBluray;
  return udf ? std::numeric_limits<int>::max() : kMaxNesting;
}

// A name one item of the tree can carry on a disc.
bool ValidItemName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/") == std::u16string_view::npos;
}

// Appends the first `limit` characters of the text as an ISO name may carry them.
void AppendIsoChars(std::u16string& out, std::u16string_view text, std::size_t limit) {
  // One character comes out for each UTF-16 unit taken: "my-file" gives "MY_FILE", and a surrogate
  // pair gives two underscores.
  for (char16_t c : text.substr(0, limit)) {
    c = FoldAscii(c);
    bool valid = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    out.push_back(valid ? c : u'_');
  }
}

}  // namespace

namespace {

// Hashes the folded units, so names that SameName holds equal start their search at the same slot.
// The last step mixes the high half into the low bits, the ones the table's mask keeps.
std::size_t FoldedHash(std::u16string_view name) {
  std::size_t hash = 14695981039346656037ULL;
  for (char16_t c : name) hash = (hash ^ FoldAscii(c)) * 1099511628211ULL;
  return hash ^ (hash >> 32);
}

}  // namespace

const ChildList::Items& ChildList::items() const {
  // Folders without items share one empty list, so callers can iterate without asking whether
  // there is a table.
  static const Items none;
  return folder_ ? folder_->InOrder : none;
}

// A slot holds an item's place plus one, and 0 marks a free slot: slot value 3 means place 2. The
// search goes on from the hashed slot, wrapping at the end, until it meets the name or a free
// slot. It ends because Index keeps at least half the slots free, and the mask works because the
// table size is a power of two.
std::optional<std::size_t> ChildList::PlaceOf(std::u16string_view name) const {
  if (!folder_ || folder_->Slots.empty()) return std::nullopt;
  const std::vector<uint32_t>& slots = folder_->Slots;
  std::size_t mask = slots.size() - 1;
  for (std::size_t at = FoldedHash(name) & mask; slots[at] != 0; at = (at + 1) & mask)
    if (SameName(At(slots[at])->Name, name)) return slots[at] - 1;
  return std::nullopt;
}

// Takes the node over from the unique_ptr and counts itself as its first holder; from here on the
// count alone decides when the node is deleted.
NodeRef::NodeRef(std::unique_ptr<TreeNode> node) : node_(node.release()) {
  if (node_ != nullptr) node_->Holders.fetch_add(1, std::memory_order_relaxed);
}

NodeRef::NodeRef(const NodeRef& other) : node_(other.node_) {
  if (node_ != nullptr) node_->Holders.fetch_add(1, std::memory_order_relaxed);
}

// A snapshot may let its items go on another thread.
NodeRef::~NodeRef() {
  // The holder that takes the count from 1 to 0 deletes the node. Acquire-release order makes
  // other threads' last use of it come before the delete.
  if (node_ != nullptr && node_->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
}

// The acquire load pairs with the release in the destructor: once this says false, former holders
// are done with the node and it may be changed in place. There must be a node.
bool NodeRef::Shared() const { return node_->Holders.load(std::memory_order_acquire) > 1; }

// Copies one level only. The copied folder holds references to the same children, which are
// thereby shared until OwnChild copies them in turn, and its slot table still fits because the
// places are the same.
std::unique_ptr<TreeNode> TreeNode::Copy() const {
  auto copy = std::make_unique<TreeNode>();
  copy->Name = Name;
  copy->Size = Size;
  copy->Modification = Modification;
  copy->Creation = Creation;
  copy->Access = Access;
  copy->UserParam = UserParam;
  if (Children.folder_) copy->Children.folder_ = std::make_unique<ChildList::Folder>(*Children.folder_);
  copy->Attributes = Attributes;
  copy->IsDir = IsDir;
  copy->FileSource = FileSource;
  return copy;
}

const TreeNode* TreeNode::Child(std::u16string_view name) const {
  const std::optional<std::size_t> place = Children.PlaceOf(name);
  return place ? Children[*place].get() : nullptr;
}

// Gives a child that may be changed, replacing a shared one by its copy at the same place, so the
// table needs no update. This node must itself be unshared, or the change would show in a
// snapshot. Pointers to the child taken earlier may then refer to the replaced item.
TreeNode* TreeNode::OwnChild(std::u16string_view name) {
  const std::optional<std::size_t> place = Children.PlaceOf(name);
  if (!place) return nullptr;
  NodeRef& item = Children.folder_->InOrder[*place];
  if (item.Shared()) item = NodeRef(item->Copy());
  return item.get();
}

// A name already in the table keeps its first item, as a set would.
void ChildList::Index(std::size_t place) {
  // The item is already in the list, so the list size counts it. Growing comes before the search
  // for a slot because it moves the entries.
  if (2 * folder_->InOrder.size() > folder_->Slots.size()) Grow();
  std::vector<uint32_t>& slots = folder_->Slots;
  const TreeNode& item = *folder_->InOrder[place];
  std::size_t mask = slots.size() - 1;
  std::size_t at = FoldedHash(item.Name) & mask;
  for (; slots[at] != 0; at = (at + 1) & mask)
    if (SameName(At(slots[at])->Name, item.Name)) return;
  slots[at] = static_cast<uint32_t>(place + 1);
}

// The empty table is swapped in first, since Index writes to the folder's current slots. With 8
// slots four items fit; the fifth (10 > 8) brings 16, which is enough that Index does not grow
// again while the old entries are put back.
void ChildList::Grow() {
  std::vector<uint32_t> old(std::max<std::size_t>(8, 2 * folder_->Slots.size()), 0);
  old.swap(folder_->Slots);
  for (uint32_t slot : old)
    if (slot != 0) Index(slot - 1);
}

// The table is searched by the item's own name: the entry is found whichever
// item of that name it holds, so it goes only when it is this one. The items
// after it in its run move back, so no search stops short of them.
std::optional<std::size_t> ChildList::Unindex(const TreeNode* item) {
  std::vector<uint32_t>& slots = folder_->Slots;
  std::size_t mask = slots.size() - 1;
  std::size_t hole = FoldedHash(item->Name) & mask;
  while (slots[hole] != 0 && !SameName(At(slots[hole])->Name, item->Name)) hole = (hole + 1) & mask;
  // The name is not in the table, or its entry belongs to another item of that name. The table is
  // left alone and the caller must find the place itself.
  if (slots[hole] == 0 || At(slots[hole]) != item) return std::nullopt;
  std::size_t place = slots[hole] - 1;
  for (std::size_t next = (hole + 1) & mask; slots[next] != 0; next = (next + 1) & mask) {
    // Distances are taken modulo the table size, so runs that wrap work too. With 8 slots, hole 2
    // and next 4, an item with home 1 moves (3 >= 2), while one with home 3 stays (1 < 2): in slot
    // 2 it would lie before its own start and never be found.
    std::size_t home = FoldedHash(At(slots[next])->Name) & mask;
    // Whether the item's home lies outside the stretch after the hole up to it.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      slots[hole] = slots[next];
      hole = next;
    }
  }
  slots[hole] = 0;
  return place;
}

// Does not look for a name already there; callers ask Child first. The item goes into the list
// before Index, which reads its name by place. The reference stays good when the list grows, as
// the list holds only handles to the nodes.
TreeNode& TreeNode::Adopt(std::unique_ptr<TreeNode> child) {
  if (!Children.folder_) Children.folder_ = std::make_unique<ChildList::Folder>();
  TreeNode& adopted = *Children.folder_->InOrder.emplace_back(NodeRef(std::move(child)));
  Children.Index(Children.folder_->InOrder.size() - 1);
  return adopted;
}

// The items after it move up a place, in the table too.
void TreeNode::Remove(const TreeNode* child) {
  // Must come before the erase: the slots still hold the old places, and the child's name is
  // needed to find its entry. The erase may free the child.
  Children.Unindex(child);
  ChildList::Items& items = Children.folder_->InOrder;
  auto found = std::find_if(items.begin(), items.end(), [child](const auto& item) { return item.get() == child; });
  if (found == items.end()) return;
  auto place = static_cast<uint32_t>(found - items.begin());
  items.erase(found);
  // Slots hold place plus one: after place 2 is removed, slot value 4 becomes 3, while values 1
  // and 2 stay.
  for (uint32_t& slot : Children.folder_->Slots)
    if (slot > place + 1) --slot;
}

void TreeNode::RenameChild(TreeNode& child, ItemName name) {
  // Both steps need the old name: a source kept as folder plus item name is turned into a whole
  // path, and the table entry is found by the old name's hash. Renaming first would point the
  // source at a file of the new name and lose the entry.
  child.FileSource.Unname(child.Name);
  std::optional<std::size_t> place = Children.Unindex(&child);
  child.Name = std::move(name);
  // An item the table does not hold still has a place in the list, which is then searched for it.
  // The child must belong to this folder.
  if (!place) {
    const ChildList::Items& items = Children.folder_->InOrder;
    place = std::find_if(items.begin(), items.end(), [&child](const auto& item) { return item.get() == &child; }) -
            items.begin();
  }
  Children.Index(*place);
}

std::string NodeSource::Path(const ItemName& name) const {
  if (!path_) return {};
  // A folder source is completed with the item's current name: "/data" and "a.txt" give
  // "/data/a.txt". A whole path ignores the name.
  return path_.IsFolder() ? path_.Text() + '/' + StringToUtf8(name) : path_.Text();
}

// When the item's name is the last part of the path byte for byte, only the folder is kept, and
// files added one after another from one folder share its text through recentFolder. "/data/a.txt"
// added as "a.txt" keeps "/data"; added as "b.txt" it keeps the whole path.
void NodeSource::Set(const std::string& path, const ItemName& name, SourcePath& recentFolder) {
  std::size_t slash = path.rfind('/');
  const bool named = slash != std::string::npos && std::string_view(path).substr(slash + 1) == StringToUtf8(name);
  if (!named) {
    path_ = SourcePath(path, SourcePath::skWhole);
    return;
  }
  std::string_view folder(path.data(), slash);
  if (!recentFolder || recentFolder.Text() != folder) recentFolder = SourcePath(folder, SourcePath::skFolder);
  path_ = recentFolder;
}

void NodeSource::Unname(const ItemName& name) {
  // The argument is the name the item still has; the path built from it no longer depends on the
  // name.
  if (path_.IsFolder()) path_ = SourcePath(Path(name), SourcePath::skWhole);
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  // The sizes are compared first because this form of std::equal reads as many units from b as a
  // has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

// Empty parts are dropped, so "\a\\b\" gives a and b, and both an empty path and "\" give no
// names, which stands for the root.
std::vector<std::u16string> SplitTreePath(std::u16string_view path) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Joining what SplitTreePath gave yields the path in its plain form: one leading separator, none
// at the end, and "\" for the root.
std::u16string JoinTreePath(const std::vector<std::u16string>& names) {
  std::u16string path;
  for (const std::u16string& name : names) path += u"\\" + name;
  return path.empty() ? u"\\" : path;
}

// Built in place: it is asked for every file added to the project.
std::u16string IsoName(std::u16string_view name, bool dir) {
  // The last dot splits off the extension: "My report.final.docx" becomes "MY_REPOR.DOC;1", the 14
  // characters reserved below. A file without a dot still gets one, "README.;1", while a folder
  // "my.dir" has its dot replaced and becomes "MY_DIR". Different names can give the same result.
  std::size_t dot = dir ? std::u16string_view::npos : name.rfind(u'.');
  std::u16string iso;
  iso.reserve(14);
  AppendIsoChars(iso, name.substr(0, dot), 8);
  if (dir) return iso;
  iso += u'.';
  if (dot != std::u16string_view::npos) AppendIsoChars(iso, name.substr(dot + 1), 3);
  iso += u";1";
  return iso;
}

std::u16string JolietName(std::u16string_view name, bool dir) {
  return FromCodePoints(JolietForm(CodePoints(name), dir));
}

// Six bytes of local time: years since 1900 (2024 is 124), then month from 1, day, hour, minute
// and second. Without an instant all bytes are zero, and month 0 is how InstantOf knows that there
// is no date.
EngineDateBytes EngineDateOf(Instant instant) {
  EngineDateBytes date{};
  if (!instant) return date;
  std::time_t t = static_cast<std::time_t>(*instant);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return date;
  date[0] = static_cast<uint8_t>(local.tm_year);
  date[1] = static_cast<uint8_t>(local.tm_mon + 1);
  date[2] = static_cast<uint8_t>(local.tm_mday);
  date[3] = static_cast<uint8_t>(local.tm_hour);
  date[4] = static_cast<uint8_t>(local.tm_min);
  date[5] = static_cast<uint8_t>(local.tm_sec);
  return date;
}

Instant InstantOf(const EngineDateBytes& date) {
  if (date[1] == 0) return std::nullopt;
  auto clock = [&](int isdst) {
    std::tm local{};
    local.tm_year = date[0];
    local.tm_mon = date[1] - 1;
    local.tm_mday = date[2];
    local.tm_hour = date[3];
    local.tm_min = date[4];
    local.tm_sec = date[5];
    local.tm_isdst = isdst;
    return std::mktime(&local);
  };
  // Summer time comes first in the repeated hour; elsewhere it may not exist.
  std::time_t summer = clock(1);
  EngineDateBytes back = EngineDateOf(static_cast<int64_t>(summer));
  if (std::equal(back.begin(), back.begin() + 6, date.begin())) return static_cast<int64_t>(summer);
  return static_cast<int64_t>(clock(-1));
}

// A date-time value counts days from 1899-12-30 in local clock time.
double OleDateOf(Instant instant) {
  if (!instant) return 0;
  std::time_t t = static_cast<std::time_t>(*instant);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  constexpr double kOleEpochDays = 25569;  // 1899-12-30 to 1970-01-01
  // The zone offset turns the instant into local clock seconds before the division: 129600 at
  // offset 0 is 1.5 days, so 25570.5.
  return static_cast<double>(t + local.tm_gmtoff) / 86400.0 + kOleEpochDays;
}

Project::Project(ProjectType type, int32_t sessionToContinue) : type_(type), sessionToContinue_(sessionToContinue) {
  // Find and Own go down only through folders, so the root has to be one before the first lookup.
  root_.IsDir = true;
  root_.Attributes = eaDirectory;
}

// Copies the root and its list of items but not the items, which both projects then share. A later
// change here goes through Own, which copies what it touches, so the snapshot keeps its state.
// Event handlers are not carried over.
std::shared_ptr<const Project> Project::Snapshot() const {
  auto copy = std::make_shared<Project>(type_, sessionToContinue_);
  copy->rawDataFile_ = rawDataFile_;
  copy->root_.Attributes = root_.Attributes;
  copy->root_.Modification = root_.Modification;
  copy->root_.Creation = root_.Creation;
  copy->root_.Access = root_.Access;
  if (root_.Children.folder_)
    copy->root_.Children.folder_ = std::make_unique<ChildList::Folder>(*root_.Children.folder_);
  copy->fileSectorBytes_ = fileSectorBytes_;
  copy->fileCount_ = fileCount_;
  return copy;
}

const TreeNode* Project::Find(std::u16string_view path) const {
  const TreeNode* node = &root_;
  for (const std::u16string& name : SplitTreePath(path)) {
    node = node->IsDir ? node->Child(name) : nullptr;
    if (node == nullptr) return nullptr;
  }
  return node;
}

// Unshares each item from the root down to the path's end. The root needs no check, as Snapshot
// gives its copy a root of its own.
TreeNode* Project::Own(std::u16string_view path) {
  TreeNode* node = &root_;
  for (const std::u16string& name : SplitTreePath(path)) {
    node = node->IsDir ? node->OwnChild(name) : nullptr;
    if (node == nullptr) return nullptr;
  }
  return node;
}

// Goes through Own rather than Find because callers add, remove or rename items in the folder they
// get.
TreeNode* Project::FindDir(std::u16string_view path) {
  TreeNode* node = Own(path);
  return node != nullptr && node->IsDir ? node : nullptr;
}

int32_t Project::DirExists(std::u16string_view path) const {
  const TreeNode* node = Find(path);
  return node != nullptr && node->IsDir ? cdDirExists : cdItemNotFound;
}

int32_t Project::CreateDir(std::u16string_view name, std::u16string_view destination) {
  TreeNode* parent = FindDir(destination);
  if (parent == nullptr) return cdItemNotFound;
  if (!ValidItemName(name)) return cdBadParameter;
  if (parent->Child(name) != nullptr) return cdDirExists;
  std::vector<std::u16string> names = SplitTreePath(destination);
  // The names count the levels above the new folder: in the root there are none, so it lies at
  // level 1.
  if (static_cast<int>(names.size()) + 1 > NestingLimit(type_)) return cdNestingTooDeep;
  names.emplace_back(name);
  auto node = std::make_unique<TreeNode>();
  node->Name = std::u16string(name);
  node->IsDir = true;
  node->Attributes = eaDirectory;
  node->Modification = node->Creation = node->Access = static_cast<int64_t>(std::time(nullptr));
  parent->Adopt(std::move(node));
  // Reported once the folder is in the tree, so a handler that looks the path up finds it.
  if (events_.DirCreated) events_.DirCreated(JoinTreePath(names));
  return cdOk;
}

// Moves dir and dirPath down together, one name at a time, making folders that are not there. The
// two must name the same folder on entry, since CreateDir finds the parent by path. On failure
// they stay at the last folder reached, and folders made so far remain.
int32_t Project::MakeDirChain(TreeNode*& dir, std::u16string& dirPath, const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    if (const TreeNode* existing = dir->Child(name)) {
      if (!existing->IsDir) return cdNameExists;
    } else if (int32_t code = CreateDir(name, dirPath); code != cdOk) {
      return code;
    }
    // An existing folder may still be shared with a snapshot, and the caller is about to add to
    // it.
    dir = dir->OwnChild(name);
    dirPath = (dirPath == u"\\" ? u"" : dirPath) + u"\\" + name;
  }
  return cdOk;
}

namespace {

// A path handed over as text: each byte of a name that was not UTF-8 came as
// a lone surrogate, and goes back to that byte.
fs::path SourcePathOf(std::u16string_view source) { return fs::path(StringToFileName(source)); }

// The tree's name of one part of a source path, as an added folder's entries get theirs.
std::u16string TreeNameOfPart(const fs::path& part) {
  bool renamed = false;
  return TreeNameOf(part.string(), renamed);
}

}  // namespace

int32_t Project::AddFile(const JobControl& wait, std::u16string_view source, std::u16string_view destination,
                         std::u16string_view fileName, int32_t savePath) {
  fs::path sourcePath = SourcePathOf(source);
  if (source.empty()) return cdInvalidSourcePath;
  const std::optional<LookedFile> looked = LookAtFile(wait, sourcePath.string());
  if (!looked) return cdAborted;
  if (!looked->Regular) return cdInvalidSourcePath;
  // A raw project only remembers the file; destination and name play no part, and a later file
  // replaces it.
  if (type_ == ptRaw) {
    rawDataFile_ = sourcePath.string();
    return cdOk;
  }
  TreeNode* dir = FindDir(destination.empty() ? u"\\" : destination);
  if (dir == nullptr) return cdItemNotFound;
  std::u16string dirPath = JoinTreePath(SplitTreePath(destination));
  // The folders to make below the destination: for "/data/music/a.flac", spWholePath gives data
  // and music, and spParentDirOnly gives music.
  std::vector<std::u16string> keep;
  if (savePath == spWholePath)
    for (const auto& part : sourcePath.parent_path().relative_path()) keep.push_back(TreeNameOfPart(part));
  else if (savePath == spParentDirOnly && sourcePath.has_parent_path())
    keep.push_back(TreeNameOfPart(sourcePath.parent_path().filename()));
  if (int32_t code = MakeDirChain(dir, dirPath, keep); code != cdOk) return code;
  std::u16string name = fileName.empty() ? TreeNameOfPart(sourcePath.filename()) : std::u16string(fileName);
  return AddSourceFile(sourcePath.string(), looked->Info, looked->Attributes, *dir, dirPath, name);
}

int32_t Project::AddSourceFile(const std::string& source, const struct stat& info, uint32_t attributes, TreeNode& dir,
                               const std::u16string& dirPath, const std::u16string& name) {
  if (type_ == ptRaw) {  // a raw project takes the file as its data, not as an item
    rawDataFile_ = source;
    return cdOk;
  }
  if (!ValidItemName(name)) return cdBadParameter;
  // Folders count as well as files, and case does not: the tree has one item per folded name.
  if (dir.Child(name) != nullptr) return cdNameExists;
  auto node = std::make_unique<TreeNode>();
  node->Name = name;
  node->SetSource(source, recentSourceFolder_);
  FillFromSource(*node, info, attributes);
  const TreeNode& added = dir.Adopt(std::move(node));
  // The size must be filled in by now, since CountFiles reads it; the event follows, so a handler
  // sees the item and the totals together.
  CountFiles(added, 1);
  if (events_.FileAdded) events_.FileAdded((dirPath == u"\\" ? u"" : dirPath) + u"\\" + name, added);
  return cdOk;
}

namespace {

// Whether the request's attribute filter lets an item of the folder in.
bool Admitted(const SourceItem& item, const AddDirRequest& request) {
  // An item is refused for having an attribute the request does not name: when only eaReadOnly is
  // asked for, a hidden file stays out and a file without attributes gets in. The directory bit is
  // not held against a folder, and 127 lets everything in.
  return request.Attributes == 127 || (item.Attributes & ~request.Attributes & ~eaDirectory) == 0;
}

// Whether the request asks for an item its attribute filter lets in.
bool Asked(const SourceItem& item, const AddDirRequest& request) {
  if (!Admitted(item, request)) return false;
  // The file spec is not applied to folders; whether they are asked for depends on Recursive
  // alone.
  return item.IsDir() ? request.Recursive : MatchesSpec(request.FileSpec, item.Name);
}

std::u16string Folded(std::u16string name) {
  std::transform(name.begin(), name.end(), name.begin(), FoldAscii);
  return name;
}

// Whether the folder holds names the tree cannot tell apart (differing only
// in case), among themselves or from what the tree folder has under another
// spelling: adding it would lose one of them.
bool HasCaseClash(SourceWalk& walk, const std::vector<SourceItem>& items, const TreeNode* dir,
                  const AddDirRequest& request) {
  // Maps each folded name to the spelling met first, starting with the tree's own items. "Readme"
  // and "README" share one key but differ in spelling, which is a clash; the same spelling is
  // none, as folders merge and files already there are skipped.
  std::map<std::u16string, std::u16string> spellings;
  if (dir != nullptr)
    for (const auto& child : dir->Children) spellings.emplace(Folded(child->Name.str()), child->Name.str());
  for (const SourceItem& item : items) {
    // Items that would not be added cannot clash, so the tests are those AddFolderContents makes.
    if (!Asked(item, request) || !walk.Takes(item)) continue;
    auto [spelling, fresh] = spellings.emplace(Folded(item.Name), item.Name);
    if (!fresh && spelling->second != item.Name) return true;
    if (!item.IsDir()) continue;
    std::optional<std::vector<SourceItem>> inner = walk.Enter(item);
    if (inner && HasCaseClash(walk, *inner, dir != nullptr ? dir->Child(item.Name) : nullptr, request)) return true;
  }
  return false;
}

}  // namespace

int32_t Project::AddFolderContents(SourceWalk& walk, const std::vector<SourceItem>& items, TreeNode* dir,
                                   const std::u16string& dirPath, const AddDirRequest& request) {
  bool tooDeep = false;
  for (const SourceItem& item : items) {
    // A file whose name is already in the tree is passed over without an error, while a folder
    // goes on, so that its contents are merged.
    if (!Asked(item, request) || !walk.Takes(item) || (!item.IsDir() && dir->Child(item.Name) != nullptr)) continue;
    int32_t code = item.IsDir() ? AddSubFolder(walk, item, dir, dirPath, request)
                                : AddSourceFile(item.Path, item.Info, item.Attributes, *dir, dirPath, item.Name);
    // Only a folder too deep is left out: its siblings and what lies above it are added.
    tooDeep = tooDeep || code == cdNestingTooDeep;
    // Other codes end the add at once; what was added before stays in the tree.
    if (code != cdOk && code != cdNestingTooDeep) return code;
  }
  return tooDeep ? cdNestingTooDeep : cdOk;
}

int32_t Project::AddSubFolder(SourceWalk& walk, const SourceItem& folder, TreeNode* dir, std::u16string dirPath,
                              const AddDirRequest& request) {
  // Opened before anything is made: a folder the walk does not enter leaves no empty folder behind
  // and does not stop its siblings.
  std::optional<std::vector<SourceItem>> items = walk.Enter(folder);
  if (!items) return cdOk;
  // Asked before MakeDirChain, after which the folder is there in either case. That call moves
  // only this method's own copies of dir and dirPath.
  const bool made = dir->Child(folder.Name) == nullptr;
  if (int32_t code = MakeDirChain(dir, dirPath, {folder.Name}); code != cdOk) return code;
  if (made) TakeFolderSource(*dir, folder);
  return AddFolderContents(walk, *items, dir, dirPath, request);
}

// A folder made for one on the PC has its times, and its source, whose owner and permissions the
// layout gives it as it gives a file's. A folder of the tree met by the add keeps its own.
void Project::TakeFolderSource(TreeNode& made, const SourceItem& folder) {
  made.SetSource(folder.Path, recentSourceFolder_);
  made.Modification = folder.Info.st_mtime;
  made.Creation = folder.Info.st_ctime;
  made.Access = folder.Info.st_atime;
}

int32_t Project::AddDir(const JobControl& wait, const AddDirRequest& request, std::vector<std::u16string>& warnings) {
  fs::path sourcePath = SourcePathOf(request.Source);
  if (request.Source.empty()) return cdInvalidSourcePath;
  const std::optional<bool> folder = BoundedCall(wait, [path = sourcePath] {
    std::error_code error;
    // With the error code a failing query does not throw and counts as not a folder.
    return fs::is_directory(path, error);
  });
  if (!folder) return cdAborted;
  if (!*folder) return cdInvalidSourcePath;
  // "/data/music/" has an empty last part; without this step the parent-only choice below would
  // keep an empty name.
  if (sourcePath.filename().empty()) sourcePath = sourcePath.parent_path();
  TreeNode* dir = FindDir(request.Destination.empty() ? u"\\" : request.Destination);
  if (dir == nullptr) return cdItemNotFound;
  std::u16string dirPath = JoinTreePath(SplitTreePath(request.Destination));
  std::vector<std::u16string> keep;
  if (request.Save == spWholePath)
    for (const auto& part : sourcePath.relative_path()) keep.push_back(TreeNameOfPart(part));
  else if (request.Save == spParentDirOnly) keep.push_back(TreeNameOfPart(sourcePath.filename()));
  // Where the contents will land if those folders are already there, else null. Nothing is made
  // yet, so a clash found below leaves the tree unchanged.
  const TreeNode* target = dir;
  for (const std::u16string& part : keep) target = target != nullptr ? target->Child(part) : nullptr;
  {
    SourceWalk look(wait, sourcePath.string(), nullptr);
    std::optional<std::vector<SourceItem>> looked = look.Enter(sourcePath.string());
    const bool clash = looked && HasCaseClash(look, *looked, target, request);
    // Asked before the clash result, which an aborted look may not have worked out in full.
    if (look.Aborted()) return cdAborted;
    if (clash) return cdNameExists;
  }
  SourceWalk walk(wait, sourcePath.string(), [&warnings](const std::u16string& text) { warnings.push_back(text); });
  std::optional<std::vector<SourceItem>> items = walk.Enter(sourcePath.string());
  if (walk.Aborted()) return cdAborted;
  if (!items) return cdInvalidSourcePath;
  if (int32_t code = MakeDirChain(dir, dirPath, keep); code != cdOk) return code;
  const int32_t code = AddFolderContents(walk, *items, dir, dirPath, request);
  // A folder not entered counts as cdOk in AddSubFolder, so the walk itself is asked whether it
  // was aborted.
  return walk.Aborted() ? cdAborted : code;
}

// Reports files only: a folder leads to one event for each file below it and none of its own. It
// must run while the node is still in the tree.
void Project::ReportRemoved(const TreeNode& node, const std::u16string& parentPath) {
  std::u16string fullPath = (parentPath == u"\\" ? u"" : parentPath) + u"\\" + node.Name;
  if (!node.IsDir) {
    if (events_.FileRemoved) events_.FileRemoved(fullPath, parentPath, node.Name.str());
    return;
  }
  for (const auto& child : node.Children) ReportRemoved(*child, fullPath);
}

int32_t Project::RemoveDir(std::u16string_view path) {
  std::vector<std::u16string> names = SplitTreePath(path);
  if (names.empty()) return cdNotAllowed;
  std::u16string name = names.back();
  names.pop_back();
  TreeNode* parent = FindDir(JoinTreePath(names));
  const TreeNode* dir = parent != nullptr ? parent->Child(name) : nullptr;
  if (dir == nullptr || !dir->IsDir) return cdItemNotFound;
  // Reporting and counting read the subtree, which Remove may free, so Remove comes last.
  ReportRemoved(*dir, JoinTreePath(names));
  CountFiles(*dir, -1);
  parent->Remove(dir);
  return cdOk;
}

int32_t Project::RemoveFile(std::u16string_view name, std::u16string_view destination) {
  TreeNode* parent = FindDir(destination.empty() ? u"\\" : destination);
  const TreeNode* file = parent != nullptr ? parent->Child(name) : nullptr;
  if (file == nullptr || file->IsDir) return cdItemNotFound;
  ReportRemoved(*file, JoinTreePath(SplitTreePath(destination)));
  CountFiles(*file, -1);
  parent->Remove(file);
  return cdOk;
}

// The destination is a new name, or a full path in the same folder: items are
// renamed, not moved.
int32_t Project::Rename(std::u16string_view source, std::u16string_view destination, bool dir) {
  std::vector<std::u16string> names = SplitTreePath(source);
  const TreeNode* found = Find(source);
  if (names.empty() || found == nullptr || found->IsDir != dir) return cdItemNotFound;
  std::vector<std::u16string> target = SplitTreePath(destination);
  if (target.empty() || !ValidItemName(target.back())) return cdBadParameter;
  const std::u16string name = names.back();
  names.pop_back();
  // Any separator makes the destination a path, whose folder must be the source's, case aside.
  // From "\Music\a.txt", "\MUSIC\b.txt" is taken and "\Other\b.txt" is not; a bare "b.txt" skips
  // the test.
  if (destination.find(u'\\') != std::u16string_view::npos) {
    std::vector<std::u16string> targetFolder(target.begin(), target.end() - 1);
    if (!std::equal(names.begin(), names.end(), targetFolder.begin(), targetFolder.end(), SameName))
      return cdNotSupported;
  }
  TreeNode* parent = FindDir(JoinTreePath(names));
  TreeNode* node = parent->OwnChild(name);
  // Looked up after OwnChild, which may have replaced the item: an address taken before would not
  // equal node. The comparison lets a rename change only the case, as from "readme" to "README".
  const TreeNode* clash = parent->Child(target.back());
  if (clash != nullptr && clash != node) return cdNameExists;
  parent->RenameChild(*node, target.back());
  return cdOk;
}

void Project::ClearAll() {
  // The totals are reset by hand with the tree, as no CountFiles runs here, and no removal is
  // reported.
  root_.ClearChildren();
  fileSectorBytes_ = 0;
  fileCount_ = 0;
  rawDataFile_.clear();
}

int32_t Project::SetAttributes(std::u16string_view path, uint32_t attributes) {
  TreeNode* node = Own(path);
  if (node == nullptr || node == &root_) return cdItemNotFound;
  // The directory bit follows what the item is, whatever the caller passes.
  node->Attributes = (attributes & ~eaDirectory) | (node->IsDir ? uint32_t{eaDirectory} : 0u);
  return cdOk;
}

int32_t Project::SetTimes(std::u16string_view path, Instant creation, Instant modification, Instant access) {
  TreeNode* node = Own(path);
  if (node == nullptr || node == &root_) return cdItemNotFound;
  node->Creation = creation;
  node->Modification = modification;
  node->Access = access;
  return cdOk;
}

int32_t Project::SetUserParam(std::u16string_view path, void* param) {
  TreeNode* node = Own(path);
  if (node == nullptr || node == &root_) return cdItemNotFound;
  node->UserParam = param;
  return cdOk;
}

namespace {
// Goes depth first in list order. The root comes in as an empty path, so files get paths such as
// "\a\b.txt"; folders are not visited, and empty ones leave no trace.
void VisitFiles(const TreeNode& dir, const std::u16string& dirPath,
                const std::function<void(const std::u16string&, const TreeNode&)>& visit) {
  for (const auto& child : dir.Children) {
    std::u16string path = dirPath + u"\\" + child->Name;
    if (child->IsDir) VisitFiles(*child, path, visit);
    else visit(path, *child);
  }
}
}  // namespace

void Project::ForEachFile(const std::function<void(const std::u16string&, const TreeNode&)>& visit) const {
  VisitFiles(root_, u"", visit);
}

void Project::CountFiles(const TreeNode& item, int sign) {
  if (item.IsDir) {
    for (const auto& child : item.Children) CountFiles(*child, sign);
    return;
  }
  // Each file is rounded up to whole 2048-byte sectors: 0 stays 0, 1 gives 2048 and 2049 gives
  // 4096. An item must be taken out with the size it was counted with, or the total drifts.
  fileSectorBytes_ += sign * static_cast<int64_t>((item.Size + 2047) / 2048 * 2048);
  // For -1 the cast wraps round, and adding it takes one off the count.
  fileCount_ += static_cast<std::size_t>(sign);
}

// Adds up the exact sizes by walking the tree on each call: two files of one byte give 2 here but
// 4096 in fileSectorBytes_.
uint64_t Project::TotalSize() const {
  uint64_t total = 0;
  ForEachFile([&](const std::u16string&, const TreeNode& file) { total += file.Size; });
  return total;
}

}  // namespace qel
