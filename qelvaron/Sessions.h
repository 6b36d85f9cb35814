#pragma once
// Reading an open disk session: session 0 is the current project's tree,
// sessions from 1 are read from a medium's ISO 9660 structures.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qelvaron/Project.h"

struct Iso_Image;
struct Iso_Node;

namespace qel {

class JobControl;

struct EntryInfo {
  std::u16string Name, Path, Origin;
  uint32_t Address = 0;
  uint64_t Size = 0;
  Instant Modification, Creation, Access;
  uint32_t Attributes = 0;
  void* UserParam = nullptr;
};

// Writes an entry as the engine's file-entry record.
void WriteEntryRecord(const EntryInfo& entry, uint8_t* record);

using Extent = std::pair<uint32_t, uint32_t>;  // first sector, length in bytes

class SessionReader {
 public:
  virtual ~SessionReader() = default;
  // Lists a folder ("\" is the root); never lists "." or "..".
  virtual int32_t List(std::u16string_view dir, std::vector<EntryInfo>& entries) = 0;
  // Reads through bounded calls: a disc or source on a share that stopped answering holds their
  // threads, and an abort of `wait` ends the read (code 33).
  virtual int32_t Read(const JobControl& wait, std::u16string_view path, int64_t offset, uint8_t* buffer,
                       int32_t length, int32_t& actual) = 0;
  virtual int32_t Extents(std::u16string_view path, std::vector<Extent>& extents) = 0;
  // The volume records are read through bounded calls too, which an abort of `wait` ends.
  virtual int32_t IsoVolume(const JobControl& wait, uint8_t* record) = 0;
  virtual int32_t BootVolume(const JobControl& wait, uint8_t* record) = 0;
  virtual int32_t UdfVolumeInfo(const JobControl& wait, uint8_t* record) = 0;
  int32_t Size(std::u16string_view path, uint64_t& size);
};

// The current project, looked up anew at each call, since it may be replaced.
std::unique_ptr<SessionReader> OpenProjectSession(const std::unique_ptr<Project>& project);

// File-system choice when reading a disc: 1 ISO 9660 only, 2 Joliet, others the richest there is.
// The trees are read through a bounded call, which an abort of `wait` ends (code 33).
int32_t OpenDiscSession(const JobControl& wait, const std::string& imagePath, int64_t startLba, int32_t fileSystem,
                        std::unique_ptr<SessionReader>& reader);

}  // namespace qel
