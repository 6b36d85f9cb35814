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

bool BoundedOutput::WriteAt(const uint8_t* data, std::size_t size, int64_t offset) {
  return Run([bytes = std::vector<uint8_t>(data, data + size), offset](WritableFile& file) {
           return file.WriteAt(bytes.data(), bytes.size(), offset);
         })
      .value_or(false);
}

bool BoundedOutput::Sync() {
  return Run([](WritableFile& file) { return file.Sync(); }).value_or(false);
}

bool BoundedOutput::PlaceAt(const std::string& target) {
  return Run([target](WritableFile& file) { return file.PlaceAt(target); }).value_or(false);
}

}  // namespace qel
