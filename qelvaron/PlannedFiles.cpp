#include "qelvaron/PlannedFiles.h"

#include <algorithm>
#include <cstring>

namespace qel {

namespace {

// Large enough that the blocks come straight from the system and go back to
// it with the list; a path longer than this gets a block of its own.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

uint32_t PlannedFile::DiscPathLength() const {
  uint32_t length = 0;
  std::memcpy(&length, text_, sizeof(length));
  return length;
}

std::u16string PlannedFile::DiscPath() const {
  std::u16string path(DiscPathLength(), u'\0');
  std::memcpy(path.data(), text_ + sizeof(uint32_t), path.size() * sizeof(char16_t));
  return path;
}

const char* PlannedFile::Source() const { return text_ + sizeof(uint32_t) + DiscPathLength() * sizeof(char16_t); }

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

const PlannedFile& PlannedFileList::Add(std::u16string_view discPath, std::string_view source, uint64_t size) {
  auto length = static_cast<uint32_t>(discPath.size());
  std::size_t discBytes = discPath.size() * sizeof(char16_t);
  char* text = Room(sizeof(length) + discBytes + source.size() + 1);
  std::memcpy(text, &length, sizeof(length));
  std::memcpy(text + sizeof(length), discPath.data(), discBytes);
  std::memcpy(text + sizeof(length) + discBytes, source.data(), source.size());
  text[sizeof(length) + discBytes + source.size()] = '\0';
  files_.push_back(PlannedFile(text, size));
  return files_.back();
}

void PlannedFileList::Reorder(const std::vector<std::size_t>& order) {
  Files arranged;
  arranged.reserve(order.size());
  for (std::size_t index : order) arranged.push_back(files_[index]);
  files_.swap(arranged);
}

}  // namespace qel
