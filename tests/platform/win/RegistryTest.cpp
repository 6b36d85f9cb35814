/*
 * Tests a registry emulation that keeps its keys and values in a file, registry.ini, inside a
 * folder the caller names. Each test gets a fresh temporary folder and works through TRegistry or
 * the Reg* functions. Calling SetRegistryFolder again with the same folder stands for a restart:
 * the store is read from the file anew, so later checks see what was saved and not what was in
 * memory. The process tests go further and write the same file from other processes, by starting
 * this program again or by fork.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/Registry.h"
#include "platform/win/SyncObjs.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/kes-registry-XXXXXX";
    folder_ = mkdtemp(pattern);
    SetRegistryFolder(folder_.string());
  }
  void TearDown() override {
    // The folder has to go before the store is pointed at it again, or the reload would read this
    // test's keys back in.
    fs::remove_all(folder_);
    SetRegistryFolder(folder_.string());  // an empty store nobody keeps
  }
  fs::path StoreFile() const { return folder_ / "registry.ini"; }
  // rfind with start position 0 can match only at the beginning, so this is a prefix test that
  // leaves the end of the name open. Directory order is unspecified; callers check that there is
  // exactly one file before they use the first.
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind("registry.ini.damaged-", 0) == 0) found.push_back(entry.path());
    return found;
  }

  fs::path folder_;
};

TBytes Utf16Bytes(const String& text) {
  // The extra unit is the terminating zero, which c_str() supplies: u"ab" gives (2 + 1) * 2 = 6
  // bytes, the last two of them zero.
  TBytes bytes((text.size() + 1) * 2, 0);
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

TEST_F(RegistryTest, EveryValueTypeSurvivesAReload) {
  struct Case {
    String name;
    DWORD type;
    TBytes data;
  };
  // The data is picked to collide with a text format: quotes, backslashes, line feeds, brackets
  // and equals signs in values or names. A lone surrogate has no valid UTF-8 form, the
  // unterminated string must come back as 2 bytes without a zero added, and the Count bytes are
  // 0x8000002A in little-endian order, with the top bit set.
  const std::vector<Case> cases = {
      {u"Plain", REG_SZ, Utf16Bytes(u"C:\\Program Files\\\"quoted\"\nnext line \u00e9\u4e2d")},
      {u"", REG_SZ, Utf16Bytes(u"default value")},
      {u"Lone surrogate", REG_SZ, Utf16Bytes(String(1, char16_t(0xD800)))},
      {u"Unterminated", REG_SZ, TBytes{'a', 0}},
      {u"Expand", REG_EXPAND_SZ, Utf16Bytes(u"%TEMP%\\x")},
      {u"Count", REG_DWORD, TBytes{0x2A, 0, 0, 0x80}},
      {u"Big", REG_QWORD, TBytes{1, 2, 3, 4, 5, 6, 7, 8}},
      {u"Blob", REG_BINARY, TBytes{0, 0xFF, 0x0A, 0x5D}},
      {u"Empty blob", REG_BINARY, TBytes{}},
      {u"List", REG_MULTI_SZ, TBytes{'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
      {u"Name with \"quotes\" = and ]", REG_DWORD, TBytes{1, 0, 0, 0}},
  };
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Maker [x]\\App", 0, u"", 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS);
  RegCloseKey(key);

  // Drops what is in memory, so the values below come from the file.
  SetRegistryFolder(folder_.string());
  // The path differs in case from the one that created the key, so lookup has to ignore case while
  // the brackets in the name survive the file.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\maker [X]\\app", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 0;
    // The size goes in as the buffer's capacity and comes out as the length of the data, so it
    // must be set again for each value.
    DWORD size = 256;
    TBytes data(size);
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    // Cutting the buffer to the returned size makes the comparison cover the length too; for the
    // empty blob it leaves nothing.
    data.resize(size);
    EXPECT_EQ(type, c.type) << c.name.size();
    EXPECT_EQ(data, c.data);
  }
  RegCloseKey(key);
  EXPECT_TRUE(RegistryStoreProblem().empty());
}

TEST_F(RegistryTest, StoreIsPrivateAndNoTemporaryFileStays) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Test", true));
  registry.WriteInteger(u"A", 1);
  registry.WriteInteger(u"B", 2);
  // Masking with perms::all leaves the plain permission bits, which must be exactly 0600: no
  // access for group or others.
  EXPECT_EQ(fs::status(StoreFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The distance between the begin and end iterators is the number of entries. One entry means
  // registry.ini alone, with nothing left beside it after two writes.
  size_t files = static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  EXPECT_EQ(files, 1u);
}

// Each broken text is derived from a store the program has just written, so a single defect is
// what makes it damaged. The file must be moved aside byte for byte, the problem reported, and an
// empty store used from then on.
TEST_F(RegistryTest, DamagedStoreIsKeptAsideAndTheProgramGoesOn) {
  TRegistry writer;
  writer.OpenKey(u"Software\\Test", true);
  writer.WriteString(u"Name", u"value");
  writer.CloseKey();
  const std::string valid = ReadFile(StoreFile());
  // The end mark "; end" with its line feed is 6 characters, hence the size - 6. The third text
  // puts a value before the first key, and the fourth has g as a hex digit. The lines added
  // further down keep the heading and the end mark and spoil only the value; 4294967296 is 2^32,
  // one more than a 32-bit type number can hold.
  std::vector<std::string> damaged = {
      "garbage \x01\x02",
      valid.substr(0, valid.size() - 6),  // cut before the end mark
      valid.substr(0, valid.find('[')) + "\"Orphan\"=dword:1\n" + valid.substr(valid.find('[')),
      valid.substr(0, valid.find("=sz:")) + "=hex(3):0g\n; end\n",
  };
  // Numbers and escapes out of range or not numbers at all.
  for (const char* line : {"\"\\xzz\"=sz:\"a\"", "\"a\"=sz:\"\\x4g\"", "\"a\"=dword:99999999999999999999999",
                           "\"a\"=hex(99999999999999999999):00", "\"a\"=hex(4294967296):00"})
    damaged.push_back(valid.substr(0, valid.find("\"Name\"")) + line + "\n; end\n");
  for (const std::string& text : damaged) {
    // Clearing the folder removes the damaged copy of the previous round, so that exactly one is
    // expected each time.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteFile(StoreFile(), text);
    SetRegistryFolder(folder_.string());
    EXPECT_NE(RegistryStoreProblem().find(u"damaged"), String::npos) << text;
    ASSERT_EQ(DamagedFiles().size(), 1u) << text;
    EXPECT_EQ(ReadFile(DamagedFiles()[0]), text);

    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(u"Software\\Test"));
    // Writing to the new store must leave the copy that was set aside untouched, which the last
    // comparison checks.
    registry.OpenKey(u"Software\\Test", true);
    registry.WriteString(u"Name", u"fresh");
    EXPECT_EQ(ReadFile(DamagedFiles()[0]), text);
  }
}

// A store holding one key "[a\\a\\...]" nested depth levels deep.
std::string NestedStore(size_t depth) {
  // Depth 3 gives a\a\a; in general the path has depth * 2 - 1 characters, which the nesting test
  // relies on to cut it out again.
  std::string path = "a";
  for (size_t i = 1; i < depth; ++i) path += "\\a";
  return "; Tresilo registry store 1\n[" + path + "]\n\"Deep\"=dword:1\n; end\n";
}

// Checks both sides of the limit, 512 and 513, and a depth far beyond it that would strain code
// recursing once per level. The size check guards the accepted case: writing all 512 levels with
// their full paths would take 1 + 3 + ... + 1023 = 262144 characters, against 1023 for the deepest
// path alone.
TEST_F(RegistryTest, AKeyNestedBeyond512LevelsIsDamageAndNeverCrashesTheProgram) {
  struct Case {
    size_t depth;
    bool damaged;
  };
  for (const Case& c : {Case{512, false}, Case{513, true}, Case{30000, true}}) {
    SCOPED_TRACE(c.depth);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string text = NestedStore(c.depth);
    // EXPECT_EXIT runs its block in a child process, so a crash there fails the test without
    // ending the run. The child's memory is lost with it; only the files it leaves in the folder
    // can be examined afterwards.
    WriteFile(StoreFile(), text);
    // As the program starts: the store is read, "Lang" written, the tree freed at exit.
    EXPECT_EXIT(
        {
          SetRegistryFolder(folder_.string());
          TRegistry registry;
          registry.OpenKey(u"Software\\Kestrune", true);
          registry.WriteString(u"Lang", u"en");
          std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_EQ(DamagedFiles().size(), c.damaged ? 1u : 0u);
    if (c.damaged) {
      EXPECT_EQ(ReadFile(DamagedFiles()[0]), text);
    }
    // The deep key is written once, not once per level with its whole path.
    EXPECT_LT(fs::file_size(StoreFile()), text.size() + 200);
    // This process has not seen what the child wrote, so it loads the store before reading.
    SetRegistryFolder(folder_.string());
    TRegistry reader;
    EXPECT_TRUE(reader.OpenKeyReadOnly(u"Software\\Kestrune"));
    EXPECT_EQ(reader.ReadString(u"Lang"), u"en");
    // Cuts the nested path out of the text, 1023 characters for depth 512. The leading backslash
    // makes it start at the root instead of at the open key Software\Kestrune. The deep key must
    // exist only if the store was accepted.
    EXPECT_EQ(reader.KeyExists(u"\\" + Utf8ToString(text.substr(text.find('[') + 1, c.depth * 2 - 1))), !c.damaged);
  }
}

TEST_F(RegistryTest, AStoreWithCrLfLineEndsIsRead) {
  TRegistry writer;
  writer.OpenKey(u"Software\\Test", true);
  writer.WriteString(u"Name", u"value");
  writer.WriteInteger(u"Count", 3);
  std::string text;
  // Both arms are made strings because one character may become two.
  for (char ch : ReadFile(StoreFile())) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  WriteFile(StoreFile(), text);

  SetRegistryFolder(folder_.string());
  EXPECT_TRUE(RegistryStoreProblem().empty());
  EXPECT_TRUE(DamagedFiles().empty());
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly(u"Software\\Test"));
  EXPECT_EQ(reader.ReadString(u"Name"), u"value");
  EXPECT_EQ(reader.ReadInteger(u"Count"), 3);
}

// Missing values are treated differently by each reader: ReadString gives an empty string,
// GetDataSize -1 and ReadBinaryData 0, while ReadInteger throws.
TEST_F(RegistryTest, ReadersFollowTheClassLibraryRules) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Test", true));
  EXPECT_EQ(registry.CurrentPath(), u"Software\\Test");
  registry.WriteString(u"Text", u"hello");
  registry.WriteInteger(u"Number", -5);
  registry.WriteBool(u"Flag", true);
  const Byte blob[] = {1, 2, 3};
  registry.WriteBinaryData(u"Blob", blob, 3);

  EXPECT_EQ(registry.ReadString(u"text"), u"hello");
  EXPECT_EQ(registry.ReadString(u"Missing"), u"");
  EXPECT_EQ(registry.ReadInteger(u"Number"), -5);
  EXPECT_TRUE(registry.ReadBool(u"Flag"));
  EXPECT_EQ(registry.GetDataType(u"Blob"), rdBinary);
  EXPECT_EQ(registry.GetDataSize(u"Missing"), -1);
  Byte buffer[3] = {};
  EXPECT_EQ(registry.ReadBinaryData(u"Blob", buffer, 3), 3);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(registry.ReadBinaryData(u"Missing", buffer, 3), 0);

  struct Failure {
    std::function<void()> read;
    String message;
  };
  // The last case asks for 3 bytes of data with room for 2, and is reported as a wrong type, not
  // as a short buffer.
  const std::vector<Failure> failures = {
      {[&] { registry.ReadInteger(u"Missing"); }, u"Failed to get data for 'Missing'"},
      {[&] { registry.ReadInteger(u"Text"); }, u"Invalid data type for 'Text'"},
      {[&] { registry.ReadString(u"Number"); }, u"Invalid data type for 'Number'"},
      {[&] { registry.ReadBinaryData(u"Blob", buffer, 2); }, u"Invalid data type for 'Blob'"},
  };
  for (const Failure& failure : failures) {
    try {
      failure.read();
      // Reached only when the read returned normally, so a reader that stops throwing fails the
      // test instead of passing unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), failure.message);
    }
  }
}

TEST_F(RegistryTest, KeysAreFoundCreatedListedAndDeleted) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"\\Software\\Test", true));
  // Without a leading backslash the path is relative to the open key, so this lands below
  // Software\Test; with one it starts at the root.
  ASSERT_TRUE(registry.OpenKey(u"Child\\Grandchild", true));
  EXPECT_EQ(registry.CurrentPath(), u"Software\\Test\\Child\\Grandchild");
  registry.WriteInteger(u"X", 1);
  ASSERT_TRUE(registry.OpenKey(u"\\Software\\Test", false));
  registry.WriteInteger(u"Y", 2);
  EXPECT_EQ(registry.GetKeyNames(), (std::vector<String>{u"Child"}));
  EXPECT_EQ(registry.GetValueNames(), (std::vector<String>{u"Y"}));
  // A failed open leaves the current key as it was: DeleteValue further down still acts on
  // Software\Test.
  EXPECT_FALSE(registry.OpenKey(u"\\Software\\Nothing", false));

  // Child still holds Grandchild here, so deleting a key takes its subkeys along.
  EXPECT_TRUE(registry.DeleteKey(u"\\Software\\Test\\Child"));
  EXPECT_FALSE(registry.KeyExists(u"\\Software\\Test\\Child"));
  EXPECT_TRUE(registry.KeyExists(u"\\software\\test"));
  EXPECT_TRUE(registry.DeleteValue(u"Y"));
  EXPECT_FALSE(registry.ValueExists(u"Y"));
}

// A first start creates its key and writes its first value: one write of the
// store, not two; a key closed without values is kept all the same.
TEST_F(RegistryTest, ANewKeyIsWrittenWithItsFirstValueOrWhenItsHandleCloses) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Fresh", true));
    // Creating the key alone writes nothing yet; the file appears with the first value.
    EXPECT_FALSE(fs::exists(StoreFile()));
    registry.WriteString(u"Lang", u"en");
    ASSERT_TRUE(fs::exists(StoreFile()));
    // The time shows a rewrite with identical bytes, which comparing the contents alone would
    // miss.
    const auto written = fs::last_write_time(StoreFile());
    const std::string saved = ReadFile(StoreFile());
    registry.CloseKey();
    EXPECT_EQ(fs::last_write_time(StoreFile()), written);
    EXPECT_EQ(ReadFile(StoreFile()), saved);
  }
  {
    // No value is written here, so it is the destructor at the end of this block that has to save
    // the empty key.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Empty", true));
  }
  SetRegistryFolder(folder_.string());
  TRegistry reader;
  EXPECT_TRUE(reader.KeyExists(u"\\Software\\Empty"));
  ASSERT_TRUE(reader.OpenKeyReadOnly(u"Software\\Fresh"));
  EXPECT_EQ(reader.ReadString(u"Lang"), u"en");
}

TEST_F(RegistryTest, MachineKeysAndReadOnlyKeysRefuseWrites) {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(machine.OpenKey(u"Software\\Test", true));

  TRegistry registry;
  registry.OpenKey(u"Software\\Test", true);
  // The key is created first because the read-only open needs an existing one; the refusal below
  // is then due to the access and not to a missing key.
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Test"));
  EXPECT_THROW(registry.WriteString(u"Name", u"x"), ERegistryException);
}

TEST_F(RegistryTest, WatcherIsSignalledOnceForMatchingChanges) {
  TRegistry registry;
  registry.OpenKey(u"Software\\Watched\\Inner", true);
  HKEY watched = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Watched", 0, KEY_READ, &watched), ERROR_SUCCESS);
  // A manual-reset event, not signalled at first: waiting on it does not clear it, so the state
  // changes only through the registry or ResetEvent.
  TEvent changed(true, false);
  ASSERT_EQ(RegNotifyChangeKeyValue(watched, TRUE, REG_NOTIFY_CHANGE_LAST_SET, changed.Handle(), TRUE), ERROR_SUCCESS);

  registry.OpenKey(u"\\Software\\Watched\\Inner\\New", true);  // a name change only
  EXPECT_EQ(changed.WaitFor(0), wrTimeout);
  registry.OpenKey(u"\\Software\\Elsewhere", true);
  registry.WriteInteger(u"V", 1);
  EXPECT_EQ(changed.WaitFor(0), wrTimeout);
  // Inner lies below the watched key and counts because the watch was asked for with the whole
  // subtree.
  registry.OpenKey(u"\\Software\\Watched\\Inner", false);
  registry.WriteInteger(u"V", 1);
  EXPECT_EQ(changed.WaitFor(0), wrSignaled);

  // Without the reset the event would still be signalled from the first change, and the check for
  // a second signal would prove nothing.
  changed.ResetEvent();
  registry.WriteInteger(u"V", 2);
  EXPECT_EQ(changed.WaitFor(0), wrTimeout);  // one signal per request
  RegCloseKey(watched);
}

class RegistryProcessTest : public RegistryTest {
 protected:
  // Runs the test program again as a second process writing to the store.
  int RunOtherProcess() const {
    // The process number is written out because /proc/self would mean the shell that runs the
    // command. The variables set in front of the command reach only the started program.
    std::string command = "KES_REGISTRY_CHILD=1 KES_REGISTRY_DIR='" + folder_.string() + "' /proc/" +
                          std::to_string(getpid()) + "/exe > /dev/null 2>&1";
    return std::system(command.c_str());
  }
};

TEST_F(RegistryProcessTest, WritesOfAnotherProcessAreKeptAndSeen) {
  TRegistry registry;
  registry.OpenKey(u"Software\\Mine", true);
  registry.WriteInteger(u"Before", 1);
  HKEY watched = nullptr;
  RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Mine", 0, KEY_READ, &watched);
  TEvent changed(true, false);
  RegNotifyChangeKeyValue(watched, TRUE, REG_NOTIFY_CHANGE_LAST_SET, changed.Handle(), TRUE);
  ASSERT_EQ(RunOtherProcess(), 0);

  // Seen without calling SetRegistryFolder, so an open TRegistry has to notice that the file was
  // changed by someone else.
  EXPECT_TRUE(registry.KeyExists(u"\\Software\\Restart"));
  // The other process writes only under Software\Restart, yet the watch on Software\Mine is
  // signalled.
  EXPECT_EQ(changed.WaitFor(0), wrSignaled);
  // This write must add to what the other process saved and not replace it with this process's
  // older view.
  registry.WriteInteger(u"After", 2);
  SetRegistryFolder(folder_.string());
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly(u"Software\\Mine"));
  EXPECT_EQ(reader.GetValueNames(), (std::vector<String>{u"After", u"Before"}));
  EXPECT_TRUE(reader.KeyExists(u"\\Software\\Restart"));
  RegCloseKey(watched);
}

// Two windows of the program closing together each write their settings.
TEST_F(RegistryProcessTest, TwoProcessesWritingAtOnceKeepEveryValue) {
  constexpr int kValues = 200;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Stays 1 if the key can't be opened, so the parent can tell that from a failed write.
      int code = 1;
      try {
        TRegistry registry;
        if (registry.OpenKey(u"Software\\Race", true)) {
          for (int i = 0; i < kValues; ++i) registry.WriteInteger(u"P" + IntToStr(process) + u"-" + IntToStr(i), i);
          code = 0;
        }
      } catch (const Exception&) {
        code = 2;  // a write that failed
      }
      // Leaves without unwinding into the test framework; otherwise the child would go on with the
      // tests and TearDown would delete the folder the others still use.
      _exit(code);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SetRegistryFolder(folder_.string());
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly(u"Software\\Race"));
  // The names P0-0 to P1-199 are all different, so 2 * 200 = 400 values must remain; fewer means
  // that one process overwrote the other's.
  EXPECT_EQ(reader.GetValueNames().size(), 2u * kValues);
}

TEST_F(RegistryProcessTest, ValuesSurviveARestartOfTheProcess) {
  ASSERT_EQ(RunOtherProcess(), 0);
  SetRegistryFolder(folder_.string());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Restart"));
  EXPECT_EQ(registry.ReadString(u"Written by"), u"the first process");
  EXPECT_EQ(registry.ReadInteger(u"Count"), 7);
}

}  // namespace

// The first process of the restart test: the test program started again
// with KES_REGISTRY_CHILD set runs only this.
int RunRegistryChild() {
  // Kept out of the unnamed namespace so that code in another file can call it. The result is
  // meant as an exit code: RunOtherProcess expects 0.
  TRegistry registry;
  if (!registry.OpenKey(u"Software\\Restart", true)) return 1;
  registry.WriteString(u"Written by", u"the first process");
  registry.WriteInteger(u"Count", 7);
  return 0;
}
