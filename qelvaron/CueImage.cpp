#include "qelvaron/CueImage.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/Sectors.h"

namespace fs = std::filesystem;

namespace qel {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// The last part of a name as the sheet writes it, after any of the separators. A sheet written
// elsewhere may separate folders with '\\'; here that is a byte of a name like any other.
std::string LastPart(const std::string& name, const char* separators) {
  std::size_t slash = name.find_last_of(separators);
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool NamesFile(const std::string& name, const std::string& fileName) {
  return SameName(LastPart(name, "/"), fileName) || SameName(LastPart(name, "/\\"), fileName);
}

std::string Found(const fs::path& path, CueFile& file) {
  std::error_code error;
  file.Path = path.string();
  file.Bytes = static_cast<int64_t>(fs::file_size(path, error));
  return error ? "FILE \"" + path.string() + "\" cannot be read: " + error.message() : "";
}

// A name is a path from the sheet's folder, or absolute. A sheet written
// elsewhere may give its files with another folder or in other letters: a
// file of that last name in the sheet's folder, in any letters, is taken then.
std::string FindFromFolder(const fs::path& folder, const std::string& name, CueFile& file) {
  std::error_code error;
  fs::path named = folder / fs::path(name);
  if (fs::is_regular_file(named, error)) return Found(named, file);
  // A file of the name as it is, backslashes and all, before one of its part after a backslash.
  const std::string whole = LastPart(name, "/"), last = LastPart(name, "/\\");
  std::optional<fs::path> afterBackslash;
  for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = entry->path().filename().string();
    const bool asWritten = SameName(entryName, whole);
    if (!asWritten && (afterBackslash || !SameName(entryName, last))) continue;
    if (!entry->is_regular_file(error)) continue;
    if (asWritten) return Found(entry->path(), file);
    afterBackslash = entry->path();
  }
  if (afterBackslash) return Found(*afterBackslash, file);
  return "FILE \"" + name + "\" is no file beside the cue sheet";
}

CueFileLookup FilesFrom(const fs::path& cuePath) {
  return [folder = cuePath.parent_path()](const std::string& name, CueFile& file) {
    return FindFromFolder(folder, name, file);
  };
}

// A sheet found beside a BIN names that BIN first (by its name, in any letters).
CueFileLookup BinFirst(const fs::path& binPath) {
  return [binPath, first = true](const std::string& name, CueFile& file) mutable {
    if (!std::exchange(first, false)) return FindFromFolder(binPath.parent_path(), name, file);
    const std::string binName = binPath.filename().string();
    if (!NamesFile(name, binName)) return "FILE names \"" + name + "\", not " + binName;
    return Found(binPath, file);
  };
}

// A sector of silence in a track of this format: audio zeros, or a data
// sector whose user data are zeros.
void SilentSector(int format, int64_t lba, uint8_t* raw) {
  static const uint8_t zeros[kUserSector] = {};
  if (format == rtfMode1) return WrapMode1(zeros, lba, raw);
  std::fill(raw, raw + kRawSector, 0);
  if (format == rtfAudio) return;
  WrapMode1(zeros, lba, raw);  // sync and address as Mode 1, then Mode 2's formless body
  raw[15] = 2;
  std::fill(raw + 16, raw + kRawSector, 0);
}

}  // namespace

bool IsCueSheetName(const std::string& path) { return SameName(fs::path(path).extension().string(), ".cue"); }

int32_t ReadCueImage(const std::string& imagePath, CueLayout& layout, bool& found) {
  std::error_code error;
  const bool isSheet = IsCueSheetName(imagePath);
  const std::string cuePath = isSheet ? imagePath : CuePathOf(imagePath);
  found = (isSheet || cuePath != imagePath) && fs::exists(cuePath, error) && !fs::is_directory(cuePath, error);
  if (!found) return cdOk;
  // A pipe or device put there would hold the job for good.
  RegularStream file;
  if (!OpenRegularStream(file, cuePath)) {
    SetCodeDetail(cdInvalidFormat, FileNameToString(cuePath) + u": not a regular file");
    return cdInvalidFormat;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ReadCueSheet(text, isSheet ? FilesFrom(cuePath) : BinFirst(imagePath), layout);
}

bool ImageHeldWhole(const std::string& imagePath) {
  CueLayout layout;
  bool found = false;
  if (ReadCueImage(imagePath, layout, found) != cdOk || !found) return true;
  std::error_code error;
  const CueFile& file = layout.Files.front();
  return layout.Files.size() == 1 && !file.BigEndian && file.Bytes % kRawSector == 0 &&
         std::all_of(layout.Extents.begin(), layout.Extents.end(), [](const CueExtent& e) { return e.File == 0; }) &&
         fs::equivalent(file.Path, imagePath, error);
}

std::vector<CdTextStrings> CdTextOfImage(const std::string& imagePath) {
  CueLayout layout;
  bool found = false;
  if (ReadCueImage(imagePath, layout, found) != cdOk) return {};
  return layout.CdText;
}

CueDisc::CueDisc(CueLayout layout) : layout_(std::move(layout)), files_(layout_.Files.size(), -1) {}

CueDisc::~CueDisc() {
  for (int descriptor : files_)
    if (descriptor >= 0) ::close(descriptor);
}

int64_t CueDisc::Bytes() const { return layout_.Sectors * kRawSector; }

bool CueDisc::Read(int64_t at, uint8_t* data, int64_t size) {
  if (at < 0 || size < 0 || at + size > Bytes()) return false;
  uint8_t raw[kRawSector];
  while (size > 0) {
    const int64_t inSector = at % kRawSector, take = std::min(size, kRawSector - inSector);
    if (!ReadSector(at / kRawSector, raw)) return false;
    std::copy_n(raw + inSector, take, data);
    data += take;
    at += take;
    size -= take;
  }
  return true;
}

bool CueDisc::ReadSector(int64_t lba, uint8_t* raw) {
  auto extent = std::upper_bound(layout_.Extents.begin(), layout_.Extents.end(), lba,
                                 [](int64_t sector, const CueExtent& e) { return sector < e.DiscStart; });
  if (extent == layout_.Extents.begin()) return false;
  --extent;
  if (extent->File < 0) {
    SilentSector(extent->Format, lba, raw);
    return true;
  }
  const CueFile& file = layout_.Files[static_cast<std::size_t>(extent->File)];
  int& descriptor = files_[static_cast<std::size_t>(extent->File)];
  // A pipe put in the file's place would hold the burn for good: only a regular file is read.
  if (descriptor < 0) descriptor = OpenRegularFile(file.Path);
  if (descriptor < 0) return false;
  const int64_t offset = (extent->FileSector + lba - extent->DiscStart) * kRawSector;
  const int64_t want = std::min<int64_t>(kRawSector, file.Bytes - offset);
  std::fill(raw, raw + kRawSector, 0);  // a last sector the file holds in part ends in silence
  for (int64_t got = 0; got < want;) {
    ssize_t read = ::pread(descriptor, raw + got, static_cast<std::size_t>(want - got), offset + got);
    if (read <= 0) return false;
    got += read;
  }
  if (file.BigEndian && extent->Format == rtfAudio)
    for (int i = 0; i + 1 < kRawSector; i += 2) std::swap(raw[i], raw[i + 1]);
  return true;
}

}  // namespace qel
