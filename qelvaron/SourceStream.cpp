#include "qelvaron/SourceStream.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <fcntl.h>
#include <libisofs/libisofs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "qelvaron/Codes.h"
#include "qelvaron/DurableFile.h"

// The stream record of the image library; its header leaves it to C.
struct iso_stream {
  IsoStreamIface* Interface;
  int RefCount;
  void* Data;
};

namespace qel {

namespace {

// Streams of this kind tell their files apart by device and inode, as the
// library's own do, under a file-system number of their own.
constexpr unsigned int kSourceFileSystem = 0x514C5646;

// The library asks for a file's data one block at a time: read so, a large
// file costs a system call for every 2 KiB. It is read this much at a time:
// a piece that stays in the processor's cache while the library copies it out.
// A mapping of the file would spare the system's copy, but its page tables
// cost more than that copy, and a file cut short under it stops the program.
constexpr std::size_t kReadAhead = 1 << 18;

// What was read ahead of the library's requests and how much of it is given out.
struct ReadAhead {
  std::unique_ptr<char[]> Bytes;
  std::size_t Capacity = 0, Size = 0, Start = 0;
  off_t Taken = 0;  // bytes read from the file
};

// A file the library has open.
struct OpenFile {
  int Descriptor = -1;
  std::unique_ptr<ReadAhead> Ahead;  // from the first read on
  ~OpenFile() { close(Descriptor); }
};

// Kept for every file of the image: as small as it can be. The planned file
// gives the path and holds the size laid out.
struct SourceFile {
  PlannedFile Planned;
  dev_t Device;
  ino_t Inode;
  int64_t Modified;  // in nanoseconds
};

int64_t ModifiedOf(const struct stat& status) {
  return static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// Whether the file opened is the one laid out: another file put at its name (a link to a file
// of the same size) would go to the disc unnoticed.
bool SameFile(const SourceFile& file, const struct stat& status) {
  return status.st_dev == file.Device && status.st_ino == file.Inode;
}

// The file lies in the stream record's block, right after the record (see
// NewSourceStream); the record's data pointer is free to hold the open file.
constexpr std::size_t kFileOffset =
    (sizeof(IsoStream) + alignof(SourceFile) - 1) / alignof(SourceFile) * alignof(SourceFile);

// With malloc's own eight bytes a block of 72 takes 80, one of more 96.
static_assert(kFileOffset + sizeof(SourceFile) <= 72);

SourceFile& FileOf(IsoStream* stream) {
  return *std::launder(reinterpret_cast<SourceFile*>(reinterpret_cast<char*>(stream) + kFileOffset));
}
OpenFile* OpenOf(IsoStream* stream) { return static_cast<OpenFile*>(stream->Data); }

// The planned files streams found changed: the library fills such a file with
// zeros and goes on, so the job asks here. Kept by path: an image given up may
// still read its files for a while, and its findings are no other image's.
std::atomic<unsigned> gChangeCount = 0;
std::mutex gChangeMutex;
std::map<std::string, bool> gChanges;  // path, whether resized

void NoteChange(const std::string& path, bool resized) {
  std::lock_guard lock(gChangeMutex);
  if (gChanges.emplace(path, resized).second) ++gChangeCount;
}

// 1 when the file is as laid out, 2 or 3 when it grew or shrank (the library
// then takes the laid-out size, filling with zeros), below 0 when it cannot be read.
int Open(IsoStream* stream) {
  if (OpenOf(stream) != nullptr) return static_cast<int>(ISO_FILE_ALREADY_OPENED);
  SourceFile& file = FileOf(stream);
  // Anything but a regular file put in the source's place fails here: a pipe
  // would hold the image library's writer, and with it the job, for good.
  int descriptor = OpenRegularFile(file.Planned.Source());
  if (descriptor < 0 && errno != EACCES) NoteChange(file.Planned.Source(), false);
  if (descriptor < 0)
    return static_cast<int>(errno == EACCES   ? ISO_FILE_ACCESS_DENIED
                            : errno == EINVAL ? ISO_FILE_ERROR
                                              : ISO_FILE_DOESNT_EXIST);
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !SameFile(file, status)) {
    close(descriptor);
    NoteChange(file.Planned.Source(), false);
    return static_cast<int>(ISO_FILE_DOESNT_EXIST);
  }
  auto* opened = new (std::nothrow) OpenFile{descriptor, nullptr};
  if (opened == nullptr) {
    close(descriptor);
    return static_cast<int>(ISO_OUT_OF_MEM);
  }
  stream->Data = opened;
  auto planned = static_cast<off_t>(file.Planned.Size());
  // Noted here, for the job to name: a link put in the source's place is not
  // looked at again when the write ends (the disc may hold links as links).
  if (status.st_size != planned) NoteChange(file.Planned.Source(), true);
  // Written again in place since, to the same size: its data is no longer the file laid out.
  else if (ModifiedOf(status) != file.Modified) NoteChange(file.Planned.Source(), false);
  return status.st_size > planned ? 2 : status.st_size < planned ? 3 : 1;
}

int Close(IsoStream* stream) {
  if (OpenOf(stream) == nullptr) return static_cast<int>(ISO_FILE_NOT_OPENED);
  delete OpenOf(stream);
  stream->Data = nullptr;
  return 1;
}

off_t Size(IsoStream* stream) { return static_cast<off_t>(FileOf(stream).Planned.Size()); }

// Fills the whole request unless the file ends; -1 on a read error.
ssize_t ReadFully(int descriptor, char* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t got = read(descriptor, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// A file written again in place while it is read would go to the disc as its old head and its new
// rest, or, read in one piece after its open was checked, as bytes never laid out. Looked at once
// each piece is read, the only piece too: a write that reached the piece changed the time before
// its bytes.
bool StillAsOpened(const SourceFile& file, int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return false;
  const bool resized = static_cast<uint64_t>(status.st_size) != file.Planned.Size();
  if (!resized && ModifiedOf(status) == file.Modified) return true;
  NoteChange(file.Planned.Source(), resized);
  return false;
}

// Gives out what was read ahead, reading the next piece of the file when it
// runs out; a file of a piece or less is read by one call. The library takes
// the laid-out size and no more (a file that grew fails the write when it
// ends), so nothing past it is read: that would cost a call or two a file.
int Read(IsoStream* stream, void* buffer, size_t count) {
  OpenFile* opened = OpenOf(stream);
  if (opened == nullptr) return static_cast<int>(ISO_FILE_NOT_OPENED);
  const SourceFile& file = FileOf(stream);
  if (!opened->Ahead) {
    opened->Ahead = std::make_unique<ReadAhead>();
    opened->Ahead->Capacity = std::clamp<std::size_t>(static_cast<std::size_t>(file.Planned.Size()), 1, kReadAhead);
    opened->Ahead->Bytes = std::make_unique_for_overwrite<char[]>(opened->Ahead->Capacity);
  }
  ReadAhead& ahead = *opened->Ahead;
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (ahead.Start == ahead.Size) {
      auto want = std::min<std::size_t>(ahead.Capacity, static_cast<std::size_t>(std::max<off_t>(
                                                            static_cast<off_t>(file.Planned.Size()) - ahead.Taken, 0)));
      ssize_t got = want > 0 ? ReadFully(opened->Descriptor, ahead.Bytes.get(), want) : 0;
      if (got < 0) return static_cast<int>(ISO_FILE_READ_ERROR);
      if (want > 0 && !StillAsOpened(file, opened->Descriptor)) return static_cast<int>(ISO_FILE_READ_ERROR);
      ahead.Size = static_cast<std::size_t>(got);
      ahead.Start = 0;
      ahead.Taken += got;
      // An end before the planned size: the file was cut, perhaps written again since.
      if (got == 0 && want > 0) NoteChange(file.Planned.Source(), true);
      if (got == 0) break;
    }
    std::size_t taken = std::min(count - done, ahead.Size - ahead.Start);
    std::memcpy(out + done, ahead.Bytes.get() + ahead.Start, taken);
    ahead.Start += taken;
    done += taken;
  }
  return static_cast<int>(done);
}

int Repeatable(IsoStream*) { return 1; }

void Identity(IsoStream* stream, unsigned int* fileSystem, dev_t* device, ino_t* inode) {
  *fileSystem = kSourceFileSystem;
  *device = FileOf(stream).Device;
  *inode = FileOf(stream).Inode;
}

// The library frees the stream record itself after this, and the file with it.
void Free(IsoStream* stream) {
  delete OpenOf(stream);
  FileOf(stream).~SourceFile();
}

int UpdateSize(IsoStream* stream) {
  struct stat status {};
  if (stat(FileOf(stream).Planned.Source().c_str(), &status) != 0) return static_cast<int>(ISO_FILE_ERROR);
  FileOf(stream).Planned.SetSize(static_cast<uint64_t>(status.st_size));
  return 1;
}

IsoStreamIface gInterface = {1,    {'u', 's', 'e', 'r'}, Open,    Close,   Size,   Read, Repeatable, Identity,
                             Free, UpdateSize,           nullptr, nullptr, nullptr};

}  // namespace

// The record is the library's to free, with free(): its file lies in the same
// block, right after it, which saves an allocation for each file of the image.
IsoStream* NewSourceStream(const PlannedFile& planned, const struct stat& status) {
  auto* block = static_cast<char*>(std::malloc(kFileOffset + sizeof(SourceFile)));
  if (block == nullptr) return nullptr;
  auto* file = new (block + kFileOffset) SourceFile{planned, status.st_dev, status.st_ino, ModifiedOf(status)};
  file->Planned.SetSize(static_cast<uint64_t>(status.st_size));
  return new (block) IsoStream{&gInterface, 1, nullptr};
}

unsigned StreamChangeCount() { return gChangeCount; }

std::u16string StreamChangeOf(const std::string& path) {
  std::lock_guard lock(gChangeMutex);
  const auto found = gChanges.find(path);
  return found == gChanges.end() ? std::u16string() : SourceChangedDetail(path, found->second);
}

void ForgetChangedStreamSources() {
  std::lock_guard lock(gChangeMutex);
  gChanges.clear();
}

}  // namespace qel
