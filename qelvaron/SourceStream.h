#pragma once
// A project file's data as the image library reads it: the file's path and
// the size and identity it had when the image was laid out. The library's
// own sources keep, for every file, a copy of each folder of its path.
#include <sys/stat.h>

struct iso_stream;

namespace qel {

// A stream of the file at `path`, described by `status`; nullptr when out of
// memory. The path is not copied: it must outlive the stream.
iso_stream* NewSourceStream(const char* path, const struct stat& status);

}  // namespace qel
