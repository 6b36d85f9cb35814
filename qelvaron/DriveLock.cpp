#include "qelvaron/DriveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "qelvaron/DiscHead.h"
#include "qelvaron/DurableFile.h"

namespace qel {

namespace {

// A drive's lock file, never through a link: one another user planted in a shared media folder
// would have the person's file made or opened where that user chose. A link found there goes.
int OpenDriveLockFile(const std::string& path) {
  constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  // The creation mask decides who else may take the lock, as for the medium's other files.
  int descriptor = ::open(path.c_str(), kFlags, 0666);
  if (descriptor < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) descriptor = ::open(path.c_str(), kFlags, 0666);
  return descriptor;
}

}  // namespace

std::shared_ptr<DriveLock> DriveLock::Take(const MediumFiles& files) {
  return Hold(OpenDriveLockFile(files.LockPath()));
}

std::shared_ptr<DriveLock> DriveLock::TakeFile(const std::string& path) {
  return Hold(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
}

std::shared_ptr<DriveLock> DriveLock::Hold(int descriptor) {
  if (descriptor < 0) return nullptr;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  return std::shared_ptr<DriveLock>(new DriveLock(descriptor));
}

DriveLock::~DriveLock() { ::close(descriptor_); }

namespace {

bool IsLeftOver(const std::filesystem::directory_entry& entry, const MediumFiles& files, const std::string& current) {
  std::string name = entry.path().filename().string();
  std::string prefix = std::string(1, files.Letter) + ".";
  bool sectorFile =
      name.starts_with(prefix) && name.ends_with(".img") &&
      (name.size() == 5 || (name.size() > 6 && name.find_first_not_of("0123456789", 2) == name.size() - 4));
  // Older versions wrote a rewritten medium to "<letter>.img.part" first.
  bool temporary = name == prefix + "medium.tmp" || name.starts_with(prefix + "medium.new.") ||
                   (name.starts_with(prefix) && name.ends_with(".img.part"));
  std::error_code error;
  return (temporary || (sectorFile && name != current)) && entry.is_regular_file(error);
}

}  // namespace

void RecoverMedium(const MediumFiles& files, const MediumState& medium) {
  std::string current = files.SectorFileOf(medium);
  std::error_code error;
  // A blank medium's sector file holds only what a killed job left: it goes by its name, and is
  // never cut (a file another user put there, in a folder shared the way /tmp is, stays theirs).
  if (medium.UsedBytes() == 0) std::filesystem::remove(files.SectorPath(medium), error);
  else TrimFile(files.SectorPath(medium), medium.UsedBytes());
  // A job killed once its session was the medium's may not have shown it at the start.
  PlaceDiscHead(files.SectorPath(medium), medium);
  std::vector<std::filesystem::path> leftOvers;
  for (const auto& entry : std::filesystem::directory_iterator(files.Folder, error))
    if (IsLeftOver(entry, files, current)) leftOvers.push_back(entry.path());
  for (const auto& path : leftOvers) std::filesystem::remove(path, error);
}

}  // namespace qel
