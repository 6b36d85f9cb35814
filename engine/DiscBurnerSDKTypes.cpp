// Conversions, capability codes and option objects of the engine binding.
#include "engine/DiscBurnerSDKTypes.h"

#include <algorithm>
#include <cstring>

#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/classes/Published.h"
#include "platform/rtl/CodePages.h"

namespace rec = engine_records;

// Both bounds are inclusive, so with 0 and 3 the indexes 0 and 3 pass while -1 and 4 throw. An
// empty range can be given as highest = lowest - 1, for example 0 and -1, and then no index
// passes. The caller's message becomes the exception text unchanged.
void CheckIndexRange(int32_t index, int32_t lowest, int32_t highest, const char16_t* message) {
  if (index < lowest || index > highest) throw EDiscBurnerSDK(message);
}

// ---------------------------------------------------------------- conversions

void DateTimeToEngineDate(TDateTime value, uint8_t* date) {
  // Clearing comes first so that the early return below leaves an all-zero date, and so that bytes
  // of the record beyond the six parts never carry old data.
  std::memset(date, 0, rec::engine_date::Size);
  // Zero stands for "no date". Writing the test as a negated comparison also sends negative values
  // and NaN down this path, which a plain value <= 0 would not do for NaN.
  if (!(value > 0)) return;
  uint16_t year, month, day, hour, minute, second, msec;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
  // The engine keeps one byte per part and counts years from 1900, so 2024-03-15 14:30:00 becomes
  // 124, 3, 15, 14, 30, 0. A byte covers the years 1900 to 2155. Milliseconds are decoded but have
  // no place in the record, so they are dropped.
  const uint16_t parts[] = {static_cast<uint16_t>(year - 1900), month, day, hour, minute, second};
  for (std::size_t i = 0; i < std::size(parts); ++i) date[i] = static_cast<uint8_t>(parts[i]);
}

// Reverses DateTimeToEngineDate without throwing on bad input. The Try functions check the ranges,
// so whatever bytes the engine delivers turn into a date, a bare day or 0.
TDateTime EngineDateToDateTime(const uint8_t* date) {
  TDateTime day = 0, time = 0;
  // An unset all-zero date has month 0 and day 0, which is no valid date, so it comes back as 0
  // and matches what the packing side treats as unset.
  if (!TryEncodeDate(static_cast<uint16_t>(date[0] + 1900), date[1], date[2], day)) return 0;
  // A valid day with an impossible time, such as hour 25, keeps the day and reads as midnight
  // instead of losing the whole date.
  if (!TryEncodeTime(date[3], date[4], date[5], 0, time)) return day;
  return day + time;
}

namespace {
// Pairs one set member with one engine bit. The same table drives both directions of the
// conversion, so a row added here takes effect in both and they cannot drift apart.
struct TAttributeBit {
  TFileAttribute Attribute;
  uint32_t Bit;
};
constexpr TAttributeBit kAttributeBits[] = {{ftReadOnly, rec::eaReadOnly}, {ftHidden, rec::eaHidden},
                                            {ftSystem, rec::eaSystem},     {ftDirectory, rec::eaDirectory},
                                            {ftArchive, rec::eaArchive},   {ftAdvancedHidden, rec::eaAdvancedHidden}};
}  // namespace

// Starts from zero and adds the bit of each member found in the set; an empty set gives 0. A set
// member without a row in kAttributeBits would be left out of the result.
uint32_t FileAttributesToEngine(TFileAttributes attributes) {
  uint32_t bits = 0;
  for (const TAttributeBit& entry : kAttributeBits)
    if (attributes.Contains(entry.Attribute)) bits |= entry.Bit;
  return bits;
}

// Walks the table rather than the bits, so engine bits that have no row are ignored. Converting a
// value to a set and back therefore keeps only the bits that the table names.
TFileAttributes EngineToFileAttributes(uint32_t bits) {
  TFileAttributes attributes;
  for (const TAttributeBit& entry : kAttributeBits)
    if (bits & entry.Bit) attributes.Include(entry.Attribute);
  return attributes;
}

// Builds a separate entry from the raw engine record at r. Numbers and dates are read at the
// offsets given in the record layout, so a change to file_entry has to match the engine's own
// layout byte for byte.
TFileEntry EngineEntryToFileEntry(const uint8_t* r) {
  namespace F = rec::file_entry;
  TFileEntry entry;
  entry.FileName = rec::GetText(r, F::FileName);
  entry.FilePath = rec::GetText(r, F::Path);
  entry.FileOrigin = rec::GetText(r, F::Origin);
  entry.Address = rec::GetI32(r, F::Address);
  entry.FileSize = rec::GetI64(r, F::FileSize);
  // The same eight bytes are read twice: once whole as FileSize, and here as two 32-bit halves.
  // The low half comes first in memory, so a size of 5368709120 (0x140000000) gives a low part of
  // 0x40000000 and a high part of 1.
  entry.FileSizeLow = rec::GetU32(r, F::FileSize.Offset);
  entry.FileSizeHigh = rec::GetU32(r, F::FileSize.Offset + 4);
  // The general DateTime of an entry is its modification time; creation and access times have
  // fields of their own. Each falls back to 0 when the engine's date is not valid.
  entry.DateTime = EngineDateToDateTime(r + F::Modification.Offset);
  entry.CreationTime = EngineDateToDateTime(r + F::Creation.Offset);
  entry.AccessTime = EngineDateToDateTime(r + F::Access.Offset);
  entry.Attrib = EngineToFileAttributes(rec::GetU32(r, F::Attributes.Offset));
  // The pointer is passed on as it stands. Nothing here looks at what it points to or takes
  // ownership of it.
  entry.UserParam = rec::GetPtr<void>(r, F::UserParam);
  return entry;
}

// ---------------------------------------------------------------- capability codes

const std::vector<TCapabilityQuery>& CapabilityQueries() {
  using C = TDeviceCapabilities;
  // Used as the second value of a row to mark that the first value is a running number and not a
  // bit. Number 35, for example, is 0x23 and would look like three separate bits if it were read
  // as a mask. No bit row has this second value, so the two kinds stay distinct.
  constexpr uint32_t kNumbered = 0xFFFF;
  // Each row ties a member of TDeviceCapabilities to the code pair that asks for it. There are
  // three kinds: a bit in the first value with 0 in the second, 0 in the first with a bit in the
  // second, and a number with kNumbered. The first word runs up to 0x80000000, after which the
  // flags continue in the second word from 0x4. Rows follow no strict code order, so look for a
  // code by its value and not by its position.
  static const std::vector<TCapabilityQuery> queries = {{&C::ReadCDR, 0x1, 0},
                                                        {&C::ReadCDRW, 0x2, 0},
                                                        {&C::ReadDVD, 0x4, 0},
                                                        {&C::ReadDVDR, 0x8, 0},
                                                        {&C::ReadDVDRW, 0x10, 0},
                                                        {&C::ReadDVDRAM, 0x20, 0},
                                                        {&C::ReadDVDRPlus, 0x40, 0},
                                                        {&C::ReadDVDRWPlus, 0x80, 0},
                                                        {&C::ReadDVDDL, 0x100, 0},
                                                        {&C::ReadDVDMRDL, 0x200, 0},
                                                        {&C::ReadBlurayROM, 0x1000, 0},
                                                        {&C::ReadBlurayR, 0x400, 0},
                                                        {&C::ReadBlurayRE, 0x800, 0},
                                                        {&C::ReadBlurayRXL, 35, kNumbered},
                                                        {&C::ReadBlurayREXL, 36, kNumbered},
                                                        {&C::ReadHDDVDR, 0x2000, 0},
                                                        {&C::ReadHDDVDRW, 0x4000, 0},
                                                        {&C::ReadHDDVDROM, 0x8000, 0},
                                                        {&C::ReadMOUNTRAINER, 0x20000, 0},
                                                        {&C::ReadCDRWCAV, 0x40000, 0},
                                                        {&C::WriteCDR, 0x80000, 0},
                                                        {&C::WriteCDRW, 0x100000, 0},
                                                        {&C::WriteDVDR, 0x200000, 0},
                                                        {&C::WriteDVDRW, 0x400000, 0},
                                                        {&C::WriteDVDRAM, 0x800000, 0},
                                                        {&C::WriteDVDRPlus, 0x1000000, 0},
                                                        {&C::WriteDVDRWPlus, 0x2000000, 0},
                                                        {&C::WriteDVDDL, 0x4000000, 0},
                                                        {&C::WriteDVDMRDL, 0x8000000, 0},
                                                        {&C::WriteBlurayR, 0x10000000, 0},
                                                        {&C::WriteBlurayRE, 0x20000000, 0},
                                                        {&C::WriteBlurayRXL, 37, kNumbered},
                                                        {&C::WriteBlurayREXL, 38, kNumbered},
                                                        {&C::WriteHDDVDR, 0x40000000, 0},
                                                        {&C::WriteHDDVDRW, 0x80000000, 0},
                                                        {&C::WriteMOUNTRAINER, 0, 0x4},
                                                        {&C::WriteCDRWCAV, 0, 0x8},
                                                        {&C::WriteTest, 0, 0x10},
                                                        {&C::UnderrunProtection, 0, 0x20},
                                                        {&C::Smart, 0, 0x40},
                                                        {&C::MultiSession, 0, 0x80},
                                                        {&C::CPRMAuth, 0, 0x100},
                                                        {&C::DefectManagement, 0, 0x200},
                                                        {&C::Streaming, 0, 0x400},
                                                        {&C::ReadDVDRDLPlus, 0, 0x800},
                                                        {&C::ReadDVDRWDLPlus, 0, 0x1000},
                                                        {&C::WriteDVDRDLPlus, 0, 0x2000},
                                                        {&C::WriteDVDRWDLPlus, 0, 0x4000},
                                                        {&C::LayerJumpRecording, 0, 0x8000},
                                                        {&C::AnalogAudioPlayback, 1, kNumbered},
                                                        {&C::CompositeAudioAndVideo, 2, kNumbered},
                                                        {&C::DigitalPort1, 3, kNumbered},
                                                        {&C::DigitalPort2, 4, kNumbered},
                                                        {&C::Mode2Form1Read, 5, kNumbered},
                                                        {&C::Mode2Form2Read, 6, kNumbered},
                                                        {&C::CDDACommands, 7, kNumbered},
                                                        {&C::CDDAStreamIsAccurate, 8, kNumbered},
                                                        {&C::RWSubchannelsRead, 9, kNumbered},
                                                        {&C::RWSubchannelsDeintAnorr, 10, kNumbered},
                                                        {&C::C2Pointers, 11, kNumbered},
                                                        {&C::ISRCRead, 12, kNumbered},
                                                        {&C::UPCRead, 13, kNumbered},
                                                        {&C::BarcodeRead, 14, kNumbered},
                                                        {&C::LockMedia, 15, kNumbered},
                                                        {&C::LockState, 16, kNumbered},
                                                        {&C::PreventJumper, 17, kNumbered},
                                                        {&C::EjectIndividualOrMagazine, 18, kNumbered},
                                                        {&C::SeparateVolumeLevels, 19, kNumbered},
                                                        {&C::SeparateChannelMute, 20, kNumbered},
                                                        {&C::ChangerSupportsDiscPresent, 21, kNumbered},
                                                        {&C::ChangerSoftwareSlotSelection, 22, kNumbered},
                                                        {&C::ChangerSideChangeCapable, 23, kNumbered},
                                                        {&C::RWSubchannelsInLeadInRead, 24, kNumbered},
                                                        {&C::Method2AddressingFixedPackets, 25, kNumbered},
                                                        // The two numbers of the group that no other flag uses.
                                                        {&C::CDTextRead, 26, kNumbered},
                                                        {&C::CDTextWrite, 27, kNumbered},
                                                        {&C::DAORaw, 28, kNumbered},
                                                        {&C::DAO16, 29, kNumbered},
                                                        {&C::DAO96Pack, 30, kNumbered},
                                                        {&C::DAO96Raw, 31, kNumbered},
                                                        {&C::PacketWrite, 32, kNumbered},
                                                        {&C::LabelFlash, 33, kNumbered},
                                                        {&C::LightScribe, 34, kNumbered}};
  // The table is a function-local static, built on the first call and shared by later ones. The
  // reference stays valid until the program's static objects are destroyed, so callers can hold it
  // without copying.
  return queries;
}

// ---------------------------------------------------------------- packing

void TBurningOptions::Pack(uint8_t* r) const {
  // The record is not cleared here, so bytes that this method does not write keep what the caller
  // put there. The last argument is the length limit for the text.
  rec::PutText(r, rec::options::VolumeLabel, FVolumeLabel, 127);
  // With wmDefault nothing is written, which leaves the write method already in the record in
  // force. Writing the enum value instead would replace that choice.
  if (FWriteMethod != wmDefault) rec::PutI32(r, rec::options::WriteMethod, FWriteMethod);
  // Maps each flag field of the record to a member of the switch set. Rows name both sides, so
  // their order does not matter, but a new switch reaches the engine only if it gets a row.
  const std::pair<rec::TRecordField, TBurningOptionSwitch> switches[] = {
      {rec::options::Joliet, osJolietFileSystem},
      {rec::options::Bootable, osBootable},
      {rec::options::Finalize, osFinalize},
      {rec::options::TestBurn, osTestBurn},
      {rec::options::PerformOPC, osPerformOPC},
      {rec::options::VerifyAfterBurn, osVerifyAfterBurn},
      {rec::options::UnderrunProtection, osUnderrunProtection},
      {rec::options::EjectAfterBurn, osEjectAfterBurn},
      {rec::options::AutoErase, osAutoErase},
      {rec::options::RockRidge, osRockRidgeFileSystem},
      {rec::options::PadDataTracks, osPadDataTracks}};
  // Absent switches are written too, so turning one off overwrites an earlier "on" in the same
  // record.
  for (const auto& [field, item] : switches) rec::PutU8(r, field, BoolToEngineFlag(FSwitches.Contains(item)));
  rec::PutText(r, rec::options::BootImage, FBootImage, 259);
  rec::PutI32(r, rec::options::CacheSize, FCacheSize);
  rec::PutI32(r, rec::options::Copies, FCopies);
}

void TISOInfo::Pack(uint8_t* r) const {
  namespace I = rec::iso_info;
  // Three arrays run in step here: texts, limits and FIdentifiers. Slot 6, for instance, is the
  // volume set with a limit of 127, and slot 7 is the system with a limit of 30. Moving an entry
  // in one array without the others would send a text to the wrong field or cut it at the wrong
  // length.
  const rec::TRecordField texts[] = {I::AbstractFile, I::Application, I::Biblio,    I::CopyrightFile,
                                     I::DataPreparer, I::Publisher,   I::VolumeSet, I::System};
  const std::size_t limits[] = {35, 127, 35, 35, 127, 127, 127, 30};
  for (int i = 0; i < kIdentifierCount; ++i) rec::PutText(r, texts[i], FIdentifiers[i], limits[i]);
  // The order must match the slots of FFlags, which SetFlagAt fills from a one-based index: index
  // 1 is slot 0, AddSuffix, and index 9 is slot 8, UseEffective.
  const rec::TRecordField flags[] = {I::AddSuffix,
                                     I::AllowManyDirectories,
                                     I::AllowLowercaseNames,
                                     I::AllowLongIso9660Names,
                                     I::AllowLongJolietNames,
                                     I::UseCreation,
                                     I::UseModification,
                                     I::UseExpiration,
                                     I::UseEffective};
  for (int i = 0; i < kFlagCount; ++i) rec::PutU8(r, flags[i], BoolToEngineFlag(FFlags[i]));
  // The stored level counts from 0 and the record counts from 1, so ordinal 0 is written as 1.
  rec::PutI32(r, I::Level, FLevel + 1);
  const rec::TRecordField dates[] = {I::Creation, I::Modification, I::Expiration, I::Effective};
  // Dates are written whether or not their Use flag is set; the flag travels separately. A date of
  // 0 arrives as an all-zero field.
  for (int i = 0; i < kDateCount; ++i) DateTimeToEngineDate(FDates[i], r + dates[i].Offset);
}

// Copies the boot settings field by field without checking their ranges. Enum values go out as
// their ordinals, so the order of the platform and emulation enums is part of the engine contract.
void TBootInfo::Pack(uint8_t* r) const {
  namespace B = rec::boot_info;
  rec::PutText(r, B::DeveloperId, FDeveloperID, 23);
  rec::PutU8(r, B::BootIndicator, BoolToEngineFlag(FBootIndicator));
  rec::PutI32(r, B::LoadSegment, FLoadSegment);
  rec::PutI32(r, B::PlatformId, FPlatformID);
  rec::PutI32(r, B::Emulation, FEmulation);
  rec::PutI32(r, B::SectorCount, FSectorCount);
}

namespace {
int32_t UdfRevision(TUDFVersion version) {
  // The revision is written with one decimal digit per hex digit: 1.50 is 0x0150, not 150. The
  // table is indexed by the enum, so its order must follow TUDFVersion, and the version must lie
  // between 0 and 5 because nothing checks it here.
  constexpr int32_t revisions[] = {0x0102, 0x0150, 0x0200, 0x0201, 0x0250, 0x0260};
  return revisions[version];
}
}  // namespace

void TUDFOptions::Pack(uint8_t* r) const {
  namespace U = rec::udf_options;
  // Has to run before the fields are written. It also supplies the zero padding behind a short
  // implementation ID.
  std::memset(r, 0, U::Size);
  // The record carries its own size in bytes, taken from the layout constant so that the two stay
  // equal when the layout changes.
  rec::PutI32(r, U::RecordSize, static_cast<int32_t>(U::Size));
  rec::PutI32(r, U::Reserved, -1);
  rec::PutI32(r, U::Revision, UdfRevision(FVersion));
  rec::PutI32(r, U::PartitionType, FPartitionType);
  rec::PutU8(r, U::WriteFileStreams, FWriteFileStreams ? 0xFF : 0);
  rec::PutU8(r, U::IsAvchdDisc, FIsAvchdDisc ? 0xFF : 0);
  AnsiString id = StringToAnsi(FImplementationID);
  // Copies at most the size of the field. A shorter ID is followed by the zeros from the memset;
  // one that fills the field has no terminator, so its end is given by the field size alone.
  std::memcpy(r + U::ImplementationId.Offset, id.data(), std::min(id.size(), U::ImplementationId.Size));
}

void TCompressEncryptInfo::Pack(uint8_t* r) const {
  namespace C = rec::compress_encrypt;
  rec::PutU8(r, C::Compression, BoolToEngineFlag(FCompression));
  rec::PutI32(r, C::CompressionLevel, FCompressionLevel);
  rec::PutU8(r, C::Encryption, BoolToEngineFlag(FEncryption));
  // Only a pointer into this object's own string is stored, not the text. The record can be used
  // only while this object lives and its password stays unchanged, so pack it again after setting
  // a new one.
  rec::PutPtr(r, C::Password, FPassword.c_str());
}

void TDVDVideoOptions::Pack(uint8_t* r) const {
  rec::PutU8(r, rec::dvd_video::Padding, BoolToEngineFlag(FPadding));
  rec::PutU8(r, rec::dvd_video::ForceUppercase, BoolToEngineFlag(FForceUppercase));
}

// Fills exactly four bytes by fixed position, without a layout from EngineRecords; the caller has
// to provide at least that much room.
void TReadErrorCorrectionParams::Pack(uint8_t* block) const {
  block[0] = BoolToEngineFlag(FErrorCorrection);
  block[1] = BoolToEngineFlag(FBlankBadSectors);
  // The cast keeps the low eight bits, so retry counts have to lie between 0 and 255 to arrive
  // unchanged. The same holds for the software count below.
  block[2] = static_cast<uint8_t>(FHardwareRetryCount);
  block[3] = static_cast<uint8_t>(FSoftwareRetryCount);
}

// ---------------------------------------------------------------- setters and Assign

void TISOInfo::SetIdentifierAt(int index, const String& v) {
  // Indexes are one-based, so 1 addresses slot 0. An index outside the array makes at() throw
  // before anything is stored or pushed.
  FIdentifiers.at(index - 1) = v;
  PushIfActive();
}
void TISOInfo::SetFlagAt(int index, bool v) {
  FFlags.at(index - 1) = v;
  PushIfActive();
}
void TISOInfo::SetDateAt(int index, TDateTime v) {
  // The order of the slots is the one Pack uses: 1 creation, 2 modification, 3 expiration, 4
  // effective.
  FDates.at(index - 1) = v;
  PushIfActive();
}

// Assign copies the values and keeps this object's own owner, then pushes
// once, so an assigned copy never speaks for another component's engine.
void TBurningOptions::Assign(const TPersistent& source) {
  // Casting the address gives null for a foreign type instead of throwing, which lets the next
  // line leave such sources to the base class.
  const auto* from = dynamic_cast<const TBurningOptions*>(&source);
  if (!from) return TPersistent::Assign(source);
  FVolumeLabel = from->FVolumeLabel;
  FWriteMethod = from->FWriteMethod;
  FSwitches = from->FSwitches;
  FBootImage = from->FBootImage;
  FCacheSize = from->FCacheSize;
  FCopies = from->FCopies;
  // Stays last, after the fields have been set directly and not through the setters. A push any
  // earlier would offer the engine a mix of old and new options.
  PushIfActive();
}

void TISOInfo::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TISOInfo*>(&source);
  if (!from) return TPersistent::Assign(source);
  FIdentifiers = from->FIdentifiers;
  PushIfActive();
}

// The platform stays as it is, as the copy has always done.
void TBootInfo::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TBootInfo*>(&source);
  if (!from) return TPersistent::Assign(source);
  FDeveloperID = from->FDeveloperID;
  FBootIndicator = from->FBootIndicator;
  FLoadSegment = from->FLoadSegment;
  FEmulation = from->FEmulation;
  FSectorCount = from->FSectorCount;
  PushIfActive();
}

void TUDFOptions::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TUDFOptions*>(&source);
  if (!from) return TPersistent::Assign(source);
  FVersion = from->FVersion;
  FPartitionType = from->FPartitionType;
  FWriteFileStreams = from->FWriteFileStreams;
  PushIfActive();
}

void TCompressEncryptInfo::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TCompressEncryptInfo*>(&source);
  if (!from) return TPersistent::Assign(source);
  FCompression = from->FCompression;
  FCompressionLevel = from->FCompressionLevel;
  FEncryption = from->FEncryption;
  // The text buffer may change with this assignment, so a pointer packed from the old password
  // must not be used afterwards.
  FPassword = from->FPassword;
  PushIfActive();
}

void TDVDVideoOptions::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TDVDVideoOptions*>(&source);
  if (!from) return TPersistent::Assign(source);
  FPadding = from->FPadding;
  FForceUppercase = from->FForceUppercase;
  PushIfActive();
}

// Only stores the values and pushes nothing, unlike the other Assign methods. They go out when
// Pack is next called for a block.
void TReadErrorCorrectionParams::Assign(const TPersistent& source) {
  const auto* from = dynamic_cast<const TReadErrorCorrectionParams*>(&source);
  if (!from) return TPersistent::Assign(source);
  FErrorCorrection = from->FErrorCorrection;
  FBlankBadSectors = from->FBlankBadSectors;
  FHardwareRetryCount = from->FHardwareRetryCount;
  FSoftwareRetryCount = from->FSoftwareRetryCount;
}

// Without a parent, or while the parent cannot push, the change simply stays in this object. The
// null test must come first because CanPush is called on the parent. The sibling methods below
// follow the same pattern, each pushing its own group of settings and no other.
void TBurningOptions::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushOptions();
}
void TISOInfo::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushISOInfo();
}
void TBootInfo::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushBootInfo();
}
void TUDFOptions::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushUDFOptions();
}
void TCompressEncryptInfo::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushCompressEncryptInfo();
}
void TDVDVideoOptions::PushIfActive() {
  if (FParent && FParent->CanPush()) FParent->PushDVDVideoOptions();
}

KES_PUBLISHED_CPP(TBurningOptions) {
  b.Property(u"VolumeLabel", &TBurningOptions::VolumeLabel, &TBurningOptions::SetVolumeLabel);
  b.Property(u"WriteMethod", &TBurningOptions::WriteMethod, &TBurningOptions::SetWriteMethod).Default(wmDefault);
  // The default set is handed over as its bit mask. It holds three switches; the others, such as
  // osFinalize and osVerifyAfterBurn, are off in it.
  b.Property(u"Switches", &TBurningOptions::Switches, &TBurningOptions::SetSwitches)
      .Default(TBurningOptionSwitches{osJolietFileSystem, osUnderrunProtection, osEjectAfterBurn}.Bits());
  b.Property(u"BootImage", &TBurningOptions::BootImage, &TBurningOptions::SetBootImage);
  b.Property(u"CacheSize", &TBurningOptions::CacheSize, &TBurningOptions::SetCacheSize).Default(0);
  b.Property(u"Copies", &TBurningOptions::Copies, &TBurningOptions::SetCopies).Default(0);
}

KES_PUBLISHED_CPP(TISOInfo) {
  using C = TISOInfo;
  b.Property(u"AbstractFileIdentifier", &C::AbstractFileIdentifier, &C::SetAbstractFileIdentifier);
  b.Property(u"ApplicationIdentifier", &C::ApplicationIdentifier, &C::SetApplicationIdentifier);
  b.Property(u"BiblioIdentifier", &C::BiblioIdentifier, &C::SetBiblioIdentifier);
  b.Property(u"CopyrightFileIdentifier", &C::CopyrightFileIdentifier, &C::SetCopyrightFileIdentifier);
  b.Property(u"DataPreparerIdentifier", &C::DataPreparerIdentifier, &C::SetDataPreparerIdentifier);
  b.Property(u"PublisherIdentifier", &C::PublisherIdentifier, &C::SetPublisherIdentifier);
  // The leading "Set" belongs to the property's name here: SetIdentifier is the getter and
  // SetSetIdentifier the setter. Swapping them would be an easy mistake.
  b.Property(u"SetIdentifier", &C::SetIdentifier, &C::SetSetIdentifier);
  b.Property(u"SystemIdentifier", &C::SystemIdentifier, &C::SetSystemIdentifier);
  b.Property(u"AddSuffix", &C::AddSuffix, &C::SetAddSuffix).Default(false);
  b.Property(u"Level", &C::Level, &C::SetLevel).Default(ilLevel1);
  b.Property(u"AllowManyDirectories", &C::AllowManyDirectories, &C::SetAllowManyDirectories).Default(false);
  b.Property(u"AllowLowercaseNames", &C::AllowLowercaseNames, &C::SetAllowLowercaseNames).Default(false);
  b.Property(u"AllowLongISO9660Names", &C::AllowLongISO9660Names, &C::SetAllowLongISO9660Names).Default(false);
  b.Property(u"AllowLongJolietNames", &C::AllowLongJolietNames, &C::SetAllowLongJolietNames).Default(false);
  b.Property(u"UseCreationDateTime", &C::UseCreationDateTime, &C::SetUseCreationDateTime).Default(false);
  // The date properties are marked with AsDateTime and declare no default, while the Use flag
  // published just before each one defaults to false.
  b.Property(u"CreationDateTime", &C::CreationDateTime, &C::SetCreationDateTime).AsDateTime();
  b.Property(u"UseModificationDateTime", &C::UseModificationDateTime, &C::SetUseModificationDateTime).Default(false);
  b.Property(u"ModificationDateTime", &C::ModificationDateTime, &C::SetModificationDateTime).AsDateTime();
  b.Property(u"UseExpirationDateTime", &C::UseExpirationDateTime, &C::SetUseExpirationDateTime).Default(false);
  b.Property(u"ExpirationDateTime", &C::ExpirationDateTime, &C::SetExpirationDateTime).AsDateTime();
  b.Property(u"UseEffectiveDateTime", &C::UseEffectiveDateTime, &C::SetUseEffectiveDateTime).Default(false);
  b.Property(u"EffectiveDateTime", &C::EffectiveDateTime, &C::SetEffectiveDateTime).AsDateTime();
}

KES_PUBLISHED_CPP(TBootInfo) {
  using C = TBootInfo;
  b.Property(u"DeveloperID", &C::DeveloperID, &C::SetDeveloperID);
  b.Property(u"BootIndicator", &C::BootIndicator, &C::SetBootIndicator).Default(true);
  // As a real-mode segment, 0x7C0 times 16 gives address 0x7C00, the usual place where a PC BIOS
  // loads boot code.
  b.Property(u"LoadSegment", &C::LoadSegment, &C::SetLoadSegment).Default(0x7C0);
  b.Property(u"PlatformID", &C::PlatformID, &C::SetPlatformID).Default(bp80x86);
  b.Property(u"Emulation", &C::Emulation, &C::SetEmulation).Default(be144MB);
  b.Property(u"SectorCount", &C::SectorCount, &C::SetSectorCount).Default(1);
}

KES_PUBLISHED_CPP(TUDFOptions) {
  using C = TUDFOptions;
  b.Property(u"Version", &C::Version, &C::SetVersion).Default(uv102);
  b.Property(u"PartitionType", &C::PartitionType, &C::SetPartitionType).Default(upPhysical);
  b.Property(u"WriteFileStreams", &C::WriteFileStreams, &C::SetWriteFileStreams).Default(false);
  b.Property(u"IsAvchdDisc", &C::IsAvchdDisc, &C::SetIsAvchdDisc).Default(false);
  b.Property(u"ImplementationID", &C::ImplementationID, &C::SetImplementationID);
}

KES_PUBLISHED_CPP(TCompressEncryptInfo) {
  using C = TCompressEncryptInfo;
  b.Property(u"Compression", &C::Compression, &C::SetCompression).Default(false);
  b.Property(u"CompressionLevel", &C::CompressionLevel, &C::SetCompressionLevel).Default(0);
  b.Property(u"Encryption", &C::Encryption, &C::SetEncryption).Default(false);
  b.Property(u"Password", &C::Password, &C::SetPassword);
}

KES_PUBLISHED_CPP(TDVDVideoOptions) {
  b.Property(u"Padding", &TDVDVideoOptions::Padding, &TDVDVideoOptions::SetPadding).Default(false);
  b.Property(u"ForceUppercase", &TDVDVideoOptions::ForceUppercase, &TDVDVideoOptions::SetForceUppercase).Default(false);
}

KES_PUBLISHED_CPP(TReadErrorCorrectionParams) {
  using C = TReadErrorCorrectionParams;
  b.Property(u"ErrorCorrection", &C::ErrorCorrection, &C::SetErrorCorrection).Default(true);
  b.Property(u"BlankBadSectors", &C::BlankBadSectors, &C::SetBlankBadSectors).Default(true);
  b.Property(u"HardwareRetryCount", &C::HardwareRetryCount, &C::SetHardwareRetryCount).Default(5);
  b.Property(u"SoftwareRetryCount", &C::SoftwareRetryCount, &C::SetSoftwareRetryCount).Default(5);
}
