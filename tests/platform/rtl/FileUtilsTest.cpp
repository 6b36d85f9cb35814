/*
 * Path splitting and normalising are checked on strings alone, with no file behind them; the
 * remaining tests work on real files. For those a fixture makes a new temporary folder before each
 * test and removes it afterwards. The folder's path is held with a trailing slash, so tests append
 * names to it directly. Paths are UTF-16 for the helpers and are turned into UTF-8 wherever a test
 * calls the system itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/rtl/FileStreams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

// The path keeps its trailing separator and the dir drops it, except at the root, where both are
// "/". An extension starts at the last dot of the file name alone: "name.tar.gz" gives ".gz",
// while "C:\Data\a.b\track" gives none, as its dot belongs to a folder.
TEST(FileUtils, ExtractsPartsWithEitherSeparator) {
  const struct {
    const char16_t* name;
    const char16_t* path;
    const char16_t* dir;
    const char16_t* file;
    const char16_t* ext;
  } cases[] = {
      {u"/home/u/disc.iso", u"/home/u/", u"/home/u", u"disc.iso", u".iso"},
      {u"C:\\Data\\a.b\\track", u"C:\\Data\\a.b\\", u"C:\\Data\\a.b", u"track", u""},
      {u"/top.txt", u"/", u"/", u"top.txt", u".txt"},
      {u"name.tar.gz", u"", u"", u"name.tar.gz", u".gz"},
      {u"dir/", u"dir/", u"dir", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileName(c.name), c.file) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << StringToUtf8(c.name);
  }
  EXPECT_EQ(ChangeFileExt(u"a.b/c.iso", u".bin"), u"a.b/c.bin");
  EXPECT_EQ(ChangeFileExt(u"a.b/c", u".bin"), u"a.b/c.bin");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/tmp"), u"/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\x\\"), u"C:\\x\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/tmp/"), u"/tmp");
  // The root keeps its slash, since without it the path would be empty.
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/"), u"/");
}

// Dots are resolved on the text: "/a/./b/../c" drops "." and lets ".." take away "b", leaving
// "/a/c". A ".." at the root stays there, and a trailing separator survives as a slash.
TEST(FileUtils, ExpandFileNameNormalises) {
  EXPECT_EQ(ExpandFileName(u"/a/./b/../c"), u"/a/c");
  EXPECT_EQ(ExpandFileName(u"\\a\\b\\"), u"/a/b/");
  EXPECT_EQ(ExpandFileName(u"/.."), u"/");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(ExpandFileName(u"x/../y"), Utf8ToString(cwd) + u"/y");
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "rtlfilesXXXXXX";
    // mkdtemp writes the real name over the X's, so the string must be writable and is read only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = Utf8ToString(pattern) + u"/";
  }
  void TearDown() override { std::system(("rm -rf '" + StringToUtf8(FDir) + "'").c_str()); }
  void Touch(const String& name) { TFileStream(name, fmCreate).WriteBuffer("x", 1); }
  String FDir;
};

TEST_F(FileSystemTest, CreatesRenamesAndDeletes) {
  const String deep = FDir + u"\u010de\u0161tina/b/c";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  const String a = deep + u"/a.txt", b = deep + u"/b.txt";
  Touch(a);
  EXPECT_TRUE(FileExists(a));
  EXPECT_EQ(FileSize(a), 1);
  EXPECT_TRUE(RenameFile(a, b));
  EXPECT_FALSE(FileExists(a));
  // The old name is made again so that both names exist for the refused rename.
  Touch(a);
  EXPECT_FALSE(RenameFile(a, b));  // never replaces an existing file
  EXPECT_TRUE(FileExists(a));
  EXPECT_TRUE(DeleteFile(a));
  EXPECT_FALSE(DeleteFile(a));
  EXPECT_FALSE(DeleteFile(deep));
  // -1 tells a missing file from an empty one, whose size is 0.
  EXPECT_EQ(FileSize(a), -1);
  EXPECT_FALSE(ForceDirectories(u""));
  EXPECT_FALSE(ForceDirectories(b + u"/sub"));  // a file stands in the way
}

TEST_F(FileSystemTest, ForceDirectoriesTakesRelativePaths) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(StringToUtf8(FDir).c_str()), 0);
  const bool made = ForceDirectories(u"rel/a/");
  const bool exists = DirectoryExists(FDir + u"rel/a");
  // The working directory belongs to the whole process, so it is put back before any expectation
  // on the results.
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(made);
  EXPECT_TRUE(exists);
}

TEST_F(FileSystemTest, FileDatesRoundTrip) {
  const String name = FDir + u"dated";
  Touch(name);
  const TDateTime stamp = EncodeDate(2021, 6, 15) + EncodeTime(10, 20, 30, 0);
  EXPECT_EQ(FileSetDate(name, stamp), 0);
  TDateTime age = 0;
  ASSERT_TRUE(FileAge(name, age));
  // Dates count in days, so this tolerance is one millisecond.
  EXPECT_NEAR(age, stamp, 1.0 / MSecsPerDay);
  EXPECT_FALSE(FileAge(FDir + u"missing", age));
  EXPECT_NE(FileSetDate(FDir + u"missing", stamp), 0);
}

TEST_F(FileSystemTest, TempFilesAreNewPrivateAndUnique) {
  String first, second;
  ASSERT_TRUE(GetTempFileName(FDir, u"qvtemp", first));
  ASSERT_TRUE(GetTempFileName(FDir, u"qvtemp", second));
  EXPECT_NE(first, second);
  EXPECT_EQ(ExtractFilePath(first), FDir);
  EXPECT_EQ(ExtractFileName(first).substr(0, 6), u"qvtemp");
  EXPECT_EQ(ExtractFileExt(first), u".tmp");
  struct stat info;
  ASSERT_EQ(stat(StringToUtf8(first).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  String none;
  EXPECT_FALSE(GetTempFileName(FDir + u"missing", u"x", none));
  EXPECT_EQ(GetTempPath().back(), u'/');
}

}  // namespace
