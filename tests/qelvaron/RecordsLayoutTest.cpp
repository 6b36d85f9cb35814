#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineRecords.h"

namespace {

using namespace EngineRecords;

struct RecordLayout {
  std::string Name;
  std::size_t Size;
  std::vector<Field> Fields;
};

template <std::size_t N>
std::vector<Field> ToVector(const std::array<Field, N>& fields) {
  return {fields.begin(), fields.end()};
}

// Every record with its expected size (the moved sizes where a pointer slot grew).
std::vector<RecordLayout> AllRecords() {
  return {
      {"Options", 1886, ToVector(Options::Fields)},
      {"IsoInfo", 2397, ToVector(IsoInfo::Fields)},
      {"BootInfo", 145, ToVector(BootInfo::Fields)},
      {"CompressEncrypt", 22, ToVector(CompressEncrypt::Fields)},
      {"DvdVideo", 18, ToVector(DvdVideo::Fields)},
      {"UdfOptions", 40, ToVector(UdfOptions::Fields)},
      {"DeviceInfoEx", 3140, ToVector(DeviceInfoEx::Fields)},
      {"Medium", 130, ToVector(Medium::Fields)},
      {"Session", 45, ToVector(Session::Fields)},
      {"Track", 14, ToVector(Track::Fields)},
      {"Speed", 16, ToVector(Speed::Fields)},
      {"RawTrack", 52, ToVector(RawTrack::Fields)},
      {"CreateDirRec", 24, ToVector(CreateDirRec::Fields)},
      {"RemoveDirRec", 16, ToVector(RemoveDirRec::Fields)},
      {"RemoveFileRec", 24, ToVector(RemoveFileRec::Fields)},
      {"AddFileRec", 37, ToVector(AddFileRec::Fields)},
      {"AddDirRec", 49, ToVector(AddDirRec::Fields)},
      {"CreateImageRec", 2150, ToVector(CreateImageRec::Fields)},
      {"CopyDiskRec", 39, ToVector(CopyDiskRec::Fields)},
      {"VideoFormat", 29, ToVector(VideoFormat::Fields)},
      {"AudioFileProperty", 108, ToVector(AudioFileProperty::Fields)},
      {"Grab", 99, ToVector(Grab::Fields)},
      {"FileEntry", 1626, ToVector(FileEntry::Fields)},
  };
}

TEST(RecordsLayout, FieldsTileEachRecordWithoutGapOrOverlap) {
  for (const RecordLayout& record : AllRecords()) {
    SCOPED_TRACE(record.Name);
    EXPECT_EQ(record.Fields.front().Offset, 0u);
    for (std::size_t i = 1; i < record.Fields.size(); ++i)
      EXPECT_EQ(record.Fields[i].Offset, record.Fields[i - 1].Offset + record.Fields[i - 1].Size)
          << "field " << i;
    EXPECT_EQ(record.Fields.back().Offset + record.Fields.back().Size, record.Size);
  }
}

TEST(RecordsLayout, DeclaredSizesMatchTheTiledSizes) {
  EXPECT_EQ(Options::Size, 1886u);
  EXPECT_EQ(IsoInfo::Size, 2397u);
  EXPECT_EQ(CompressEncrypt::Size, 22u);
  EXPECT_EQ(CreateDirRec::Size, 24u);
  EXPECT_EQ(AddFileRec::Size, 37u);
  EXPECT_EQ(AddDirRec::Size, 49u);
  EXPECT_EQ(FileEntry::Size, 1626u);
  EXPECT_EQ(AudioFileProperty::Size, 108u);
  EXPECT_EQ(DeviceList::Size, 2600u);
  EXPECT_EQ(IsoVolume::Size, 2673u);
  EXPECT_EQ(BootVolume::Size, 149u);
  EXPECT_EQ(UdfVolume::NumbersOffset + 4 * UdfVolume::NumberCount, UdfVolume::Size);
}

TEST(RecordsLayout, ShiftedVolumeFieldsLandWhereReadersLook) {
  struct Case { Field Got; std::size_t Offset; };
  const Case cases[] = {
      {IsoVolume::Shifted(IsoInfo::AbstractFile), 276}, {IsoVolume::Shifted(IsoInfo::Application), 348},
      {IsoVolume::Shifted(IsoInfo::System), 1516},      {IsoVolume::Shifted(IsoInfo::AddSuffix), 1578},
      {IsoVolume::Shifted(IsoInfo::Level), 1579},       {IsoVolume::Shifted(IsoInfo::AllowLowercaseNames), 1584},
      {BootVolume::Shifted(BootInfo::DeveloperId), 4},  {BootVolume::Shifted(BootInfo::SectorCount), 65},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got.Offset, c.Offset);
}

TEST(RecordsLayout, NumbersAreLittleEndian) {
  std::array<uint8_t, 16> rec{};
  PutI32(rec.data(), {0, 4}, 0x01020304);
  PutI64(rec.data(), {4, 8}, -2);
  EXPECT_EQ(rec[0], 0x04);
  EXPECT_EQ(rec[3], 0x01);
  EXPECT_EQ(rec[4], 0xFE);
  EXPECT_EQ(rec[11], 0xFF);
  EXPECT_EQ(GetI64(rec.data(), {4, 8}), -2);
  PutF64(rec.data(), {4, 8}, 1.5);
  EXPECT_EQ(GetF64(rec.data(), {4, 8}), 1.5);
}

TEST(RecordsLayout, TextsAreCutToTheLimitAndTheField) {
  struct Case { std::u16string Text; std::size_t MaxChars; std::u16string Expected; };
  const Case cases[] = {
      {u"abc", 127, u"abc"},
      {u"abcdef", 3, u"abc"},
      {u"abcdefghij", 100, u"abcdefg"},  // field of 8 characters keeps 7 and the zero
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 20> rec;
    rec.fill(0xAA);
    PutText(rec.data(), {2, 16}, c.Text, c.MaxChars);
    EXPECT_EQ(GetText(rec.data(), {2, 16}), c.Expected);
    EXPECT_EQ(rec[0], 0xAA) << "bytes before the field untouched";
    EXPECT_EQ(rec[18], 0xAA) << "bytes after the field untouched";
  }
}

}  // namespace
