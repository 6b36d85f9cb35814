// Field offsets of the engine records, written out as the engine documents
// them, so that a slip in the shared layout header cannot agree with itself.
// Records holding pointers keep the documented offsets up to their first
// pointer; after it each pointer slot is 8 bytes wide where the documentation
// has 4.
#include <gtest/gtest.h>

#include "engine/EngineRecords.h"

namespace {

namespace rec = engine_records;

// Holds a hand-written table of field positions against the constants of EngineRecords.h. A row
// pairs the header's field, Got, with the literal offset and size it must have, and the loop
// compares both, naming the row when they differ. The numbers have to stay literals: taken from
// the header, they would agree with any mistake in it. OptionRecordsTest.cpp relies on this, since
// there Pack and the reading helpers use the same header and could be wrong together.
struct Expected {
  const char* Name;
  rec::TRecordField Got;
  // Both in bytes, so a UTF-16 text field has half as many characters: the 256 bytes of
  // Options.VolumeLabel hold 128 units with the terminator.
  std::size_t Offset, Size;
};

// A field without a row here is not checked, so a new field in the header needs a row of its own.
TEST(RecordOffsets, FieldsLieWhereTheEngineDocumentsThem) {
  // Records are packed, so offsets need not be multiples of the field's size: the 4-byte
  // Options.CacheSize lies at 786 and the 8-byte VideoFormat.Fps at 13. Neighbouring rows can be
  // checked by adding, as FileEntry.Access at 1604 with 14 bytes ends at 1618, where UserParam
  // begins. The Shifted rows cover records that hold another record further in: IsoVolume moves
  // its fields by 276, so Publisher goes from 728 to 1004, and BootVolume moves its fields by 4,
  // so the boot indicator goes from 48 to 52.
  const Expected cases[] = {
      {"Options.VolumeLabel", rec::options::VolumeLabel, 0, 256},
      {"Options.WriteMethod", rec::options::WriteMethod, 256, 4},
      {"Options.BootImage", rec::options::BootImage, 262, 520},
      {"Options.Finalize", rec::options::Finalize, 782, 1},
      {"Options.CacheSize", rec::options::CacheSize, 786, 4},
      {"Options.UnderrunProtection", rec::options::UnderrunProtection, 790, 1},
      {"Options.RockRidge", rec::options::RockRidge, 793, 1},
      {"Options.Copies", rec::options::Copies, 794, 4},
      {"Options.PadDataTracks", rec::options::PadDataTracks, 798, 1},
      {"IsoInfo.Biblio", rec::iso_info::Biblio, 328, 72},
      {"IsoInfo.Publisher", rec::iso_info::Publisher, 728, 256},
      {"IsoInfo.System", rec::iso_info::System, 1240, 62},
      {"IsoInfo.Level", rec::iso_info::Level, 1303, 4},
      {"IsoInfo.AllowLongJolietNames", rec::iso_info::AllowLongJolietNames, 1310, 1},
      {"IsoInfo.Creation", rec::iso_info::Creation, 1312, 14},
      {"IsoInfo.Expiration", rec::iso_info::Expiration, 1342, 14},
      {"IsoInfo.Effective", rec::iso_info::Effective, 1357, 14},
      {"BootInfo.LoadSegment", rec::boot_info::LoadSegment, 49, 4},
      {"BootInfo.PlatformId", rec::boot_info::PlatformId, 53, 4},
      {"BootInfo.SectorCount", rec::boot_info::SectorCount, 61, 4},
      {"CompressEncrypt.Encryption", rec::compress_encrypt::Encryption, 5, 1},
      {"CompressEncrypt.Password", rec::compress_encrypt::Password, 6, 8},
      {"UdfOptions.Revision", rec::udf_options::Revision, 8, 4},
      {"UdfOptions.IsAvchdDisc", rec::udf_options::IsAvchdDisc, 17, 1},
      {"UdfOptions.ImplementationId", rec::udf_options::ImplementationId, 18, 22},
      {"DeviceInfoEx.RegionChangesLeft", rec::device_info_ex::RegionChangesLeft, 1044, 4},
      {"DeviceInfoEx.VolumeLevels", rec::device_info_ex::VolumeLevels, 2608, 4},
      {"DeviceInfoEx.SerialNumber", rec::device_info_ex::SerialNumber, 2616, 520},
      {"Medium.Status", rec::medium::Status, 50, 4},
      {"Medium.FreeSize", rec::medium::FreeSize, 70, 8},
      {"Medium.LastTrack", rec::medium::LastTrack, 90, 4},
      {"Medium.TypeCode", rec::medium::TypeCode, 98, 2},
      {"Medium.UpcEan", rec::medium::UpcEan, 102, 28},
      {"Session.StartLba", rec::session::StartLba, 5, 4},
      {"Session.LastTrack", rec::session::LastTrack, 13, 4},
      {"Track.SessionNumber", rec::track::SessionNumber, 2, 2},
      {"Track.Format", rec::track::Format, 12, 1},
      {"Track.FileSystems", rec::track::FileSystems, 13, 1},
      {"Speed.KBPerSec", rec::speed::KBPerSec, 4, 4},
      {"RawTrack.IgnoreDataMask", rec::raw_track::IgnoreDataMask, 16, 4},
      {"RawTrack.Offset", rec::raw_track::Offset, 28, 8},
      {"CreateImageRec.Format", rec::create_image_rec::Format, 1040, 2},
      {"CreateImageRec.ReadErrorBlock", rec::create_image_rec::ReadErrorBlock, 1042, 4},
      {"CopyDiskRec.ReadErrorBlock", rec::copy_disk_rec::ReadErrorBlock, 3, 4},
      {"CopyDiskRec.Eject", rec::copy_disk_rec::Eject, 23, 1},
      {"VideoFormat.Fps", rec::video_format::Fps, 13, 8},
      {"VideoFormat.AspectRatio", rec::video_format::AspectRatio, 21, 4},
      {"VideoFormat.PlayTime", rec::video_format::PlayTime, 25, 4},
      {"Grab.TagExtraction", rec::grab::TagExtraction, 14, 1},
      {"Grab.TagHandle", rec::grab::TagHandle, 15, 4},
      {"FileEntry.Origin", rec::file_entry::Origin, 1040, 520},
      {"FileEntry.Address", rec::file_entry::Address, 1560, 4},
      {"FileEntry.FileSize", rec::file_entry::FileSize, 1564, 8},
      {"FileEntry.Attributes", rec::file_entry::Attributes, 1586, 4},
      {"FileEntry.Access", rec::file_entry::Access, 1604, 14},
      {"FileEntry.UserParam", rec::file_entry::UserParam, 1618, 8},
      {"UdfVolume.Version", rec::udf_volume::Version, 512, 4},
      {"UdfVolume.PartitionType", rec::udf_volume::PartitionType, 516, 4},
      {"IsoVolume.PathTableSize", rec::iso_volume::PathTableSize, 272, 4},
      {"IsoVolume.Publisher", rec::iso_volume::Shifted(rec::iso_info::Publisher), 1004, 256},
      {"IsoVolume.AllowManyDirectories", rec::iso_volume::Shifted(rec::iso_info::AllowManyDirectories), 1583, 1},
      {"BootVolume.BootIndicator", rec::boot_volume::Shifted(rec::boot_info::BootIndicator), 52, 1},
      {"BootVolume.Emulation", rec::boot_volume::Shifted(rec::boot_info::Emulation), 61, 4},
      // Moved by the 8-byte pointer slots.
      {"AudioFileProperty.Pause", rec::audio_file_property::Pause, 64, 4},
      {"AudioFileProperty.IndexCount", rec::audio_file_property::IndexCount, 76, 4},
      {"AddFileRec.VideoFile", rec::add_file_rec::VideoFile, 24, 1},
      {"AddDirRec.Attributes", rec::add_dir_rec::Attributes, 24, 4},
      {"AddDirRec.Recursive", rec::add_dir_rec::Recursive, 28, 1},
  };
  // EXPECT rather than ASSERT lets the loop run on after a mismatch. One wrong width early in a
  // record can move the fields behind it, and the full list of failures shows where the shift
  // begins.
  for (const Expected& c : cases) {
    EXPECT_EQ(c.Got.Offset, c.Offset) << c.Name;
    // Checked apart from the offset, because a wrong width can leave the field's own start correct
    // and still cut a text short or overwrite the next field.
    EXPECT_EQ(c.Got.Size, c.Size) << c.Name;
  }
  EXPECT_EQ(rec::allocation_table::ExtentCount.Offset, 2u);
  // This record has no fixed size: SizeFor computes it from the number of extents, and two of them
  // must give 19 bytes. A buffer sized for fewer extents would be too short.
  EXPECT_EQ(rec::allocation_table::SizeFor(2), 19u);
  // The numbers follow directly on the partition type, whose 4 bytes at 516 end at 520.
  EXPECT_EQ(rec::udf_volume::NumbersOffset, 520u);
}

}  // namespace
