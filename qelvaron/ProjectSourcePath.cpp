/*
 * A copy shares its source's heap block and adds a holder; the destructor that drops the last
 * holder deletes the block.
 */
#include "qelvaron/ProjectSourcePath.h"

namespace qel {

SourcePath::SourcePath(std::string_view text, Kind kind) : block_(new Block{{1}, kind, std::string(text)}) {}

SourcePath::SourcePath(const SourcePath& other) : block_(other.block_) {
  if (block_ != nullptr) block_->Holders.fetch_add(1, std::memory_order_relaxed);
}

SourcePath::~SourcePath() {
  // Acquire-release order makes the other holders' use of the block happen before its deletion.
  if (block_ != nullptr && block_->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
}

const std::string& SourcePath::Text() const {
  static const std::string none;
  return block_ != nullptr ? block_->Text : none;
}

}  // namespace qel
