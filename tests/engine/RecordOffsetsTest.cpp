// Field offsets of the engine records, written out as the engine documents
// them, so that a slip in the shared layout header cannot agree with itself.
// Records holding pointers keep the documented offsets up to their first
// pointer; after it each 4-byte slot became 8 bytes wide.
#include <gtest/gtest.h>

#include "engine/EngineRecords.h"

namespace {

namespace rec = EngineRecords;

struct Expected {
  const char* Name;
  rec::Field Got;
  std::size_t Offset, Size;
};

TEST(RecordOffsets, FieldsLieWhereTheEngineDocumentsThem) {
  const Expected cases[] = {
      {"Options.VolumeLabel", rec::Options::VolumeLabel, 0, 256},
      {"Options.WriteMethod", rec::Options::WriteMethod, 256, 4},
      {"Options.BootImage", rec::Options::BootImage, 262, 520},
      {"Options.Finalize", rec::Options::Finalize, 782, 1},
      {"Options.CacheSize", rec::Options::CacheSize, 786, 4},
      {"Options.UnderrunProtection", rec::Options::UnderrunProtection, 790, 1},
      {"Options.RockRidge", rec::Options::RockRidge, 793, 1},
      {"Options.Copies", rec::Options::Copies, 794, 4},
      {"Options.PadDataTracks", rec::Options::PadDataTracks, 798, 1},
      {"IsoInfo.Biblio", rec::IsoInfo::Biblio, 328, 72},
      {"IsoInfo.Publisher", rec::IsoInfo::Publisher, 728, 256},
      {"IsoInfo.System", rec::IsoInfo::System, 1240, 62},
      {"IsoInfo.Level", rec::IsoInfo::Level, 1303, 4},
      {"IsoInfo.AllowLongJolietNames", rec::IsoInfo::AllowLongJolietNames, 1310, 1},
      {"IsoInfo.Creation", rec::IsoInfo::Creation, 1312, 14},
      {"IsoInfo.Expiration", rec::IsoInfo::Expiration, 1342, 14},
      {"IsoInfo.Effective", rec::IsoInfo::Effective, 1357, 14},
      {"BootInfo.LoadSegment", rec::BootInfo::LoadSegment, 49, 4},
      {"BootInfo.PlatformId", rec::BootInfo::PlatformId, 53, 4},
      {"BootInfo.SectorCount", rec::BootInfo::SectorCount, 61, 4},
      {"CompressEncrypt.Encryption", rec::CompressEncrypt::Encryption, 5, 1},
      {"CompressEncrypt.Password", rec::CompressEncrypt::Password, 6, 8},
      {"UdfOptions.Revision", rec::UdfOptions::Revision, 8, 4},
      {"UdfOptions.IsAvchdDisc", rec::UdfOptions::IsAvchdDisc, 17, 1},
      {"UdfOptions.ImplementationId", rec::UdfOptions::ImplementationId, 18, 22},
      {"DeviceInfoEx.RegionChangesLeft", rec::DeviceInfoEx::RegionChangesLeft, 1044, 4},
      {"DeviceInfoEx.VolumeLevels", rec::DeviceInfoEx::VolumeLevels, 2608, 4},
      {"DeviceInfoEx.SerialNumber", rec::DeviceInfoEx::SerialNumber, 2616, 520},
      {"Medium.Status", rec::Medium::Status, 50, 4},
      {"Medium.FreeSize", rec::Medium::FreeSize, 70, 8},
      {"Medium.LastTrack", rec::Medium::LastTrack, 90, 4},
      {"Medium.TypeCode", rec::Medium::TypeCode, 98, 2},
      {"Medium.UpcEan", rec::Medium::UpcEan, 102, 28},
      {"Session.StartLba", rec::Session::StartLba, 5, 4},
      {"Session.LastTrack", rec::Session::LastTrack, 13, 4},
      {"Track.SessionNumber", rec::Track::SessionNumber, 2, 2},
      {"Track.Format", rec::Track::Format, 12, 1},
      {"Track.FileSystems", rec::Track::FileSystems, 13, 1},
      {"Speed.KBPerSec", rec::Speed::KBPerSec, 4, 4},
      {"RawTrack.IgnoreDataMask", rec::RawTrack::IgnoreDataMask, 16, 4},
      {"RawTrack.Offset", rec::RawTrack::Offset, 28, 8},
      {"CreateImageRec.Format", rec::CreateImageRec::Format, 1040, 2},
      {"CreateImageRec.ReadErrorBlock", rec::CreateImageRec::ReadErrorBlock, 1042, 4},
      {"CopyDiskRec.ReadErrorBlock", rec::CopyDiskRec::ReadErrorBlock, 3, 4},
      {"CopyDiskRec.Eject", rec::CopyDiskRec::Eject, 23, 1},
      {"VideoFormat.Fps", rec::VideoFormat::Fps, 13, 8},
      {"VideoFormat.AspectRatio", rec::VideoFormat::AspectRatio, 21, 4},
      {"VideoFormat.PlayTime", rec::VideoFormat::PlayTime, 25, 4},
      {"Grab.TagExtraction", rec::Grab::TagExtraction, 14, 1},
      {"Grab.TagHandle", rec::Grab::TagHandle, 15, 4},
      {"FileEntry.Origin", rec::FileEntry::Origin, 1040, 520},
      {"FileEntry.Address", rec::FileEntry::Address, 1560, 4},
      {"FileEntry.FileSize", rec::FileEntry::FileSize, 1564, 8},
      {"FileEntry.Attributes", rec::FileEntry::Attributes, 1586, 4},
      {"FileEntry.Access", rec::FileEntry::Access, 1604, 14},
      {"FileEntry.UserParam", rec::FileEntry::UserParam, 1618, 8},
      {"UdfVolume.Version", rec::UdfVolume::Version, 512, 4},
      {"UdfVolume.PartitionType", rec::UdfVolume::PartitionType, 516, 4},
      {"IsoVolume.PathTableSize", rec::IsoVolume::PathTableSize, 272, 4},
      {"IsoVolume.Publisher", rec::IsoVolume::Shifted(rec::IsoInfo::Publisher), 1004, 256},
      {"IsoVolume.AllowManyDirectories", rec::IsoVolume::Shifted(rec::IsoInfo::AllowManyDirectories), 1583, 1},
      {"BootVolume.BootIndicator", rec::BootVolume::Shifted(rec::BootInfo::BootIndicator), 52, 1},
      {"BootVolume.Emulation", rec::BootVolume::Shifted(rec::BootInfo::Emulation), 61, 4},
      // Moved by the 8-byte pointer slots.
      {"AudioFileProperty.Pause", rec::AudioFileProperty::Pause, 64, 4},
      {"AudioFileProperty.IndexCount", rec::AudioFileProperty::IndexCount, 76, 4},
      {"AddFileRec.VideoFile", rec::AddFileRec::VideoFile, 24, 1},
      {"AddDirRec.Attributes", rec::AddDirRec::Attributes, 24, 4},
      {"AddDirRec.Recursive", rec::AddDirRec::Recursive, 28, 1},
  };
  for (const Expected& c : cases) {
    EXPECT_EQ(c.Got.Offset, c.Offset) << c.Name;
    EXPECT_EQ(c.Got.Size, c.Size) << c.Name;
  }
  EXPECT_EQ(rec::AllocationTable::ExtentCount.Offset, 2u);
  EXPECT_EQ(rec::AllocationTable::SizeFor(2), 19u);
  EXPECT_EQ(rec::UdfVolume::NumbersOffset, 520u);
}

}  // namespace
