#pragma once
// A file written beside its target through bounded calls (see BoundedCall.h): a folder on a share
// that stopped answering holds the bounded-call thread, never the writer, whose wait an abort
// ends. The file a call given up on still uses goes, its temporary removed, once that call returns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qelvaron/BoundedCall.h"
#include "qelvaron/DurableFile.h"

namespace qel {

class BoundedOutput {
 public:
  explicit BoundedOutput(const JobControl& wait) : wait_(wait), file_(std::make_shared<WritableFile>()) {}
  BoundedOutput(const BoundedOutput&) = delete;
  BoundedOutput& operator=(const BoundedOutput&) = delete;
  // Removes the temporary unless it was put in place.
  ~BoundedOutput();

  // As WritableFile's; false also once aborted.
  bool CreateBeside(const std::string& target);
  // The same, the temporary's path going to `path`.
  bool CreateBeside(const std::string& target, std::string& path);
  bool WriteAt(const uint8_t* data, std::size_t size, int64_t offset);
  bool Sync();
  bool PlaceAt(const std::string& target);

  // Runs `step` (which owns what it uses) on the file; its result, or nothing once aborted.
  template <typename Step>
  auto Run(Step step) -> std::optional<decltype(step(std::declval<WritableFile&>()))> {
    return BoundedCall(wait_, [file = file_, step = std::move(step)]() mutable { return step(*file); });
  }

  bool Aborted() const { return wait_.AbortRequested(); }
  // What the file's steps found (a full disk, a refused folder); read only when not aborted.
  const WritableFile& File() const { return *file_; }

 private:
  const JobControl& wait_;
  std::shared_ptr<WritableFile> file_;
  std::shared_ptr<std::vector<uint8_t>> piece_;  // the bytes of the last write
};

}  // namespace qel
