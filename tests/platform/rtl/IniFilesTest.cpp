/*
 * Runs TIniFile on real files in a throwaway folder and checks both the values read back and the
 * exact bytes left behind. Pending writes belong to the file, not to one object: other TIniFile
 * objects on it in the same process see them at once, and they reach the disk at UpdateFile or
 * when the writer is freed. A temporary TIniFile therefore saves at the end of its statement, and
 * the checks after it count on that. Tests that need another program fork a child, which ends by
 * _exit or a signal and is waited for before the file is examined.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/PinnedDesktop.h"

namespace {

// Gives each test its own folder, so counts of directory entries see nothing from another test.
// FName names a file that does not exist until a test writes it.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "inifileXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    FName = Utf8ToString(FDir + "/layout.ini");
  }
  void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }
  void WriteFile(const std::string& bytes) {
    TFileStream(FName, fmCreate).WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  std::string ReadFile() {
    TFileStream stream(FName, fmOpenRead);
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
  }
  static String Joined(const TStrings& list) { return list.CommaText(); }
  std::string FDir;
  String FName;
};

// Lookups ignore case and the blanks around names and values, while quotes keep the blanks inside
// them. 0x1F reads as 31 and $10 as 16, Flag=2 counts as true, and 12abc is no number, so the
// default -1 comes back. A line starting with a semicolon is a comment, so Hidden shows up in
// neither lookups nor listings.
TEST_F(IniFileTest, ReadsValuesTheWayTheClassLibraryDoes) {
  WriteFile(
      "; comment\r\n"
      "[Bars]\r\n"
      "Count = 3 \r\n"
      "Hex=0x1F\r\n"
      "Dollar=$10\r\n"
      "Quoted=\" padded \"\r\n"
      "Flag=2\r\n"
      "Bad=12abc\r\n"
      ";Hidden=1\r\n"
      "[ Other ]\r\n"
      "Count=9\r\n");
  TIniFile ini(FName);
  EXPECT_EQ(ini.ReadString(u"bars", u"COUNT", u"x"), u"3");
  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Count", 0), 3);
  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Dollar", 0), 16);
  EXPECT_EQ(ini.ReadString(u"Bars", u"Quoted", u""), u" padded ");
  EXPECT_TRUE(ini.ReadBool(u"Bars", u"Flag", false));
  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Hidden", -1), -1);
  EXPECT_EQ(ini.ReadInteger(u"Other", u"Count", 0), 9);
  EXPECT_EQ(ini.ReadString(u"None", u"Count", u"default"), u"default");
  EXPECT_TRUE(ini.ValueExists(u"BARS", u"flag"));
  EXPECT_FALSE(ini.ValueExists(u"Bars", u"Hidden"));
  EXPECT_TRUE(ini.SectionExists(u"other"));
  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(Joined(list), u"Bars,Other");
  ini.ReadSection(u"Bars", list);
  EXPECT_EQ(Joined(list), u"Count,Hex,Dollar,Quoted,Flag,Bad");
  ini.ReadSectionValues(u"Other", list);
  EXPECT_EQ(Joined(list), u"Count=9");
}

// x=1 becomes X=10 on its own line, taking the caller's spelling; z joins the end of [A] ahead of
// the blank line; the absent section C is appended. Erasing [A] then takes its header, keys and
// trailing blank line, while [B] keeps its header although its only key is gone.
TEST_F(IniFileTest, WritesInPlaceAndKeepsTheRest) {
  WriteFile("; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  TIniFile ini(FName);
  ini.WriteString(u"a", u"X", u"10");
  ini.WriteInteger(u"A", u"z", -5);
  ini.WriteBool(u"C", u"on", true);
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "; keep me\r\n[A]\r\nX=10\r\nz=-5\r\n\r\n[B]\r\ny=2\r\n[C]\r\non=1\r\n");
  ini.DeleteKey(u"B", u"Y");
  ini.EraseSection(u"a");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "; keep me\r\n[B]\r\n[C]\r\non=1\r\n");
  EXPECT_EQ(TIniFile(FName).ReadInteger(u"A", u"z", 7), 7);
}

// No UpdateFile comes between the write and the read, so the value reaches the second object
// through the pending writes both share.
TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
  TIniFile first(FName), second(FName);
  EXPECT_FALSE(first.SectionExists(u"S"));
  first.WriteString(u"S", u"k", u"v");
  EXPECT_EQ(second.ReadString(u"S", u"k", u""), u"v");
}

// Encoding is chosen line by line. U+00E9 fits the pinned code page as the single byte E9, but
// U+0159 and U+0161 do not, so the new line alone is written as UTF-8 and the name line keeps its
// E9. Both must still read back correctly from the one file.
TEST_F(IniFileTest, TextTheCodePageLacksIsKeptAsUtf8) {
  const kes_test::TPinnedDesktop english;
  TIniFile ini(FName);
  ini.WriteString(u"S", u"name", u"caf\u00e9");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[S]\r\nname=caf\xE9\r\n");
  ini.WriteString(u"S", u"czech", u"\u0159e\u0161en\u00ed");
  ini.UpdateFile();
  // The literal is split after \x99 and \xA1 because the e that follows is a hex digit and would
  // be taken into the escape.
  EXPECT_EQ(ReadFile(),
            "[S]\r\nname=caf\xE9\r\nczech=\xC5\x99"
            "e\xC5\xA1"
            "en\xC3\xAD\r\n");
  EXPECT_EQ(ini.ReadString(u"S", u"czech", u""), u"\u0159e\u0161en\u00ed");
  EXPECT_EQ(ini.ReadString(u"S", u"name", u""), u"caf\u00e9");
}

TEST_F(IniFileTest, RefusesWritesThatWouldBreakTheFile) {
  TIniFile ini(FName);
  ini.WriteString(u"S", u"k", u"v");
  ini.UpdateFile();
  const std::string before = ReadFile();
  // Each pair has a line break, bracket, equals sign or leading semicolon where it would change
  // how the line is parsed, or an empty name. Written out, the key a=b would give a=b=x, which
  // reads as key a with the value b=x.
  const std::pair<const char16_t*, const char16_t*> bad[] = {
      {u"S", u"k\r\n[T]"}, {u"S]", u"k"}, {u"", u"k"}, {u"S", u""}, {u"S", u"a=b"}, {u"S", u";k"}, {u"S", u"[k]"},
  };
  for (const auto& [section, ident] : bad) {
    try {
      ini.WriteString(section, ident, u"x");
      ADD_FAILURE() << StringToUtf8(ident);
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message(), u"Unable to write to " + FName);
    }
  }
  EXPECT_THROW(ini.WriteString(u"S", u"k", u"1\n[T]\nx=2"), EIniFileException);
  // A refused write must not stay pending, or this save would carry it into the file.
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), before);
}

// One write changes one line; every other line keeps its bytes and its line end, in UTF-8
// another program wrote without a byte-order mark as in the ANSI code page.
TEST_F(IniFileTest, AWriteLeavesEveryOtherLineByteForByte) {
  const std::string czech =
      "word=\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\nnames=\xC3\x9Dlek \xC3\x81\x64\xC3\xA1m \xC3\x8Dva\n";
  // The cases are LF without a byte-order mark, CRLF with one, ANSI bytes with CRLF, LF and a lone
  // CR mixed, and a key not there yet. An unended last line gets a line end when it is changed or
  // followed: CRLF after x=2 in the third case, LF after both z=1 and x=2 in the fourth.
  const std::pair<std::string, std::string> cases[] = {
      {"; Tresilo\n[Czech]\n" + czech + "[B]\nx=1\n", "; Tresilo\n[Czech]\n" + czech + "[B]\nx=2\n"},
      {"\xEF\xBB\xBF[Czech]\r\n" + czech + "[B]\r\nx=1\r\n", "\xEF\xBB\xBF[Czech]\r\n" + czech + "[B]\r\nx=2\r\n"},
      {"[A]\r\nname=caf\xE9\n;\x81 note\r[B]\nx=1", "[A]\r\nname=caf\xE9\n;\x81 note\r[B]\nx=2\r\n"},
      {"[Czech]\n" + czech + "[B]\nz=1", "[Czech]\n" + czech + "[B]\nz=1\nx=2\n"},
  };
  for (const auto& [before, after] : cases) {
    WriteFile(before);
    TIniFile(FName).WriteString(u"B", u"x", u"2");
    std::ofstream(FDir + "/expected.ini", std::ios::binary) << after;
    EXPECT_EQ(std::system(("cmp -s '" + FDir + "/expected.ini' '" + StringToUtf8(FName) + "'").c_str()), 0) << after;
    if (before.find("word=") != std::string::npos) {
      TIniFile reader(FName);
      EXPECT_EQ(reader.ReadString(u"Czech", u"word", u""), u"\u017Elu\u0165ou\u010Dk\u00FD");
      EXPECT_EQ(reader.ReadString(u"Czech", u"names", u""), u"\u00DDlek \u00C1\u0064\u00E1m \u00CDva");
    }
  }
}

// UTF-8 lines with one byte another tool wrote in Latin-1: a write the code page cannot hold
// leaves every other line's bytes, and each line reads back as written.
TEST_F(IniFileTest, AWriteToAFileOfMixedEncodingsLeavesTheOtherLinesByteForByte) {
  const kes_test::TPinnedDesktop english;
  const std::string before =
      "[Lid\xC3\xA9]\r\njm\xC3\xA9no=Ji\xC5\x99\xC3\xAD\r\nm\xC4\x9Bsto=Plze\xC5\x88\r\nnote=caf\xE9\r\n";
  WriteFile(before);
  TIniFile(FName).WriteString(u"Lid\u00E9", u"p\u0159\u00EDjmen\u00ED", u"\u010Cern\u00FD");
  std::ofstream(FDir + "/expected.ini", std::ios::binary) << before +
                                                                 "p\xC5\x99\xC3\xADjmen\xC3\xAD=\xC4\x8C"
                                                                 "ern\xC3\xBD\r\n";
  EXPECT_EQ(std::system(("cmp '" + FDir + "/expected.ini' '" + StringToUtf8(FName) + "'").c_str()), 0);
  TIniFile reader(FName);
  EXPECT_EQ(reader.ReadString(u"Lid\u00E9", u"jm\u00E9no", u""), u"Ji\u0159\u00ED");
  EXPECT_EQ(reader.ReadString(u"Lid\u00E9", u"p\u0159\u00EDjmen\u00ED", u""), u"\u010Cern\u00FD");
  EXPECT_EQ(reader.ReadString(u"Lid\u00E9", u"note", u""), u"caf\u00E9");
}

// A folder whose name is not UTF-8 is written as named, and a killed save's temporary files go.
TEST_F(IniFileTest, AFolderNamedInBytesIsWrittenAsNamedAndStaleTemporariesGo) {
  const std::string folder = FDir + "/Z\xE1lohy";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // A child that has exited and been waited for leaves a process id that no running process holds,
  // which makes the first temporary stale. Process 1, used in the second name, is running.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string stale = folder + "/x.ini.~" + std::to_string(gone) + "-Ab3xYz";
  const std::string live = folder + "/x.ini.~1-Ab3xYz";  // a save still going on
  std::ofstream(stale) << "[S]\n";
  std::ofstream(live) << "[S]\n";
  // Both made as temporaries are (the system marks its own).
  ASSERT_EQ(setxattr(stale.c_str(), kTemporaryMark, "", 0, 0), 0);
  ASSERT_EQ(setxattr(live.c_str(), kTemporaryMark, "", 0, 0), 0);
  // The living writer holds its temporary locked.
  const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // The lock lasts only while this descriptor is open, so it is closed after the write, which must
  // pass over the locked temporary and remove the other.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const String name = FileNameToString(folder + "/x.ini");
  TIniFile(name).WriteString(u"S", u"k", u"v");
  close(held);
  EXPECT_EQ(TIniFile(name).ReadString(u"S", u"k", u""), u"v");
  std::ifstream written(folder + "/x.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "[S]\r\nk=v\r\n");
  EXPECT_EQ(access(stale.c_str(), F_OK), -1);
  EXPECT_EQ(access(live.c_str(), F_OK), 0);
  // Had the byte E1 been converted on the way, the save would have gone to a folder of another
  // name and FDir would hold two entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir), {}), 1) << "a second folder";
}

// A settings file of a short name and of the longest the system takes: a write killed part way
// leaves its unfinished file, which the next write takes away, and the file is written and read.
TEST_F(IniFileTest, AWriteKilledPartWayLeavesNothingOnceWrittenAgainWhateverTheNamesLength) {
  // 251 letters and .ini make 255 bytes, the usual limit for a file name on Linux, so a
  // temporary's name cannot be formed by adding to this one.
  for (const std::string& name : {std::string("short.ini"), std::string(251, 's') + ".ini"}) {
    SCOPED_TRACE(name.size());
    const std::string folder = FDir + "/" + std::to_string(name.size());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const String file = FileNameToString(folder + "/" + name);
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
      const rlimit size{64, 64};
      setrlimit(RLIMIT_FSIZE, &size);
      for (int i = 0; i < 8; ++i) TIniFile(file).WriteString(u"S", u"K" + IntToStr(i), u"a value long enough");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "the file and a leftover";
    TIniFile(file).WriteString(u"S", u"k", u"v");
    EXPECT_EQ(TIniFile(file).ReadString(u"S", u"k", u""), u"v");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a leftover stays";
  }
}

// Another program changed the file after this writer read it: both changes stay.
TEST_F(IniFileTest, AWriteKeepsWhatAnotherProgramWroteMeanwhile) {
  WriteFile("[A]\r\nk=0\r\n");
  TIniFile ini(FName);
  ini.WriteString(u"A", u"k", u"1");
  WriteFile("[A]\r\nk=0\r\nother=5\r\n[Other]\r\no=1\r\n");
  // The pending k=1 is applied to the content found at the time of the save, so the k=0 line
  // changes while other=5 and [Other], written after this object's change, stay.
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[A]\r\nk=1\r\nother=5\r\n[Other]\r\no=1\r\n");
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceKeepEveryKey) {
  constexpr int kKeys = 200;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every key gets its own writer and so its own save, 400 in all between the two processes. A
      // save built on content read before the other process's latest one would drop that key.
      for (int i = 0; i < kKeys; ++i) TIniFile(FName).WriteInteger(u"P" + IntToStr(process), u"K" + IntToStr(i), i);
      // Returning instead would run TearDown in the child and delete the folder while the parent
      // still needs it.
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TIniFile reader(FName);
  TStringList values;
  for (int process = 0; process < 2; ++process) {
    reader.ReadSectionValues(u"P" + IntToStr(process), values);
    EXPECT_EQ(values.Count(), kKeys) << process;
  }
}

// A rewrite leaves the file what it was: its mode, a link to it, a read-only file untouched.
TEST_F(IniFileTest, ARewriteKeepsTheModeFollowsLinksAndRefusesReadOnlyFiles) {
  const std::string path = StringToUtf8(FName);
  WriteFile("password=1\r\n");
  chmod(path.c_str(), 0600);
  TIniFile(FName).WriteString(u"S", u"k", u"v");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  const String link = Utf8ToString(FDir + "/link.ini");
  ASSERT_EQ(symlink(path.c_str(), StringToUtf8(link).c_str()), 0);
  {
    TIniFile viaLink(link), direct(FName);
    viaLink.WriteString(u"S", u"k", u"linked");
    EXPECT_EQ(direct.ReadString(u"S", u"k", u""), u"linked");  // one file, one set of pending writes
  }
  ASSERT_EQ(lstat(StringToUtf8(link).c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(TIniFile(FName).ReadString(u"S", u"k", u""), u"linked");

  chmod(path.c_str(), 0444);
  const std::string before = ReadFile();
  try {
    TIniFile(FName).WriteString(u"S", u"k", u"lost");
    ADD_FAILURE() << "a read-only file took a write";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), u"Unable to write to " + FName);
  }
  EXPECT_EQ(ReadFile(), before);
}

// Reading where no file can be gives the default, but the write is refused at WriteString already,
// without waiting for UpdateFile.
TEST_F(IniFileTest, UnwritableFolderRaises) {
  TIniFile ini(Utf8ToString(FDir + "/missing/x.ini"));
  EXPECT_EQ(ini.ReadString(u"S", u"k", u"d"), u"d");
  EXPECT_THROW(ini.WriteString(u"S", u"k", u"v"), EIniFileException);
}

// Keys written one at a time reach the file in one write, whole, by the time the writer is freed.
TEST_F(IniFileTest, ManyWritesReplaceTheFileOnceWhenTheWriterIsFreed) {
  WriteFile("[Keep]\r\nx=1\r\n" + std::string(200000, 'z') + "\r\n");
  struct stat before {};
  ASSERT_EQ(stat(StringToUtf8(FName).c_str(), &before), 0);
  {
    TIniFile ini(FName);
    for (int i = 0; i < 200; ++i) ini.WriteInteger(u"Bar" + IntToStr(i % 20), u"Key" + IntToStr(i), i);
    ini.DeleteKey(u"Bar0", u"Key0");
    // Key199 falls in Bar19, as 199 % 20 is 19, and is still pending when this second object reads
    // it. Freeing that object must not save, since ini is still in use.
    EXPECT_EQ(TIniFile(FName).ReadInteger(u"Bar19", u"Key199", -1), 199);
    struct stat during {};
    ASSERT_EQ(stat(StringToUtf8(FName).c_str(), &during), 0);
    // Replacing the file by a new one would give the name another inode, so an equal number shows
    // that no replacement has happened yet.
    EXPECT_EQ(during.st_ino, before.st_ino) << "the file was replaced before the writer was done";
  }
  TIniFile reader(FName);
  TStringList values;
  for (int bar = 0; bar < 20; ++bar) {
    reader.ReadSectionValues(u"Bar" + IntToStr(bar), values);
    // 200 keys over 20 sections make 10 each, and Bar0 has lost Key0. Bar3, for instance, holds
    // Key3, Key23 and so on up to Key183.
    EXPECT_EQ(values.Count(), bar == 0 ? 9 : 10) << bar;
    for (int i = bar; i < 200; i += 20)
      EXPECT_EQ(values.Values(u"Key" + IntToStr(i)), i == 0 ? String() : IntToStr(i)) << i;
  }
  EXPECT_EQ(reader.ReadInteger(u"Keep", u"x", -1), 1);
  EXPECT_EQ(ReadFile().substr(0, 16), "[Keep]\r\nx=1\r\nzzz");
}

// Each thread writes its keys through a series of short-lived writers of the one file.
TEST_F(IniFileTest, WritersOnSeveralThreadsKeepEveryKey) {
  // 2000 keys at 250 a writer make 8 writers in turn on each thread, so one thread may free its
  // writer while others are still adding keys.
  constexpr int kThreads = 4, kKeys = 2000, kPerWriter = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int first = 0; first < kKeys; first += kPerWriter) {
        TIniFile ini(FName);
        for (int i = first; i < first + kPerWriter; ++i) ini.WriteInteger(u"T" + IntToStr(t), u"K" + IntToStr(i), i);
      }
    });
  for (std::thread& thread : threads) thread.join();
  TIniFile reader(FName);
  TStringList keys;
  for (int t = 0; t < kThreads; ++t) {
    reader.ReadSection(u"T" + IntToStr(t), keys);
    EXPECT_EQ(keys.Count(), kKeys) << t;
    EXPECT_EQ(reader.ReadInteger(u"T" + IntToStr(t), u"K1999", -1), 1999);
  }
}

TEST_F(IniFileTest, WritesOfAFreedWriterOutliveTheProcessEndingAtOnce) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The inner braces free the writer before _exit, so the value has to be in the file by then. The
  // parent does not share the child's memory and can find it only there.
  if (child == 0) {
    { TIniFile(FName).WriteString(u"S", u"k", u"kept"); }
    _exit(0);  // no destructors, no flushing at exit
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(TIniFile(FName).ReadString(u"S", u"k", u""), u"kept");
}

}  // namespace
