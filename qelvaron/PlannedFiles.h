#pragma once
// The files of a prepared image, in the order they lie on the disc: each
// one's disc path, source path and laid-out size. The list is held while the
// image is written, for trees of many thousand files: the paths lie in large
// blocks of text, the files of one folder share the folder's part, and a name
// the disc and the source have alike is kept once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// A file of the list; its text lies in the list's blocks and stays put as
// long as the list.
class PlannedFile {
 public:
  std::u16string DiscPath() const;
  std::string Source() const;  // UTF-8
  uint64_t Size() const { return size_; }
  void SetSize(uint64_t size) { size_ = size; }

 private:
  friend class PlannedFileList;
  PlannedFile(const char* text, uint64_t size) : text_(text), size_(size) {}
  const char* text_;  // see PlannedFileList::Add
  uint64_t size_;
};

class PlannedFileList {
 public:
  using Files = std::vector<PlannedFile>;
  Files::const_iterator begin() const { return files_.begin(); }
  Files::const_iterator end() const { return files_.end(); }
  std::size_t size() const { return files_.size(); }
  const PlannedFile& operator[](std::size_t index) const { return files_[index]; }

  void Reserve(std::size_t count) { files_.reserve(count); }
  const PlannedFile& Add(std::u16string_view discPath, std::string_view source, uint64_t size);
  void SetSize(std::size_t index, uint64_t size) { files_[index].SetSize(size); }
  // Puts the files in the order of `order`, which holds each file's index once.
  void Reorder(const std::vector<std::size_t>& order);

 private:
  char* Room(std::size_t bytes);
  const char* Folder(std::u16string_view discFolder, std::string_view sourceFolder);
  Files files_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockSize_ = 0, blockUsed_ = 0;  // of the last block
  const char* lastFolder_ = nullptr;
};

using PlannedFiles = std::shared_ptr<const PlannedFileList>;

}  // namespace qel
