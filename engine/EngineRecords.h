#pragma once
// Byte layouts of the records that cross the engine interface, shared by the
// binding and the stand-in engine. Records are packed, little-endian byte
// arrays filled field by field with the readers and writers below, never C
// structs. Texts are zero-terminated char16_t; a text field of N bytes holds
// N / 2 characters including the terminator.
//
// Pointer slots are 8 bytes wide in this 64-bit build; the interface's
// documented layouts have 4-byte pointers. Where a record holds pointers, the
// offsets after the first pointer and the record's size differ from the
// documented ones, as noted at each record.
//
// Records handed "by value" are passed as a pointer to their bytes; engine
// handles (sessions, directories, capability and tag handles) are 32-bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine_records {

struct TRecordField {
  std::size_t Offset;
  std::size_t Size;
};

inline constexpr std::size_t PointerSize = 8;

// ---------------------------------------------------------------- readers and writers

inline void PutU8(uint8_t* rec, TRecordField f, uint8_t v) { rec[f.Offset] = v; }
inline uint8_t GetU8(const uint8_t* rec, TRecordField f) { return rec[f.Offset]; }

inline void PutU16(uint8_t* rec, std::size_t at, uint16_t v) {
  rec[at] = static_cast<uint8_t>(v);
  rec[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline uint16_t GetU16(const uint8_t* rec, std::size_t at) {
  return static_cast<uint16_t>(rec[at] | (rec[at + 1] << 8));
}

inline void PutU32(uint8_t* rec, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* rec, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(rec[at + i]) << (8 * i);
  return v;
}
inline void PutU64(uint8_t* rec, std::size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) rec[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint64_t GetU64(const uint8_t* rec, std::size_t at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(rec[at + i]) << (8 * i);
  return v;
}

inline void PutI32(uint8_t* rec, TRecordField f, int32_t v) { PutU32(rec, f.Offset, static_cast<uint32_t>(v)); }
inline int32_t GetI32(const uint8_t* rec, TRecordField f) { return static_cast<int32_t>(GetU32(rec, f.Offset)); }
inline void PutI64(uint8_t* rec, TRecordField f, int64_t v) { PutU64(rec, f.Offset, static_cast<uint64_t>(v)); }
inline int64_t GetI64(const uint8_t* rec, TRecordField f) { return static_cast<int64_t>(GetU64(rec, f.Offset)); }

inline void PutF32(uint8_t* rec, TRecordField f, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(rec, f.Offset, bits);
}
inline float GetF32(const uint8_t* rec, TRecordField f) {
  uint32_t bits = GetU32(rec, f.Offset);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
inline void PutF64(uint8_t* rec, TRecordField f, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU64(rec, f.Offset, bits);
}
inline double GetF64(const uint8_t* rec, TRecordField f) {
  uint64_t bits = GetU64(rec, f.Offset);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

inline void PutPtr(uint8_t* rec, TRecordField f, const void* p) {
  PutU64(rec, f.Offset, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
}
template <typename T>
inline T* GetPtr(const uint8_t* rec, TRecordField f) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(GetU64(rec, f.Offset)));
}

// Writes at most min(maxChars, field capacity - 1) characters and a zero; the
// rest of the field is left as it is.
inline void PutText(uint8_t* rec, TRecordField f, std::u16string_view text, std::size_t maxChars) {
  std::size_t capacity = f.Size / 2;
  std::size_t n = text.size();
  if (n > maxChars) n = maxChars;
  if (n > capacity - 1) n = capacity - 1;
  for (std::size_t i = 0; i < n; ++i) PutU16(rec, f.Offset + 2 * i, text[i]);
  PutU16(rec, f.Offset + 2 * n, 0);
}
// Reads up to the first zero or the end of the field.
inline std::u16string GetText(const uint8_t* rec, TRecordField f) {
  std::u16string text;
  for (std::size_t i = 0; i < f.Size / 2; ++i) {
    char16_t c = GetU16(rec, f.Offset + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// ---------------------------------------------------------------- shared pieces

// Engine date: year-1900, month, day, hour, minute, second, then 8 zero bytes.
namespace engine_date {
inline constexpr std::size_t Size = 14;
}

// Attribute bits of tree items and file entries.
enum TEngineAttribute : uint32_t {
  eaReadOnly = 1,
  eaHidden = 2,
  eaSystem = 4,
  eaDirectory = 16,
  eaArchive = 32,
  eaAdvancedHidden = 64
};

// ---------------------------------------------------------------- option records

namespace options {
inline constexpr std::size_t Size = 1886;
inline constexpr TRecordField VolumeLabel{0, 256}, WriteMethod{256, 4}, Joliet{260, 1}, Bootable{261, 1},
    BootImage{262, 520}, Finalize{782, 1}, TestBurn{783, 1}, PerformOPC{784, 1}, VerifyAfterBurn{785, 1},
    CacheSize{786, 4}, UnderrunProtection{790, 1}, EjectAfterBurn{791, 1}, AutoErase{792, 1}, RockRidge{793, 1},
    Copies{794, 4}, PadDataTracks{798, 1}, EngineOwn{799, 1087};
inline constexpr std::array Fields{VolumeLabel,        WriteMethod,    Joliet,     Bootable,        BootImage,
                                   Finalize,           TestBurn,       PerformOPC, VerifyAfterBurn, CacheSize,
                                   UnderrunProtection, EjectAfterBurn, AutoErase,  RockRidge,       Copies,
                                   PadDataTracks,      EngineOwn};
}  // namespace options

namespace iso_info {
inline constexpr std::size_t Size = 2397;
inline constexpr TRecordField AbstractFile{0, 72}, Application{72, 256}, Biblio{328, 72}, CopyrightFile{400, 72},
    DataPreparer{472, 256}, Publisher{728, 256}, VolumeSet{984, 256}, System{1240, 62}, AddSuffix{1302, 1},
    Level{1303, 4}, AllowManyDirectories{1307, 1}, AllowLowercaseNames{1308, 1}, AllowLongIso9660Names{1309, 1},
    AllowLongJolietNames{1310, 1}, UseCreation{1311, 1}, Creation{1312, 14}, UseModification{1326, 1},
    Modification{1327, 14}, UseExpiration{1341, 1}, Expiration{1342, 14}, UseEffective{1356, 1}, Effective{1357, 14},
    EngineOwn{1371, 1026};
inline constexpr std::array Fields{AbstractFile,
                                   Application,
                                   Biblio,
                                   CopyrightFile,
                                   DataPreparer,
                                   Publisher,
                                   VolumeSet,
                                   System,
                                   AddSuffix,
                                   Level,
                                   AllowManyDirectories,
                                   AllowLowercaseNames,
                                   AllowLongIso9660Names,
                                   AllowLongJolietNames,
                                   UseCreation,
                                   Creation,
                                   UseModification,
                                   Modification,
                                   UseExpiration,
                                   Expiration,
                                   UseEffective,
                                   Effective,
                                   EngineOwn};
}  // namespace iso_info

namespace boot_info {
inline constexpr std::size_t Size = 145;
inline constexpr TRecordField DeveloperId{0, 48}, BootIndicator{48, 1}, LoadSegment{49, 4}, PlatformId{53, 4},
    Emulation{57, 4}, SectorCount{61, 4}, EngineOwn{65, 80};
inline constexpr std::array Fields{DeveloperId, BootIndicator, LoadSegment, PlatformId,
                                   Emulation,   SectorCount,   EngineOwn};
}  // namespace boot_info

// An 8-byte password pointer: the engine's own bytes start at 14 (10 with 4-byte pointers).
namespace compress_encrypt {
inline constexpr std::size_t Size = 22;
inline constexpr TRecordField Compression{0, 1}, CompressionLevel{1, 4}, Encryption{5, 1}, Password{6, PointerSize},
    EngineOwn{14, 8};
inline constexpr std::array Fields{Compression, CompressionLevel, Encryption, Password, EngineOwn};
}  // namespace compress_encrypt

namespace dvd_video {
inline constexpr std::size_t Size = 18;
inline constexpr TRecordField Padding{0, 1}, ForceUppercase{1, 1}, EngineOwn{2, 16};
inline constexpr std::array Fields{Padding, ForceUppercase, EngineOwn};
}  // namespace dvd_video

namespace udf_options {
inline constexpr std::size_t Size = 40;
inline constexpr TRecordField RecordSize{0, 4}, Reserved{4, 4}, Revision{8, 4}, PartitionType{12, 4},
    WriteFileStreams{16, 1}, IsAvchdDisc{17, 1}, ImplementationId{18, 22};
inline constexpr std::array Fields{RecordSize,       Reserved,    Revision,        PartitionType,
                                   WriteFileStreams, IsAvchdDisc, ImplementationId};
}  // namespace udf_options

// ---------------------------------------------------------------- devices and media

namespace device_list {
inline constexpr std::size_t Entries = 26, EntryChars = 50;
inline constexpr std::size_t Size = Entries * EntryChars * 2;
inline constexpr TRecordField Entry(std::size_t i) { return {i * EntryChars * 2, EntryChars * 2}; }
}  // namespace device_list

// GetDeviceInformation fills three separate character buffers of these sizes.
namespace device_identity {
inline constexpr std::size_t VendorChars = 9, ProductChars = 17, RevisionChars = 5;
}

namespace device_info_ex {
inline constexpr std::size_t Size = 3140;
inline constexpr TRecordField Name{0, 520}, Revision{520, 520}, RegionCode{1040, 4}, RegionChangesLeft{1044, 4},
    LoaderType{1048, 520}, ConnectionInterface{1568, 520}, PhysicalInterface{2088, 520}, VolumeLevels{2608, 4},
    BufferSize{2612, 4}, SerialNumber{2616, 520}, ReadRetryCount{3136, 4};
inline constexpr std::array Fields{
    Name,         Revision,   RegionCode,   RegionChangesLeft, LoaderType, ConnectionInterface, PhysicalInterface,
    VolumeLevels, BufferSize, SerialNumber, ReadRetryCount};
}  // namespace device_info_ex

namespace medium {
inline constexpr std::size_t Size = 130;
inline constexpr TRecordField MediumType{0, 50}, Status{50, 4}, MediumSize{54, 8}, UsedSize{62, 8}, FreeSize{70, 8},
    FirstSession{78, 4}, LastSession{82, 4}, FirstTrack{86, 4}, LastTrack{90, 4}, LastSessionStatus{94, 4},
    TypeCode{98, 2}, ExtendedType{100, 2}, UpcEan{102, 28};
inline constexpr std::array Fields{MediumType,   Status,       MediumSize, UsedSize,  FreeSize,
                                   FirstSession, LastSession,  FirstTrack, LastTrack, LastSessionStatus,
                                   TypeCode,     ExtendedType, UpcEan};
}  // namespace medium

namespace session {
inline constexpr std::size_t Size = 45;
inline constexpr TRecordField SessionSize{0, 4}, LastSession{4, 1}, StartLba{5, 4}, FirstTrack{9, 4}, LastTrack{13, 4},
    Padding{17, 28};
inline constexpr std::array Fields{SessionSize, LastSession, StartLba, FirstTrack, LastTrack, Padding};
}  // namespace session

namespace track {
inline constexpr std::size_t Size = 14;
inline constexpr TRecordField TrackNumber{0, 2}, SessionNumber{2, 2}, StartLba{4, 4}, TrackSize{8, 4}, Format{12, 1},
    FileSystems{13, 1};
inline constexpr std::array Fields{TrackNumber, SessionNumber, StartLba, TrackSize, Format, FileSystems};
enum TFileSystemBit : uint8_t { fsIso9660 = 1, fsJoliet = 2, fsUdf = 4, fsBootable = 8 };
}  // namespace track

namespace speed {
inline constexpr std::size_t Size = 16;
inline constexpr TRecordField Factor{0, 4}, KBPerSec{4, 4}, Padding{8, 8};
inline constexpr std::array Fields{Factor, KBPerSec, Padding};
}  // namespace speed

// ---------------------------------------------------------------- project tree

namespace raw_track {
inline constexpr std::size_t Size = 52;
inline constexpr TRecordField Number{0, 4}, Index{4, 4}, Format{8, 4}, DataTypeMask{12, 4}, IgnoreDataMask{16, 4},
    StartAddress{20, 4}, Length{24, 4}, Offset{28, 8}, Padding{36, 16};
inline constexpr std::array Fields{Number,       Index,  Format, DataTypeMask, IgnoreDataMask,
                                   StartAddress, Length, Offset, Padding};
}  // namespace raw_track

// Tree edit records: two 8-byte pointers, then the reserved bytes (16 bytes with 4-byte pointers).
namespace create_dir_rec {
inline constexpr std::size_t Size = 24;
inline constexpr TRecordField Name{0, PointerSize}, Destination{8, PointerSize}, Reserved{16, 8};
inline constexpr std::array Fields{Name, Destination, Reserved};
}  // namespace create_dir_rec

// One 8-byte pointer, then the reserved bytes (12 bytes with 4-byte pointers).
namespace remove_dir_rec {
inline constexpr std::size_t Size = 16;
inline constexpr TRecordField Destination{0, PointerSize}, Reserved{8, 8};
inline constexpr std::array Fields{Destination, Reserved};
}  // namespace remove_dir_rec

// Also used by RenameFile and RenameDir (Name = source path there); 16 bytes with 4-byte pointers.
namespace remove_file_rec {
inline constexpr std::size_t Size = 24;
inline constexpr TRecordField Name{0, PointerSize}, Destination{8, PointerSize}, Reserved{16, 8};
inline constexpr std::array Fields{Name, Destination, Reserved};
}  // namespace remove_file_rec
namespace RenameRec = remove_file_rec;

// Three 8-byte pointers put the flag at 24; 37 bytes (12 and 25 with 4-byte pointers).
namespace add_file_rec {
inline constexpr std::size_t Size = 37;
inline constexpr TRecordField Source{0, PointerSize}, Destination{8, PointerSize}, FileName{16, PointerSize},
    VideoFile{24, 1}, SavePath{25, 4}, Reserved{29, 8};
inline constexpr std::array Fields{Source, Destination, FileName, VideoFile, SavePath, Reserved};
}  // namespace add_file_rec

// Three 8-byte pointers put the attributes at 24; 49 bytes (12 and 37 with 4-byte pointers).
namespace add_dir_rec {
inline constexpr std::size_t Size = 49;
inline constexpr TRecordField Source{0, PointerSize}, Destination{8, PointerSize}, FileSpec{16, PointerSize},
    Attributes{24, 4}, Recursive{28, 1}, SavePath{29, 4}, Reserved{33, 16};
inline constexpr std::array Fields{Source, Destination, FileSpec, Attributes, Recursive, SavePath, Reserved};
}  // namespace add_dir_rec

// ---------------------------------------------------------------- jobs

namespace create_image_rec {
inline constexpr std::size_t Size = 2150;
inline constexpr TRecordField ImagePath{0, 520}, SecondPath{520, 520}, Format{1040, 2}, ReadErrorBlock{1042, 4},
    Reserved{1046, 1104};
inline constexpr std::array Fields{ImagePath, SecondPath, Format, ReadErrorBlock, Reserved};
}  // namespace create_image_rec

namespace copy_disk_rec {
inline constexpr std::size_t Size = 39;
inline constexpr TRecordField WriteMethod{0, 1}, ReadMode{1, 1}, Verify{2, 1}, ReadErrorBlock{3, 4}, Reserved1{7, 16},
    Eject{23, 1}, Reserved2{24, 15};
inline constexpr std::array Fields{WriteMethod, ReadMode, Verify, ReadErrorBlock, Reserved1, Eject, Reserved2};
}  // namespace copy_disk_rec

namespace video_format {
inline constexpr std::size_t Size = 29;
inline constexpr TRecordField Useable{0, 1}, Width{1, 4}, Height{5, 4}, BitRate{9, 4}, Fps{13, 8}, AspectRatio{21, 4},
    PlayTime{25, 4};
inline constexpr std::array Fields{Useable, Width, Height, BitRate, Fps, AspectRatio, PlayTime};
}  // namespace video_format

// ---------------------------------------------------------------- audio

// Eight 8-byte text pointers and the 8-byte index pointer: 108 bytes (72 with 4-byte pointers).
namespace audio_file_property {
inline constexpr std::size_t Size = 108;
inline constexpr TRecordField Source{0, 8}, Title{8, 8}, Performer{16, 8}, SongWriter{24, 8}, Composer{32, 8},
    Arranger{40, 8}, Message{48, 8}, McnIsrc{56, 8}, Pause{64, 4}, Indexes{68, PointerSize}, IndexCount{76, 4},
    Zero{80, 1}, Reserved{81, 27};
inline constexpr std::array Fields{Source,  Title, Performer, SongWriter, Composer, Arranger, Message,
                                   McnIsrc, Pause, Indexes,   IndexCount, Zero,     Reserved};
}  // namespace audio_file_property

namespace grab {
inline constexpr std::size_t Size = 99;
inline constexpr TRecordField BitRate{0, 4}, MinBitRate{4, 4}, MaxBitRate{8, 4}, BitrateType{12, 1}, EncoderType{13, 1},
    TagExtraction{14, 1}, TagHandle{15, 4}, Reserved{19, 80};
inline constexpr std::array Fields{BitRate,     MinBitRate,    MaxBitRate, BitrateType,
                                   EncoderType, TagExtraction, TagHandle,  Reserved};
}  // namespace grab

// ---------------------------------------------------------------- session reading

// The user parameter is a pointer: 8 bytes, so the entry is 1626 bytes (1622 with 4-byte pointers).
namespace file_entry {
inline constexpr std::size_t Size = 1626;
inline constexpr TRecordField FileName{0, 520}, Path{520, 520}, Origin{1040, 520}, Address{1560, 4}, FileSize{1564, 8},
    Modification{1572, 14}, Attributes{1586, 4}, Creation{1590, 14}, Access{1604, 14}, UserParam{1618, PointerSize};
inline constexpr std::array Fields{FileName,     Path,       Origin,   Address, FileSize,
                                   Modification, Attributes, Creation, Access,  UserParam};
}  // namespace file_entry

namespace udf_volume {
inline constexpr std::size_t Size = 576;
inline constexpr TRecordField Label{0, 256}, Preparer{256, 256}, Version{512, 4}, PartitionType{516, 4};
inline constexpr std::size_t NumbersOffset = 520, NumberCount = 14;
}  // namespace udf_volume

// The five volume numbers, then the ISO record shifted by 276.
namespace iso_volume {
inline constexpr std::size_t Shift = 276;
inline constexpr std::size_t Size = Shift + iso_info::Size;
inline constexpr TRecordField Label{0, 256}, DescriptorAddress{256, 4}, VolumeSize{260, 4}, RootAddress{264, 4},
    PathTableAddress{268, 4}, PathTableSize{272, 4};
inline constexpr TRecordField Shifted(TRecordField f) { return {f.Offset + Shift, f.Size}; }
}  // namespace iso_volume

// The descriptor address, then the boot record shifted by 4.
namespace boot_volume {
inline constexpr std::size_t Shift = 4;
inline constexpr std::size_t Size = Shift + boot_info::Size;
inline constexpr TRecordField DescriptorAddress{0, 4};
inline constexpr TRecordField Shifted(TRecordField f) { return {f.Offset + Shift, f.Size}; }
}  // namespace boot_volume

// Allocation table buffer: 16-bit embedded offset, signed byte extent count,
// then per extent a 32-bit location and a 32-bit length.
namespace allocation_table {
inline constexpr TRecordField EmbeddedOffset{0, 2}, ExtentCount{2, 1};
inline constexpr std::size_t HeaderSize = 3, ExtentSize = 8;
inline constexpr std::size_t SizeFor(std::size_t extents) { return HeaderSize + extents * ExtentSize; }
}  // namespace allocation_table

// Read-error block packed into the job records.
namespace read_error_block {
inline constexpr std::size_t Size = 4;
}

}  // namespace engine_records
