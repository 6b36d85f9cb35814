#pragma once
// A project item's source path held in eight bytes: a tree holds one for each
// of many thousand files, and the files added from one folder share its text.
// A tree's snapshots let go of theirs on a job's thread, so the count is atomic.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class SourcePath {
 public:
  // The whole path of a source, or a folder whose items add their own names.
  enum Kind : uint8_t { skWhole, skFolder };

  SourcePath() = default;
  SourcePath(std::string_view text, Kind kind);
  SourcePath(const SourcePath& other);
  SourcePath(SourcePath&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SourcePath& operator=(SourcePath other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SourcePath();

  explicit operator bool() const { return block_ != nullptr; }
  const std::string& Text() const;
  bool IsFolder() const { return block_ != nullptr && block_->PathKind == skFolder; }

 private:
  struct Block {
    std::atomic<uint32_t> Holders{1};
    Kind PathKind;
    std::string Text;
  };
  Block* block_ = nullptr;
};

static_assert(sizeof(SourcePath) == sizeof(void*));

}  // namespace qel
