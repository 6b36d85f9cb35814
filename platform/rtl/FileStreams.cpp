/*
 * Opens, reads, writes, seeks and resizes files through raw POSIX descriptors. THandleStream does
 * the input and output on FHandle; TFileStream only adds opening and closing, so both share the
 * same loops. A failed open or resize raises an exception, while a failed read or write shows only
 * as a short count.
 */
#include "platform/rtl/FileStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

int OpenFlags(uint16_t mode) {
  // Has to come before the switch: the two low bits of fmCreate are 0, which would otherwise
  // select read-only.
  if ((mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (mode & 0x3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

}  // namespace

int32_t THandleStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do n = ::read(FHandle, buffer, static_cast<size_t>(count));
  while (n < 0 && errno == EINTR);
  // An error gives 0, the same answer as the end of the file.
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t THandleStream::Write(const void* buffer, int32_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  int32_t written = 0;
  while (written < count) {
    const ssize_t n = ::write(FHandle, bytes + written, static_cast<size_t>(count - written));
    if (n < 0 && errno == EINTR) continue;
    // A partial write goes round again for the rest; on an error the caller gets the bytes written
    // so far.
    if (n <= 0) break;
    written += static_cast<int32_t>(n);
  }
  return written;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // The origin's number indexes the table, so it must be 0, 1 or 2 in this order.
  return ::lseek(FHandle, offset, kWhence[origin]);
}

void THandleStream::SetSize(int64_t newSize) {
  const int64_t position = Position();
  if (::ftruncate(FHandle, newSize) != 0) RaiseLastOSError();
  // ftruncate leaves the offset alone, and a write past the new end would leave a gap of zeros.
  if (position > newSize) Seek(newSize, soBeginning);
}

TFileStream::TFileStream(const String& fileName, uint16_t mode) : THandleStream(-1), FFileName(fileName) {
  FHandle = ::open(StringToFileName(fileName).c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  struct stat info;
  if (FHandle >= 0 && ::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(FHandle);  // a folder opens for reading here, but it is not a file
    FHandle = -1;
    // Set after close, which may change errno itself; the message below is built from it.
    errno = EISDIR;
  }
  if (FHandle >= 0) return;
  const String reason = SysErrorMessage(errno);
  if ((mode & fmCreate) == fmCreate) throw EFCreateError(Format(SFCreateErrorEx, {fileName, reason}));
  throw EFOpenError(Format(SFOpenErrorEx, {fileName, reason}));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}
