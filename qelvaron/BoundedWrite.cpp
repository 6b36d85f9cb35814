#include "qelvaron/BoundedWrite.h"

#include <thread>
#include <vector>

namespace qel {

BoundedOutput::~BoundedOutput() {
  if (Run([](WritableFile& file) {
        file.Discard();
        return true;
      }))
    return;
  // Aborted: the temporary's folder may not answer, so the file goes on a thread of its own.
  std::thread([file = std::move(file_)] {}).detach();
}

bool BoundedOutput::CreateBeside(const std::string& target) {
  std::string path;
  return CreateBeside(target, path);
}

bool BoundedOutput::CreateBeside(const std::string& target, std::string& path) {
  const std::optional<std::string> made = Run([target](WritableFile& file) -> std::optional<std::string> {
                                            std::string madePath;
                                            if (!file.CreateBeside(target, madePath)) return std::nullopt;
                                            return madePath;
                                          }).value_or(std::nullopt);
  if (!made) return false;
  path = *made;
  return true;
}

// The bytes are copied for the call, which may outlive the caller's buffer; the copy's room serves
// the next write unless a call given up on may still read it.
bool BoundedOutput::WriteAt(const uint8_t* data, std::size_t size, int64_t offset) {
  if (!piece_) piece_ = std::make_shared<std::vector<uint8_t>>();
  piece_->assign(data, data + size);
  const std::optional<bool> written =
      Run([piece = piece_, offset](WritableFile& file) { return file.WriteAt(piece->data(), piece->size(), offset); });
  if (!written) piece_.reset();
  return written.value_or(false);
}

bool BoundedOutput::Sync() {
  return Run([](WritableFile& file) { return file.Sync(); }).value_or(false);
}

bool BoundedOutput::PlaceAt(const std::string& target) {
  return Run([target](WritableFile& file) { return file.PlaceAt(target); }).value_or(false);
}

}  // namespace qel
