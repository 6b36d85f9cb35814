#pragma once
// Writing a session to a medium or an image file on the job's thread, with
// progress, file events, optional verification, finalize and burn-done. Until
// the very end nothing is committed: an aborted or failed write leaves the
// medium as it was and no image file behind. A session appended to a medium
// goes past the end its state describes; a medium written afresh goes to a
// new sector file. Both are flushed to the disk before the new state file,
// which names the sector file, replaces the old one.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qelvaron/IsoBuilder.h"
#include "qelvaron/Job.h"
#include "qelvaron/Medium.h"

namespace qel {

class BoundedOutput;
class WritableFile;

struct WriteTarget {
  bool ImageFile = false;     // an image file (image device, created image) rather than a medium
  std::string OutputPath;     // the image file, or the medium's present sector file
  MediumFiles Files;          // the medium's files
  MediumState Medium;         // the medium before writing
  bool EraseFirst = false;    // a complete rewritable medium, erased before writing
  std::string BurnAddress;    // a drive reached through libburn (OutputPath is where it is read); empty: a file
  bool Overwritable = false;  // that drive's medium is written at any address (see BurnDrives.h)
  int64_t NextWritable = 0;   // else where it takes its next session
  int64_t WriteRate = 0;      // a virtual drive's KiB a second at most; 0: as fast as the disk takes them

  // An image file or a pseudo-drive keeps CD sectors as they come, as a BIN image does.
  bool KeepsRawSectors() const { return ImageFile || BurnAddress.starts_with("stdio:"); }
};

// One piece of the session, at its sector address (relative to the session start).
struct WritePiece {
  int64_t Lba = 0;
  int64_t Sectors = 0;
};

// Delivers the next bytes of a session in order, on the job's thread; 0 at the
// end, -1 on failure (a source that is not what was planned is a failure).
using ReadFunction = std::function<int(JobControl&, uint8_t*, int)>;

struct WritePlan {
  ReadFunction Read;
  // What Read, once it failed, found wrong with a source (named there); empty when it cannot tell.
  std::shared_ptr<std::u16string> ReadFailure = std::make_shared<std::u16string>();
  int64_t TotalBytes = 0;
  int64_t StartLba = 0;
  int SectorSize = 2048;
  PlannedFiles Files = std::make_shared<const PlannedFileList>();  // reported while written, compared when verifying
  int64_t FilesStart = 0;  // where their data starts, in bytes from the session's start
  std::vector<std::pair<std::u16string, std::u16string>> ShortenedInUdf;  // so are these
  std::vector<std::u16string> ShortenedInJoliet;                          // and these
  // A plan without files is verified by reading its bytes once more from their
  // source (named in the verify events) and comparing them with what was written.
  std::u16string SourceName;
  std::function<ReadFunction()> ReadAgain;
  std::vector<TrackEntry> NewTracks;   // track numbers and sessions are filled in at commit
  std::vector<CdTextStrings> CdText;   // kept with the medium when not empty
  std::vector<SessionEntry> Sessions;  // a copied disc keeps its sessions; else one new session
  bool Finalize = false;
  bool Simulate = false;
  bool Verify = false;
};

void RunWriteJob(JobControl& job, WriteTarget target, WritePlan plan);
// The same but burn-done: gives its text (empty on success).
std::u16string WriteSession(JobControl& job, const WriteTarget& target, WritePlan plan);

// What every write job does around its writing: the warnings about names
// first, then (once written) the verification with its events; a code.
void ReportNameWarnings(JobControl& job, const WritePlan& plan);
int32_t VerifyWritten(JobControl& job, const WritePlan& plan, const std::string& path, int64_t sessionLba);
// Reports the files whose data the written amount has reached, from `next` on;
// `filesEnd` counts the sectors of the files reported so far, in bytes.
void ReportWrittenFiles(JobControl& job, const WritePlan& plan, int64_t written, std::size_t& next, uint64_t& filesEnd);

// Reads a file from its start; the reader keeps the file open.
ReadFunction FileReader(const std::string& path);
// Reads through the job's bounded calls with `read` (which owns every file it reads: a call given
// up on may outlive the job), filling a buffer of its own: a source on a share that stopped
// answering holds the bounded-call thread, never the job, whose wait an abort ends.
ReadFunction BoundedSource(std::function<int(uint8_t*, int)> read);
// Reads the file as the session's bytes, and once more when verifying.
void ReadFromFile(WritePlan& plan, const std::string& path, const std::u16string& name);
// The same for a file the person gave, of plan.TotalBytes bytes: one removed, replaced or of
// another size while it is read fails the write naming it.
void ReadPlannedFile(WritePlan& plan, const std::string& path, const std::u16string& name);

// Puts a written image (the temporary open in `image`) in place at `path`, with its cue sheet
// beside it when `cueSheet` is not empty: the sheet is written whole to a temporary first, so a
// disk that fills on it leaves the earlier image and sheet as they were, and the person's own
// sheet is replaced only once the image is in place; a sheet that cannot be put in place puts the
// earlier image back. Run through the output's bounded calls: what it came to, or nothing once
// aborted.
struct ImagePlacing {
  int32_t Code = 0;
  int Error = 0;           // the errno that tells why it failed
  std::u16string Refusal;  // the failure's text, when the sheet could not replace the file there
};
std::optional<ImagePlacing> PlaceImageFile(BoundedOutput& image, const std::string& path, const std::string& cueSheet);

}  // namespace qel
