// A BIN image's cue sheet names its BIN by the BIN's own name: the image written is read back
// through its cue sheet, whatever bytes the person gave its name.
#include <string>
#include <vector>

#include "BurnFixture.h"
#include "platform/rtl/Unicode.h"

namespace qeltest {
namespace bin_named_in_its_cue_test {

using BinNamedInItsCueTest = BurnFixture;

// A disc is imaged as a BIN whose name holds a double quote, a line end, or a Latin-1 byte; the
// BIN is then presented by the image device, which reads its cue sheet: the medium is answered.
TEST_F(BinNamedInItsCueTest, ABinImageIsReadBackThroughItsCueSheetWhateverItsName) {
  const char* const names[] = {"say \"hi\".bin", "two\nlines.bin", "caf\xe9.bin"};
  ASSERT_NO_FATAL_FAILURE(BurnAndRead(RandomBytes(64 << 10, 81)));
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    const fs::path bin = root / "images" / name;
    fs::create_directories(bin.parent_path());
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
    ASSERT_EQ(CreateImage(bin, 2), "");
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", FileNameToString(bin.string()).c_str()), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
    std::vector<uint8_t> medium(rec::medium::Size);
    const int32_t asked = engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, medium.data());
    EXPECT_EQ(std::to_string(asked) + " " + Utf8(Text(asked)), "0 " + Utf8(Text(0)));
    fs::remove_all(bin.parent_path());
  }
}

}  // namespace bin_named_in_its_cue_test
}  // namespace qeltest
