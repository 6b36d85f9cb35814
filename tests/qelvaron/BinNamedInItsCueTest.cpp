// A BIN image's cue sheet names its BIN by the BIN's own name: the image written is read back
// through its cue sheet, whatever bytes the person gave its name. A line end, which no cue sheet
// can hold, is refused before anything is written, naming the BIN.
#include <string>
#include <vector>

#include "BurnFixture.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace bin_named_in_its_cue_test {

using BinNamedInItsCueTest = BurnFixture;

// A disc is imaged as a BIN whose name holds a double quote, a Latin-1 byte, or a leading or
// trailing quote; the BIN is then presented by the image device, which reads its cue sheet: the
// medium is answered.
TEST_F(BinNamedInItsCueTest, ABinImageIsReadBackThroughItsCueSheetWhateverItsName) {
  const char* const names[] = {"say \"hi\".bin", "caf\xe9.bin", "\"quoted\".bin", "end\"", "tab\there.bin"};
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

// A BIN whose name holds a line end, written as an image of a disc or by an audio project burnt to
// the image writer, is refused (code 35) with a text naming it; nothing is left in the folder.
TEST_F(BinNamedInItsCueTest, ABinWhoseNameHoldsALineEndIsRefusedNamingIt) {
  ASSERT_NO_FATAL_FAILURE(BurnAndRead(RandomBytes(64 << 10, 82)));
  const fs::path bin = root / "images" / "two\nlines.bin";
  fs::create_directories(bin.parent_path());
  const std::string refused =
      "35 No image file: " + bin.string() + ": a cue sheet cannot name a BIN whose name holds a line end";
  auto answered = [this](int32_t code) { return std::to_string(code) + " " + Utf8(Text(code)); };

  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, FileNameToString(bin.string()), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 2);
  EXPECT_EQ(answered(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1})),
            refused)
      << "an image of a disc";

  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", FileNameToString(bin.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(0), 0);
  ASSERT_EQ(AddFile(WriteSource("track.wav", wav), u"\\"), 0);
  for (const char* call : {"Prepare", "Burn"})
    EXPECT_EQ(answered(engine.Call<int32_t>(call)), refused) << "an audio project, " << call;
  EXPECT_TRUE(fs::is_empty(bin.parent_path()));
}

// A disc is imaged as a BIN whose name ends in the cue sheet's own extension (in any letters), or
// holds a backslash, which is a byte of a file name like any other here: the name is refused
// naming the BIN, or the BIN keeps the disc's sectors and the image device presents it through the
// sheet beside it.
TEST_F(BinNamedInItsCueTest, ABinNamedLikeItsCueSheetOrHoldingABackslashIsRefusedOrReadBack) {
  const char* const names[] = {"disc.cue", "DISC.CUE", "back\\slash.bin"};
  ASSERT_NO_FATAL_FAILURE(BurnAndRead(RandomBytes(64 << 10, 84)));
  auto volumeSector = [this](std::vector<uint8_t>& sector) {
    sector.assign(2352, 0);
    return engine.Call<int32_t>("ReadSectors", int32_t{-2}, int32_t{16}, int32_t{1}, uint8_t{1}, sector.data(),
                                int32_t{2352});
  };
  std::vector<uint8_t> disc;
  ASSERT_EQ(volumeSector(disc), 0);
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    const fs::path bin = root / "images" / name;
    fs::create_directories(bin.parent_path());
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
    std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
    rec::PutText(request.data(), rec::create_image_rec::ImagePath, FileNameToString(bin.string()), 259);
    rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 2);
    recorder.Reset();
    const int32_t answered =
        engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
    if (answered != 0) {
      EXPECT_NE(Utf8(Text(answered)).find(bin.string()), std::string::npos) << Utf8(Text(answered));
    } else {
      ASSERT_TRUE(recorder.WaitDone());
      ASSERT_EQ(DoneText("burndone:"), "");
      ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", FileNameToString(bin.string()).c_str()), 0);
      ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
      std::vector<uint8_t> read;
      const int32_t code = volumeSector(read);
      EXPECT_EQ(code, 0) << Utf8(Text(code)).substr(0, 200);
      EXPECT_TRUE(read == disc) << "the image device reads other bytes than the disc's";
    }
    fs::remove_all(bin.parent_path());
  }
}

// An audio CD copied to the image writer is written as a BIN with its cue sheet, as an image of the
// disc is: a BIN whose name holds a line end is refused the same way (code 35, naming it), and
// nothing is left in the folder.
TEST_F(BinNamedInItsCueTest, AnAudioCdCopiedToABinWhoseNameHoldsALineEndIsRefusedNamingIt) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-R\n", true), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  ASSERT_EQ(CreateProject(0), 0);
  ASSERT_EQ(AddFile(WriteSource("track.wav", kes_test::WavHeader(2, 44100, 40000) + std::string(40000, '\1')), u"\\"),
            0);
  ASSERT_EQ(BurnProject(), "");
  const fs::path bin = root / "images" / "two\nlines.bin";
  fs::create_directories(bin.parent_path());
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", FileNameToString(bin.string()).c_str()), 0);
  std::vector<uint8_t> copy(rec::copy_disk_rec::Size);
  recorder.Reset();
  const int32_t answered = engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data()));
  if (answered == 0) recorder.WaitDone();
  EXPECT_EQ(std::to_string(answered) + " " + Utf8(Text(answered)),
            "35 No image file: " + bin.string() + ": a cue sheet cannot name a BIN whose name holds a line end");
  EXPECT_TRUE(fs::is_empty(bin.parent_path()));
}

}  // namespace bin_named_in_its_cue_test
}  // namespace qeltest
