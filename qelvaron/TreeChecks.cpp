#include "qelvaron/TreeChecks.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"
#include "qelvaron/JolietNames.h"

namespace qel {

namespace {

// No name of this many bytes or fewer is cut in the Joliet tree: none has more characters.
constexpr std::size_t kNeverCutBytes = 103;

// A Rock Ridge name or link target of more bytes than this may not fit its directory record
// beside the other fields (the longest ISO 9660 name, the attributes, the times): it goes on in
// a continuation area, which the image library may miscount when a folder holds many.
constexpr std::size_t kInRecordBytes = 100;

// A folder's names as the image library holds them (UTF-8), each with whether it is a folder's.
using FolderNames = std::vector<std::pair<const char*, bool>>;

// A cut name, and any name of its folder that its cut form meets, which the image library
// renames too: each is named by its path.
void NameCutInJoliet(const std::string& folder, const FolderNames& names, std::vector<std::u16string>& cut) {
  if (std::none_of(names.begin(), names.end(),
                   [](const auto& name) { return std::strlen(name.first) > kNeverCutBytes; }))
    return;
  std::vector<std::u32string> forms;
  std::set<std::u32string> cutForms;
  for (const auto& [name, isFolder] : names) {
    const std::u32string given = CodePoints(Utf8ToString(name));
    forms.push_back(JolietForm(given, isFolder));
    if (forms.back().size() != given.size()) cutForms.insert(forms.back());
  }
  if (cutForms.empty()) return;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (cutForms.contains(forms[i])) cut.push_back(Utf8ToString(folder + "\\" + names[i].first));
}

bool NeedsContinuation(IsoNode* node) {
  if (std::strlen(iso_node_get_name(node)) > kInRecordBytes) return true;
  return ISO_NODE_IS_SYMLINK(node) &&
         std::strlen(iso_symlink_get_dest(reinterpret_cast<IsoSymlink*>(node))) > kInRecordBytes;
}

// A folder with Rock Ridge names that go on in a continuation area, and how many.
struct ContinuedFolder {
  IsoDir* Folder;
  std::string Path;
  std::size_t Names;
};

// What the walk found: the names Joliet cuts, and the folders with continued Rock Ridge names.
struct Findings {
  bool Joliet = false, RockRidge = false;
  std::vector<std::u16string> CutInJoliet;
  std::vector<ContinuedFolder> Continued;
};

void Walk(IsoDir* dir, const std::string& path, Findings& found) {
  IsoDirIter* items = nullptr;
  if (iso_dir_get_children(dir, &items) < 0) return;
  std::vector<IsoDir*> folders;
  FolderNames names;
  std::size_t continued = 0;
  for (IsoNode* node = nullptr; iso_dir_iter_next(items, &node) == 1;) {
    const bool isFolder = ISO_NODE_IS_DIR(node);
    if (found.Joliet) names.emplace_back(iso_node_get_name(node), isFolder);
    if (found.RockRidge && NeedsContinuation(node)) ++continued;
    if (isFolder) folders.push_back(reinterpret_cast<IsoDir*>(node));
  }
  iso_dir_iter_free(items);
  NameCutInJoliet(path, names, found.CutInJoliet);
  if (continued > 0) found.Continued.push_back({dir, path.empty() ? "\\" : path, continued});
  for (IsoDir* folder : folders)
    Walk(folder, path + "\\" + iso_node_get_name(reinterpret_cast<IsoNode*>(folder)), found);
}

// A node of the same kind and name as `node` in `target`, holding no data: the folders'
// records come out as in the image itself.
int AddLike(IsoImage* shadow, IsoDir* target, IsoNode* node, IsoNode*& added) {
  const char* name = iso_node_get_name(node);
  added = nullptr;
  if (ISO_NODE_IS_DIR(node)) return iso_image_add_new_dir(shadow, target, name, reinterpret_cast<IsoDir**>(&added));
  if (ISO_NODE_IS_SYMLINK(node))
    return iso_image_add_new_symlink(shadow, target, name, iso_symlink_get_dest(reinterpret_cast<IsoSymlink*>(node)),
                                     reinterpret_cast<IsoSymlink**>(&added));
  if (iso_node_get_type(node) == LIBISO_SPECIAL)
    return iso_image_add_new_special(shadow, target, name, iso_node_get_mode(node),
                                     iso_special_get_dev(reinterpret_cast<IsoSpecial*>(node)),
                                     reinterpret_cast<IsoSpecial**>(&added));
  // The stream takes a buffer of its own, though it reads none of it.
  auto* buffer = static_cast<unsigned char*>(std::malloc(1));
  IsoStream* empty = nullptr;
  if (int made = iso_memory_stream_new(buffer, 0, &empty); made < 0) {
    std::free(buffer);
    return made;
  }
  int result = iso_image_add_new_file(shadow, target, name, empty, reinterpret_cast<IsoFile**>(&added));
  if (result < 0) iso_stream_unref(empty);
  return result;
}

// Copies a folder's items into `to`, and with `deep` what its folders hold.
bool CopyFolder(IsoImage* shadow, IsoDir* from, IsoDir* to, bool deep) {
  IsoDirIter* items = nullptr;
  if (to == nullptr || iso_dir_get_children(from, &items) < 0) return false;
  bool copied = true;
  for (IsoNode* node = nullptr; copied && iso_dir_iter_next(items, &node) == 1;) {
    IsoNode* added = nullptr;
    copied = AddLike(shadow, to, node, added) >= 0;
    if (copied) iso_node_set_hidden(added, iso_node_get_hidden(node));
    if (copied && deep && ISO_NODE_IS_DIR(node))
      copied = CopyFolder(shadow, reinterpret_cast<IsoDir*>(node), reinterpret_cast<IsoDir*>(added), deep);
  }
  iso_dir_iter_free(items);
  return copied;
}

// Where the copy of `from` goes in the shadow image: the root for the root, else a folder of its
// name in the root, so that its records are laid out as a folder's, not as the root's.
IsoDir* PlaceFor(IsoImage* shadow, IsoDir* from) {
  IsoDir* root = iso_image_get_root(shadow);
  auto* node = reinterpret_cast<IsoNode*>(from);
  if (reinterpret_cast<IsoNode*>(iso_node_get_parent(node)) == node) return root;
  IsoDir* place = nullptr;
  return iso_image_add_new_dir(shadow, root, iso_node_get_name(node), &place) < 0 ? nullptr : place;
}

// Writes the folders of `from` (the whole tree with `deep`, else that folder's own items only),
// without the files' data, to their end: the image library finds there a folder area it laid out
// wrong, and then gives fewer blocks than it counted. Nothing when the copy cannot be made or
// laid out.
std::optional<bool> FoldersWriteWhole(IsoDir* from, bool deep, IsoWriteOpts* options) {
  IsoImage* shadow = nullptr;
  if (iso_image_new("", &shadow) < 0) return std::nullopt;
  iso_image_set_ignore_aclea(shadow, 3);
  burn_source* source = nullptr;
  std::optional<bool> whole;
  if (CopyFolder(shadow, from, PlaceFor(shadow, from), deep) &&
      iso_image_create_burn_source(shadow, options, &source) >= 0) {
    const off_t blocks = source->get_size(source) / 2048;
    off_t read = 0;
    unsigned char block[2048];
    while (source->read_xt(source, block, sizeof block) == static_cast<int>(sizeof block)) ++read;
    whole = read == blocks;
    if (source->cancel != nullptr) source->cancel(source);
    if (source->free_data != nullptr) source->free_data(source);
    std::free(source);
  }
  iso_image_unref(shadow);
  return whole;
}

// The folder the image library lays out wrong on its own; where none does, the one with the most
// continued names (the fault then lies in how the folders meet).
std::string FolderAtFault(std::vector<ContinuedFolder>& folders, IsoWriteOpts* options) {
  std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.Names > b.Names; });
  for (const ContinuedFolder& folder : folders)
    if (FoldersWriteWhole(folder.Folder, false, options) == false) return folder.Path;
  return folders.front().Path;
}

}  // namespace

int32_t CheckTrees(IsoImage* image, IsoWriteOpts* options, bool joliet, bool rockRidge,
                   std::vector<std::u16string>& cutInJoliet) {
  if (!joliet && !rockRidge) return cdOk;
  Findings found;
  found.Joliet = joliet;
  found.RockRidge = rockRidge;
  Walk(iso_image_get_root(image), "", found);
  cutInJoliet = std::move(found.CutInJoliet);
  // Only a folder with names in a continuation area can be miscounted: others are not written twice.
  if (found.Continued.empty()) return cdOk;
  const std::optional<bool> whole = FoldersWriteWhole(iso_image_get_root(image), true, options);
  if (!whole) return cdImageError;
  if (*whole) return cdOk;
  SetCodeDetail(cdRockRidgeFolderTooFull, Utf8ToString(FolderAtFault(found.Continued, options)));
  return cdRockRidgeFolderTooFull;
}

}  // namespace qel
