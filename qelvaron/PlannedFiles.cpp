#include "qelvaron/PlannedFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Unicode.h"

namespace qel {

namespace {

// Large enough that the blocks come straight from the system and go back to
// it with the list; a path longer than this gets a block of its own.
constexpr std::size_t kBlockBytes = 256 * 1024;

// A file's disc name is its source name, read as UTF-8.
constexpr uint32_t kSourceName = UINT32_MAX;

// A file's or a folder's text: this head, the source part (UTF-8), then the
// disc part (UTF-16) unless it is the source part read as UTF-8.
struct Head {
  const char* Folder;  // a folder's text (none in a folder's own)
  uint32_t SourceBytes, DiscUnits;
};

Head HeadAt(const char* text) {
  Head head{};
  std::memcpy(&head, text, sizeof(head));
  return head;
}

std::string_view SourcePart(const char* text) { return {text + sizeof(Head), HeadAt(text).SourceBytes}; }

std::u16string DiscPart(const char* text) {
  Head head = HeadAt(text);
  if (head.DiscUnits == kSourceName) return Utf8ToString(SourcePart(text));
  std::u16string part(head.DiscUnits, u'\0');
  std::memcpy(part.data(), text + sizeof(Head) + head.SourceBytes, part.size() * sizeof(char16_t));
  return part;
}

bool SameDiscPart(const char* folder, std::u16string_view discFolder) {
  Head head = HeadAt(folder);
  return head.DiscUnits == discFolder.size() &&
         std::memcmp(folder + sizeof(Head) + head.SourceBytes, discFolder.data(), discFolder.size() * 2) == 0;
}

// Splits a path after its last separator: the folder keeps the separator.
template <typename Text>
std::pair<Text, Text> AtLastSeparator(Text path, typename Text::value_type separator) {
  std::size_t at = path.rfind(separator);
  std::size_t cut = at == Text::npos ? 0 : at + 1;
  return {path.substr(0, cut), path.substr(cut)};
}

std::size_t TextBytes(std::string_view source, std::u16string_view disc) {
  return sizeof(Head) + source.size() + disc.size() * sizeof(char16_t);
}

// Lays out a head, then its source part and disc part (none when the disc part
// is the source part) in room of TextBytes.
const char* WriteText(char* room, const Head& head, std::string_view source, std::u16string_view disc) {
  std::memcpy(room, &head, sizeof(head));
  std::memcpy(room + sizeof(Head), source.data(), source.size());
  if (!disc.empty()) std::memcpy(room + sizeof(Head) + source.size(), disc.data(), disc.size() * sizeof(char16_t));
  return room;
}

}  // namespace

std::u16string PlannedFile::DiscPath() const { return DiscPart(HeadAt(text_).Folder) + DiscPart(text_); }

std::string PlannedFile::Source() const {
  std::string path(SourcePart(HeadAt(text_).Folder));
  path += SourcePart(text_);
  return path;
}

char* PlannedFileList::Room(std::size_t bytes) {
  if (blocks_.empty() || blockUsed_ + bytes > blockSize_) {
    blockSize_ = std::max(bytes, kBlockBytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* room = blocks_.back().get() + blockUsed_;
  blockUsed_ += bytes;
  return room;
}

// The text of a file's folders; the files of one folder are added one after another.
const char* PlannedFileList::Folder(std::u16string_view discFolder, std::string_view sourceFolder) {
  if (lastFolder_ != nullptr && SourcePart(lastFolder_) == sourceFolder && SameDiscPart(lastFolder_, discFolder))
    return lastFolder_;
  Head head{nullptr, static_cast<uint32_t>(sourceFolder.size()), static_cast<uint32_t>(discFolder.size())};
  lastFolder_ = WriteText(Room(TextBytes(sourceFolder, discFolder)), head, sourceFolder, discFolder);
  return lastFolder_;
}

const PlannedFile& PlannedFileList::Add(std::u16string_view discPath, std::string_view source, uint64_t size) {
  auto [discFolder, discName] = AtLastSeparator(discPath, u'\\');
  auto [sourceFolder, sourceName] = AtLastSeparator(source, '/');
  const char* folder = Folder(discFolder, sourceFolder);
  bool sameName = Utf8ToString(sourceName) == discName;
  Head head{folder, static_cast<uint32_t>(sourceName.size()),
            sameName ? kSourceName : static_cast<uint32_t>(discName.size())};
  std::u16string_view discPart = sameName ? std::u16string_view() : discName;
  files_.push_back(PlannedFile(WriteText(Room(TextBytes(sourceName, discPart)), head, sourceName, discPart), size));
  return files_.back();
}

void PlannedFileList::Reorder(const std::vector<std::size_t>& order) {
  Files arranged;
  arranged.reserve(order.size());
  for (std::size_t index : order) arranged.push_back(files_[index]);
  files_.swap(arranged);
}

}  // namespace qel
