// Drives reached through libburn, shown with its stdio pseudo-drives (a file
// standing for a drive); no real drive is scanned.
#include <cstdlib>

#include "EngineFixture.h"

namespace qeltest {
namespace {

// Sets up libburn pseudo-drives over ordinary files, through the configuration text given to
// Start, and checks how the engine lists them, describes them and reads their media. The fixture
// gives the tests the text of one device list entry and an ISO image made outside the engine.
// Device numbers passed to the engine count from 1 while list entries count from 0, so device n is
// matched with entry n - 1.
class BurnDrivesTest : public EngineTest {
 protected:
  // The record's size is in bytes and the table holds two-byte characters, hence the division by
  // 2.
  std::u16string Entry(int32_t index) {
    std::vector<char16_t> table(rec::device_list::Size / 2);
    int32_t count = 0;
    EXPECT_EQ(engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{0}), 0);
    return rec::GetText(reinterpret_cast<uint8_t*>(table.data()), rec::device_list::Entry(index));
  }

  // An ISO image of one file written by xorriso, as a disc another program burnt.
  fs::path WrittenDisc() {
    WriteSource("old/readme.txt", "written before");
    fs::path disc = root / "written.iso";
    std::string command =
        "xorriso -outdev " + disc.string() + " -map " + (root / "src" / "old").string() + " / -commit >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return disc;
  }
};

TEST_F(BurnDrivesTest, PseudoDrivesAreListedAfterTheVirtualDrivesWithTheirLetters) {
  // An empty file stands for a blank medium: its case below expects status 0 and no session,
  // against 1 and 1 for the file holding an image.
  std::ofstream(root / "blank.disc").flush();
  fs::path written = WrittenDisc();
  ASSERT_EQ(Start("[Drive E]\n[Burn Drive]\nAddress=stdio:" + (root / "blank.disc").string() +
                  "\n[Burn Drive K]\nAddress=stdio:" + written.string() + "\n"),
            0);
  struct Case {
    int32_t Device;
    char16_t Letter;
    uint8_t Status;
    int32_t Sessions;
  };
  // The section without a letter gets F, the next after the virtual drive's E, while K keeps the
  // letter it names.
  const Case cases[] = {{2, u'F', 0, 0}, {3, u'K', 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Device);
    std::u16string entry = Entry(c.Device - 1);
    EXPECT_EQ(entry.substr(0, 2), std::u16string{c.Letter} + u":");
    std::vector<uint8_t> medium = Medium(c.Device);
    EXPECT_EQ(rec::GetText(medium.data(), rec::medium::MediumType), u"DVD-RAM");
    EXPECT_EQ(rec::GetU8(medium.data(), rec::medium::Status), c.Status);
    EXPECT_EQ(rec::GetI32(medium.data(), rec::medium::LastSession), c.Sessions);
    EXPECT_GT(rec::GetF64(medium.data(), rec::medium::FreeSize), 0);
  }
  EXPECT_EQ(Entry(0).substr(0, 2), u"E:") << "the virtual drive keeps entry 1";

  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{3}, int32_t{1}, &session, int32_t{0}), 0);
  EXPECT_EQ(List(session, u"\\"), std::vector<std::u16string>{u"readme.txt"})
      << "the other program's session reads back";
}

TEST_F(BurnDrivesTest, APseudoDriveReportsItsIdentityAndCapabilities) {
  ASSERT_EQ(Start("[Burn Drive G]\nAddress=stdio:" + (root / "disc").string() + "\n"), 0);
  char16_t vendor[9] = {}, product[17] = {}, revision[5] = {};
  ASSERT_EQ(engine.Call<int32_t>("GetDeviceInformation", int32_t{1}, vendor, product, revision), 0);
  std::u16string identity = std::u16string(vendor) + u" " + product + u" " + revision;
  EXPECT_EQ(Entry(0), u"G: " + identity);
  uint32_t first = 0, second = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetDeviceCapabilities", int32_t{1}, &first, &second), 0);
  // Only the masked bits are required; other capabilities may come or go.
  EXPECT_EQ(first & 0x800020, 0x800020u) << "reads and writes what a DVD-RAM holds";
  EXPECT_EQ(second & 0x10, 0x10u) << "simulates writing";
  std::vector<char16_t> table(rec::device_list::Size / 2);
  int32_t count = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{1}), 0);
  EXPECT_EQ(count, 1) << "listed among the writers";
}

TEST_F(BurnDrivesTest, BadBurnDriveSectionsFailInitialisation) {
  // In order: no address, a Medium key beside the address, an empty address, a letter already
  // taken by a virtual drive, and an unknown section name.
  const char* corrupt[] = {"[Drive E]\n[Burn Drive]\n", "[Burn Drive]\nMedium=DVD-R\nAddress=stdio:/tmp/x\n",
                           "[Burn Drive F]\nAddress=\n", "[Drive F]\n[Burn Drive F]\nAddress=stdio:/tmp/x\n",
                           "[Burn Drives]\nAddress=stdio:/tmp/x\n"};
  for (const char* text : corrupt) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Start(text), 31);
  }
}

}  // namespace
}  // namespace qeltest
