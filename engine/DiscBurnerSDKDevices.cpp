// TDiscBurnerSDK: device table, device information, selection, drive
// commands, media, sessions, tracks and speeds.
#include <algorithm>
#include <cmath>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"

namespace rec = engine_records;

namespace {
// These two go to the engine where a drive index is expected. kReadDevice stands for whichever
// drive Engine().SetReadDevice named last, so code that passes it for a given drive has to switch
// the read device first and restore it afterwards.
constexpr int32_t kBurnDevice = -1;
constexpr int32_t kReadDevice = -2;
// This and kSpeedRoom are both the size of the buffer and the count passed in with it; the engine
// overwrites that count with the number of entries it has.
constexpr int kTrackIndexRoom = 1000;
constexpr int kSpeedRoom = 20;
constexpr int kIsrcChars = 12;

// Stops at the first NUL or at capacity, so a field filled to its last character without a
// terminator is still read within bounds.
String BufferText(const char16_t* buffer, std::size_t capacity) {
  return String(buffer, std::find(buffer, buffer + capacity, u'\0'));
}

// Blanks and control characters removed from both ends.
String TrimIdentity(const String& text) {
  // Everything up to and including the blank, U+0000 to U+0020, counts as removable. Blanks
  // between kept characters stay: "  AB 12 " becomes "AB 12".
  auto keep = [](char16_t c) { return c > u' '; };
  auto first = std::find_if(text.begin(), text.end(), keep);
  // base() turns the reverse iterator into the position just past the last kept character. In text
  // with nothing to keep, first is end() and last is begin(), so the comparison below fails and
  // the result is empty.
  auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
  return first < last ? String(first, last) : String();
}
}  // namespace

// ---------------------------------------------------------------- device table

char16_t TDiscBurnerSDK::DeviceLetter(int32_t index) const {
  // Indexes are 1-based and not checked here, so the caller must have a valid one. An empty entry
  // gives NUL instead of a letter.
  const String& entry = FDevices[index - 1];
  return entry.empty() ? u'\0' : entry[0];
}

// Device indexes handed to the engine must name a listed device.
void TDiscBurnerSDK::CheckDeviceIndex(int32_t index, const char16_t* message) const {
  CheckIndexRange(index, 1, FDeviceCount, message);
}

// Rescans the drives, then copies the engine's list into FDevices. A failed rescan returns at once
// and leaves the old table alone; a failed listing also keeps it, but the burn devices are still
// refreshed.
bool TDiscBurnerSDK::GetDevices() {
  CheckActive();
  if (!CheckResult(Engine().RescanDevices())) return false;
  // One flat block of fixed-width slots: entry i starts at i * EntryChars. It is zeroed, so slots
  // the engine does not write turn into empty strings.
  std::vector<char16_t> table(rec::device_list::Entries * rec::device_list::EntryChars, 0);
  int32_t count = 0;
  bool ok = CheckResult(Engine().GetDevices(table.data(), &count, BoolToEngineFlag(FBurningDevicesOnly)));
  if (ok) {
    // Later index checks rely on this count, so a number from the engine outside 0..kMaxDevices
    // must not get through.
    FDeviceCount = std::clamp(count, 0, kMaxDevices);
    // Runs over kMaxDevices slots, not just the counted ones, so entries of an earlier, longer
    // list are overwritten. The table therefore needs at least kMaxDevices entries.
    for (int i = 0; i < kMaxDevices; ++i)
      FDevices[i] = BufferText(table.data() + i * rec::device_list::EntryChars, rec::device_list::EntryChars);
    if (FAutoGetDeviceInfo) GetDeviceInfo(0);
  }
  // FBurnDevices holds indexes into FDevices, so a changed table means they have to be worked out
  // again.
  UpdateBurnDevices();
  return ok;
}

String TDiscBurnerSDK::Devices(int32_t index) const {
  CheckIndexRange(index, 1, FDeviceCount, u"Devices index out of bounds");
  return FDevices[index - 1];
}

// Checked against kMaxDevices and not FDeviceCount, so a slot past the current list is accepted
// and returns what it last held.
TDeviceInfo TDiscBurnerSDK::DeviceInfo(int32_t index) const {
  CheckIndexRange(index, 1, kMaxDevices, u"DeviceInfo index out of bounds");
  return FDeviceInfo[index - 1];
}

// A positive index reads that one drive. Zero or less reads the whole list in order and stops at
// the first failure, so later drives keep their earlier information. With no drives listed the
// result is false.
bool TDiscBurnerSDK::GetDeviceInfo(int32_t index) {
  CheckActive();
  if (index > 0) {
    CheckDeviceIndex(index, u"DeviceInfo index out of bounds");
    return ReadDeviceInfo(index);
  }
  bool ok = false;
  for (int32_t device = 1; device <= FDeviceCount; ++device)
    if (!(ok = ReadDeviceInfo(device))) break;
  return ok;
}

// False, touching nothing more, when the handler freed this.
bool TDiscBurnerSDK::ReadDeviceInfo(int32_t index) {
  if (!Fire(OnGetDeviceInfo, this, index)) return false;
  // The queries below address kReadDevice, so the engine is pointed at this drive for their
  // duration. FReadDevice stays unchanged, which is what lets RestoreReadDevice go back.
  Engine().SetReadDevice(DeviceLetter(index));
  TDeviceInfo& info = FDeviceInfo[index - 1];
  // One character longer than the field and zeroed, which leaves room for a terminator after a
  // field of full width.
  char16_t vendor[rec::device_identity::VendorChars + 1] = {};
  char16_t product[rec::device_identity::ProductChars + 1] = {};
  char16_t revision[rec::device_identity::RevisionChars + 1] = {};
  std::vector<uint8_t> record(rec::device_info_ex::Size, 0);
  // The second query is skipped when the first fails, and info is filled only after both succeed,
  // so a failed query keeps the drive's earlier values.
  bool ok = CheckResult(Engine().GetDeviceInformation(kReadDevice, vendor, product, revision)) &&
            CheckResult(Engine().GetDeviceInformationEx(kReadDevice, record.data()));
  if (ok) {
    namespace D = rec::device_info_ex;
    const uint8_t* r = record.data();
    info.VendorID = TrimIdentity(BufferText(vendor, rec::device_identity::VendorChars));
    info.ProductID = TrimIdentity(BufferText(product, rec::device_identity::ProductChars));
    info.ProductRevision = TrimIdentity(BufferText(revision, rec::device_identity::RevisionChars));
    info.Name = rec::GetText(r, D::Name);
    info.Revision = rec::GetText(r, D::Revision);
    info.RegionCode = rec::GetI32(r, D::RegionCode);
    info.RegionCodeChangesLeft = rec::GetI32(r, D::RegionChangesLeft);
    info.LoaderType = rec::GetText(r, D::LoaderType);
    info.ConnectionInterface = rec::GetText(r, D::ConnectionInterface);
    info.PhysicalInterface = rec::GetText(r, D::PhysicalInterface);
    info.NumberOfVolumeLevels = rec::GetI32(r, D::VolumeLevels);
    info.BufferSize = rec::GetI32(r, D::BufferSize);
    info.SerialNumber = rec::GetText(r, D::SerialNumber);
    info.ReadRetryCount = rec::GetI32(r, D::ReadRetryCount);
    // The text and number fields are already stored by now; a false from here concerns the
    // capabilities alone.
    ok = ReadCapabilities(info.Capabilities);
  }
  // Reached after a failed query as well, so the engine does not stay on the drive being examined.
  RestoreReadDevice();
  return ok;
}

// Takes one capability handle for the current read device, asks it about each entry of
// CapabilityQueries and releases it. When no handle is obtained, the capabilities stay as they
// were.
bool TDiscBurnerSDK::ReadCapabilities(TDeviceCapabilities& capabilities) {
  EngineHandle handle = 0;
  if (!CheckResult(Engine().GetDeviceCapabilitiesHandle(kReadDevice, &handle))) return false;
  for (const TCapabilityQuery& query : CapabilityQueries()) {
    // Reset for each query, so one that writes nothing counts as a missing capability and does not
    // inherit the previous answer.
    uint8_t flag = 0;
    Engine().AnalyseDeviceCapability(handle, query.First, query.Second, &flag);
    // query.Flag is a pointer to member, so the table decides which field is set and a new
    // capability needs no change to this loop.
    capabilities.*query.Flag = flag != 0;
  }
  Engine().ReleaseDeviceCapabilities(handle);
  return true;
}

// FReadDevice of 0 means none has been chosen, and then the engine stays on the drive last
// addressed. The engine's answer is not stored, so FLastError is not overwritten by the restore.
void TDiscBurnerSDK::RestoreReadDevice() {
  if (FReadDevice != 0) Engine().SetReadDevice(DeviceLetter(FReadDevice));
}

// False covers both a failed query and a drive that is not ready. FLastError tells them apart: it
// is 0 when the query itself worked.
bool TDiscBurnerSDK::DeviceReady(int32_t index) {
  CheckActive();
  uint8_t ready = 0;
  FLastError = Engine().IsDeviceReady(index - 1, &ready);
  return FLastError == 0 && ready != 0;
}

// ---------------------------------------------------------------- selection

bool TDiscBurnerSDK::ReadBurnDeviceLetters(std::u16string& letters) {
  // The engine returns the burn drives as a string of one letter each. Its length is taken from
  // the terminator, not from the returned count, and a failure is reported by the result without
  // touching FLastError.
  char16_t buffer[kMaxDevices + 1] = {};
  int32_t count = kMaxDevices;
  if (Engine().GetBurnDevice(buffer, &count) != 0) return false;
  letters = BufferText(buffer, kMaxDevices);
  return true;
}

// Translates the engine's letters into 1-based indexes of FDevices, in the engine's order. With
// drives D, E and F listed, the letters "FD" give FBurnDevices 3, 1 and a count of 2.
void TDiscBurnerSDK::UpdateBurnDevices() {
  std::u16string letters;
  if (!ReadBurnDeviceLetters(letters)) {
    // Zeroing the count is enough to empty the list, since BurnDevices and RemoveBurnDevice check
    // their index against it.
    FBurnDeviceCount = 0;
    return;
  }
  FBurnDeviceCount = static_cast<int32_t>(letters.size());
  for (std::size_t k = 0; k < letters.size(); ++k)
    for (int32_t device = 1; device <= FDeviceCount; ++device)
      if (DeviceLetter(device) == letters[k]) {
        FBurnDevices[k] = device;
        break;
      }
}

// Asks the engine afresh instead of using FBurnDevices, and answers with the drive of the first
// letter. 0 means the query failed, no burn drive is selected, or its letter is not in the table.
int32_t TDiscBurnerSDK::BurnDevice() {
  CheckActive();
  std::u16string letters;
  if (!ReadBurnDeviceLetters(letters) || letters.empty()) return 0;
  for (int32_t device = 1; device <= FDeviceCount; ++device)
    if (DeviceLetter(device) == letters[0]) return device;
  return 0;
}

// The index is checked before FLastError is cleared. An engine refusal shows only in FLastError,
// and the burn list is then left alone.
void TDiscBurnerSDK::SetBurnDevice(int32_t value) {
  CheckDeviceIndex(value, u"BurnDevice index out of bounds");
  FLastError = 0;
  CheckActive();
  FLastError = Engine().SetBurnDevice(DeviceLetter(value));
  if (FLastError == 0) UpdateBurnDevices();
}

// Takes a position in the burn list and returns an index for Devices, not a letter.
int32_t TDiscBurnerSDK::BurnDevices(int32_t index) const {
  CheckIndexRange(index, 1, FBurnDeviceCount, u"BurnDevices index out of bounds");
  return FBurnDevices[index - 1];
}

bool TDiscBurnerSDK::AddBurnDevice(int32_t index) {
  CheckActive();
  CheckDeviceIndex(index, u"Devices index out of bounds");
  if (!CheckResult(Engine().AddBurnDevice(DeviceLetter(index)))) return false;
  // The list is read back instead of appended to, so its order and content are the engine's own.
  UpdateBurnDevices();
  return true;
}

// `index` counts in the burn-device list, so the letter sent is that entry's.
bool TDiscBurnerSDK::RemoveBurnDevice(int32_t index) {
  CheckActive();
  CheckIndexRange(index, 1, FBurnDeviceCount, u"RemoveBurnDevice index out of bounds");
  // Two lookups: position in the burn list to device index, then to letter. With FBurnDevices 3,
  // 1, an index of 1 removes device 3.
  if (!CheckResult(Engine().RemoveBurnDevice(DeviceLetter(FBurnDevices[index - 1])))) return false;
  UpdateBurnDevices();
  return true;
}

bool TDiscBurnerSDK::MultiDeviceDialog() {
  CheckActive();
  if (!CheckResult(Engine().MultiDeviceDialog())) return false;
  // The dialog may have changed the engine's selection, so the list held here is read again.
  UpdateBurnDevices();
  return true;
}

void TDiscBurnerSDK::SetReadDevice(int32_t value) {
  CheckDeviceIndex(value, u"ReadDevice index out of bounds");
  FLastError = 0;
  // Choosing the current drive again ends here, before the active check and without an engine
  // call.
  if (value == FReadDevice) return;
  CheckActive();
  FLastError = Engine().SetReadDevice(DeviceLetter(value));
  // Stored only once the engine has accepted the drive, because RestoreReadDevice later sends this
  // one back.
  if (FLastError == 0) FReadDevice = value;
}

// ---------------------------------------------------------------- drive commands

bool TDiscBurnerSDK::DriveCommand(int32_t index, const std::function<int32_t()>& command) {
  // Shared frame of the drive commands: it checks the index, points the engine's read device at
  // that drive, runs the command and switches back. A command must therefore address kReadDevice,
  // which means the drive at index while it runs.
  CheckActive();
  CheckDeviceIndex(index, u"Devices index out of bounds");
  Engine().SetReadDevice(DeviceLetter(index));
  bool ok = CheckResult(command());
  RestoreReadDevice();
  return ok;
}

bool TDiscBurnerSDK::EjectDevice(int32_t index) {
  return DriveCommand(index, [] { return Engine().EjectDevice(kReadDevice); });
}
bool TDiscBurnerSDK::CloseDevice(int32_t index) {
  return DriveCommand(index, [] { return Engine().CloseDevice(kReadDevice); });
}
bool TDiscBurnerSDK::LockDevice(int32_t index) {
  // The last argument selects the action: 1 locks the medium, 0 in UnlockDevice releases it.
  return DriveCommand(index, [] { return Engine().LockMedium(kReadDevice, 1); });
}
bool TDiscBurnerSDK::UnlockDevice(int32_t index) {
  return DriveCommand(index, [] { return Engine().LockMedium(kReadDevice, 0); });
}
bool TDiscBurnerSDK::SetRegionalCode(int32_t index, int32_t rpc) {
  return DriveCommand(index, [rpc] { return Engine().SetRegionalCode(kReadDevice, rpc); });
}

// ---------------------------------------------------------------- medium, sessions, tracks

bool TDiscBurnerSDK::GetMediumInformation(int32_t index) {
  // The index goes to the engine as given, with no check against the table and no switch of the
  // read device. FMediumInformation is written only after the call succeeds, so a failure keeps
  // the previous medium's values.
  CheckActive();
  std::vector<uint8_t> record(rec::medium::Size, 0);
  if (!CheckResult(Engine().GetMediumInformation(index, record.data()))) return false;
  namespace M = rec::medium;
  const uint8_t* r = record.data();
  TMediumInfo& info = FMediumInformation;
  info.MediumType = rec::GetText(r, M::MediumType);
  // Bytes that name no enumerator are replaced by the fallback: mtOther is 3, so a status of 7 is
  // stored as mtOther.
  info.MediumStatus = EngineEnum(rec::GetU8(r, M::Status), mtOther);
  info.MediumSize = rec::GetF64(r, M::MediumSize);
  info.MediumUsedSize = rec::GetF64(r, M::UsedSize);
  info.MediumFreeSize = rec::GetF64(r, M::FreeSize);
  info.FirstSession = rec::GetI32(r, M::FirstSession);
  info.LastSession = rec::GetI32(r, M::LastSession);
  info.FirstTrack = rec::GetI32(r, M::FirstTrack);
  info.LastTrack = rec::GetI32(r, M::LastTrack);
  info.LastSessionStatus = EngineEnum(rec::GetU8(r, M::LastSessionStatus), ssDamagedSession);
  info.MediumTypeCode = EngineEnum(rec::GetU8(r, M::TypeCode), mtcUnknown);
  // An unknown extended type is stored as emtCD_ROM and cannot be told from a real CD-ROM
  // afterwards.
  info.ExtendedMediumType = EngineEnum(rec::GetU8(r, M::ExtendedType), emtCD_ROM);
  info.UPCEANCode = rec::GetText(r, M::UpcEan);
  return true;
}

// Like the medium, the session is unpacked from a zeroed byte record at fixed offsets, and
// FSessionInformation changes only when the engine call succeeds.
bool TDiscBurnerSDK::GetSessionInformation(int32_t index, int32_t session) {
  CheckActive();
  std::vector<uint8_t> record(rec::session::Size, 0);
  if (!CheckResult(Engine().GetSessionInformation(index, session, record.data()))) return false;
  namespace S = rec::session;
  const uint8_t* r = record.data();
  FSessionInformation.SessionSize = rec::GetU32(r, S::SessionSize.Offset);
  FSessionInformation.LastSession = rec::GetU8(r, S::LastSession);
  FSessionInformation.StartLBA = rec::GetU32(r, S::StartLba.Offset);
  FSessionInformation.FirstTrack = rec::GetU32(r, S::FirstTrack.Offset);
  FSessionInformation.LastTrack = rec::GetU32(r, S::LastTrack.Offset);
  std::copy_n(r + S::Padding.Offset, S::Padding.Size, FSessionInformation.PADDING.begin());
  return true;
}

bool TDiscBurnerSDK::GetTrackInformation(int32_t index, int32_t track) {
  CheckActive();
  std::vector<uint8_t> record(rec::track::Size, 0);
  if (!CheckResult(Engine().GetTrackInformation(index, track, record.data()))) return false;
  namespace T = rec::track;
  const uint8_t* r = record.data();
  FTrackInformation.TrackNumber = rec::GetU16(r, T::TrackNumber.Offset);
  FTrackInformation.SessionNumber = rec::GetU16(r, T::SessionNumber.Offset);
  FTrackInformation.StartLBA = rec::GetI32(r, T::StartLba);
  FTrackInformation.Size = rec::GetI32(r, T::TrackSize);
  FTrackInformation.Format = EngineEnum(rec::GetU8(r, T::Format), tftDataMode1);
  // One byte carries a flag per file system, so a track can have several, such as ISO 9660 with
  // Joliet. The set is built from empty, so nothing remains from the track read before.
  uint8_t bits = rec::GetU8(r, T::FileSystems);
  TFileSystemTypes systems;
  if (bits & T::fsIso9660) systems.Include(fstISO9660);
  if (bits & T::fsJoliet) systems.Include(fstJoliet);
  if (bits & T::fsUdf) systems.Include(fstUDF);
  if (bits & T::fsBootable) systems.Include(fstBootable);
  FTrackInformation.FileSystem = systems;
  uint8_t formatEx = 0;
  // The extended format takes a second call. The other fields are already replaced at this point,
  // so a false result does not mean that FTrackInformation is unchanged.
  if (!CheckResult(Engine().GetTrackFormatEx(index, track, &formatEx))) return false;
  FTrackInformation.FormatEx = EngineEnum(formatEx, rtfMode1);
  return true;
}

bool TDiscBurnerSDK::GetTrackIndexes(int32_t index, int32_t track) {
  CheckActive();
  std::vector<int32_t> indexes(kTrackIndexRoom, 0);
  int32_t count = kTrackIndexRoom;
  if (!CheckResult(Engine().GetTrackIndexes(index, track, indexes.data(), &count))) return false;
  // The count returned is held to the room given, then the vector is cut to it, so its size is the
  // number of indexes. 1200 reported would keep 1000.
  indexes.resize(static_cast<std::size_t>(std::clamp(count, 0, kTrackIndexRoom)));
  FTrackIndexes = std::move(indexes);
  return true;
}

int32_t TDiscBurnerSDK::TrackIndex(int32_t index) const {
  CheckIndexRange(index, 1, TrackIndexCount(), u"TrackIndex index out of bounds");
  return FTrackIndexes[index - 1];
}

// Returns at most 12 characters. An empty string can mean a failed call or a track whose code the
// engine left blank.
String TDiscBurnerSDK::GetTrackISRC(int32_t index, int32_t track) {
  CheckActive();
  char16_t isrc[kIsrcChars + 1] = {};
  if (!CheckResult(Engine().GetTrackISRC(index, track, isrc))) return String();
  return BufferText(isrc, kIsrcChars);
}

// ---------------------------------------------------------------- speeds

bool TDiscBurnerSDK::GetSpeeds(int32_t index) {
  CheckActive();
  if (!CheckResult(Engine().GetMaxReadSpeed(index, &FMaxReadSpeed))) return false;
  if (!CheckResult(Engine().GetMaxBurnSpeed(index, &FMaxBurnSpeed))) return false;
  // Both counts are cleared before either list is read. If the read speeds fail, the burn speeds
  // are not asked for and both lists are empty instead of showing another drive's speeds.
  FReadSpeedCount = 0;
  FBurnSpeedCount = 0;
  return ReadSpeedList(index, false) && ReadSpeedList(index, true);
}

bool TDiscBurnerSDK::ReadSpeedList(int32_t index, bool burn) {
  std::vector<uint8_t> records(kSpeedRoom * rec::speed::Size, 0);
  int32_t count = kSpeedRoom;
  // Both exports take the same arguments, so one function serves both lists and burn chooses the
  // export, the array and the count together.
  auto exportFn = burn ? Engine().GetPossibleBurnSpeeds : Engine().GetPossibleReadSpeeds;
  if (!CheckResult(exportFn(index, records.data(), &count))) return false;
  // Bounds the loop to the records buffer. The target arrays hold kMaxSpeeds values, so kSpeedRoom
  // must not be raised above that.
  count = std::clamp(count, 0, kSpeedRoom);
  std::array<int32_t, kMaxSpeeds>& speeds = burn ? FBurnSpeeds : FReadSpeeds;
  for (int32_t k = 0; k < count; ++k)
    speeds[k] = rec::GetI32(records.data() + k * rec::speed::Size, rec::speed::KBPerSec);
  (burn ? FBurnSpeedCount : FReadSpeedCount) = count;
  return true;
}

int32_t TDiscBurnerSDK::ReadSpeeds(int32_t index) const {
  CheckIndexRange(index, 1, FReadSpeedCount, u"ReadSpeeds index out of bounds");
  return FReadSpeeds[index - 1];
}

int32_t TDiscBurnerSDK::BurnSpeeds(int32_t index) const {
  CheckIndexRange(index, 1, FBurnSpeedCount, u"BurnSpeeds index out of bounds");
  return FBurnSpeeds[index - 1];
}

// -1 stands for a failed query, whose code is in FLastError.
int32_t TDiscBurnerSDK::BurnSpeed() {
  CheckActive();
  int32_t speed = 0;
  FLastError = Engine().GetBurnSpeed(kBurnDevice, &speed);
  return FLastError == 0 ? speed : -1;
}

// The value is passed on unchecked and there is no result; a caller learns of a refusal from
// FLastError.
void TDiscBurnerSDK::SetBurnSpeed(int32_t value) {
  CheckActive();
  FLastError = Engine().SetBurnSpeed(kBurnDevice, value);
}

// Addresses the drive by FReadDevice, not by kReadDevice, so it follows the chosen read drive.
// Failure gives -1, as in BurnSpeed.
int32_t TDiscBurnerSDK::ReadSpeed() {
  CheckActive();
  int32_t speed = 0;
  FLastError = Engine().GetReadSpeed(FReadDevice, &speed);
  return FLastError == 0 ? speed : -1;
}

void TDiscBurnerSDK::SetReadSpeed(int32_t value) {
  CheckActive();
  FLastError = Engine().SetReadSpeed(FReadDevice, value);
}

// The engine turns KB/s into a speed factor, which is shown as a whole number: 7.8 gives "8x" and
// 2.5 gives "2x". A failed conversion gives an empty string and leaves FLastError alone.
String TDiscBurnerSDK::SpeedToText(int32_t speed) {
  CheckActive();
  float factor = 0;
  if (Engine().ConvertSpeedFromKBPerSec(speed, &factor) != 0) return String();
  // nearbyint rounds halves to even in the default rounding mode.
  return IntToStr(static_cast<int64_t>(std::nearbyint(factor))) + u"x";
}
