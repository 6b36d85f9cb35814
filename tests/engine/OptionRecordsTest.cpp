// The option objects' defaults and the bytes they put into the engine's
// parameter records; the engine's own bytes must survive untouched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/DiscBurnerSDKTypes.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/DateTime.h"

namespace rec = engine_records;

namespace {

// Packs option objects into byte buffers prefilled with 0xAA and reads the fields back at the
// offsets from EngineRecords.h. The filler separates the two cases that matter: a field that Pack
// writes no longer reads 0xAA, even when the written value is 0, while a field left to the engine
// still does. EngineRecord makes such a buffer, the object's Pack fills it in, and Untouched then
// checks a field that Pack must skip. The last tests leave the buffers aside and check Assign and
// the date and attribute conversions directly.
constexpr uint8_t kEngineByte = 0xAA;

// Pack is handed a bare pointer with no length, so size has to be the record's whole Size; a
// shorter buffer would be written past its end.
std::vector<uint8_t> EngineRecord(std::size_t size) { return std::vector<uint8_t>(size, kEngineByte); }

// Compares byte by byte over the field's width, so a single changed byte is caught. The field must
// lie inside record, since the index is not checked, and a field of Size 0 would pass without a
// look at the buffer.
bool Untouched(const std::vector<uint8_t>& record, rec::TRecordField field) {
  for (std::size_t i = 0; i < field.Size; ++i)
    if (record[field.Offset + i] != kEngineByte) return false;
  return true;
}

// Other tests here lean on these values: the boot record test expects the load segment 0x7C0,
// which is 1984, without setting it.
TEST(OptionRecords, DefaultsAreTheBuiltInOnes) {
  TBurningOptions options(nullptr);
  EXPECT_EQ(options.WriteMethod(), wmDefault);
  EXPECT_EQ(options.Switches(), (TBurningOptionSwitches{osJolietFileSystem, osUnderrunProtection, osEjectAfterBurn}));
  TBootInfo boot(nullptr);
  EXPECT_TRUE(boot.BootIndicator());
  EXPECT_EQ(boot.LoadSegment(), 1984);
  EXPECT_EQ(boot.Emulation(), be144MB);
  EXPECT_EQ(boot.SectorCount(), 1);
  TReadErrorCorrectionParams read;
  // Starts at zero, which none of the four expected bytes is, so a byte that Pack left out would
  // show.
  std::vector<uint8_t> block(4);
  read.Pack(block.data());
  EXPECT_EQ(block, (std::vector<uint8_t>{1, 1, 5, 5}));
}

TEST(OptionRecords, OptionsRecordCarriesLabelMethodSwitchesAndKeepsEngineBytes) {
  TBurningOptions options(nullptr);
  // The label field is 256 bytes, or 128 UTF-16 units, one of them for the terminator; 130
  // characters overflow it and 127 must arrive.
  options.SetVolumeLabel(String(130, u'L'));
  options.SetWriteMethod(wmDAO);
  // Replaces the default set instead of adding to it, which is why Joliet, UnderrunProtection and
  // EjectAfterBurn are expected as 0 below.
  options.SetSwitches({osBootable, osVerifyAfterBurn, osPadDataTracks});
  options.SetBootImage(u"boot.img");
  // Four different bytes, so one that is swapped or dropped changes the value read back.
  options.SetCacheSize(0x01020304);
  options.SetCopies(2);
  std::vector<uint8_t> r = EngineRecord(rec::options::Size);
  options.Pack(r.data());

  String label = rec::GetText(r.data(), rec::options::VolumeLabel);
  EXPECT_EQ(label.size(), 127u) << "cut to 127 characters";
  EXPECT_EQ(options.VolumeLabel().size(), 130u) << "the property keeps the whole text";
  EXPECT_EQ(rec::GetI32(r.data(), rec::options::WriteMethod), wmDAO);
  // Switches that are off are listed too: over the 0xAA filler, a 0 proves that Pack writes the
  // byte instead of skipping it.
  const std::pair<rec::TRecordField, uint8_t> switches[] = {{rec::options::Joliet, 0},
                                                            {rec::options::Bootable, 1},
                                                            {rec::options::Finalize, 0},
                                                            {rec::options::TestBurn, 0},
                                                            {rec::options::PerformOPC, 0},
                                                            {rec::options::VerifyAfterBurn, 1},
                                                            {rec::options::UnderrunProtection, 0},
                                                            {rec::options::EjectAfterBurn, 0},
                                                            {rec::options::AutoErase, 0},
                                                            {rec::options::RockRidge, 0},
                                                            {rec::options::PadDataTracks, 1}};
  for (const auto& [field, expected] : switches) EXPECT_EQ(r[field.Offset], expected) << "offset " << field.Offset;
  EXPECT_EQ(rec::GetText(r.data(), rec::options::BootImage), u"boot.img");
  EXPECT_EQ(rec::GetI32(r.data(), rec::options::CacheSize), 0x01020304);
  EXPECT_EQ(rec::GetI32(r.data(), rec::options::Copies), 2);
  EXPECT_TRUE(Untouched(r, rec::options::EngineOwn));
}

TEST(OptionRecords, DefaultWriteMethodLeavesTheEnginesValue) {
  TBurningOptions options(nullptr);
  std::vector<uint8_t> r = EngineRecord(rec::options::Size);
  // With wmDefault, Pack leaves the four bytes at WriteMethod alone, whereas wmDAO in the test
  // above is written over them.
  options.Pack(r.data());
  EXPECT_TRUE(Untouched(r, rec::options::WriteMethod));
}

TEST(OptionRecords, IsoRecordCarriesIdentifiersLevelFlagsAndDates) {
  struct Case {
    TISOLevel Level;
    int32_t Sent;
  };
  for (Case c : {Case{ilLevel1, 1}, Case{ilLevel3, 3}, Case{ilLevelRomeo, 4}}) {
    TISOInfo iso(nullptr);
    iso.SetLevel(c.Level);
    std::vector<uint8_t> r = EngineRecord(rec::iso_info::Size);
    iso.Pack(r.data());
    EXPECT_EQ(rec::GetI32(r.data(), rec::iso_info::Level), c.Sent);
  }
  TISOInfo iso(nullptr);
  // System is 62 bytes wide, 31 UTF-16 units with the terminator, so 40 characters are cut to 30.
  iso.SetSystemIdentifier(String(40, u'S'));
  iso.SetPublisherIdentifier(u"TresiloMorvane");
  iso.SetAllowLongJolietNames(true);
  // Needed for the zero date checked below: with the flag on, the zeros come from the date value
  // and not from a switch that is off.
  iso.SetUseEffectiveDateTime(true);
  iso.SetCreationDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0));
  iso.SetEffectiveDateTime(-1);
  std::vector<uint8_t> r = EngineRecord(rec::iso_info::Size);
  iso.Pack(r.data());
  EXPECT_EQ(rec::GetText(r.data(), rec::iso_info::System).size(), 30u);
  EXPECT_EQ(rec::GetText(r.data(), rec::iso_info::Publisher), u"TresiloMorvane");
  EXPECT_EQ(r[rec::iso_info::AllowLongJolietNames.Offset], 1);
  EXPECT_EQ(r[rec::iso_info::AllowLongIso9660Names.Offset], 0);
  EXPECT_EQ(r[rec::iso_info::UseEffective.Offset], 1);
  // Literal offsets keep this check independent of the header's Creation field. The year is stored
  // less 1900, so 2024 gives 124; month 2, day 29 and 13:45:30 follow, and eight zero bytes make
  // up the 14.
  const std::vector<uint8_t> creation(r.begin() + 1312, r.begin() + 1326);
  EXPECT_EQ(creation, (std::vector<uint8_t>{124, 2, 29, 13, 45, 30, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 1357, r.begin() + 1371), std::vector<uint8_t>(14, 0))
      << "a date before 0 is all zero even when used";
  EXPECT_TRUE(Untouched(r, rec::iso_info::EngineOwn));
}

TEST(OptionRecords, BootRecordCarriesSegmentPlatformEmulation) {
  TBootInfo boot(nullptr);
  boot.SetDeveloperID(u"TresiloMorvane");
  boot.SetPlatformID(bpMac);
  boot.SetEmulation(beHDD);
  std::vector<uint8_t> r = EngineRecord(rec::boot_info::Size);
  boot.Pack(r.data());
  EXPECT_EQ(rec::GetText(r.data(), rec::boot_info::DeveloperId), u"TresiloMorvane");
  // Byte 48 is the boot indicator, just before the load segment at 49. It is 1 because the default
  // was not changed.
  EXPECT_EQ(r[48], 1);
  EXPECT_EQ(rec::GetI32(r.data(), rec::boot_info::LoadSegment), 0x7C0);
  EXPECT_EQ(rec::GetI32(r.data(), rec::boot_info::PlatformId), bpMac);
  EXPECT_EQ(rec::GetI32(r.data(), rec::boot_info::Emulation), beHDD);
  EXPECT_EQ(rec::GetI32(r.data(), rec::boot_info::SectorCount), 1);
  EXPECT_TRUE(Untouched(r, rec::boot_info::EngineOwn));
}

TEST(OptionRecords, UdfRecordIsBuiltFromZero) {
  struct Case {
    String Id;
    std::size_t Bytes;
  };
  // 22 characters fill the identifier exactly, 26 are cut to the first 22, and 3 leave 19 bytes of
  // padding. A full identifier has no terminator, so a reader has to stop at the field's width.
  for (const Case& c :
       {Case{u"ABCDEFGHIJKLMNOPQRSTUV", 22}, Case{u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 22}, Case{u"Kes", 3}}) {
    TUDFOptions udf(nullptr);
    udf.SetVersion(uv250);
    udf.SetPartitionType(upSparable);
    udf.SetWriteFileStreams(true);
    udf.SetImplementationID(c.Id);
    std::vector<uint8_t> r = EngineRecord(rec::udf_options::Size);
    udf.Pack(r.data());
    // The record holds its own length: 18 bytes ahead of the identifier and 22 for it make 40.
    EXPECT_EQ(rec::GetI32(r.data(), rec::udf_options::RecordSize), 40);
    EXPECT_EQ(rec::GetI32(r.data(), rec::udf_options::Reserved), -1);
    EXPECT_EQ(rec::GetI32(r.data(), rec::udf_options::Revision), 0x0250);
    EXPECT_EQ(rec::GetI32(r.data(), rec::udf_options::PartitionType), upSparable);
    // A true flag is 0xFF here, not the 1 that the options record uses for its switches.
    EXPECT_EQ(r[16], 0xFF);
    EXPECT_EQ(r[17], 0);
    std::string id(r.begin() + 18, r.begin() + 40);
    EXPECT_EQ(id.substr(0, c.Bytes), std::string(c.Id.begin(), c.Id.begin() + c.Bytes));
    EXPECT_EQ(id.find_first_not_of('\0', c.Bytes), std::string::npos) << "zero-padded";
  }
}

TEST(OptionRecords, AssignCopiesWhatEachClassCopies) {
  // The source's flag, segment, emulation and sector count differ from the defaults, so a value
  // that Assign missed would show up as its default.
  TBootInfo bootSource(nullptr), boot(nullptr);
  bootSource.SetDeveloperID(u"Dev");
  bootSource.SetBootIndicator(false);
  bootSource.SetLoadSegment(7);
  bootSource.SetPlatformID(bpMac);
  bootSource.SetEmulation(beHDD);
  bootSource.SetSectorCount(4);
  boot.Assign(bootSource);
  EXPECT_EQ(boot.DeveloperID(), u"Dev");
  EXPECT_FALSE(boot.BootIndicator());
  EXPECT_EQ(boot.LoadSegment(), 7);
  EXPECT_EQ(boot.Emulation(), beHDD);
  EXPECT_EQ(boot.SectorCount(), 4);
  EXPECT_EQ(boot.PlatformID(), bp80x86) << "the platform is not copied";

  TISOInfo isoSource(nullptr), iso(nullptr);
  isoSource.SetSystemIdentifier(u"Sys");
  isoSource.SetLevel(ilLevel3);
  isoSource.SetAddSuffix(true);
  iso.Assign(isoSource);
  EXPECT_EQ(iso.SystemIdentifier(), u"Sys");
  EXPECT_EQ(iso.Level(), ilLevel1) << "only the identifiers are copied";
  EXPECT_FALSE(iso.AddSuffix());

  TReadErrorCorrectionParams readSource, read;
  readSource.SetErrorCorrection(false);
  readSource.SetSoftwareRetryCount(9);
  read.Assign(readSource);
  EXPECT_FALSE(read.ErrorCorrection());
  EXPECT_EQ(read.SoftwareRetryCount(), 9);
}

TEST(OptionRecords, EngineDatesAndAttributesRoundTrip) {
  uint8_t date[14];
  TDateTime when = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
  // Has to run first: it fills the array, which starts uninitialised.
  DateTimeToEngineDate(when, date);
  EXPECT_DOUBLE_EQ(EngineDateToDateTime(date), when);
  // The bits add up: hidden 2 and system 4 give 6, archive 32 and advanced hidden 64 give 96.
  // ftAll converts to 0 here, although AddDir sends 127 for it.
  const std::pair<TFileAttributes, uint32_t> cases[] = {{{ftReadOnly}, 1},
                                                        {{ftHidden, ftSystem}, 6},
                                                        {{ftDirectory}, 16},
                                                        {{ftArchive, ftAdvancedHidden}, 96},
                                                        {{ftAll}, 0}};
  for (const auto& [attributes, bits] : cases) EXPECT_EQ(FileAttributesToEngine(attributes), bits);
  EXPECT_EQ(EngineToFileAttributes(16 | 8 | 1), (TFileAttributes{ftReadOnly, ftDirectory})) << "bit 8 ignored";
}

}  // namespace
