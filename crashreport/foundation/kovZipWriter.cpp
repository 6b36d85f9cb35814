// The ZIP writer: deflated entries, UTF-8 names, 32-bit sizes, no ZIP64.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <limits>

#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/Unicode.h"

namespace {

// Largest value a 4-byte header field can hold; file sizes and entry offsets are kept within it.
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
// The end record counts entries in two bytes, so WriteZipFile stops here and leaves later paths
// out.
constexpr uint64_t kMaxEntries = 0xFFFF;
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrArchive = 0x20;

// Kept for each written entry because the central directory repeats these values at the end of the
// archive, with the offset of the local header.
struct TZipEntry {
  AnsiString name;
  uint16_t time = 0, date = 0;
  uint32_t crc = 0, zipSize = 0, fullSize = 0, attributes = 0, offset = 0;
};

struct TLoadedFile {
  TBytes data;
  struct stat info {};
};

// Appends the low bytes of the value, least significant first: Put(out, 0x0800, 2) adds 00 08.
// Higher bytes are dropped without notice, so callers check ranges beforehand.
void Put(AnsiString& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) out += char(value & 0xFF);
}

// The part of TFileInfo shared by the local and the central header.
void PutFileInfo(AnsiString& out, const TZipEntry& e) {
  // These ten fields take 26 bytes. The 30 in WriteZipFile is this plus the 4-byte signature, so a
  // change here must be matched there.
  Put(out, 20, 2);
  // Bit 11 declares the name to be UTF-8, which is what WideStrToUtf8 delivers.
  Put(out, 0x0800, 2);
  Put(out, 8, 2);
  Put(out, e.time, 2);
  Put(out, e.date, 2);
  Put(out, e.crc, 4);
  Put(out, e.zipSize, 4);
  Put(out, e.fullSize, 4);
  Put(out, e.name.size(), 2);
  Put(out, 0, 2);
}

void SetDosTime(TZipEntry& e, time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The format holds 1980 to 2107; other times take the nearest end.
  if (local.tm_year < 80) {
    e.date = 1 << 5 | 1;
    e.time = 0;
    return;
  }
  if (local.tm_year > 207) {
    e.date = uint16_t(127 << 9 | 12 << 5 | 31);
    e.time = uint16_t(23 << 11 | 59 << 5 | 29);
    return;
  }
  // Seven bits of years since 1980, four of month, five of day: 15 March 2024 gives 44 << 9 | 3 <<
  // 5 | 15 = 22639.
  e.date = uint16_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  // Seconds are halved to fit five bits: 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 28079.
  e.time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

bool LoadFile(const String& path, TLoadedFile& file) {
  const int fd = open(StringToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fstat(fd, &file.info) == 0 && S_ISREG(file.info.st_mode) && uint64_t(file.info.st_size) <= kMax32;
  if (ok) {
    file.data.resize(size_t(file.info.st_size));
    size_t done = 0;
    // A read may return less than asked, so the loop runs until the size from fstat is reached. A
    // file that shrank meanwhile yields 0 and fails; bytes appended since are ignored.
    while (ok && done < file.data.size()) {
      const ssize_t got = read(fd, file.data.data() + done, file.data.size() - done);
      ok = got > 0;
      if (ok) done += size_t(got);
    }
  }
  close(fd);
  return ok;
}

String StoredName(const String& path, size_t index, const std::vector<String>& names) {
  // Names are matched by index, so a list shorter than the paths renames only the first files.
  if (index < names.size()) return names[index];
  const size_t cut = path.find_last_of(u"\\/");
  return cut == String::npos ? path : path.substr(cut + 1);
}

// The entry and its compressed data, or false when the file cannot be described.
bool CompressFile(const TLoadedFile& file, TZipEntry& entry, TBytes& packed) {
  // Leaves a tenth plus 12 bytes for data that does not shrink: 1000 bytes get a buffer of 1112.
  const uint64_t capacity = std::min<uint64_t>(uint64_t(file.data.size()) * 11 / 10 + 12, kMax32);
  packed.resize(size_t(capacity));
  const uint32_t size = DeflateBuf(file.data.data(), packed.data(), uint32_t(file.data.size()), uint32_t(capacity));
  if (size == 0) return false;
  packed.resize(size);
  entry.crc = ~CalcCrc32(0xFFFFFFFFu, file.data.data(), file.data.size());
  entry.zipSize = size;
  entry.fullSize = uint32_t(file.data.size());
  entry.attributes = kAttrArchive | ((file.info.st_mode & S_IWUSR) ? 0 : kAttrReadOnly);
  SetDosTime(entry, file.info.st_mtime);
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put <= 0) return false;
    bytes += put;
    size -= size_t(put);
  }
  return true;
}

AnsiString CentralDirectory(const std::vector<TZipEntry>& entries, uint64_t offset) {
  AnsiString out;
  for (const TZipEntry& e : entries) {
    Put(out, 0x02014B50, 4);
    Put(out, 20, 2);
    PutFileInfo(out, e);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, e.attributes, 4);
    Put(out, e.offset, 4);
    out += e.name;
  }
  const uint64_t size = out.size();
  Put(out, 0x06054B50, 4);
  Put(out, 0, 2);
  Put(out, 0, 2);
  Put(out, entries.size(), 2);
  Put(out, entries.size(), 2);
  Put(out, size, 4);
  Put(out, offset, 4);
  Put(out, 0, 2);
  return out;
}

}  // namespace

bool WriteZipFile(const String& archivePath, const std::vector<String>& paths, const std::vector<String>& names) {
  const std::string archive = StringToUtf8(archivePath);
  const int fd = open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::vector<TZipEntry> entries;
  uint64_t offset = 0;
  bool ok = true;
  for (size_t i = 0; ok && i < paths.size() && entries.size() < kMaxEntries; ++i) {
    TZipEntry entry;
    entry.name = WideStrToUtf8(StoredName(paths[i], i, names));
    TLoadedFile file;
    TBytes packed;
    // Each skip happens before any byte of the entry is written, so the offset stays right for the
    // next file.
    if (entry.name.size() > 0xFFFF || !LoadFile(paths[i], file) || !CompressFile(file, entry, packed)) continue;
    const uint64_t entrySize = 30 + entry.name.size() + packed.size();
    if (offset + entrySize > kMax32) continue;
    entry.offset = uint32_t(offset);
    AnsiString header;
    Put(header, 0x04034B50, 4);
    PutFileInfo(header, entry);
    header += entry.name;
    ok = WriteAll(fd, header.data(), header.size()) && WriteAll(fd, packed.data(), packed.size());
    offset += entrySize;
    entries.push_back(std::move(entry));
  }
  if (ok && !entries.empty()) {
    const AnsiString directory = CentralDirectory(entries, offset);
    ok = WriteAll(fd, directory.data(), directory.size());
  }
  // The close comes first in the expression so that the descriptor is released even after a failed
  // write; its own error also counts as failure.
  ok = close(fd) == 0 && ok && !entries.empty();
  if (!ok) std::remove(archive.c_str());
  return ok;
}
