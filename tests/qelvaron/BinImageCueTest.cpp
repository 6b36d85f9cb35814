// A BIN image whose file cannot be put in place must leave the person's
// existing cue sheet as it was, not one naming a BIN never written.
#include "BurnFixture.h"

namespace qeltest {
namespace {

class BinImageCueTest : public BurnFixture {};

TEST_F(BinImageCueTest, AFailedBinImageLeavesTheCueSheetBesideItAsItWas) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", RandomBytes(1 << 20, 41)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const fs::path out = root / "out";
  // The BIN cannot be put in place: a folder of that name holds a file.
  fs::create_directories(out / "copy.bin");
  std::ofstream(out / "copy.bin" / "inside") << "x";
  std::ofstream(out / "copy.cue") << "the person's cue sheet";
  EXPECT_NE(CreateImage(out / "copy.bin", 2), "");
  EXPECT_EQ(ReadAll(out / "copy.cue"), "the person's cue sheet");
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(out))
    left += entry.path().filename().string().find(".part.") != std::string::npos;
  EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace qeltest
