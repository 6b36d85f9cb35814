// Every name a foreign disc lists, however crafted, can be read and imported
// by the path it is listed under.
#include "BurnFixture.h"
#include "platform/rtl/Unicode.h"

namespace qeltest {
namespace {

class ForeignNameTest : public BurnFixture {};

TEST_F(ForeignNameTest, EveryListedNameOfACraftedDiscCanBeReadAndImported) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  struct Crafted {
    std::string Written, OnDisc;  // the same length: the Rock Ridge NM entry is patched in place
  };
  // The names written are runs of different letters, so that each search below finds its own
  // entry.
  const Crafted crafted[] = {
      {"AAAAAAAAAAAA", "yyyyyy\\k.txt"},  // listed "yyyyyy\k.txt", read and import answer 9
      {"CCCC", "\\k.t"},                  // listed "\k.t", answer 9
      {"EEEE", "a/b/"},                   // listed "", answer 2
  };
  // The common prefix "data of " lets the content be recognised later under whatever name the disc
  // lists.
  for (const Crafted& c : crafted) WriteSource("crafted/" + c.Written, "data of " + c.Written);
  const fs::path image = root / "crafted.iso";
  ASSERT_EQ(std::system(("xorriso -outdev '" + image.string() + "' -map '" + (root / "src" / "crafted").string() +
                         "' / -commit >/dev/null 2>&1")
                            .c_str()),
            0);
  std::string bytes = ReadAll(image);
  for (const Crafted& c : crafted) {
    // A Rock Ridge NM entry is the letters NM, its total length, version 1, a flags byte and the
    // name. The five bytes before the name make the length 17 for the twelve A's and 9 for CCCC.
    // The explicit size 2 keeps the zero flags byte, which would otherwise end the literal.
    const std::string entry = std::string("NM") + char(5 + c.Written.size()) + std::string("\x01\x00", 2) + c.Written;
    const std::size_t at = bytes.find(entry);
    ASSERT_NE(at, std::string::npos) << c.Written;
    // Skips the five header bytes and overwrites only the name; with equal lengths, the length
    // byte and all later offsets stay right.
    bytes.replace(at + 5, c.Written.size(), c.OnDisc);
  }
  // The temporary stream closes at the end of this statement, so the patched image is complete
  // before BurnISO opens it.
  std::ofstream(image, std::ios::binary) << bytes;
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("BurnISO", FileNameToString(image.string()).c_str(),
                                 static_cast<const uint8_t*>(options.data())),
            0);
  // The 0 from BurnISO only says that the job started; its outcome comes with the done event,
  // where an empty text means success.
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(DoneText("burndone:"), "");

  const int32_t session = OpenSession(1);
  const std::vector<std::u16string> names = List(session, u"\\");
  // Without this count, a listing that dropped a file would simply give the loop less to check.
  EXPECT_EQ(names.size(), 3u);
  const fs::path folder = root / "imported";
  fs::create_directories(folder);
  for (const std::u16string& name : names) {
    SCOPED_TRACE(Utf8(name));
    EXPECT_FALSE(name.empty()) << "an entry is listed without a name";
    char buffer[64] = {};
    int32_t actual = 0;
    EXPECT_EQ(engine.Call<int32_t>("ReadFileContents", session, (u"\\" + name).c_str(), int64_t{0},
                                   reinterpret_cast<uint8_t*>(buffer), int32_t{63}, &actual),
              0);
    // A negative count would turn into a huge size in the cast, hence the lower bound of 0.
    EXPECT_TRUE(std::string(buffer, static_cast<std::size_t>(std::max(actual, 0))).starts_with("data of "));
    EXPECT_EQ(
        engine.Call<int32_t>("ImportFile", session, (u"\\" + name).c_str(), FileNameToString(folder.string()).c_str()),
        0);
  }
  std::size_t imported = 0;
  // The iterator does not descend, so a file imported into a subfolder, or over another one,
  // leaves the count below 3.
  for (const auto& entry : fs::directory_iterator(folder)) imported += entry.is_regular_file();
  EXPECT_EQ(imported, 3u) << "each file of the disc reaches the folder, and nowhere else";
}

}  // namespace
}  // namespace qeltest
