// Images of a disc larger than one read of its sectors: every sector is in
// place, in both formats, and the last session's tree reads back whole, on a
// write-once disc (whose image takes the last session's descriptors) as on
// an overwritable one (whose head already shows that session).
#include "BurnFixture.h"

namespace qeltest {
namespace {

uint8_t Bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

class DiscImageTest : public BurnFixture {
 protected:
  // Burns two sessions of files onto the drive's blank disc and images it as ISO and as BIN.
  void CheckImagesOfTwoSessions() {
    struct File {
      const char* Name;
      std::size_t Size;
      int Session;
    };
    const File files[] = {{"a.bin", 600000, 1}, {"b.bin", 300001, 1}, {"c.bin", 500000, 2}};
    for (int session : {1, 2}) {
      ASSERT_EQ(CreateProject(ptData, session == 1 ? -1 : 0), 0);
      for (const File& file : files) {
        if (file.Session != session) continue;
        ASSERT_EQ(AddFile(WriteSource(file.Name, RandomBytes(file.Size, static_cast<unsigned>(file.Size))), u"\\"), 0);
      }
      ASSERT_EQ(BurnProject(), "");
    }
    const auto sectors = static_cast<std::size_t>(LastSessionEnd());
    ASSERT_GT(sectors, 600u) << "several reads of the disc";

    const fs::path iso = root / "disc.iso", bin = root / "disc.bin";
    ASSERT_EQ(CreateImage(iso, 1), "");
    ASSERT_EQ(CreateImage(bin, 2), "");
    const std::string user = ReadAll(iso), raw = ReadAll(bin);
    ASSERT_EQ(user.size(), sectors * 2048);
    ASSERT_EQ(raw.size(), sectors * 2352);
    for (std::size_t lba = 0; lba < sectors; ++lba) {
      const std::string sector = raw.substr(lba * 2352, 2352);
      const int frames = static_cast<int>(lba) + 150;
      const std::string header{static_cast<char>(Bcd(frames / 4500)), static_cast<char>(Bcd(frames / 75 % 60)),
                               static_cast<char>(Bcd(frames % 75)), '\1'};
      ASSERT_EQ(sector.substr(12, 4), header) << "sector " << lba;
      ASSERT_TRUE(sector.substr(16, 2048) == user.substr(lba * 2048, 2048)) << "sector " << lba;
    }
    for (const File& file : files) {
      SCOPED_TRACE(file.Name);
      const std::string expected = RandomBytes(file.Size, static_cast<unsigned>(file.Size));
      EXPECT_TRUE(CommandOutput("isoinfo -R -i " + iso.string() + " -x /" + file.Name) == expected);
    }
    const fs::path out = root / "out";
    ASSERT_EQ(
        std::system(("xorriso -osirrox on -indev " + iso.string() + " -extract / " + out.string() + " >/dev/null 2>&1")
                        .c_str()),
        0);
    for (const File& file : files)
      EXPECT_TRUE(ReadAll(out / file.Name) == RandomBytes(file.Size, static_cast<unsigned>(file.Size))) << file.Name;
  }
};

TEST_F(DiscImageTest, AnImageOfManySectorsHoldsEverySectorOfBothSessions) {
  for (const char* kind : {"DVD-R", "DVD+RW"}) {
    SCOPED_TRACE(kind);
    for (const char* made : {"media", "out", "disc.iso", "disc.bin", "disc.cue"}) fs::remove_all(root / made);
    ASSERT_EQ(Start(std::string("[Drive E]\nMedium=") + kind + "\nStatus=blank\n"), 0);
    recorder.Register(engine);
    CheckImagesOfTwoSessions();
    engine.Call<int32_t>("DeInitialize");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace qeltest
