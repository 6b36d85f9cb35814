// TDiscBurnerSDK: disk sessions, directory listings, file operations and
// volume information.
#include <algorithm>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"

namespace rec = engine_records;

namespace {
// Stored in LastError by the methods that need a session when none is open, before the session
// handle is dereferenced.
constexpr int32_t kNoSession = 3;
// The answer GetFileAllocationTable expects from its first call, which only asks for the size.
constexpr int32_t kBufferTooSmall = 26;
// Bytes in a full CD sector, against 2048 bytes of user data in the next constant. ReadSectors
// picks one of them.
constexpr int32_t kRawSectorSize = 2352;
constexpr int32_t kUserSectorSize = 2048;

// A text field read up to its first zero, at most maxChars characters.
String FieldText(const uint8_t* record, rec::TRecordField field, std::size_t maxChars) {
  String text = rec::GetText(record, field);
  if (text.size() > maxChars) text.resize(maxChars);
  return text;
}
}  // namespace

// May be called with no session open: the engine is then not called and the fields are just reset.
// The handle is dropped after closing, so it cannot be closed twice.
void TDiscBurnerSDK::CloseDiskSession() {
  if (FSessionHandle) Engine().CloseDiskSession(*FSessionHandle);
  FSessionHandle.reset();
  FDiskSession = -1;
}

void TDiscBurnerSDK::SetDiskSession(int32_t value) {
  CheckActive();
  // The old session is closed before the new one is tried, even when the number is the same. If
  // the open fails, no session is left and FDiskSession stays at -1.
  CloseDiskSession();
  // -1 means no session, so closing the old one was all there was to do.
  if (value == -1) {
    FLastError = 0;
    return;
  }
  EngineHandle handle = 0;
  FLastError = Engine().OpenDiskSession(FReadDevice, value, &handle, FReadFileSystem);
  if (FLastError != 0) return;
  FSessionHandle = handle;
  FDiskSession = value;
}

// Runs work with session 0 temporarily in FSessionHandle, so that helpers such as LoadDirectory
// read from it without knowing. FDiskSession is not changed. The result says whether the session
// opened, not whether the work succeeded.
bool TDiscBurnerSDK::WithProjectSession(const std::function<void()>& work) {
  CheckActive();
  EngineHandle handle = 0;
  FLastError = Engine().OpenDiskSession(FReadDevice, 0, &handle, FReadFileSystem);
  if (FLastError != 0) return false;
  // The caller's handle is set aside without being closed, and may be empty if no session was
  // open.
  std::optional<int32_t> callers = FSessionHandle;
  FSessionHandle = handle;
  // Runs when the scope is left, also if work throws. The caller's handle is put back first, so
  // FSessionHandle does not refer to the temporary session once that is closed.
  TScopeExit restore([&] {
    FSessionHandle = callers;
    Engine().CloseDiskSession(handle);
  });
  work();
  return true;
}

bool TDiscBurnerSDK::LoadDirectory(const String& directoryName) {
  // This overload fills the list that GetDirectoryContents reads, replacing the previous listing.
  return LoadDirectory(directoryName, &FDirectoryContents);
}

bool TDiscBurnerSDK::LoadDirectory(const String& directoryName, PFileEntryArray contents) {
  CheckActive();
  // Cleared before any check, so a false result always comes with an empty list and not with the
  // entries of an earlier folder.
  contents->clear();
  if (!SessionOpen()) {
    FLastError = kNoSession;
    return false;
  }
  EngineHandle directory = 0;
  if (!CheckResult(Engine().OpenDirectory(*FSessionHandle, directoryName.c_str(), &directory))) return false;
  int32_t count = 0;
  // A failure here is remembered instead of returned at once, because the directory handle still
  // has to be closed below.
  bool ok = CheckResult(Engine().GetNumberOfFiles(directory, &count));
  if (ok) {
    std::vector<uint8_t> entry(rec::file_entry::Size);
    // The count is the engine's claim; an entry it refuses ends the listing.
    for (int32_t i = 0; i < count; ++i) {
      // The buffer is shared by all entries, so it is zeroed each time to keep a long name or
      // other bytes of the previous entry from showing through.
      std::fill(entry.begin(), entry.end(), 0);
      // The code is compared directly and does not change ok: a listing cut short here still
      // returns true with the entries read so far. With a count of 10 and a refusal at index 4,
      // four entries are returned.
      if (Engine().ReadDirectory(directory, i, entry.data()) != 0) break;
      contents->push_back(EngineEntryToFileEntry(entry.data()));
    }
  }
  // Each directory handle is given back once read.
  Engine().CloseDirectory(directory);
  return ok;
}

TFileEntry TDiscBurnerSDK::GetDirectoryContents(int32_t index) const {
  // The index is 1-based: 1 reads element 0, and DirectoryCount() is the last valid value.
  CheckIndexRange(index, 1, DirectoryCount(), u"DirectoryContents index out of bounds");
  return FDirectoryContents[index - 1];
}

bool TDiscBurnerSDK::ImportFile(const String& sourcePath, const String& destFolderPath) {
  CheckActive();
  if (!SessionOpen()) {
    FLastError = kNoSession;
    return false;
  }
  return CheckResult(Engine().ImportFile(*FSessionHandle, sourcePath.c_str(), destFolderPath.c_str()));
}

bool TDiscBurnerSDK::VerifyFile(const String& sourcePath) {
  CheckActive();
  if (!SessionOpen()) {
    FLastError = kNoSession;
    return false;
  }
  return CheckResult(Engine().VerifyFile(*FSessionHandle, sourcePath.c_str()));
}

bool TDiscBurnerSDK::ReadFileContents(const String& filePath, int64_t offset, uint8_t* buffer, int32_t length,
                                      int32_t& actualLength) {
  CheckActive();
  // Without a session the method returns before the engine is called, so actualLength keeps the
  // value the caller gave it. Check the result before using it.
  if (!SessionOpen()) {
    FLastError = kNoSession;
    return false;
  }
  return CheckResult(
      Engine().ReadFileContents(*FSessionHandle, filePath.c_str(), offset, buffer, length, &actualLength));
}

std::unique_ptr<TFileAllocationTable> TDiscBurnerSDK::GetFileAllocationTable(const String& filePath) {
  CheckActive();
  if (!SessionOpen()) {
    FLastError = kNoSession;
    return nullptr;
  }
  int32_t size = 0;
  // The first call passes no buffer and a size of 0, and the engine reports the size it needs
  // through the same variable.
  FLastError = Engine().GetFileAllocationTable(*FSessionHandle, filePath.c_str(), nullptr, &size);
  // Any other code ends here, including 0, since only kBufferTooSmall comes with a size to
  // allocate. The lower bound guarantees that the header can be read and that the subtraction of
  // HeaderSize below does not wrap around.
  if (FLastError != kBufferTooSmall || size < static_cast<int32_t>(rec::allocation_table::HeaderSize)) return nullptr;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(size), 0);
  FLastError = Engine().GetFileAllocationTable(*FSessionHandle, filePath.c_str(), buffer.data(), &size);
  if (FLastError != 0) return nullptr;
  namespace A = rec::allocation_table;
  // The 16 bits are read as a signed number, so 0xFFFF becomes -1.
  auto offset = static_cast<int16_t>(rec::GetU16(buffer.data(), A::EmbeddedOffset.Offset));
  // The count is a signed byte, so it reaches 127 at most. A byte of 200 becomes -56, which is
  // raised to 0 below.
  auto count = static_cast<int8_t>(rec::GetU8(buffer.data(), A::ExtentCount));
  // Only the extents that lie inside the buffer are taken.
  std::size_t fits = (buffer.size() - A::HeaderSize) / A::ExtentSize;
  // The smaller of the claimed count and the whole extents in the buffer is used: a count of 5
  // with room for 2 gives 2.
  std::size_t extentCount = std::min<std::size_t>(static_cast<std::size_t>(std::max<int8_t>(count, 0)), fits);
  TExtentArray extents(extentCount);
  for (std::size_t i = 0; i < extentCount; ++i) {
    std::size_t at = A::HeaderSize + i * A::ExtentSize;
    // An extent is two 32-bit numbers next to each other, the second one 4 bytes after the first.
    extents[i] = {rec::GetU32(buffer.data(), at), rec::GetU32(buffer.data(), at + 4)};
  }
  return std::make_unique<TFileAllocationTable>(offset, std::move(extents));
}

bool TDiscBurnerSDK::GetUDFVolumeInformation() {
  CheckActive();
  std::vector<uint8_t> record(rec::udf_volume::Size, 0);
  // Returns before anything is stored, so a failed call leaves the previous volume information in
  // place.
  if (!CheckResult(Engine().GetUDFVolumeInformation(SessionHandleArgument(), record.data()))) return false;
  namespace U = rec::udf_volume;
  const uint8_t* r = record.data();
  TUDFVolumeInfo& info = FUDFVolumeInformation;
  info.VolumeLabel = rec::GetText(r, U::Label);
  info.Preparer = rec::GetText(r, U::Preparer);
  info.Version = EngineEnum(rec::GetU8(r, U::Version), uv102);
  info.PartitionType = EngineEnum(rec::GetU8(r, U::PartitionType), upPhysical);
  // The order of these pointers is the order of the numbers in the engine's record: entry i is
  // read from NumbersOffset + 4 * i, so RootFEAddress, at index 3, comes from 12 bytes in.
  // NumberCount must not exceed the 14 entries here, and a new field has to be added at its place
  // in the record.
  uint32_t* numbers[] = {&info.MVDSAddress,      &info.RVDSAddress,     &info.RootAddress,     &info.RootFEAddress,
                         &info.PartitionAddress, &info.PartitionLength, &info.LVDAddress,      &info.PVDAddress,
                         &info.FSDAddress,       &info.VATAddress,      &info.MetadataAddress, &info.SparingAddress,
                         &info.FileCount,        &info.DirCount};
  for (std::size_t i = 0; i < U::NumberCount; ++i) *numbers[i] = rec::GetU32(r, U::NumbersOffset + 4 * i);
  return true;
}

// The disc's identifiers go into ISOInfo through its setters, so the engine
// project takes them over. The level byte is stored as the level plus one.
bool TDiscBurnerSDK::GetISOVolumeInformation() {
  CheckActive();
  std::vector<uint8_t> record(rec::iso_volume::Size, 0);
  if (!CheckResult(Engine().GetISOVolumeInformation(SessionHandleArgument(), record.data()))) return false;
  namespace V = rec::iso_volume;
  namespace I = rec::iso_info;
  const uint8_t* r = record.data();
  FISOVolumeInformation = {FieldText(r, V::Label, 128),
                           rec::GetU32(r, V::DescriptorAddress.Offset),
                           rec::GetU32(r, V::VolumeSize.Offset),
                           rec::GetU32(r, V::RootAddress.Offset),
                           rec::GetU32(r, V::PathTableAddress.Offset),
                           rec::GetU32(r, V::PathTableSize.Offset)};
  // Identifiers and limits are matched by position, and the position plus one is the number given
  // to SetIdentifierAt. The last entry, I::System, is cut at 31 characters and stored as
  // identifier 8. All three orders have to change together.
  const rec::TRecordField identifiers[] = {I::AbstractFile, I::Application, I::Biblio,    I::CopyrightFile,
                                           I::DataPreparer, I::Publisher,   I::VolumeSet, I::System};
  const std::size_t limits[] = {36, 128, 36, 36, 128, 128, 128, 31};
  for (int i = 0; i < TISOInfo::kIdentifierCount; ++i)
    FISOInfo->SetIdentifierAt(i + 1, FieldText(r, V::Shifted(identifiers[i]), limits[i]));
  // Only a byte of exactly 1 counts as true, here and for the other flags.
  FISOInfo->SetAddSuffix(rec::GetU8(r, V::Shifted(I::AddSuffix)) == 1);
  // A byte of 1 becomes 0 and a byte of 3 becomes 2 before EngineEnum turns it into a level.
  FISOInfo->SetLevel(EngineEnum(static_cast<int>(rec::GetU8(r, V::Shifted(I::Level))) - 1, ilLevel1));
  FISOInfo->SetAllowManyDirectories(rec::GetU8(r, V::Shifted(I::AllowManyDirectories)) == 1);
  FISOInfo->SetAllowLowercaseNames(rec::GetU8(r, V::Shifted(I::AllowLowercaseNames)) == 1);
  return true;
}

bool TDiscBurnerSDK::GetBootVolumeInformation() {
  CheckActive();
  std::vector<uint8_t> record(rec::boot_volume::Size, 0);
  if (!CheckResult(Engine().GetBootVolumeInformation(SessionHandleArgument(), record.data()))) return false;
  namespace V = rec::boot_volume;
  namespace B = rec::boot_info;
  const uint8_t* r = record.data();
  // Only the descriptor address is kept in FBootVolumeInformation. The other values replace the
  // settings in FBootInfo, the same object that PushBootInfo sends to the engine.
  FBootVolumeInformation.VolumeDescriptorAddress = rec::GetU32(r, V::DescriptorAddress.Offset);
  FBootInfo->SetDeveloperID(FieldText(r, V::Shifted(B::DeveloperId), 24));
  FBootInfo->SetBootIndicator(rec::GetU8(r, V::Shifted(B::BootIndicator)) == 1);
  FBootInfo->SetLoadSegment(rec::GetI32(r, V::Shifted(B::LoadSegment)));
  FBootInfo->SetPlatformID(EngineEnum(rec::GetU8(r, V::Shifted(B::PlatformId)), bp80x86));
  FBootInfo->SetEmulation(EngineEnum(rec::GetU8(r, V::Shifted(B::Emulation)), beNone));
  FBootInfo->SetSectorCount(rec::GetI32(r, V::Shifted(B::SectorCount)));
  return true;
}

bool TDiscBurnerSDK::ReadSectors(int32_t index, int32_t lba, int32_t count, bool rawFormat, uint8_t* buff) {
  CheckActive();
  // The buffer must hold count times this size: 10 sectors take 23520 bytes in raw format and
  // 20480 otherwise.
  int32_t sectorSize = rawFormat ? kRawSectorSize : kUserSectorSize;
  return CheckResult(Engine().ReadSectors(index, lba, count, BoolToEngineFlag(rawFormat), buff, sectorSize));
}

bool TDiscBurnerSDK::SaveTrackToFile(int32_t index, int32_t trackNumber, const String& fileName,
                                     TFileFormat fileFormat) {
  CheckActive();
  // The engine takes the track number as 16 bits, so only values from 0 to 65535 arrive unchanged.
  return CheckResult(Engine().SaveTrackToFile(index, static_cast<uint16_t>(trackNumber), fileName.c_str(), fileFormat));
}
