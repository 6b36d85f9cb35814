/*
 * Exercises file, string and byte streams through real reads and writes. The file tests share a
 * fixture that makes a fresh temporary folder before each test and removes it afterwards. The
 * streams keep one position for reading and writing, so the order of seeks, writes and size
 * changes decides what each later step sees.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/FileStreams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
    // holds the real folder name.
    std::string pattern = ::testing::TempDir() + "rtlstreamXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }
  String Path(const char* name) const { return Utf8ToString(FDir + "/" + name); }
  std::string FDir;
};

TEST_F(FileStreamTest, CreateWriteReopenAndRead) {
  const String name = Path("d\u00e1ta.bin");
  {
    TFileStream out(name, fmCreate | fmShareDenyWrite);
    out.WriteBuffer("hello world", 11);
    EXPECT_EQ(out.Size(), 11);
  }
  TFileStream in(name, fmOpenRead | fmShareDenyNone);
  char buffer[32] = {};
  in.Seek(6, soBeginning);
  in.ReadBuffer(buffer, 5);
  EXPECT_STREQ(buffer, "world");
  // Offset 6 plus 5 bytes read is 11, the end of the file: Read returns 0 there, while ReadBuffer
  // throws when it falls short.
  EXPECT_EQ(in.Read(buffer, 5), 0);
  in.SetPosition(0);
  EXPECT_THROW(in.ReadBuffer(buffer, 20), EReadError);
  EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
}

TEST_F(FileStreamTest, ReadWriteModeKeepsContentsAndSetSizeTruncates) {
  const String name = Path("rw.bin");
  { TFileStream(name, fmCreate).WriteBuffer("abcdef", 6); }
  TFileStream stream(name, fmOpenReadWrite);
  stream.Seek(0, soEnd);
  stream.WriteBuffer("gh", 2);
  // The position was 8, after the appended bytes, and cutting the file to 3 pulls it back to 3.
  stream.SetSize(3);
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.Position(), 3);
  TMemoryStream copy;
  // A count of 0 copies the whole source from its start, even though its position is at the end.
  copy.CopyFrom(stream, 0);
  EXPECT_EQ(std::string(copy.Bytes().begin(), copy.Bytes().end()), "abc");
}

TEST_F(FileStreamTest, FailuresNameTheFile) {
  try {
    TFileStream(Path("missing.bin"), fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), u"Cannot open file \"" + Path("missing.bin") + u"\". No such file or directory");
  }
  EXPECT_THROW(TFileStream(Path("no/such/dir.bin"), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(Utf8ToString(FDir), fmOpenRead), EFOpenError);  // a folder
}

TEST(StringStream, EncodesAndDecodesText) {
  TStringStream ansi(u"caf\u00e9");
  EXPECT_EQ(ansi.Size(), 4);
  EXPECT_EQ(ansi.DataString(), u"caf\u00e9");
  TStringStream utf8(String(), teUtf8);
  utf8.WriteString(u"\u0159x");
  EXPECT_EQ(utf8.Size(), 3);
  utf8.SetPosition(0);
  // The count is in bytes: the first two make one letter, and asking for 10 yields the one byte
  // left.
  EXPECT_EQ(utf8.ReadString(2), u"\u0159");
  EXPECT_EQ(utf8.ReadString(10), u"x");
}

TEST(BytesStream, WrapsAndExposesBytes) {
  TBytesStream stream(TBytes{1, 2, 3});
  stream.Seek(0, soEnd);
  const Byte four = 4;
  stream.WriteBuffer(&four, 1);
  EXPECT_EQ(stream.Bytes(), (TBytes{1, 2, 3, 4}));
}

}  // namespace
