#include "qelvaron/SourceStream.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <fcntl.h>
#include <libisofs/libisofs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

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
// file costs a system call for every 2 KiB. It is read this much at a time.
constexpr std::size_t kReadAhead = 1 << 20;

// What was read ahead of the library's requests and how much of it is given out.
struct ReadAhead {
  std::unique_ptr<char[]> Bytes;
  std::size_t Capacity = 0, Size = 0, Start = 0;
  off_t Taken = 0;  // bytes read from the file
};

// Kept for every file of the image: as small as it can be. The planned file
// gives the path and holds the size laid out.
struct SourceFile {
  PlannedFile Planned;
  dev_t Device;
  ino_t Inode;
  int Descriptor = -1;
  std::unique_ptr<ReadAhead> Ahead;  // only while the file is open
};

SourceFile& FileOf(IsoStream* stream) { return *static_cast<SourceFile*>(stream->Data); }

// 1 when the file is as laid out, 2 or 3 when it grew or shrank (the library
// then takes the laid-out size, filling with zeros), below 0 when it cannot be read.
int Open(IsoStream* stream) {
  SourceFile& file = FileOf(stream);
  if (file.Descriptor >= 0) return static_cast<int>(ISO_FILE_ALREADY_OPENED);
  file.Descriptor = open(file.Planned.Source().c_str(), O_RDONLY | O_CLOEXEC);
  if (file.Descriptor < 0) return static_cast<int>(errno == EACCES ? ISO_FILE_ACCESS_DENIED : ISO_FILE_DOESNT_EXIST);
  struct stat status {};
  if (fstat(file.Descriptor, &status) != 0) return 1;
  auto planned = static_cast<off_t>(file.Planned.Size());
  return status.st_size > planned ? 2 : status.st_size < planned ? 3 : 1;
}

int Close(IsoStream* stream) {
  SourceFile& file = FileOf(stream);
  if (file.Descriptor < 0) return static_cast<int>(ISO_FILE_NOT_OPENED);
  close(file.Descriptor);
  file.Descriptor = -1;
  file.Ahead.reset();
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

// Gives out what was read ahead, reading the next piece of the file when it
// runs out; a file of a piece or less is read by one call. The library takes
// the laid-out size and no more (a file that grew fails the write when it
// ends), so nothing past it is read: that would cost a call or two a file.
int Read(IsoStream* stream, void* buffer, size_t count) {
  SourceFile& file = FileOf(stream);
  if (file.Descriptor < 0) return static_cast<int>(ISO_FILE_NOT_OPENED);
  if (!file.Ahead) {
    file.Ahead = std::make_unique<ReadAhead>();
    file.Ahead->Capacity = std::clamp<std::size_t>(static_cast<std::size_t>(file.Planned.Size()), 1, kReadAhead);
    file.Ahead->Bytes = std::make_unique_for_overwrite<char[]>(file.Ahead->Capacity);
  }
  ReadAhead& ahead = *file.Ahead;
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (ahead.Start == ahead.Size) {
      auto want = std::min<std::size_t>(ahead.Capacity, static_cast<std::size_t>(std::max<off_t>(
                                                            static_cast<off_t>(file.Planned.Size()) - ahead.Taken, 0)));
      ssize_t got = want > 0 ? ReadFully(file.Descriptor, ahead.Bytes.get(), want) : 0;
      if (got < 0) return static_cast<int>(ISO_FILE_READ_ERROR);
      ahead.Size = static_cast<std::size_t>(got);
      ahead.Start = 0;
      ahead.Taken += got;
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
  SourceFile& file = FileOf(stream);
  if (file.Descriptor >= 0) close(file.Descriptor);
  file.~SourceFile();
}

int UpdateSize(IsoStream* stream) {
  struct stat status {};
  if (stat(FileOf(stream).Planned.Source().c_str(), &status) != 0) return static_cast<int>(ISO_FILE_ERROR);
  FileOf(stream).Planned.SetSize(static_cast<uint64_t>(status.st_size));
  return 1;
}

IsoStreamIface kInterface = {1,    {'u', 's', 'e', 'r'}, Open,    Close,   Size,   Read, Repeatable, Identity,
                             Free, UpdateSize,           nullptr, nullptr, nullptr};

}  // namespace

// The record is the library's to free, with free(): its file lies in the same
// block, right after it, which saves an allocation for each file of the image.
IsoStream* NewSourceStream(const PlannedFile& planned, const struct stat& status) {
  constexpr std::size_t kFileOffset =
      (sizeof(IsoStream) + alignof(SourceFile) - 1) / alignof(SourceFile) * alignof(SourceFile);
  auto* block = static_cast<char*>(std::malloc(kFileOffset + sizeof(SourceFile)));
  if (block == nullptr) return nullptr;
  auto* file = new (block + kFileOffset) SourceFile{planned, status.st_dev, status.st_ino, -1, nullptr};
  file->Planned.SetSize(static_cast<uint64_t>(status.st_size));
  auto* stream = new (block) IsoStream{&kInterface, 1, file};
  return stream;
}

}  // namespace qel
