#pragma once
// The first sectors of an ISO 9660 session (its descriptors and folders), read
// ahead of the UDF volume that needs their file extents and given out again
// after it. They wait in an unnamed temporary file: the folders of a tree of
// many files would otherwise be held in memory while the whole image is written.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class SessionHead {
 public:
  SessionHead() = default;
  ~SessionHead() { Release(); }
  SessionHead(const SessionHead&) = delete;
  SessionHead& operator=(const SessionHead&) = delete;

  // Takes this many sectors from readSector; false when it fails or the file
  // cannot be written.
  bool Fill(uint64_t sectors, const std::function<bool(uint8_t* sector)>& readSector);
  uint64_t Sectors() const { return sectors_; }
  // Bytes from an offset in the sectors; false past their end or on a read error.
  bool Read(uint64_t offset, std::size_t length, uint8_t* bytes) const;
  // Lets go of the file once every sector has been given out.
  void Release();
  // Whether the last Fill failed because the disk of the file's folder is full.
  bool DiskFull() const { return diskFull_; }
  // The folder the file is made in.
  static std::string Folder();

 private:
  int file_ = -1;
  uint64_t sectors_ = 0;
  bool diskFull_ = false;
};

}  // namespace qel
