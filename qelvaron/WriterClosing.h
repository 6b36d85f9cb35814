#pragma once
// Stopping the image library's writer of a prepared image. Cancelling joins its thread, which a
// read of a share that stopped answering holds for good: the cancel runs on a closing thread of
// its own, waited for a bounded time only, so that no export waits on it under the engine lock.
#include <chrono>
#include <functional>
#include <memory>

#include "qelvaron/PlannedFiles.h"

struct burn_source;
struct Iso_Image;
struct iso_write_opts;
struct iso_data_source;

namespace qel {

// What a writer reads while it runs: the image, its options, the imported session, and the planned
// files and boot image its streams open.
struct WriterParts {
  iso_write_opts* Options = nullptr;
  Iso_Image* Image = nullptr;
  iso_data_source* Imported = nullptr;
  PlannedFiles Files;
  std::shared_ptr<PlannedFileList> Boot;
};

// Releases the writer's parts, which no writer uses any longer.
void ReleaseWriterParts(WriterParts& parts);

// Stops the writer of `source` and frees it. True when it stopped within `bound`: `parts` stay
// the caller's. Else the closing thread is left to it and owns `parts` (emptied here): it releases
// them once the writer has stopped, as the image library counts its references without locks and
// so no other thread may touch them meanwhile.
bool StopWriter(burn_source* source, WriterParts& parts, std::chrono::milliseconds bound);
// The same, waiting as long as `keepWaiting` answers true (asked a few times a second); for a
// caller that holds no lock, such as a job whose abort ends the wait.
bool StopWriter(burn_source* source, WriterParts& parts, const std::function<bool()>& keepWaiting);

}  // namespace qel
