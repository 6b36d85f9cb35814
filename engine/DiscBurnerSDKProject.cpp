// TDiscBurnerSDK: option pushes, project type and the disc project tree.
#include <algorithm>
#include <cstring>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"

namespace rec = engine_records;

namespace {
// Read the engine's record, overwrite the binding's fields, send it back.
template <typename Pack>
int32_t ReadModifyWrite(std::size_t size, int32_t (*get)(uint8_t*), int32_t (*set)(const uint8_t*), Pack pack) {
  // The record starts zeroed and is filled by the engine, so bytes that pack leaves alone go back
  // with the engine's own values.
  std::vector<uint8_t> record(size, 0);
  get(record.data());
  pack(record.data());
  // Only the status of the set call is reported, and the Push methods store it in FLastError.
  return set(record.data());
}

// A tree parameter record whose pointers refer to its own texts.
class TTreeRecord {
 public:
  // Room for three texts is reserved up front because Text() stores c_str() pointers into the
  // elements. A push_back that had to reallocate could move short strings and leave the earlier
  // pointers dangling, so a record with a fourth text needs a larger reserve.
  explicit TTreeRecord(std::size_t size) : FBytes(size, 0) { FTexts.reserve(3); }
  TTreeRecord& Text(rec::TRecordField field, const String& text) {
    FTexts.push_back(text);
    // The pointer is taken from the stored copy, not from the argument, so it stays valid as long
    // as this object does. A copy of the object would still point to the texts of the first one.
    rec::PutPtr(FBytes.data(), field, FTexts.back().c_str());
    return *this;
  }
  uint8_t* Bytes() { return FBytes.data(); }
  const std::vector<uint8_t>& Data() const { return FBytes; }

 private:
  std::vector<uint8_t> FBytes;
  std::vector<String> FTexts;
};

// 127 is 0x7F, the low seven bits set. AddDir sends it in place of a converted set when ftAll is
// given.
constexpr uint32_t kAllAttributes = 127;

// Decides how DataProjectSize measures a project: these types use ImageSize(), the others add up
// file sizes through a session.
bool IsDataProjectType(TProjectType type) {
  return type == ptData || type == ptUDFDVD || type == ptISOUDF || type == ptVideoDVD || type == ptBluray;
}

}  // namespace

// ---------------------------------------------------------------- option pushes

void TDiscBurnerSDK::PushOptions() {
  // FLastError is overwritten by each push, so a caller that runs several in a row and needs an
  // earlier result must save it first, as ApplyProjectType does.
  FLastError = ReadModifyWrite(rec::options::Size, Engine().GetOptions, Engine().SetOptions,
                               [this](uint8_t* r) { FOptions->Pack(r); });
}

void TDiscBurnerSDK::PushISOInfo() {
  FLastError = ReadModifyWrite(rec::iso_info::Size, Engine().GetISOInfoEx, Engine().SetISOInfoEx,
                               [this](uint8_t* r) { FISOInfo->Pack(r); });
}

void TDiscBurnerSDK::PushBootInfo() {
  FLastError = ReadModifyWrite(rec::boot_info::Size, Engine().GetBootInfoEx, Engine().SetBootInfoEx,
                               [this](uint8_t* r) { FBootInfo->Pack(r); });
}

void TDiscBurnerSDK::PushCompressEncryptInfo() {
  FLastError = ReadModifyWrite(rec::compress_encrypt::Size, Engine().GetCompressEncrypt, Engine().SetCompressEncrypt,
                               [this](uint8_t* r) { FCompressEncryptInfo->Pack(r); });
}

void TDiscBurnerSDK::PushDVDVideoOptions() {
  FLastError = ReadModifyWrite(rec::dvd_video::Size, Engine().GetDVDVideoOptions, Engine().SetDVDVideoOptions,
                               [this](uint8_t* r) { FDVDVideoOptions->Pack(r); });
}

void TDiscBurnerSDK::PushUDFOptions() {
  // Unlike the other pushes, this one does not read the engine's record first. Whatever Pack does
  // not write is sent as zero.
  std::vector<uint8_t> record(rec::udf_options::Size, 0);
  FUDFOptions->Pack(record.data());
  FLastError = Engine().SetUDFOptionsEx(record.data());
}

// ---------------------------------------------------------------- project type

void TDiscBurnerSDK::SetProjectType(TProjectType value) {
  // Setting the current type again returns before anything is touched: the project is not
  // recreated and LastError keeps its value.
  if (value == FProjectType) return;
  FProjectType = value;
  FLastError = 0;
  // While CanPush() is false the type is only remembered in FProjectType and the engine is not
  // called.
  if (CanPush()) ApplyProjectType();
}

void TDiscBurnerSDK::SetSessionToContinue(int32_t value) {
  // There is no test for an unchanged value here, so setting the same session again recreates the
  // project whenever CanPush() allows it.
  FSessionToImport = value;
  FLastError = 0;
  if (CanPush()) ApplyProjectType();
}

// Brings the engine's project in line with FProjectType and FSessionToImport, then sends the
// option records again. The caller sees the result of the project step only, not that of the
// pushes.
void TDiscBurnerSDK::ApplyProjectType() {
  if (FProjectType == ptNone) {
    FLastError = 0;
    Engine().DeleteProject();
  } else {
    FLastError = Engine().CreateProject(FProjectType, FSessionToImport);
    if (FLastError != 0) {
      Engine().DeleteProject();
      // After a failed create the type falls back to ptNone, so the property does not name a
      // project that is not there. It also means that setting the same type again is not taken for
      // an unchanged value by SetProjectType, and so tries once more.
      FProjectType = ptNone;
    }
  }
  // The pushes below each write FLastError, so the outcome of creating the project is kept aside
  // and put back at the end. Without this a failed create could be hidden by a later push that
  // succeeds.
  int32_t projectResult = FLastError;
  PushOptions();
  PushISOInfo();
  PushBootInfo();
  PushCompressEncryptInfo();
  // The type is tested after the fallback above, so a video project that could not be created does
  // not send its DVD video options.
  if (FProjectType == ptVideoDVD) PushDVDVideoOptions();
  PushUDFOptions();
  FLastError = projectResult;
}

// ---------------------------------------------------------------- tree edits

bool TDiscBurnerSDK::TreeEdit(int32_t (*exportFn)(const uint8_t*), const std::vector<uint8_t>& record) {
  // The record holds raw pointers into the caller's TTreeRecord, which therefore has to live until
  // exportFn returns. The callers keep it as a local variable for that reason.
  return CheckResult(exportFn(record.data()));
}

bool TDiscBurnerSDK::CreateDir(const String& dir, const String& destinationPath) {
  CheckActive();
  TTreeRecord record(rec::create_dir_rec::Size);
  // The name and the folder it goes into are separate texts. ForceDirectoriesEx, for example,
  // passes "B" and "\A\" to create "\A\B".
  record.Text(rec::create_dir_rec::Name, dir).Text(rec::create_dir_rec::Destination, destinationPath);
  return TreeEdit(Engine().CreateDir, record.Data());
}

bool TDiscBurnerSDK::AddDir(const String& sourceDirPath, const String& destinationPath, const String& fileSpecification,
                            TFileAttributes fileAttributes, bool recursive, TSavePath savePath) {
  CheckActive();
  namespace A = rec::add_dir_rec;
  TTreeRecord record(A::Size);
  record.Text(A::Source, sourceDirPath).Text(A::Destination, destinationPath).Text(A::FileSpec, fileSpecification);
  // ftAll wins over any other flag in the set: the full mask is sent and the set itself is not
  // converted.
  uint32_t attributes = fileAttributes.Contains(ftAll) ? kAllAttributes : FileAttributesToEngine(fileAttributes);
  rec::PutU32(record.Bytes(), A::Attributes.Offset, attributes);
  rec::PutU8(record.Bytes(), A::Recursive, BoolToEngineFlag(recursive));
  rec::PutI32(record.Bytes(), A::SavePath, savePath);
  return TreeEdit(Engine().AddDir, record.Data());
}

bool TDiscBurnerSDK::RemoveDir(const String& destinationPath) {
  CheckActive();
  TTreeRecord record(rec::remove_dir_rec::Size);
  record.Text(rec::remove_dir_rec::Destination, destinationPath);
  return TreeEdit(Engine().RemoveDir, record.Data());
}

bool TDiscBurnerSDK::AddFile(const String& sourceFilePath, const String& destinationPath, const String& fileName,
                             bool videoFile, TSavePath savePath) {
  CheckActive();
  namespace A = rec::add_file_rec;
  TTreeRecord record(A::Size);
  // Three texts is the most that the reserve in TTreeRecord allows for, and both AddDir and this
  // method use all of them.
  record.Text(A::Source, sourceFilePath).Text(A::Destination, destinationPath).Text(A::FileName, fileName);
  rec::PutU8(record.Bytes(), A::VideoFile, BoolToEngineFlag(videoFile));
  rec::PutI32(record.Bytes(), A::SavePath, savePath);
  return TreeEdit(Engine().AddFile, record.Data());
}

bool TDiscBurnerSDK::RemoveFile(const String& _File, const String& destinationPath) {
  CheckActive();
  TTreeRecord record(rec::remove_file_rec::Size);
  record.Text(rec::remove_file_rec::Name, _File).Text(rec::remove_file_rec::Destination, destinationPath);
  return TreeEdit(Engine().RemoveFile, record.Data());
}

bool TDiscBurnerSDK::RenameFile(const String& sourcePath, const String& destinationPath) {
  CheckActive();
  TTreeRecord record(rec::RenameRec::Size);
  // RenameFile and RenameDir fill the same record layout, with the existing path in Name and the
  // new one in Destination. Only the engine function they call differs.
  record.Text(rec::RenameRec::Name, sourcePath).Text(rec::RenameRec::Destination, destinationPath);
  return TreeEdit(Engine().RenameFile, record.Data());
}

bool TDiscBurnerSDK::RenameDir(const String& sourcePath, const String& destinationPath) {
  CheckActive();
  TTreeRecord record(rec::RenameRec::Size);
  record.Text(rec::RenameRec::Name, sourcePath).Text(rec::RenameRec::Destination, destinationPath);
  return TreeEdit(Engine().RenameDir, record.Data());
}

bool TDiscBurnerSDK::ClearAll() {
  CheckActive();
  return CheckResult(Engine().ClearAll());
}

bool TDiscBurnerSDK::DirExists(const String& directoryPath) {
  CheckActive();
  // The answer is stored directly instead of going through CheckResult, because the code for a
  // folder that exists is not zero. After a true result LastError holds 11, so a non-zero value
  // there does not mean that the call failed.
  FLastError = Engine().DirExists(directoryPath.c_str());
  return FLastError == 11;
}

// Only the root counts as existing without asking the engine.
bool TDiscBurnerSDK::ForceDirectoriesEx(const String& dir) {
  // An empty path needs no folder, and this is also where the recursion ends for a relative path:
  // "A" has an empty parent.
  if (dir.empty()) return true;
  String path = dir;
  // One trailing backslash is dropped, so "\A\" and "\A" are treated alike, and the root "\"
  // becomes empty and is accepted on the next line.
  if (path.back() == u'\\') path.pop_back();
  if (path.empty()) return true;
  std::size_t slash = path.rfind(u'\\');
  // The parent keeps its closing backslash, so parent.size() is also the position where the last
  // name starts. For "\A\B" the last backslash is at 2, the parent is "\A\" and the name is "B".
  String parent = slash == String::npos ? String() : path.substr(0, slash + 1);
  if (parent == path || DirExists(path)) return true;
  // Missing parents are made first, from the top down. With nothing there yet, "\A\B" recurses to
  // "\A\" and then to "\", which returns true. On the way back it creates "A" in "\" and then "B"
  // in "\A\". The first failure stops the chain, and folders already made are left in place.
  if (!ForceDirectoriesEx(parent)) return false;
  return CreateDir(path.substr(parent.size()), parent);
}

bool TDiscBurnerSDK::SetFileAttr(const String& filePath, TFileAttributes attributes) {
  CheckActive();
  return CheckResult(Engine().SetFileAttr(filePath.c_str(), static_cast<int32_t>(FileAttributesToEngine(attributes))));
}

bool TDiscBurnerSDK::SetFileTimes(const String& filePath, TDateTime creationTime, TDateTime modificationTime,
                                  TDateTime accessTime) {
  CheckActive();
  // The three dates are converted into local buffers, which are valid only until this method
  // returns.
  uint8_t creation[rec::engine_date::Size], modification[rec::engine_date::Size], access[rec::engine_date::Size];
  DateTimeToEngineDate(creationTime, creation);
  DateTimeToEngineDate(modificationTime, modification);
  DateTimeToEngineDate(accessTime, access);
  return CheckResult(Engine().SetFileTimes(filePath.c_str(), creation, modification, access));
}

bool TDiscBurnerSDK::SetFileUserParam(const String& filePath, void* userParam) {
  CheckActive();
  return CheckResult(Engine().SetFileUserParam(filePath.c_str(), userParam));
}

// ---------------------------------------------------------------- sizes

int64_t TDiscBurnerSDK::GetDirectoryTotalSize(const String& dir) {
  // Each level of the recursion has its own list, so a nested call does not disturb the loop above
  // it, and FDirectoryContents, which the caller may be reading, is left alone.
  TFileEntryArray entries;
  // Needs an open session. A folder that cannot be listed counts as 0 and the sum goes on, so a
  // total can be partial. The path must end in a backslash, since names are appended to it
  // directly.
  if (!LoadDirectory(dir, &entries)) return 0;
  int64_t total = 0;
  for (const TFileEntry& entry : entries)
    total += entry.Attrib.Contains(ftDirectory) ? GetDirectoryTotalSize(dir + entry.FileName + u"\\") : entry.FileSize;
  return total;
}

// Counts files only: a folder adds what it contains but not itself. A root with two files and a
// folder of three files gives 5, and an empty folder adds 0.
int32_t TDiscBurnerSDK::GetDirectoryTotalCount(const String& dir) {
  TFileEntryArray entries;
  if (!LoadDirectory(dir, &entries)) return 0;
  int32_t total = 0;
  for (const TFileEntry& entry : entries)
    total += entry.Attrib.Contains(ftDirectory) ? GetDirectoryTotalCount(dir + entry.FileName + u"\\") : 1;
  return total;
}

// A data project's size is the space its image takes on the medium (each
// file's sectors, the folders and volume descriptors of every file system),
// which the capacity is checked against. Other projects count their files'
// bytes through a session of its own, so a session the caller has open stays
// open; a failed open leaves its code in LastError.
int64_t TDiscBurnerSDK::DataProjectSize() {
  if (Active() && IsDataProjectType(FProjectType)) return static_cast<int64_t>(ImageSize());
  int64_t size = 0;
  // When the session cannot be opened the work is not run and the size stays 0.
  WithProjectSession([&] { size = GetDirectoryTotalSize(u"\\"); });
  return size;
}

int32_t TDiscBurnerSDK::DataProjectCount() {
  int32_t count = 0;
  // The count walks the tree through a temporary session for data projects too, unlike the size.
  // It stays 0 if that session does not open.
  WithProjectSession([&] { count = GetDirectoryTotalCount(u"\\"); });
  return count;
}

// ---------------------------------------------------------------- raw tracks

bool TDiscBurnerSDK::ClearRawTracks() {
  CheckActive();
  FRawTrackCount = 0;
  FRawTracks.clear();
  // A null list with a count of 0 is how the engine is told to drop its tracks. The binding's own
  // list and count are emptied before that, whatever the engine answers.
  return CheckResult(Engine().SetRAWStructure(nullptr, 0));
}

bool TDiscBurnerSDK::AddRawTrack(int32_t number, int32_t index, TRawwriteTrackFormat format,
                                 TRawwriteDataTypeFlags dataTypeMask, TRawwriteDataTypeFlags ignoreDataMask,
                                 int32_t startAddress, int32_t length, int64_t offset) {
  CheckActive();
  // Brings the list to exactly FRawTrackCount entries before the new one is added, so the new
  // track is last and the list's size equals the count after the increment. The engine call relies
  // on this, as it gets the count and the buffer separately.
  FRawTracks.resize(static_cast<std::size_t>(FRawTrackCount));
  FRawTracks.push_back({number, index, format, dataTypeMask, ignoreDataMask, startAddress, length, offset});
  ++FRawTrackCount;
  namespace R = rec::raw_track;
  // The engine takes the whole structure at once, so every add packs and sends all tracks again.
  // Adding a third track sends three records, starting at 0, R::Size and 2 * R::Size.
  std::vector<uint8_t> list(FRawTracks.size() * R::Size, 0);
  for (std::size_t i = 0; i < FRawTracks.size(); ++i) {
    uint8_t* r = list.data() + i * R::Size;
    const TRawTrackToAdd& track = FRawTracks[i];
    rec::PutI32(r, R::Number, track.Number);
    rec::PutI32(r, R::Index, track.Index);
    rec::PutI32(r, R::Format, track.Format);
    rec::PutU32(r, R::DataTypeMask.Offset, track.DataTypeMask.Bits());
    rec::PutU32(r, R::IgnoreDataMask.Offset, track.IgnoreDataMask.Bits());
    rec::PutI32(r, R::StartAddress, track.StartAddress);
    rec::PutI32(r, R::Length, track.Length);
    rec::PutI64(r, R::Offset, track.Offset);
  }
  return CheckResult(Engine().SetRAWStructure(list.data(), FRawTrackCount));
}

bool TDiscBurnerSDK::SetRawDataFile(const String& dataFile) {
  CheckActive();
  TTreeRecord record(rec::add_file_rec::Size);
  // The data file goes through the same engine call as AddFile, but with only the source set. The
  // destination and name pointers stay null and the remaining fields zero.
  record.Text(rec::add_file_rec::Source, dataFile);
  return TreeEdit(Engine().AddFile, record.Data());
}
