/*
 * Models what passes between callers of the binding and the engine: plain records for devices,
 * media, tracks, files and volumes, conversions for dates, flags and attributes, and objects that
 * hold job options. A setting travels through an option object in steps: the setter stores it in a
 * field and calls PushIfActive, and Pack writes the fields into a raw byte record. The read-error
 * object has no parent and no push, so its values matter when Pack is called. Records with default
 * values can look filled when they are not, so a reader must know that the engine has answered
 * first.
 */
#pragma once
// Records, option objects and conversions of the engine binding.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/DiscBurnerSDKEnums.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(EDiscBurnerSDK, Exception)

// Raises EDiscBurnerSDK(message) unless lowest <= index <= highest.
void CheckIndexRange(int32_t index, int32_t lowest, int32_t highest, const char16_t* message);

// A forward declaration is enough because the option objects just store a pointer. The full class
// is needed where the PushIfActive bodies use it, which spares this header from including the
// binding's own.
class TDiscBurnerSDK;

// ---------------------------------------------------------------- device, medium, track records

struct TDeviceCapabilities {
  // CapabilityQueries reaches these flags through pointers to members, so a flag added here also
  // needs an entry there, at the same position. Without one it keeps its false default.
  bool ReadCDR = false, ReadCDRW = false, ReadDVD = false, ReadDVDR = false, ReadDVDRW = false, ReadDVDRAM = false,
       ReadDVDRPlus = false, ReadDVDRWPlus = false, ReadDVDDL = false, ReadDVDMRDL = false, ReadBlurayROM = false,
       ReadBlurayR = false, ReadBlurayRE = false, ReadBlurayRXL = false, ReadBlurayREXL = false, ReadHDDVDR = false,
       ReadHDDVDRW = false, ReadHDDVDROM = false, ReadMOUNTRAINER = false, ReadCDRWCAV = false, WriteCDR = false,
       WriteCDRW = false, WriteDVDR = false, WriteDVDRW = false, WriteDVDRAM = false, WriteDVDRPlus = false,
       WriteDVDRWPlus = false, WriteDVDDL = false, WriteDVDMRDL = false, WriteBlurayR = false, WriteBlurayRE = false,
       WriteBlurayRXL = false, WriteBlurayREXL = false, WriteHDDVDR = false, WriteHDDVDRW = false,
       WriteMOUNTRAINER = false, WriteCDRWCAV = false, WriteTest = false, UnderrunProtection = false, Smart = false,
       MultiSession = false, CPRMAuth = false, DefectManagement = false, Streaming = false, ReadDVDRDLPlus = false,
       ReadDVDRWDLPlus = false, WriteDVDRDLPlus = false, WriteDVDRWDLPlus = false, LayerJumpRecording = false,
       AnalogAudioPlayback = false, CompositeAudioAndVideo = false, DigitalPort1 = false, DigitalPort2 = false,
       Mode2Form1Read = false, Mode2Form2Read = false, CDDACommands = false, CDDAStreamIsAccurate = false,
       RWSubchannelsRead = false, RWSubchannelsDeintAnorr = false, C2Pointers = false, ISRCRead = false,
       UPCRead = false, BarcodeRead = false, LockMedia = false, LockState = false, PreventJumper = false,
       EjectIndividualOrMagazine = false, SeparateVolumeLevels = false, SeparateChannelMute = false,
       ChangerSupportsDiscPresent = false, ChangerSoftwareSlotSelection = false, ChangerSideChangeCapable = false,
       RWSubchannelsInLeadInRead = false, Method2AddressingFixedPackets = false, CDTextRead = false,
       CDTextWrite = false, DAORaw = false, DAO16 = false, DAO96Pack = false, DAO96Raw = false, PacketWrite = false,
       LabelFlash = false, LightScribe = false;
};

// How the engine is asked for one capability flag.
struct TCapabilityQuery {
  // A pointer to member names a field without an object, so one loop over the table can fill a
  // record with info.*query.Flag = answer instead of 83 separate assignments.
  bool TDeviceCapabilities::*Flag;
  // AnalyseDeviceCapability takes a first and a second value of this type and answers through a
  // byte, which then has to become the bool that Flag selects.
  uint32_t First;
  uint32_t Second;
};
// The 83 flags in record order.
const std::vector<TCapabilityQuery>& CapabilityQueries();

struct TDeviceInfo {
  String VendorID, ProductID, ProductRevision, Name, Revision;
  int32_t RegionCode = 0, RegionCodeChangesLeft = 0;
  String LoaderType, ConnectionInterface, PhysicalInterface;
  int32_t NumberOfVolumeLevels = 0, BufferSize = 0;
  String SerialNumber;
  int32_t ReadRetryCount = 0;
  // Held by value, so a copied TDeviceInfo carries its own flags and does not follow later changes
  // to the source.
  TDeviceCapabilities Capabilities;
};

struct TMediumInfo {
  String MediumType;
  // A fresh record reads as an empty disc, and ExtendedMediumType as a CD-ROM, although
  // MediumTypeCode says unknown. The defaults alone do not show that a medium was read.
  TMediumStatus MediumStatus = mtEmptyDisk;
  // A double holds whole numbers exactly up to 2^53, so sizes far above the 32-bit limit lose
  // nothing.
  double MediumSize = 0, MediumUsedSize = 0, MediumFreeSize = 0;
  int32_t FirstSession = 0, LastSession = 0, FirstTrack = 0, LastTrack = 0;
  TSessionStatus LastSessionStatus = ssEmptySession;
  TMediumTypeCode MediumTypeCode = mtcUnknown;
  TExtendedMediumType ExtendedMediumType = emtCD_ROM;
  String UPCEANCode;
};

struct TSessionInfo {
  uint32_t SessionSize = 0;
  uint8_t LastSession = 0;
  uint32_t StartLBA = 0, FirstTrack = 0, LastTrack = 0;
  // With the usual alignment the members above end at byte 20: 4 for SessionSize, 1 plus 3 of
  // alignment for LastSession, and 3 times 4 for the rest. These 28 bytes bring the record to 48,
  // so a new member changes that size unless the array shrinks to match.
  std::array<uint8_t, 28> PADDING{};
};

struct TTrackInfo {
  int32_t TrackNumber = 0, SessionNumber = 0, StartLBA = 0, Size = 0;
  // Format and FormatEx come from different enumerations and both start as audio. Set them
  // together, or the one left at its default contradicts the other.
  TTrackFormatType Format = tftAudio;
  TRawwriteTrackFormat FormatEx = rtfAudio;
  TFileSystemTypes FileSystem;
};

struct TSSpeed {
  float Speed = 0;
  int32_t SpeedInKBPerSec = 0;
};
using ASSpeed = std::vector<TSSpeed>;

// ---------------------------------------------------------------- project and session records

struct TRawTrackToAdd {
  int32_t Number = 0, Index = 0;
  TRawwriteTrackFormat Format = rtfAudio;
  TRawwriteDataTypeFlags DataTypeMask, IgnoreDataMask;
  int32_t StartAddress = 0, Length = 0;
  // Wider than StartAddress and Length: a position past 2,147,483,647 fits here but not in those
  // two.
  int64_t Offset = 0;
};

struct TFileEntry {
  String FileName, FilePath, FileOrigin;
  int32_t Address = 0;
  int64_t FileSize = 0;
  // The same size as two 32-bit halves: 5,000,000,000 bytes is High 1 and Low 705,032,704, because
  // 1 * 4,294,967,296 + 705,032,704 gives the total. Nothing in the record keeps the halves in
  // step with FileSize, so code that changes one form must set the other.
  uint32_t FileSizeHigh = 0, FileSizeLow = 0;
  // DateTimeToEngineDate turns 0 into zero bytes, so a time left at its default goes out as no
  // date rather than as a real day.
  TDateTime DateTime = 0, CreationTime = 0, AccessTime = 0;
  TFileAttributes Attrib;
  // An untyped pointer that the record does not own. Copying an entry copies the address, so both
  // copies refer to the same object.
  void* UserParam = nullptr;
};
using TFileEntryArray = std::vector<TFileEntry>;
using PFileEntryArray = TFileEntryArray*;

struct TExtent {
  uint32_t Location = 0, Length = 0;
};
using TExtentArray = std::vector<TExtent>;

struct TFileAllocationTable {
  // Takes the list by value and moves it in, so passing a temporary copies no elements. Declaring
  // this constructor removes the default one: a vector of these tables cannot grow through resize
  // without a value to copy.
  TFileAllocationTable(int16_t embeddedFileOffset, TExtentArray extents)
      : EmbeddedFileOffset(embeddedFileOffset), Extents(std::move(extents)) {}
  int16_t EmbeddedFileOffset;
  TExtentArray Extents;
};

struct TISOVolumeInfo {
  String VolumeLabel;
  uint32_t VolumeDescriptorAddress = 0, VolumeSize = 0, RootAddress = 0, PathTableAddress = 0, PathTableSize = 0;
};

struct TUDFVolumeInfo {
  String VolumeLabel, Preparer;
  TUDFVersion Version = uv102;
  TUDFPartition PartitionType = upPhysical;
  // UDF uses the VAT, sparing and metadata structures with particular partition kinds, so check
  // PartitionType before relying on those addresses.
  uint32_t MVDSAddress = 0, RVDSAddress = 0, RootAddress = 0, RootFEAddress = 0, PartitionAddress = 0,
           PartitionLength = 0, LVDAddress = 0, PVDAddress = 0, FSDAddress = 0, VATAddress = 0, MetadataAddress = 0,
           SparingAddress = 0, FileCount = 0, DirCount = 0;
};

struct TBootVolumeInfo {
  uint32_t VolumeDescriptorAddress = 0;
};

struct TCDTextTags {
  String Arranger, Composer, Title, Message, Performer, SongWriter;
};

struct TCDDBTags {
  int32_t DiskLenght = 0, FrameOffset = 0, Revision = 0, Year = 0;
  String Artist, Category, DiskID, ExtendedInfo, Genre, SubmittedVia, Title;
};

struct TVideoFormat {
  // Starts false, so an untouched record is not taken for a playable video. Test it before using
  // the sizes, the rate or the play time, which are 0 by default.
  bool Useable = false;
  int32_t Width = 0, Height = 0, BitRate = 0;
  double FPS = 0;
  TAspectRatio AspectRatio = arSquarePixels;
  int32_t Playtime = 0;
};

// ---------------------------------------------------------------- conversions

inline uint8_t BoolToEngineFlag(bool value) { return value ? 1 : 0; }
// 14 bytes; zero when the date is 0 or earlier.
void DateTimeToEngineDate(TDateTime value, uint8_t* date);
// 0 for a date the bytes cannot form.
TDateTime EngineDateToDateTime(const uint8_t* date);
uint32_t FileAttributesToEngine(TFileAttributes attributes);
// A bit without a counterpart in TFileAttributes has nowhere to go, so do not expect a trip
// through both conversions to return every bit.
TFileAttributes EngineToFileAttributes(uint32_t bits);
// An engine file-entry record as a TFileEntry.
TFileEntry EngineEntryToFileEntry(const uint8_t* entry);

// ---------------------------------------------------------------- option objects

class TBurningOptions : public TPersistent {
  KES_CLASS(TBurningOptions, TPersistent)

 public:
  // Keeps the bare pointer and takes no ownership. The parent has to outlive this object for as
  // long as setters may be called.
  explicit TBurningOptions(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  const String& VolumeLabel() const { return FVolumeLabel; }
  // The field is written before PushIfActive because that call has no argument and can see just
  // the stored state. In the reverse order it would work with the old label. Changing several
  // options makes one such call per setter, with the intermediate combinations in between.
  void SetVolumeLabel(const String& v) {
    FVolumeLabel = v;
    PushIfActive();
  }
  TWriteMethod WriteMethod() const { return FWriteMethod; }
  void SetWriteMethod(TWriteMethod v) {
    FWriteMethod = v;
    PushIfActive();
  }
  TBurningOptionSwitches Switches() const { return FSwitches; }
  // Replaces the whole set. To change one switch, take the copy that Switches() returns, alter it
  // and pass it back.
  void SetSwitches(TBurningOptionSwitches v) {
    FSwitches = v;
    PushIfActive();
  }
  const String& BootImage() const { return FBootImage; }
  void SetBootImage(const String& v) {
    FBootImage = v;
    PushIfActive();
  }
  int32_t CacheSize() const { return FCacheSize; }
  void SetCacheSize(int32_t v) {
    FCacheSize = v;
    PushIfActive();
  }
  int32_t Copies() const { return FCopies; }
  void SetCopies(int32_t v) {
    FCopies = v;
    PushIfActive();
  }

  // Writes the fields into an options record read from the engine.
  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  String FVolumeLabel;
  TWriteMethod FWriteMethod = wmDefault;
  // Three switches are on from the start, so setting an empty set also turns off Joliet, underrun
  // protection and the eject after burning.
  TBurningOptionSwitches FSwitches{osJolietFileSystem, osUnderrunProtection, osEjectAfterBurn};
  String FBootImage;
  int32_t FCacheSize = 0;
  int32_t FCopies = 0;
  TDiscBurnerSDK* FParent;
};

class TISOInfo : public TPersistent {
  KES_CLASS(TISOInfo, TPersistent)

 public:
  // These size the arrays, while callers count from 1. The getters subtract 1 and use at():
  // identifier 8 reads slot 7, 9 throws std::out_of_range, and 0 becomes -1, which converts to a
  // huge unsigned index and throws too.
  static constexpr int kIdentifierCount = 8, kFlagCount = 9, kDateCount = 4;
  explicit TISOInfo(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  // `index` 1 abstract file ... 8 system identifier.
  const String& IdentifierAt(int index) const { return FIdentifiers.at(index - 1); }
  void SetIdentifierAt(int index, const String& v);
  // `index` 1 AddSuffix, 2..5 the Allow flags, 6..9 the Use flags of the dates.
  bool FlagAt(int index) const { return FFlags.at(index - 1); }
  void SetFlagAt(int index, bool v);
  // `index` 1 creation, 2 modification, 3 expiration, 4 effective.
  TDateTime DateAt(int index) const { return FDates.at(index - 1); }
  // A date and its Use flag are separate values, with the flag index 5 above the date index:
  // expiration is date 3 and flag 8.
  void SetDateAt(int index, TDateTime v);
  TISOLevel Level() const { return FLevel; }
  void SetLevel(TISOLevel v) {
    FLevel = v;
    PushIfActive();
  }

// Builds a getter and a setter over one slot, so KES_ISO_TEXT(SystemIdentifier, 8) gives
// SystemIdentifier() and SetSystemIdentifier(v), both on slot 7.
#define KES_ISO_TEXT(Name, I)                            \
  const String& Name() const { return IdentifierAt(I); } \
  void Set##Name(const String& v) { SetIdentifierAt(I, v); }
#define KES_ISO_FLAG(Name, I)             \
  bool Name() const { return FlagAt(I); } \
  void Set##Name(bool v) { SetFlagAt(I, v); }
#define KES_ISO_DATE(Name, I)                  \
  TDateTime Name() const { return DateAt(I); } \
  void Set##Name(TDateTime v) { SetDateAt(I, v); }
  // The numbers must stay unique within a group, or two names share one slot. Entry 7 reads oddly:
  // SetIdentifier() is the getter, and its setter is SetSetIdentifier(v).
  KES_ISO_TEXT(AbstractFileIdentifier, 1)
  KES_ISO_TEXT(ApplicationIdentifier, 2)
  KES_ISO_TEXT(BiblioIdentifier, 3)
  KES_ISO_TEXT(CopyrightFileIdentifier, 4)
  KES_ISO_TEXT(DataPreparerIdentifier, 5)
  KES_ISO_TEXT(PublisherIdentifier, 6)
  KES_ISO_TEXT(SetIdentifier, 7)
  KES_ISO_TEXT(SystemIdentifier, 8)
  KES_ISO_FLAG(AddSuffix, 1)
  KES_ISO_FLAG(AllowManyDirectories, 2)
  KES_ISO_FLAG(AllowLowercaseNames, 3)
  KES_ISO_FLAG(AllowLongISO9660Names, 4)
  KES_ISO_FLAG(AllowLongJolietNames, 5)
  KES_ISO_FLAG(UseCreationDateTime, 6)
  KES_ISO_FLAG(UseModificationDateTime, 7)
  KES_ISO_FLAG(UseExpirationDateTime, 8)
  KES_ISO_FLAG(UseEffectiveDateTime, 9)
  KES_ISO_DATE(CreationDateTime, 1)
  KES_ISO_DATE(ModificationDateTime, 2)
  KES_ISO_DATE(ExpirationDateTime, 3)
  KES_ISO_DATE(EffectiveDateTime, 4)
#undef KES_ISO_TEXT
#undef KES_ISO_FLAG
#undef KES_ISO_DATE

  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  std::array<String, kIdentifierCount> FIdentifiers;
  // The braces matter: without them the bools would start with indeterminate values. The strings
  // above need none, since their own constructor empties them.
  std::array<bool, kFlagCount> FFlags{};
  std::array<TDateTime, kDateCount> FDates{};
  TISOLevel FLevel = ilLevel1;
  TDiscBurnerSDK* FParent;
};

class TBootInfo : public TPersistent {
  KES_CLASS(TBootInfo, TPersistent)

 public:
  explicit TBootInfo(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  const String& DeveloperID() const { return FDeveloperID; }
  void SetDeveloperID(const String& v) {
    FDeveloperID = v;
    PushIfActive();
  }
  bool BootIndicator() const { return FBootIndicator; }
  void SetBootIndicator(bool v) {
    FBootIndicator = v;
    PushIfActive();
  }
  int32_t LoadSegment() const { return FLoadSegment; }
  void SetLoadSegment(int32_t v) {
    FLoadSegment = v;
    PushIfActive();
  }
  TBootPlatformID PlatformID() const { return FPlatformID; }
  void SetPlatformID(TBootPlatformID v) {
    FPlatformID = v;
    PushIfActive();
  }
  TBootEmulation Emulation() const { return FEmulation; }
  void SetEmulation(TBootEmulation v) {
    FEmulation = v;
    PushIfActive();
  }
  int32_t SectorCount() const { return FSectorCount; }
  void SetSectorCount(int32_t v) {
    FSectorCount = v;
    PushIfActive();
  }

  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  String FDeveloperID;
  bool FBootIndicator = true;
  // A real-mode segment, multiplied by 16 to get the address: 0x7C0 * 16 = 0x7C00, where a PC BIOS
  // traditionally loads a boot sector.
  int32_t FLoadSegment = 0x7C0;
  TBootPlatformID FPlatformID = bp80x86;
  // The default is floppy emulation, so an image of another kind needs this changed. The path of
  // the image is set separately, in TBurningOptions.
  TBootEmulation FEmulation = be144MB;
  int32_t FSectorCount = 1;
  TDiscBurnerSDK* FParent;
};

// Unlike TBurningOptions, whose Pack overlays a record read from the engine, this object supplies
// the full record. An engine setting without a field here is therefore not carried over.
class TUDFOptions : public TPersistent {
  KES_CLASS(TUDFOptions, TPersistent)

 public:
  explicit TUDFOptions(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  TUDFVersion Version() const { return FVersion; }
  void SetVersion(TUDFVersion v) {
    FVersion = v;
    PushIfActive();
  }
  TUDFPartition PartitionType() const { return FPartitionType; }
  void SetPartitionType(TUDFPartition v) {
    FPartitionType = v;
    PushIfActive();
  }
  bool WriteFileStreams() const { return FWriteFileStreams; }
  void SetWriteFileStreams(bool v) {
    FWriteFileStreams = v;
    PushIfActive();
  }
  bool IsAvchdDisc() const { return FIsAvchdDisc; }
  void SetIsAvchdDisc(bool v) {
    FIsAvchdDisc = v;
    PushIfActive();
  }
  const String& ImplementationID() const { return FImplementationID; }
  void SetImplementationID(const String& v) {
    FImplementationID = v;
    PushIfActive();
  }

  // Builds the whole record from zero.
  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  TUDFVersion FVersion = uv102;
  TUDFPartition FPartitionType = upPhysical;
  bool FWriteFileStreams = false;
  TDiscBurnerSDK* FParent;
  bool FIsAvchdDisc = false;
  String FImplementationID;
};

class TCompressEncryptInfo : public TPersistent {
  KES_CLASS(TCompressEncryptInfo, TPersistent)

 public:
  explicit TCompressEncryptInfo(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  bool Compression() const { return FCompression; }
  void SetCompression(bool v) {
    FCompression = v;
    PushIfActive();
  }
  int32_t CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(int32_t v) {
    FCompressionLevel = v;
    PushIfActive();
  }
  bool Encryption() const { return FEncryption; }
  // Turning encryption on before setting the password calls PushIfActive while the old or empty
  // password is still stored. Set the password first.
  void SetEncryption(bool v) {
    FEncryption = v;
    PushIfActive();
  }
  const String& Password() const { return FPassword; }
  // Changing the text invalidates the pointer in any record packed earlier, so such a record must
  // be packed again before use.
  void SetPassword(const String& v) {
    FPassword = v;
    PushIfActive();
  }

  // The password pointer refers to this object's text, valid while it is unchanged.
  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  bool FCompression = false;
  int32_t FCompressionLevel = 0;
  bool FEncryption = false;
  String FPassword;
  TDiscBurnerSDK* FParent;
};

class TDVDVideoOptions : public TPersistent {
  KES_CLASS(TDVDVideoOptions, TPersistent)

 public:
  explicit TDVDVideoOptions(TDiscBurnerSDK* parent) : FParent(parent) {}
  void Assign(const TPersistent& source) override;

  bool Padding() const { return FPadding; }
  void SetPadding(bool v) {
    FPadding = v;
    PushIfActive();
  }
  bool ForceUppercase() const { return FForceUppercase; }
  void SetForceUppercase(bool v) {
    FForceUppercase = v;
    PushIfActive();
  }

  void Pack(uint8_t* record) const;

 private:
  void PushIfActive();
  bool FPadding = false;
  bool FForceUppercase = false;
  TDiscBurnerSDK* FParent;
};

// Setters here just store, so changes made after a job has packed its block do not reach that
// block.
class TReadErrorCorrectionParams : public TPersistent {
  KES_CLASS(TReadErrorCorrectionParams, TPersistent)

 public:
  TReadErrorCorrectionParams() = default;
  void Assign(const TPersistent& source) override;

  bool ErrorCorrection() const { return FErrorCorrection; }
  void SetErrorCorrection(bool v) { FErrorCorrection = v; }
  bool BlankBadSectors() const { return FBlankBadSectors; }
  void SetBlankBadSectors(bool v) { FBlankBadSectors = v; }
  int32_t HardwareRetryCount() const { return FHardwareRetryCount; }
  void SetHardwareRetryCount(int32_t v) { FHardwareRetryCount = v; }
  int32_t SoftwareRetryCount() const { return FSoftwareRetryCount; }
  void SetSoftwareRetryCount(int32_t v) { FSoftwareRetryCount = v; }

  // The 4-byte read-error block of the read jobs.
  void Pack(uint8_t* block) const;

 private:
  bool FErrorCorrection = true;
  bool FBlankBadSectors = true;
  // The packed block has 4 bytes for both flags and both counts, too few for two full 32-bit
  // numbers, so keep the retry counts small.
  int32_t FHardwareRetryCount = 5;
  int32_t FSoftwareRetryCount = 5;
};
