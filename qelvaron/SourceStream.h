#pragma once
// A project file's data as the image library reads it: the file's path and
// the size and identity it had when the image was laid out. The library's
// own sources keep, for every file, a copy of each folder of its path.
#include <sys/stat.h>

#include <string>

#include "qelvaron/PlannedFiles.h"

struct iso_stream;

namespace qel {

// A stream of the planned file, described by `status`; nullptr when out of
// memory. The file's list must outlive the stream.
iso_stream* NewSourceStream(const PlannedFile& file, const struct stat& status);

// Streams note a planned file found changed (ended before its planned size, or
// no regular file now): the count of notes so far, and the note on the file at
// `path` as SourceChangedDetail words it (empty when none). Forgotten when an
// image is opened for reading.
unsigned StreamChangeCount();
std::u16string StreamChangeOf(const std::string& path);
void ForgetChangedStreamSources();

}  // namespace qel
