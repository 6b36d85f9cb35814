#include "qelvaron/BoundedWrite.h"

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace qel {

namespace {

// How long an aborted writer waits for its temporary to go before leaving that to its thread.
constexpr auto kDropGrace = std::chrono::seconds(1);

}  // namespace

BoundedOutput::~BoundedOutput() {
  if (Run([](WritableFile& file) {
        file.Discard();
        return true;
      }))
    return;
  // Aborted: the temporary's folder may not answer, so the file goes on a thread of its own, waited
  // for a moment: on a share that answers, the temporary is gone once the caller returns.
  auto gone = std::make_shared<std::promise<void>>();
  std::future<void> dropped = gone->get_future();
  std::thread([file = std::move(file_), gone]() mutable {
    file.reset();
    gone->set_value();
  }).detach();
  dropped.wait_for(kDropGrace);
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
