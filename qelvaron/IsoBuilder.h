#pragma once
// Lays a data project out as an ISO 9660 image (Joliet and Rock Ridge as the
// options ask) and streams it, optionally continuing an earlier session.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qelvaron/Callbacks.h"
#include "qelvaron/PlannedFiles.h"
#include "qelvaron/Project.h"
#include "qelvaron/SessionHead.h"
#include "qelvaron/UdfVolume.h"

struct burn_source;
struct Iso_Image;
struct iso_data_source;
struct iso_write_opts;

namespace qel {

class JobControl;
class SourceLooks;

struct WeighedFile;

struct ImageSettings {
  std::vector<uint8_t> Options;   // the options record
  std::vector<uint8_t> IsoInfo;   // the ISO record
  std::vector<uint8_t> BootInfo;  // the boot record
  // When set, decides the order of the files on the disc (asked on the calling thread).
  Registered<QelCompareFilesCallback> Compare;
  std::vector<uint8_t> Udf;  // the UDF record
  // Prepare's layout names what the Joliet tree cuts and refuses what the image library would
  // fail on (TreeChecks.h); a size measured takes the trees as they are.
  bool CheckTrees = true;
};

// Where the tree of an earlier session comes from.
struct ImportSource {
  std::string ImagePath;
  int64_t StartLba = 0;
};

class PreparedImage {
 public:
  ~PreparedImage();
  int64_t SizeBytes() const { return sizeBytes_; }
  int64_t StartLba() const { return startLba_; }
  // Shared with the job that writes the image rather than copied: a tree of
  // many files would otherwise be held several times.
  const PlannedFiles& Files() const { return files_; }
  // The boot image, when the disc is bootable.
  const PlannedFileList& BootFile() const { return *boot_; }
  // Where the files' data starts, in bytes from the image's first sector.
  int64_t FilesStart() const { return filesStart_; }
  // Whether a UDF volume lies beside the ISO 9660 tree.
  bool HasUdf() const { return udf_ != nullptr; }
  // Items whose names the UDF tree shortens: their path and their UDF name.
  const std::vector<std::pair<std::u16string, std::u16string>>& ShortenedInUdf() const { return shortenedInUdf_; }
  // Items whose names the Joliet tree holds cut: their paths.
  const std::vector<std::u16string>& ShortenedInJoliet() const { return shortenedInJoliet_; }
  // Reads the next block of the image; 0 at the end, -1 on failure or when the job is aborted.
  int Read(const JobControl& job, uint8_t* buffer, int size);
  // Starts the image again from its first block, laid out as before, so that
  // one layout serves every writer whose session starts at the same sector.
  // The writer of the earlier pass is waited for until it stops or `job` is aborted.
  bool Restart(const JobControl& job);
  // What tells why the last Restart failed, when it can: a full disk in the temporary folder,
  // where the session's head is read ahead again. Empty otherwise.
  std::u16string RestartFailure() const;
  // What tells the first source file that no longer has the size it was laid
  // out with (SourceChangedDetail); empty when every one has.
  std::u16string ChangedSource() const;
  // Gives the image up after a wait on its sources was aborted: a writer still running may be
  // held in a read of one for good, and is left to a thread of its own.
  void Abandon() { abandoned_ = true; }

 private:
  friend int32_t BuildImage(const Project&, const ImageSettings&, const ImportSource*, int64_t,
                            std::shared_ptr<const SourceLooks>, std::unique_ptr<PreparedImage>&);
  // Makes the stream of the image's blocks, and with UDF reads the session's head.
  bool OpenSource();
  // Stops the writer, waiting a second at most; or as long as `keepWaiting` answers true.
  void CloseSource();
  void CloseSource(const std::function<bool()>& keepWaiting);
  bool FillSessionHead();
  Iso_Image* image_ = nullptr;
  iso_write_opts* options_ = nullptr;
  burn_source* source_ = nullptr;
  iso_data_source* imported_ = nullptr;
  // With UDF: the image's first sectors, the UDF structures, then the ISO
  // session, whose first sectors (its folders) were read ahead to place the files.
  int NextSector(uint8_t* sector);
  // How many blocks from here on come straight from the stream.
  uint64_t DirectBlocks() const;
  int ReadDirect(uint8_t* buffer, uint64_t blocks);
  // Waits until the image library's writer has put `bytes` in its buffer or is done;
  // false when the job was aborted first.
  bool AwaitBuffered(std::size_t bytes);
  int32_t AttachUdf(std::unique_ptr<UdfVolume> udf, const std::vector<WeighedFile>& files,
                    const std::vector<std::string>& bootNames, uint32_t dataStart);
  std::unique_ptr<UdfVolume> udf_;
  std::vector<uint8_t> first32_;
  SessionHead sessionHead_;
  uint64_t headSectors_ = 0;         // the ISO session's sectors before the files' data
  uint64_t delivered_ = 0;           // sectors
  const JobControl* job_ = nullptr;  // the job reading the image now
  bool abandoned_ = false;           // the job gave up waiting for the writer
  int64_t sizeBytes_ = 0;
  int64_t startLba_ = 0;
  int64_t filesStart_ = 0;
  PlannedFiles files_;
  // The boot image, read through a stream like the files. Both lists are shared with a writer
  // left to a thread of its own (see CloseSource): its streams read their paths until it stops.
  std::shared_ptr<PlannedFileList> boot_ = std::make_shared<PlannedFileList>();
  std::vector<std::pair<std::u16string, std::u16string>> shortenedInUdf_;
  std::vector<std::u16string> shortenedInJoliet_;
};

// Whether the project's first session carries a UDF volume beside the ISO 9660 tree.
bool CarriesUdf(ProjectType type);

// The boot image's path when the disc is to boot; empty when not.
std::string BootImageOf(const ImageSettings& settings);

// Builds the image of the project, to be written at startLba, from what `looks` saw of its
// sources (and of the boot image); returns a code. The looks are let go of before the image
// library lays out its trees: unless the caller keeps them too, they are given back then.
int32_t BuildImage(const Project& project, const ImageSettings& settings, const ImportSource* import, int64_t startLba,
                   std::shared_ptr<const SourceLooks> looks, std::unique_ptr<PreparedImage>& prepared);

void InitIsoLibrary();

}  // namespace qel
