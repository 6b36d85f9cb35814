#pragma once
// A project file's data as the image library reads it: the file's path and
// the size and identity it had when the image was laid out. The library's
// own sources keep, for every file, a copy of each folder of its path.
#include <sys/stat.h>

#include "qelvaron/PlannedFiles.h"

struct iso_stream;

namespace qel {

// A stream of the planned file, described by `status`; nullptr when out of
// memory. The file's list must outlive the stream.
iso_stream* NewSourceStream(const PlannedFile& file, const struct stat& status);

}  // namespace qel
