// TDiscBurnerSDK: option pushes, project type and the disc project tree.
#include <algorithm>
#include <cstring>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"

namespace rec = EngineRecords;

namespace {
// Read the engine's record, overwrite the binding's fields, send it back.
template <typename Pack>
int32_t ReadModifyWrite(std::size_t size, int32_t (*get)(uint8_t*), int32_t (*set)(const uint8_t*), Pack pack) {
  std::vector<uint8_t> record(size, 0);
  get(record.data());
  pack(record.data());
  return set(record.data());
}

// A tree parameter record whose pointers refer to its own texts.
class TreeRecord {
 public:
  explicit TreeRecord(std::size_t size) : FBytes(size, 0) { FTexts.reserve(3); }
  TreeRecord& Text(rec::Field field, const String& text) {
    FTexts.push_back(text);
    rec::PutPtr(FBytes.data(), field, FTexts.back().c_str());
    return *this;
  }
  uint8_t* Bytes() { return FBytes.data(); }
  const std::vector<uint8_t>& Data() const { return FBytes; }

 private:
  std::vector<uint8_t> FBytes;
  std::vector<String> FTexts;
};

constexpr uint32_t kAllAttributes = 127;

bool IsDataProjectType(TProjectType type) {
  return type == ptData || type == ptUDFDVD || type == ptISOUDF || type == ptVideoDVD || type == ptBluray;
}

}  // namespace

// ---------------------------------------------------------------- option pushes

void TDiscBurnerSDK::PushOptions() {
  FLastError = ReadModifyWrite(rec::Options::Size, Engine().GetOptions, Engine().SetOptions,
                               [this](uint8_t* r) { FOptions->Pack(r); });
}

void TDiscBurnerSDK::PushISOInfo() {
  FLastError = ReadModifyWrite(rec::IsoInfo::Size, Engine().GetISOInfoEx, Engine().SetISOInfoEx,
                               [this](uint8_t* r) { FISOInfo->Pack(r); });
}

void TDiscBurnerSDK::PushBootInfo() {
  FLastError = ReadModifyWrite(rec::BootInfo::Size, Engine().GetBootInfoEx, Engine().SetBootInfoEx,
                               [this](uint8_t* r) { FBootInfo->Pack(r); });
}

void TDiscBurnerSDK::PushCompressEncryptInfo() {
  FLastError = ReadModifyWrite(rec::CompressEncrypt::Size, Engine().GetCompressEncrypt, Engine().SetCompressEncrypt,
                               [this](uint8_t* r) { FCompressEncryptInfo->Pack(r); });
}

void TDiscBurnerSDK::PushDVDVideoOptions() {
  FLastError = ReadModifyWrite(rec::DvdVideo::Size, Engine().GetDVDVideoOptions, Engine().SetDVDVideoOptions,
                               [this](uint8_t* r) { FDVDVideoOptions->Pack(r); });
}

void TDiscBurnerSDK::PushUDFOptions() {
  std::vector<uint8_t> record(rec::UdfOptions::Size, 0);
  FUDFOptions->Pack(record.data());
  FLastError = Engine().SetUDFOptionsEx(record.data());
}

// ---------------------------------------------------------------- project type

void TDiscBurnerSDK::SetProjectType(TProjectType value) {
  if (value == FProjectType) return;
  FProjectType = value;
  FLastError = 0;
  if (CanPush()) ApplyProjectType();
}

void TDiscBurnerSDK::SetSessionToContinue(int32_t value) {
  FSessionToImport = value;
  FLastError = 0;
  if (CanPush()) ApplyProjectType();
}

void TDiscBurnerSDK::ApplyProjectType() {
  if (FProjectType == ptNone) {
    FLastError = 0;
    Engine().DeleteProject();
  } else {
    FLastError = Engine().CreateProject(FProjectType, FSessionToImport);
    if (FLastError != 0) {
      Engine().DeleteProject();
      FProjectType = ptNone;
    }
  }
  int32_t projectResult = FLastError;
  PushOptions();
  PushISOInfo();
  PushBootInfo();
  PushCompressEncryptInfo();
  if (FProjectType == ptVideoDVD) PushDVDVideoOptions();
  PushUDFOptions();
  FLastError = projectResult;
}

// ---------------------------------------------------------------- tree edits

bool TDiscBurnerSDK::TreeEdit(int32_t (*exportFn)(const uint8_t*), const std::vector<uint8_t>& record) {
  return CheckResult(exportFn(record.data()));
}

bool TDiscBurnerSDK::CreateDir(const String& Dir, const String& DestinationPath) {
  CheckActive();
  TreeRecord record(rec::CreateDirRec::Size);
  record.Text(rec::CreateDirRec::Name, Dir).Text(rec::CreateDirRec::Destination, DestinationPath);
  return TreeEdit(Engine().CreateDir, record.Data());
}

bool TDiscBurnerSDK::AddDir(const String& SourceDirPath, const String& DestinationPath,
                            const String& FileSpecification, TFileAttributes FileAttributes, bool Recursive,
                            TSavePath SavePath) {
  CheckActive();
  namespace A = rec::AddDirRec;
  TreeRecord record(A::Size);
  record.Text(A::Source, SourceDirPath).Text(A::Destination, DestinationPath).Text(A::FileSpec, FileSpecification);
  uint32_t attributes = FileAttributes.Contains(ftAll) ? kAllAttributes : FileAttributesToEngine(FileAttributes);
  rec::PutU32(record.Bytes(), A::Attributes.Offset, attributes);
  rec::PutU8(record.Bytes(), A::Recursive, BoolToEngineFlag(Recursive));
  rec::PutI32(record.Bytes(), A::SavePath, SavePath);
  return TreeEdit(Engine().AddDir, record.Data());
}

bool TDiscBurnerSDK::RemoveDir(const String& DestinationPath) {
  CheckActive();
  TreeRecord record(rec::RemoveDirRec::Size);
  record.Text(rec::RemoveDirRec::Destination, DestinationPath);
  return TreeEdit(Engine().RemoveDir, record.Data());
}

bool TDiscBurnerSDK::AddFile(const String& SourceFilePath, const String& DestinationPath, const String& FileName,
                             bool VideoFile, TSavePath SavePath) {
  CheckActive();
  namespace A = rec::AddFileRec;
  TreeRecord record(A::Size);
  record.Text(A::Source, SourceFilePath).Text(A::Destination, DestinationPath).Text(A::FileName, FileName);
  rec::PutU8(record.Bytes(), A::VideoFile, BoolToEngineFlag(VideoFile));
  rec::PutI32(record.Bytes(), A::SavePath, SavePath);
  return TreeEdit(Engine().AddFile, record.Data());
}

bool TDiscBurnerSDK::RemoveFile(const String& _File, const String& DestinationPath) {
  CheckActive();
  TreeRecord record(rec::RemoveFileRec::Size);
  record.Text(rec::RemoveFileRec::Name, _File).Text(rec::RemoveFileRec::Destination, DestinationPath);
  return TreeEdit(Engine().RemoveFile, record.Data());
}

bool TDiscBurnerSDK::RenameFile(const String& SourcePath, const String& DestinationPath) {
  CheckActive();
  TreeRecord record(rec::RenameRec::Size);
  record.Text(rec::RenameRec::Name, SourcePath).Text(rec::RenameRec::Destination, DestinationPath);
  return TreeEdit(Engine().RenameFile, record.Data());
}

bool TDiscBurnerSDK::RenameDir(const String& SourcePath, const String& DestinationPath) {
  CheckActive();
  TreeRecord record(rec::RenameRec::Size);
  record.Text(rec::RenameRec::Name, SourcePath).Text(rec::RenameRec::Destination, DestinationPath);
  return TreeEdit(Engine().RenameDir, record.Data());
}

bool TDiscBurnerSDK::ClearAll() {
  CheckActive();
  return CheckResult(Engine().ClearAll());
}

bool TDiscBurnerSDK::DirExists(const String& DirectoryPath) {
  CheckActive();
  FLastError = Engine().DirExists(DirectoryPath.c_str());
  return FLastError == 11;
}

// Only the root counts as existing without asking the engine.
bool TDiscBurnerSDK::ForceDirectoriesEx(const String& Dir) {
  if (Dir.empty()) return true;
  String path = Dir;
  if (path.back() == u'\\') path.pop_back();
  if (path.empty()) return true;
  std::size_t slash = path.rfind(u'\\');
  String parent = slash == String::npos ? String() : path.substr(0, slash + 1);
  if (parent == path || DirExists(path)) return true;
  if (!ForceDirectoriesEx(parent)) return false;
  return CreateDir(path.substr(parent.size()), parent);
}

bool TDiscBurnerSDK::SetFileAttr(const String& FilePath, TFileAttributes Attributes) {
  CheckActive();
  return CheckResult(Engine().SetFileAttr(FilePath.c_str(), static_cast<int32_t>(FileAttributesToEngine(Attributes))));
}

bool TDiscBurnerSDK::SetFileTimes(const String& FilePath, TDateTime CreationTime, TDateTime ModificationTime,
                                  TDateTime AccessTime) {
  CheckActive();
  uint8_t creation[rec::EngineDate::Size], modification[rec::EngineDate::Size], access[rec::EngineDate::Size];
  DateTimeToEngineDate(CreationTime, creation);
  DateTimeToEngineDate(ModificationTime, modification);
  DateTimeToEngineDate(AccessTime, access);
  return CheckResult(Engine().SetFileTimes(FilePath.c_str(), creation, modification, access));
}

bool TDiscBurnerSDK::SetFileUserParam(const String& FilePath, void* UserParam) {
  CheckActive();
  return CheckResult(Engine().SetFileUserParam(FilePath.c_str(), UserParam));
}

// ---------------------------------------------------------------- sizes

int64_t TDiscBurnerSDK::GetDirectoryTotalSize(const String& Dir) {
  TFileEntryArray entries;
  if (!LoadDirectory(Dir, &entries)) return 0;
  int64_t total = 0;
  for (const TFileEntry& entry : entries)
    total += entry.Attrib.Contains(ftDirectory) ? GetDirectoryTotalSize(Dir + entry.FileName + u"\\") : entry.FileSize;
  return total;
}

int32_t TDiscBurnerSDK::GetDirectoryTotalCount(const String& Dir) {
  TFileEntryArray entries;
  if (!LoadDirectory(Dir, &entries)) return 0;
  int32_t total = 0;
  for (const TFileEntry& entry : entries)
    total += entry.Attrib.Contains(ftDirectory) ? GetDirectoryTotalCount(Dir + entry.FileName + u"\\") : 1;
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
  WithProjectSession([&] { size = GetDirectoryTotalSize(u"\\"); });
  return size;
}

int32_t TDiscBurnerSDK::DataProjectCount() {
  int32_t count = 0;
  WithProjectSession([&] { count = GetDirectoryTotalCount(u"\\"); });
  return count;
}

// ---------------------------------------------------------------- raw tracks

bool TDiscBurnerSDK::ClearRawTracks() {
  CheckActive();
  RawTrackCount = 0;
  RawTracks.clear();
  return CheckResult(Engine().SetRAWStructure(nullptr, 0));
}

bool TDiscBurnerSDK::AddRawTrack(int32_t Number, int32_t Index, TRawwriteTrackFormat Format,
                                 TRawwriteDataTypeFlags DataTypeMask, TRawwriteDataTypeFlags IgnoreDataMask,
                                 int32_t StartAddress, int32_t Length, int64_t Offset) {
  CheckActive();
  RawTracks.resize(static_cast<std::size_t>(RawTrackCount));
  RawTracks.push_back({Number, Index, Format, DataTypeMask, IgnoreDataMask, StartAddress, Length, Offset});
  ++RawTrackCount;
  namespace R = rec::RawTrack;
  std::vector<uint8_t> list(RawTracks.size() * R::Size, 0);
  for (std::size_t i = 0; i < RawTracks.size(); ++i) {
    uint8_t* r = list.data() + i * R::Size;
    const TRawTrackToAdd& track = RawTracks[i];
    rec::PutI32(r, R::Number, track.Number);
    rec::PutI32(r, R::Index, track.Index);
    rec::PutI32(r, R::Format, track.Format);
    rec::PutU32(r, R::DataTypeMask.Offset, track.DataTypeMask.Bits());
    rec::PutU32(r, R::IgnoreDataMask.Offset, track.IgnoreDataMask.Bits());
    rec::PutI32(r, R::StartAddress, track.StartAddress);
    rec::PutI32(r, R::Length, track.Length);
    rec::PutI64(r, R::Offset, track.Offset);
  }
  return CheckResult(Engine().SetRAWStructure(list.data(), RawTrackCount));
}

bool TDiscBurnerSDK::SetRawDataFile(const String& DataFile) {
  CheckActive();
  TreeRecord record(rec::AddFileRec::Size);
  record.Text(rec::AddFileRec::Source, DataFile);
  return TreeEdit(Engine().AddFile, record.Data());
}
