/*
 * Checks the Windows-style file calls against real files in a temporary home: sizes split into two
 * 32-bit halves, wildcard searches with their end and failure answers, and the description of a
 * volume. Each test makes the entries it needs and passes their full paths to the calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/shell/FileSystem.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

using FileSystem = TempHome;

TEST_F(FileSystem, SizesBeyondFourGigabytesKeepTheirHighPart) {
  // 5 GiB + 7 is one whole 4 GiB, the high part 1, and a low part of 1 GiB + 7. Stretching an
  // empty file with truncate gives that size without writing the data.
  const int64_t big = (int64_t{5} << 30) + 7;
  ASSERT_EQ(truncate((Root + "/big.img").c_str(), big), -1);  // not there yet
  MakeFile("big.img", 0);
  ASSERT_EQ(truncate((Root + "/big.img").c_str(), big), 0);
  int64_t size = 0;
  ASSERT_TRUE(QueryFileSize64(Path("big.img"), size));
  EXPECT_EQ(size, big);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesEx(Path("big.img"), &data));
  EXPECT_EQ(data.nFileSizeHigh, 1u);
  EXPECT_EQ(data.nFileSizeLow, (1u << 30) + 7);
  EXPECT_EQ(GetFileAttributes(Path("missing")), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileSystem, FindListsMatchingEntries) {
  MakeFile("a.iso", 1);
  MakeFile("b.iso", 2);
  MakeFile("c.bin", 3);
  MakeDir("d.iso");
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(Path("*.iso"), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  int files = 0, folders = 0;
  do {
    (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files)++;
  } while (FindNextFile(find, &data));
  // The error is read before FindClose, which could change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  EXPECT_TRUE(FindClose(find));
  // The pattern matches folders too: a.iso and b.iso are the files, d.iso the folder.
  EXPECT_EQ(files, 2);
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(FindFirstFile(Path("*.none"), &data), INVALID_HANDLE_VALUE);
  find = FindFirstFile(Path("c.bin"), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.cFileName, u"c.bin");
  EXPECT_EQ(data.nFileSizeLow, 3u);
  FindClose(find);
}

TEST_F(FileSystem, VolumeOfAPathIsDescribed) {
  String label, type;
  DWORD serial = 0, longest = 0, flags = 1;
  ASSERT_TRUE(GetVolumeInformation(Path(), &label, &serial, &longest, &flags, &type));
  EXPECT_FALSE(type.empty());
  EXPECT_GT(longest, 0u);
  EXPECT_FALSE(GetVolumeInformation(Path("missing"), &label, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
