/*
 * Answers Load from memory while stat shows the state file unchanged and the process-wide save
 * count is the same, and otherwise reads through LoadMedium and keeps the result. The lock covers
 * only the map, so two callers may read one file at once, and the later store replaces the
 * earlier.
 */
#include "qelvaron/MediumCache.h"

#include <sys/stat.h>

namespace qel {

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool MediumCache::FileStamp::operator==(const FileStamp& other) const {
  return Device == other.Device && Inode == other.Inode && Size == other.Size && SameTime(Modified, other.Modified) &&
         SameTime(Changed, other.Changed);
}

bool MediumCache::StampOf(const std::string& path, FileStamp& stamp) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  return true;
}

StateRead MediumCache::Load(const MediumFiles& files, MediumState& medium) {
  const std::string path = files.StatePath();
  // Taken before the read: a save that lands meanwhile leaves the entry with an old count, so the
  // next Load reads again.
  const uint64_t saves = MediumSaveCount();
  FileStamp before;
  const bool stamped = StampOf(path, before);
  if (stamped) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = entries_.find(path);
    if (found != entries_.end() && found->second.Stamp == before && found->second.Saves == saves) {
      medium = found->second.Medium;
      return StateRead::Loaded;
    }
  }
  const StateRead read = LoadMedium(files, medium);
  // Kept only when the file stayed as it was while it was read.
  FileStamp after;
  if (read == StateRead::Loaded && stamped && StampOf(path, after) && after == before) {
    std::lock_guard<std::mutex> hold(mutex_);
    entries_[path] = Entry{before, saves, medium};
  }
  return read;
}

}  // namespace qel
