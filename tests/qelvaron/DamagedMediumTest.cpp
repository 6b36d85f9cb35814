// A medium whose files were damaged outside the engine (a full disk, a media
// folder copied in part, a state file cut short) is reported as damaged and
// never read, imaged or written as if it were whole.
#include <functional>

#include "BurnFixture.h"

namespace qeltest {
namespace {

constexpr int32_t kStateDamaged = 39, kSectorsMissing = 43;

class DamagedMediumTest : public BurnFixture {
 protected:
  void SetUp() override {
    BurnFixture::SetUp();
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
  }

  // Burns one file as a new data session, continuing the last one when asked.
  std::string BurnFile(const std::string& name, const std::string& contents, int32_t sessionToContinue = -1) {
    EXPECT_EQ(CreateProject(ptData, sessionToContinue), 0);
    EXPECT_EQ(AddFile(WriteSource(name, contents), u"\\"), 0);
    return BurnProject();
  }

  int32_t MediumCode() {
    std::vector<uint8_t> record(rec::medium::Size);
    return engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, record.data());
  }

  // Starts an image of the drive's disc; the export's code.
  int32_t StartImage(const fs::path& path) {
    std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
    rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(path.string()), 259);
    rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 1);
    return engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
  }

  // Prepares a session that continues the last one; Prepare's code.
  int32_t PrepareAppend() {
    EXPECT_EQ(CreateProject(ptData, 0), 0);
    EXPECT_EQ(AddFile(WriteSource("more.bin", "more"), u"\\"), 0);
    return engine.Call<int32_t>("Prepare");
  }

  fs::path Media(const char* name) const { return root / "media" / name; }
};

// Whatever took the sectors, the medium answers its own code to every use, and
// its files stay as they are for the user to look at.
TEST_F(DamagedMediumTest, AMediumWhoseSectorFileIsCutShortIsReportedAndNeitherImagedNorAppended) {
  ASSERT_EQ(BurnFile("first.bin", RandomBytes(600000, 1)), "");
  ASSERT_EQ(BurnFile("second.bin", RandomBytes(300000, 2), 0), "");
  const std::string state = ReadAll(Media("E.medium"));
  const auto whole = fs::file_size(Media("E.img"));
  struct Damage {
    const char* Name;
    std::function<void()> Apply;
  };
  const Damage damages[] = {
      {"cut in the second session", [&] { fs::resize_file(Media("E.img"), whole - 2048 * 10); }},
      {"cut in the first session", [&] { fs::resize_file(Media("E.img"), whole / 4); }},
      {"missing", [&] { fs::remove(Media("E.img")); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.Name);
    damage.Apply();
    const std::string sectors = ReadAll(Media("E.img"));
    EXPECT_EQ(MediumCode(), kSectorsMissing);
    EXPECT_EQ(StartImage(root / "copy.iso"), kSectorsMissing);
    EXPECT_EQ(PrepareAppend(), kSectorsMissing);
    std::vector<uint8_t> sector(2048);
    EXPECT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{0}, int32_t{1}, uint8_t{0}, sector.data(),
                                   int32_t{2048}),
              kSectorsMissing);
    int32_t session = 0;
    EXPECT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{1}, &session, int32_t{0}), kSectorsMissing);
    EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), kSectorsMissing);
    EXPECT_NE(Utf8(Text(kSectorsMissing)).find("sector file is damaged"), std::string::npos);
    char16_t device[100] = {};
    ASSERT_EQ(engine.Call<int32_t>("GetErrorDeviceName", device, int32_t{100}), 0);
    EXPECT_EQ(std::u16string(device).substr(0, 2), u"E:");
    EXPECT_FALSE(fs::exists(root / "copy.iso"));
    EXPECT_EQ(ReadAll(Media("E.medium")), state);
    EXPECT_EQ(ReadAll(Media("E.img")), sectors);
  }
}

// The engine writes every key and a final line end: a state file cut anywhere
// is damaged, never a blank medium the next burn would write over.
TEST_F(DamagedMediumTest, AStateFileCutAnywhereIsDamagedAndNeverABlankMedium) {
  ASSERT_EQ(BurnFile("first.bin", RandomBytes(100000, 3)), "");
  ASSERT_EQ(BurnFile("second.bin", RandomBytes(100000, 4), 0), "");
  const std::string state = ReadAll(Media("E.medium"));
  const std::string sectors = ReadAll(Media("E.img"));
  ASSERT_NE(state.find("Session="), std::string::npos);
  for (std::size_t length = 0; length < state.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes: " + state.substr(0, length));
    std::ofstream(Media("E.medium"), std::ios::binary | std::ios::trunc) << state.substr(0, length);
    ASSERT_EQ(MediumCode(), kStateDamaged);
  }
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), kStateDamaged);
  EXPECT_EQ(ReadAll(Media("E.img")), sectors);
  std::ofstream(Media("E.medium"), std::ios::binary | std::ios::trunc) << state;
  EXPECT_EQ(LastSession(), 2) << "the whole file reads as it was written";
}

}  // namespace
}  // namespace qeltest
