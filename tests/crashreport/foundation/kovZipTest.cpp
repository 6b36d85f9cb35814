/*
 * Checks the packing routines and the archive writer built on the same deflate code. Strings are
 * packed and unpacked directly, then damaged byte by byte to see that unpacking gives an empty
 * string. Archives are written from real files in a scratch folder and listed by Python's zipfile
 * module, so a mistake shared by writer and reader of the program cannot hide.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/Unicode.h"

namespace {

namespace fs = std::filesystem;

// The fixed seed gives the same bytes in each run; random data does not compress, which the size
// tests below rely on.
AnsiString RandomBytes(size_t n) {
  std::mt19937 gen(42);
  AnsiString out(n, '\0');
  for (char& c : out) c = char(gen());
  return out;
}

TEST(KovZip, Crc32) {
  // The caller supplies the starting value and does the final inversion, so a sum can be continued
  // over several buffers. 0xCBF43926 is the standard check value for these nine digits.
  EXPECT_EQ(~CalcCrc32(0xFFFFFFFFu, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(~CalcCrc32(0xFFFFFFFFu, "", 0), 0u);
}

TEST(KovZip, PackRoundTrips) {
  for (const AnsiString& data : {AnsiString(), AnsiString("x"), AnsiString(5000, 'a'), RandomBytes(1000)}) {
    const AnsiString packed = PackStr(data);
    // A header of 12 bytes precedes the stream, and even empty data has a stream after it. For
    // empty data the header is all zero.
    ASSERT_GT(packed.size(), 12u);
    EXPECT_EQ(UnpackStr(packed), data);
  }
  EXPECT_EQ(PackStr(AnsiString()).substr(0, 12), AnsiString(12, '\0'));
  // With the flag set, data that would not shrink gives an empty result; without it the larger
  // packed form is returned.
  EXPECT_EQ(PackStr(RandomBytes(1000), true), "");
  EXPECT_GT(PackStr(RandomBytes(1000)).size(), 1000u);
  EXPECT_LT(PackStr(AnsiString(5000, 'a'), true).size(), 100u);
}

TEST(KovZip, DamagedPackedStringsGiveEmpty) {
  const AnsiString good = PackStr("some text that packs, some text that packs");
  // The header holds the length in bytes 0 to 7, low byte first, and the checksum in bytes 8 to
  // 11. The text has 42 characters, so flipping the lowest bit claims 43, while byte 4 adds 4 GiB.
  // The last case keeps the header but no stream.
  AnsiString lastByte = good;
  lastByte.back() ^= 0x55;
  AnsiString crc = good;
  crc[9] ^= 1;
  AnsiString longer = good;
  longer[0] ^= 1;
  AnsiString huge = good;
  huge[4] = 1;  // claims more than 4 GiB
  AnsiString tooMuch = good;
  tooMuch[3] = 0x7F;  // more than the stream could ever hold
  for (const AnsiString& bad : {lastByte, crc, longer, huge, tooMuch, good.substr(0, 12)})
    EXPECT_EQ(UnpackStr(bad), "");
}

class KovZipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs that happen at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("kovzip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  String Write(const std::string& name, const std::string& content, time_t when) {
    const fs::path path = dir / name;
    // The stream is a temporary and closes at the end of this statement; the time has to be set
    // afterwards, or closing the file would change it again.
    std::ofstream(path, std::ios::binary) << content;
    const utimbuf times{when, when};
    utime(path.c_str(), &times);
    return Utf8ToString(path.string());
  }

  // Python checks each checksum before it prints. If that fails nothing reaches the output, and
  // the comparisons in the tests fail too.
  std::string ListWithPython(const fs::path& archive) {
    const std::string command =
        "python3 -c \"import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is "
        "None\nfor i in z.infolist(): print(i.filename, i.date_time, i.header_offset, "
        "z.read(i).decode())\" " +
        archive.string();
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }

  fs::path dir;
};

TEST_F(KovZipFiles, ArchiveOpensWithAnIndependentReader) {
  std::tm local{};
  local.tm_year = 121;
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 10;
  local.tm_min = 20;
  // The format stores seconds in steps of two, so 31 is expected back as 30.
  local.tm_sec = 31;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  const String first = Write("first.txt", "hello zip", when);
  const String second = Write(
      "\xC4\x8C"
      "esk\xC3\xBD.txt",
      "second", when);
  const fs::path archive = dir / "out.zip";
  // The names list covers only the missing file; the others keep their own names.
  ASSERT_TRUE(WriteZipFile(Utf8ToString(archive.string()), {Utf8ToString((dir / "missing").string()), first, second},
                           {u"ignored"}));
  // The second entry follows a local header of 30 bytes, the name "first.txt" of 9 and the
  // compressed data, which is the packed string without its 12-byte header.
  const size_t secondOffset = 30 + 9 + PackStr("hello zip").size() - 12;
  EXPECT_EQ(ListWithPython(archive),
            "first.txt (2021, 5, 17, 10, 20, 30) 0 hello zip\n"
            "\xC4\x8C"
            "esk\xC3\xBD.txt (2021, 5, 17, 10, 20, 30) " +
                std::to_string(secondOffset) + " second\n");
}

// Times outside what the format holds (1980 to 2107) are clamped to its nearest end.
TEST_F(KovZipFiles, TimesOutsideTheFormatAreClamped) {
  std::tm future{};
  // Years count from 1900, so this is 2150; the early file is dated one year after 1970.
  future.tm_year = 250;
  future.tm_mon = 6;
  future.tm_mday = 1;
  future.tm_hour = 12;
  future.tm_isdst = -1;
  const String early = Write("early.txt", "a", 86400 * 365);
  const String late = Write("late.txt", "b", mktime(&future));
  const fs::path archive = dir / "times.zip";
  ASSERT_TRUE(WriteZipFile(Utf8ToString(archive.string()), {early, late}));
  const std::string listing = ListWithPython(archive);
  EXPECT_NE(listing.find("early.txt (1980, 1, 1, 0, 0, 0)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("late.txt (2107, 12, 31, 23, 59, 58)"), std::string::npos) << listing;
}

TEST_F(KovZipFiles, FilesTheFormatCannotHoldAreLeftOut) {
  const fs::path huge = dir / "huge.bin";
  std::ofstream(huge).close();
  // One byte more than 4 GiB does not fit the 32-bit size field of an entry.
  fs::resize_file(huge, (uint64_t{1} << 32) + 1);  // sparse: nothing is written to disk
  const String small = Write("small.txt", "kept", std::time(nullptr));
  const fs::path archive = dir / "sizes.zip";
  ASSERT_TRUE(
      WriteZipFile(Utf8ToString(archive.string()), {Utf8ToString(huge.string()), Utf8ToString(dir.string()), small}));
  const std::string listing = ListWithPython(archive);
  EXPECT_EQ(listing.substr(0, listing.find(' ')), "small.txt");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 1) << listing;
}

TEST_F(KovZipFiles, NoArchiveWhenEveryFileIsMissing) {
  const fs::path archive = dir / "none.zip";
  // The old file has to be gone afterwards, so that nobody takes it for the archive just asked
  // for.
  std::ofstream(archive) << "old";
  EXPECT_FALSE(WriteZipFile(Utf8ToString(archive.string()), {Utf8ToString((dir / "a").string()), u"/no/such/file"}));
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(WriteZipFile(Utf8ToString((dir / "no-dir" / "x.zip").string()), {}));
}

}  // namespace
