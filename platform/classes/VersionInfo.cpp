/*
 * Answers version queries from a block made in memory, and finds values in a block by walking its
 * nodes. The size call and the data call each build the block anew through VersionBlockOf, which
 * also sets the last error when there is none. A caller asks for the size, supplies a buffer of
 * that size and then queries the filled buffer. VerQueryValueW copies nothing: its results point
 * into that buffer, which must outlive them.
 */
#include "platform/classes/VersionInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/classes/Resources.h"
#include "platform/classes/VersionBlock.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"

namespace {

constexpr int kVersionInfoId = 1;

// One node of a version block: its key, its value and its children, all within the node.
struct TVersionNode {
  String key;
  // Offsets count from the start of the whole block, not of the node.
  size_t valueOffset = 0, valueLength = 0;  // bytes
  size_t valueUnits = 0;                    // as the header gives it
  size_t childrenOffset = 0, end = 0;
};

// Copied with memcpy because the address need not be aligned for a 16-bit read.
uint16_t WordAt(const uint8_t* block, size_t at) {
  uint16_t word;
  std::memcpy(&word, block + at, sizeof word);
  return word;
}

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t(3); }

// Reads the node at the given offset; the result is empty when its header, length or key does not
// fit below limit.
std::optional<TVersionNode> ReadNode(const uint8_t* block, size_t at, size_t limit) {
  if (at + 6 > limit) return std::nullopt;
  const size_t length = WordAt(block, at);
  // A length under 6 cannot cover the header, and refusing it also guarantees that the loop in
  // Child moves forward.
  if (length < 6 || at + length > limit) return std::nullopt;
  TVersionNode node;
  node.end = at + length;
  size_t pos = at + 6;
  for (;; pos += 2) {
    if (pos + 2 > node.end) return std::nullopt;
    const uint16_t c = WordAt(block, pos);
    if (c == 0) break;
    node.key += char16_t(c);
  }
  node.valueUnits = WordAt(block, at + 2);
  const bool text = WordAt(block, at + 4) == 1;
  node.valueOffset = Align4(pos + 2);
  // Text is counted in characters of two bytes, binary values in bytes.
  node.valueLength = text ? node.valueUnits * 2 : node.valueUnits;
  // A value that would run past the node counts as absent; the children are then looked for where
  // it would have begun.
  if (node.valueOffset + node.valueLength > node.end) node.valueLength = node.valueUnits = 0;
  node.childrenOffset = Align4(node.valueOffset + node.valueLength);
  return node;
}

// Scans the siblings in order and returns the first match; an unreadable sibling ends the search,
// as the next one's position depends on its length.
std::optional<TVersionNode> Child(const uint8_t* block, const TVersionNode& parent, const String& key) {
  for (size_t at = parent.childrenOffset; at < parent.end;) {
    const auto child = ReadNode(block, at, parent.end);
    if (!child) return std::nullopt;
    if (SameText(child->key, key)) return child;
    at = Align4(child->end);
  }
  return std::nullopt;
}

// The common controls are built into the program; their version is the environment's.
bool IsCommonControls(const String& fileName) {
  const size_t slash = fileName.find_last_of(u"/\\");
  return SameText(slash == String::npos ? fileName : fileName.substr(slash + 1), u"comctl32.dll") &&
         !IsLibraryAbsent(fileName);
}

std::string CommonControlsBlock() {
  // The masks keep both numbers below 65536, so BuildVersionBlock does not throw for them. Major 5
  // and minor 82 give "5.82".
  const EnvironmentProfile profile = Environment();
  const std::string version =
      std::to_string(profile.CommonControlsMajor & 0xFFFF) + "." + std::to_string(profile.CommonControlsMinor & 0xFFFF);
  return BuildVersionBlock({{"FileVersion", version}, {"ProductVersion", version}});
}

// The program's compiled-in version block, or empty.
std::string OwnVersionBlock() {
  HRSRC resource = FindResource(nullptr, kVersionInfoId, RT_VERSION);
  if (!resource) return std::string();
  return std::string(reinterpret_cast<const char*>(LoadResource(nullptr, resource)), SizeofResource(nullptr, resource));
}

bool IsProgramFile(const String& fileName, bool& exists) {
  struct stat file {
  }, program{};
  // Comparing device and inode recognises the program under another spelling of its path or
  // through a link. exists is set even when the answer is false, because VersionBlockOf picks its
  // error code by it.
  exists = stat(StringToUtf8(fileName).c_str(), &file) == 0;
  return exists && stat(StringToUtf8(GetModuleFileName(nullptr)).c_str(), &program) == 0 &&
         file.st_dev == program.st_dev && file.st_ino == program.st_ino;
}

std::string VersionBlockOf(const String& fileName) {
  bool exists = false;
  std::string block = IsProgramFile(fileName, exists) ? OwnVersionBlock() : std::string();
  // The file need not exist on disk for this case; the name decides.
  if (block.empty() && IsCommonControls(fileName)) block = CommonControlsBlock();
  if (block.empty()) SetLastError(exists ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_FILE_NOT_FOUND);
  return block;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(const String& fileName, DWORD* handle) {
  if (handle) *handle = 0;
  return DWORD(VersionBlockOf(fileName).size());
}

BOOL GetFileVersionInfoW(const String& fileName, DWORD, DWORD length, void* data) {
  const std::string block = VersionBlockOf(fileName);
  // VersionBlockOf has already set the last error here.
  if (block.empty()) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A short buffer still receives as many bytes as fit, but the call then fails with
  // ERROR_MORE_DATA.
  std::memcpy(data, block.data(), std::min<size_t>(length, block.size()));
  if (length < block.size()) {
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  return TRUE;
}

BOOL VerQueryValueW(const void* block, const String& subBlock, const void** buffer, UINT* length) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (!bytes || !buffer || !length) return FALSE;
  // The block's first word, its own length, bounds the walk, since the call has no size parameter;
  // the caller must pass a completely copied block.
  auto node = ReadNode(bytes, 0, WordAt(bytes, 0));
  for (size_t start = 0; node && start < subBlock.size();) {
    size_t end = subBlock.find(u'\\', start);
    if (end == String::npos) end = subBlock.size();
    // Empty parts are skipped, so "\" stays at the root, whose value is the fixed part.
    // "\VarFileInfo\Translation" steps down twice.
    if (end > start) node = Child(bytes, *node, subBlock.substr(start, end - start));
    start = end + 1;
  }
  // A node that exists but has no value, such as StringFileInfo, fails too; buffer and length are
  // then left unchanged.
  if (!node || node->valueLength == 0) return FALSE;
  *buffer = bytes + node->valueOffset;
  *length = UINT(node->valueUnits);
  return TRUE;
}
