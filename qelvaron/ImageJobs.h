#pragma once
// Jobs over whole images: burning an ISO file, imaging a disc, erasing.
#include <fstream>
#include <string>

#include "qelvaron/Job.h"
#include "qelvaron/Medium.h"
#include "qelvaron/WriteJob.h"

namespace qel {

// An image, a track or a run of sectors is read and written this many sectors at a time.
inline constexpr int64_t kImagePiece = 128;

// Reads sector `lba` of a medium as 2048 bytes of user data or 2352 raw bytes;
// sectors never written read as zeros.
bool ReadMediumSector(std::istream& file, const MediumState& medium, int64_t lba, bool raw, uint8_t* out);
// The same for `count` sectors from `lba` on, one after another in `out`.
void ReadMediumSectors(std::istream& file, const MediumState& medium, int64_t lba, int64_t count, bool raw,
                       uint8_t* out);

// Whether the file is an ISO image: cdOk, cdInvalidSourcePath, cdInvalidFormat, or cdAborted when
// the wait's abort ended a read that waited on the file. With cdOk, `size` is the file's.
int32_t CheckIsoFile(const std::string& isoPath, const JobControl& wait, int64_t& size);
// The plan that writes an ISO image file of `size` bytes as the first session; `checked` and
// `size` are what CheckIsoFile answered for it (the file is looked at no more).
int32_t IsoFilePlan(const std::string& isoPath, int32_t checked, int64_t size, const WriteTarget& target,
                    WritePlan& plan);

struct ImageRequest {
  std::string SourcePath;  // the medium's sector file
  MediumState Medium;
  std::string OutputPath;
  bool Bin = false;  // raw 2352-byte sectors rather than ISO user data
};

void RunImageJob(JobControl& job, const ImageRequest& request);

struct CopyRequest {
  std::string SourcePath;     // the source medium's sector file
  std::u16string SourceName;  // the source drive, as the verify events name it
  MediumState Source;
  WriteTarget Target;  // a medium, blank or erased first
  std::string TemporaryFolder;
  bool Verify = false;
};

// Copies a disc through a temporary image: the source is read into it, then
// written with the source's sessions and tracks. The image is removed after.
void RunCopyJob(JobControl& job, const CopyRequest& request);

struct EraseRequest {
  MediumFiles Files;
  MediumState Medium;
  bool Fast = true;
};

void RunEraseJob(JobControl& job, const EraseRequest& request);

}  // namespace qel
