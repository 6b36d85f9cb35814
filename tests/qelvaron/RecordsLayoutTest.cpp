/*
 * Pins the byte layout of the engine's records and the helpers that read and write their fields. A
 * table pairs each listed record's field descriptors with a size written out as a literal, and one
 * test walks it to prove that the fields fill the record. The other tests compare declared sizes
 * with literals, check the offsets of fields moved into larger volume records, and put numbers and
 * texts through raw byte buffers. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineRecords.h"

namespace {

using namespace engine_records;

struct RecordLayout {
  std::string Name;
  std::size_t Size;
  std::vector<TRecordField> Fields;
};

// Arrays of different lengths are different types; copying them into vectors lets one table hold
// every record's fields.
template <std::size_t N>
std::vector<TRecordField> ToVector(const std::array<TRecordField, N>& fields) {
  return {fields.begin(), fields.end()};
}

// Every record with its expected size (pointer slots 8 bytes wide).
std::vector<RecordLayout> AllRecords() {
  // Sizes are literals rather than the Size constants, so a field that grows or goes missing fails
  // the tiling test. A record left out of this list is not tiled.
  return {
      {"Options", 1886, ToVector(options::Fields)},
      {"IsoInfo", 2397, ToVector(iso_info::Fields)},
      {"BootInfo", 145, ToVector(boot_info::Fields)},
      {"CompressEncrypt", 22, ToVector(compress_encrypt::Fields)},
      {"DvdVideo", 18, ToVector(dvd_video::Fields)},
      {"UdfOptions", 40, ToVector(udf_options::Fields)},
      {"DeviceInfoEx", 3140, ToVector(device_info_ex::Fields)},
      {"Medium", 130, ToVector(medium::Fields)},
      {"Session", 45, ToVector(session::Fields)},
      {"Track", 14, ToVector(track::Fields)},
      {"Speed", 16, ToVector(speed::Fields)},
      {"RawTrack", 52, ToVector(raw_track::Fields)},
      {"CreateDirRec", 24, ToVector(create_dir_rec::Fields)},
      {"RemoveDirRec", 16, ToVector(remove_dir_rec::Fields)},
      {"RemoveFileRec", 24, ToVector(remove_file_rec::Fields)},
      {"AddFileRec", 37, ToVector(add_file_rec::Fields)},
      {"AddDirRec", 49, ToVector(add_dir_rec::Fields)},
      {"CreateImageRec", 2150, ToVector(create_image_rec::Fields)},
      {"CopyDiskRec", 39, ToVector(copy_disk_rec::Fields)},
      {"VideoFormat", 29, ToVector(video_format::Fields)},
      {"AudioFileProperty", 108, ToVector(audio_file_property::Fields)},
      {"Grab", 99, ToVector(grab::Fields)},
      {"FileEntry", 1626, ToVector(file_entry::Fields)},
  };
}

TEST(RecordsLayout, FieldsTileEachRecordWithoutGapOrOverlap) {
  for (const RecordLayout& record : AllRecords()) {
    SCOPED_TRACE(record.Name);
    EXPECT_EQ(record.Fields.front().Offset, 0u);
    // Fields must be listed in offset order: each starts where the one before ends. With the first
    // at 0 and the last ending at the record's size, no byte is left over or shared.
    for (std::size_t i = 1; i < record.Fields.size(); ++i)
      EXPECT_EQ(record.Fields[i].Offset, record.Fields[i - 1].Offset + record.Fields[i - 1].Size) << "field " << i;
    EXPECT_EQ(record.Fields.back().Offset + record.Fields.back().Size, record.Size);
  }
}

TEST(RecordsLayout, DeclaredSizesMatchTheTiledSizes) {
  EXPECT_EQ(options::Size, 1886u);
  EXPECT_EQ(iso_info::Size, 2397u);
  EXPECT_EQ(compress_encrypt::Size, 22u);
  EXPECT_EQ(create_dir_rec::Size, 24u);
  EXPECT_EQ(add_file_rec::Size, 37u);
  EXPECT_EQ(add_dir_rec::Size, 49u);
  EXPECT_EQ(file_entry::Size, 1626u);
  EXPECT_EQ(audio_file_property::Size, 108u);
  EXPECT_EQ(device_list::Size, 2600u);
  EXPECT_EQ(iso_volume::Size, 2673u);
  EXPECT_EQ(boot_volume::Size, 149u);
  // The numbers, 4 bytes each, run to the very end of the record.
  EXPECT_EQ(udf_volume::NumbersOffset + 4 * udf_volume::NumberCount, udf_volume::Size);
}

TEST(RecordsLayout, ShiftedVolumeFieldsLandWhereReadersLook) {
  struct Case {
    TRecordField Got;
    std::size_t Offset;
  };
  // In the boot volume the fields move by 4 bytes, which agrees with the sizes: 145 + 4 = 149.
  const Case cases[] = {
      {iso_volume::Shifted(iso_info::AbstractFile), 276}, {iso_volume::Shifted(iso_info::Application), 348},
      {iso_volume::Shifted(iso_info::System), 1516},      {iso_volume::Shifted(iso_info::AddSuffix), 1578},
      {iso_volume::Shifted(iso_info::Level), 1579},       {iso_volume::Shifted(iso_info::AllowLowercaseNames), 1584},
      {boot_volume::Shifted(boot_info::DeveloperId), 4},  {boot_volume::Shifted(boot_info::SectorCount), 65},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got.Offset, c.Offset);
}

TEST(RecordsLayout, NumbersAreLittleEndian) {
  std::array<uint8_t, 16> rec{};
  PutI32(rec.data(), {0, 4}, 0x01020304);
  // -2 is FE followed by seven FF bytes, so rec[4] holds the lowest byte and rec[11] the highest.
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
  struct Case {
    std::u16string Text;
    std::size_t MaxChars;
    std::u16string Expected;
  };
  const Case cases[] = {
      {u"abc", 127, u"abc"},
      {u"abcdef", 3, u"abc"},
      {u"abcdefghij", 100, u"abcdefg"},  // field of 8 characters keeps 7 and the zero
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 20> rec;
    // A nonzero fill makes a stray terminator or zero padding outside the field visible.
    rec.fill(0xAA);
    // The field covers bytes 2 to 17, so bytes 0 and 18 lie outside it.
    PutText(rec.data(), {2, 16}, c.Text, c.MaxChars);
    EXPECT_EQ(GetText(rec.data(), {2, 16}), c.Expected);
    EXPECT_EQ(rec[0], 0xAA) << "bytes before the field untouched";
    EXPECT_EQ(rec[18], 0xAA) << "bytes after the field untouched";
  }
}

}  // namespace
