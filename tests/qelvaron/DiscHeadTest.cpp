// A virtual medium written at any address shows readers of the medium its
// newest session, as one reached through libburn does: each data session is
// written past the medium's head, and its own head is copied there once it is
// the medium's.
#include "BurnFixture.h"

namespace qeltest {
namespace {

class DiscHeadTest : public BurnFixture {
 protected:
  std::string BurnFile(const std::string& name, const std::string& contents, int32_t sessionToContinue = -1) {
    EXPECT_EQ(CreateProject(ptData, sessionToContinue), 0);
    EXPECT_EQ(AddFile(WriteSource(name, contents), u"\\"), 0);
    return BurnProject();
  }

  std::string Sectors() const { return (root / "media" / "E.img").string(); }
};

TEST_F(DiscHeadTest, ReadersOfAnOverwritableMediumSeeItsNewestSessionWithoutOffsets) {
  struct Case {
    const char* Kind;
    std::size_t SecondSize;  // a few bytes make a session shorter than the head
  };
  const std::string first = RandomBytes(300000, 7);
  for (const Case& c : {Case{"DVD+RW", 200000}, Case{"BD-RE", 6}}) {
    const char* kind = c.Kind;
    const std::string second = RandomBytes(c.SecondSize, 8);
    SCOPED_TRACE(kind);
    ASSERT_EQ(Start(std::string("[Drive E]\nMedium=") + kind + "\n"), 0);
    recorder.Register(engine);
    ASSERT_EQ(BurnFile("first.bin", first), "");
    EXPECT_EQ(CommandOutput("isoinfo -R -f -i " + Sectors()), "/first.bin\n");
    ASSERT_EQ(BurnFile("second.bin", second, 0), "");

    EXPECT_NE(CommandOutput("isoinfo -d -i " + Sectors()).find("Volume size is: " + std::to_string(LastSessionEnd())),
              std::string::npos);
    EXPECT_EQ(CommandOutput("isoinfo -R -f -i " + Sectors()), "/first.bin\n/second.bin\n");
    EXPECT_TRUE(CommandOutput("isoinfo -R -x /first.bin -i " + Sectors()) == first);
    const fs::path out = root / (std::string("out-") + kind);
    ASSERT_EQ(
        std::system(
            ("xorriso -osirrox on -indev " + Sectors() + " -extract / " + out.string() + " >/dev/null 2>&1").c_str()),
        0);
    EXPECT_TRUE(ReadAll(out / "first.bin") == first);
    EXPECT_TRUE(ReadAll(out / "second.bin") == second);
    EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"first.bin"}) << "each session keeps its own";
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    fs::create_directories(root / "media");
  }
}

}  // namespace
}  // namespace qeltest
