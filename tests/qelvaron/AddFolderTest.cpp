// Folders added as they lie on a PC: links that loop or lead nowhere, pipes,
// names that are not UTF-8, folders that cannot be read. Each add ends, names
// what it left out, and the disc, read back by 7z and isoinfo, holds the rest.
#include <linux/capability.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "BurnFixture.h"
#include "platform/rtl/Unicode.h"

namespace qeltest {
namespace {

constexpr int32_t kUdfProject = 6;  // UDF on DVD
constexpr int kTimedOut = -1;

using DiscFiles = std::map<std::string, std::string>;  // path on the disc -> bytes

// Root reads any folder whatever its mode; for as long as this lives the
// process is held to the modes like any user. Capabilities are each thread's
// own, taken over by the threads it starts: the engine's threads still there
// (an idle one ends after a second) are waited out, so those it starts for the
// add are held too.
class ModesHold {
 public:
  ModesHold() {
    AwaitOneThread();
    if (syscall(SYS_capget, &head_, saved_) != 0) return;
    __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
    held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &head_, held);
  }
  ~ModesHold() { syscall(SYS_capset, &head_, saved_); }

 private:
  __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

void MakeSocket(const fs::path& path) {
  int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(socketFd);
}

void MakeLink(const char* target, const fs::path& path) { ASSERT_EQ(symlink(target, path.c_str()), 0) << path; }

std::string InQuotes(const fs::path& path) { return "'" + path.string() + "'"; }

DiscFiles ExtractedFiles(const fs::path& folder) {
  DiscFiles files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return files;
}

class AddFolderTest : public BurnFixture {
 protected:
  fs::path Disc() const { return root / "disc"; }
  fs::path Folder() const { return root / "src" / "mixed"; }

  // The folder every case adds: files and a sub-folder around the odd entries.
  void MakeFolder() {
    WriteSource("mixed/a.txt", "a");
    WriteSource("mixed/m/inner.txt", "inner");
    WriteSource("mixed/z.txt", "z");
  }
  static DiscFiles Plain() { return {{"a.txt", "a"}, {"m/inner.txt", "inner"}, {"z.txt", "z"}}; }

  // An add that never ends would hold the test: it runs first in a child
  // given a time limit, and only one that ended is made again here.
  int AddEndsInTime(int32_t type) {
    AwaitOneThread();
    pid_t child = fork();
    if (child == 0) {
      if (Start(PseudoDrive(Disc())) != 0 || CreateProject(type) != 0) _exit(255);
      ModesHold modes;
      _exit(AddDir(Folder(), u"\\") & 0xff);
    }
    int status = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end;) {
      if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : kTimedOut;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return kTimedOut;
  }

  int32_t AddAndBurn(int32_t type) {
    fs::remove(Disc());
    EXPECT_EQ(Start(PseudoDrive(Disc())), 0);
    recorder.Register(engine);
    RecordWarnings();
    EXPECT_EQ(CreateProject(type), 0);
    int32_t code = 0;
    {
      ModesHold modes;
      code = AddDir(Folder(), u"\\");
    }
    EXPECT_EQ(BurnProject(), "");
    return code;
  }

  // Every file 7z takes out of the disc, and every path isoinfo lists in its Rock Ridge tree.
  std::pair<DiscFiles, std::set<std::string>> ReadBack() {
    fs::path out = root / "out";
    CommandOutput("7z x -o" + InQuotes(out) + " " + InQuotes(Disc()));
    DiscFiles files = ExtractedFiles(out);
    fs::remove_all(out);
    std::set<std::string> paths;
    std::stringstream listing(CommandOutput("isoinfo -R -f -i " + InQuotes(Disc())));
    for (std::string line; std::getline(listing, line);) paths.insert(line);
    return {files, paths};
  }

  void RecordWarnings() {
    recorder.RecordInfos(engine);
    std::lock_guard lock(recorder.Mutex);
    recorder.Infos.clear();
  }

  bool Warned(const std::string& text) {
    std::lock_guard lock(recorder.Mutex);
    return std::any_of(recorder.Infos.begin(), recorder.Infos.end(),
                       [&](const std::string& warning) { return warning.find(text) != std::string::npos; });
  }

  // Runs as root again, so it also removes what the modes hide.
  void RemoveFolder() { CommandOutput("rm -rf " + InQuotes(Folder())); }
};

// The paths isoinfo lists for these files and folders.
std::set<std::string> ListedPaths(const DiscFiles& files, const std::vector<std::string>& folders) {
  std::set<std::string> paths;
  for (const auto& [file, bytes] : files)
    for (fs::path path = "/" + file; path != "/"; path = path.parent_path()) paths.insert(path.string());
  for (const std::string& folder : folders) paths.insert("/" + folder);
  return paths;
}

struct OddCase {
  const char* What;
  int32_t Type;
  std::function<void(const fs::path& folder)> Make;
  DiscFiles Added;                   // files the disc holds besides the plain ones
  std::vector<std::string> Folders;  // empty folders it holds
  std::vector<std::string> Named;    // what the warnings name, each in one of them
};

TEST_F(AddFolderTest, OddEntriesAreLeftOutAndNamedAndTheRestOfTheFolderGoesOnTheDisc) {
  const OddCase cases[] = {
      {"two links to the folder itself",
       ptData,
       [](const fs::path& folder) {
         MakeLink(".", folder / "s1");
         MakeLink(".", folder / "s2");
       },
       {},
       {},
       {"leads back into the folder being added: " + (root / "src/mixed/s1").string(), "mixed/s2"}},
      {"a link to itself and one up from below",
       ptData,
       [](const fs::path& folder) {
         MakeLink(".", folder / "self");
         MakeLink("..", folder / "m" / "loop");
       },
       {},
       {},
       {"mixed/self", "mixed/m/loop"}},
      {"one link up from a sub-folder",
       ptData,
       [](const fs::path& folder) { MakeLink("..", folder / "m" / "up"); },
       {},
       {},
       {"mixed/m/up"}},
      {"a link to itself in a UDF project",
       kUdfProject,
       [](const fs::path& folder) { MakeLink(".", folder / "self"); },
       {},
       {},
       {"mixed/self"}},
      {"a link to nothing, a pipe and a socket",
       ptData,
       [](const fs::path& folder) {
         MakeLink("nowhere", folder / "b-gone");
         ASSERT_EQ(mkfifo((folder / "c.fifo").c_str(), 0644), 0);
         MakeSocket(folder / "d.sock");
       },
       {},
       {},
       {"a link that leads nowhere: " + (root / "src/mixed/b-gone").string(), "not a file or folder", "mixed/c.fifo",
        "mixed/d.sock"}},
      {"names that are not UTF-8 or hold a backslash",
       ptData,
       [this](const fs::path&) {
         WriteSource("mixed/caf\xe9.txt", "latin");
         WriteSource("mixed/\xff", "ff");
         WriteSource("mixed/d\xe9/inner.txt", "in a folder");
         WriteSource("mixed/back\\slash.txt", "slash");
       },
       {{"caf\xc3\xa9.txt", "latin"},
        {"\xc3\xbf", "ff"},
        {"d\xc3\xa9/inner.txt", "in a folder"},
        {"back_slash.txt", "slash"}},
       {},
       {"named \"back_slash.txt\"", "mixed/back\\slash.txt", "named \"caf\xe9.txt\""}},
      {"a name given that another entry has",
       ptData,
       [this](const fs::path&) {
         WriteSource("mixed/caf\xe9.txt", "latin");
         WriteSource("mixed/caf\xc3\xa9.txt", "utf-8");
       },
       {{"caf\xc3\xa9.txt", "utf-8"}},
       {},
       {"is another entry's"}},
      {"folders that cannot be read",
       ptData,
       [this](const fs::path& folder) {
         for (const char* name : {"locked", "entry-only", "listed-only"})
           WriteSource("mixed/" + std::string(name) + "/f.txt", name);
         fs::permissions(folder / "locked", fs::perms::none);
         fs::permissions(folder / "entry-only", fs::perms::owner_exec);
         fs::permissions(folder / "listed-only", fs::perms::owner_read);
       },
       {},
       {"listed-only"},
       {"the folder cannot be read: " + (root / "src/mixed/locked").string(), "mixed/entry-only",
        "it cannot be read: " + (root / "src/mixed/listed-only/f.txt").string()}},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.What);
    MakeFolder();
    c.Make(Folder());
    int ended = AddEndsInTime(c.Type);
    EXPECT_EQ(ended, 0) << "ended, adding the rest";
    if (ended == kTimedOut) {
      RemoveFolder();
      continue;
    }
    EXPECT_EQ(AddAndBurn(c.Type), 0);
    DiscFiles expected = Plain();
    expected.insert(c.Added.begin(), c.Added.end());
    auto [files, paths] = ReadBack();
    EXPECT_EQ(files, expected) << "7z";
    EXPECT_EQ(paths, ListedPaths(expected, c.Folders)) << "isoinfo";
    for (const std::string& named : c.Named) EXPECT_TRUE(Warned(named)) << named;
    engine.Call<int32_t>("DeInitialize");
    RemoveFolder();
  }
}

// No path names what lies deeper than the system's path limit: the folder
// there is named, what lies above it goes in.
TEST_F(AddFolderTest, AFolderPastThePathLimitInAUdfProjectIsNamedAndWhatLiesAboveGoesIn) {
  MakeFolder();
  const std::string level(200, 'd');
  int at = open(Folder().c_str(), O_DIRECTORY | O_CLOEXEC);
  for (int depth = 0; depth < 25 && at >= 0; ++depth) {
    ASSERT_EQ(mkdirat(at, level.c_str(), 0755), 0);
    if (depth == 0) close(openat(at, (level + "/kept.txt").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    int next = openat(at, level.c_str(), O_DIRECTORY | O_CLOEXEC);
    close(at);
    at = next;
  }
  ASSERT_GE(at, 0);
  close(openat(at, "lost.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  close(at);
  ASSERT_EQ(AddEndsInTime(kUdfProject), 0);
  ASSERT_EQ(Start(kOneWriter), 0);
  RecordWarnings();
  ASSERT_EQ(CreateProject(kUdfProject), 0);
  EXPECT_EQ(AddDir(Folder(), u"\\"), 0);
  EXPECT_TRUE(Warned("cannot be read: " + (Folder() / level).string() + "/"));
  int32_t project = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}), 0);
  EXPECT_EQ(List(project, u"\\" + U16(level) + u"\\").size(), 2u) << "kept.txt and the next level";
  EXPECT_EQ(List(project, u"\\m\\"), std::vector<std::u16string>{u"inner.txt"});
  engine.Call<int32_t>("CloseDiskSession", project);
  RemoveFolder();
}

TEST_F(AddFolderTest, AFolderThatCannotBeReadIsRefusedAndNamed) {
  MakeFolder();
  fs::permissions(Folder(), fs::perms::none);
  ASSERT_EQ(Start(kOneWriter), 0);
  RecordWarnings();
  ASSERT_EQ(CreateProject(ptData), 0);
  {
    ModesHold modes;
    EXPECT_EQ(AddDir(Folder(), u"\\"), 8);
  }
  EXPECT_TRUE(Warned("the folder cannot be read: " + Folder().string()));
  int32_t project = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}), 0);
  EXPECT_TRUE(List(project, u"\\").empty());
  engine.Call<int32_t>("CloseDiskSession", project);
  RemoveFolder();
}

// A file or folder handed over by name as the program lists it: each byte of
// a name that is not UTF-8 comes as a lone surrogate. Beside each lies a twin
// whose name holds U+FFFD there, which the add must not take instead.
TEST_F(AddFolderTest, AListedNameThatIsNotUtf8IsAddedFromItsOwnFile) {
  constexpr int32_t kParentFolder = 2;
  WriteSource("names/caf\xe9.txt", "latin");
  WriteSource("names/caf\xef\xbf\xbd.txt", "twin");
  WriteSource("names/d\xe9/inner.txt", "in the latin folder");
  WriteSource("names/d\xef\xbf\xbd/inner.txt", "twin");
  WriteSource("names/back\\slash.txt", "slash");
  struct Case {
    const char* What;
    const char* Source;  // in the folder of names
    bool Folder;         // added with AddDir rather than AddFile
    int32_t SavePath;
    DiscFiles Expected;
  };
  const Case cases[] = {
      {"a file", "caf\xe9.txt", false, 0, {{"caf\xc3\xa9.txt", "latin"}}},
      {"a file with its folder",
       "d\xe9/inner.txt",
       false,
       kParentFolder,
       {{"d\xc3\xa9/inner.txt", "in the latin folder"}}},
      {"a file whose name holds a backslash", "back\\slash.txt", false, 0, {{"back_slash.txt", "slash"}}},
      {"a folder with its name", "d\xe9", true, kParentFolder, {{"d\xc3\xa9/inner.txt", "in the latin folder"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(Disc());
    ASSERT_EQ(Start(PseudoDrive(Disc())), 0);
    recorder.Register(engine);
    ASSERT_EQ(CreateProject(ptData), 0);
    const std::u16string listed = FileNameToString((root / "src" / "names" / c.Source).string());
    const rec::TRecordField source = c.Folder ? rec::add_dir_rec::Source : rec::add_file_rec::Source;
    TreeRecord record(c.Folder ? rec::add_dir_rec::Size : rec::add_file_rec::Size);
    record.Text(source, listed);
    record.Text(c.Folder ? rec::add_dir_rec::Destination : rec::add_file_rec::Destination, u"\\");
    record.Text(c.Folder ? rec::add_dir_rec::FileSpec : rec::add_file_rec::FileName, c.Folder ? u"*.*" : u"");
    if (c.Folder) {
      rec::PutI32(record.Bytes.data(), rec::add_dir_rec::Attributes, 127);
      rec::PutU8(record.Bytes.data(), rec::add_dir_rec::Recursive, 1);
    }
    rec::PutI32(record.Bytes.data(), c.Folder ? rec::add_dir_rec::SavePath : rec::add_file_rec::SavePath, c.SavePath);
    ASSERT_EQ(engine.Call<int32_t>(c.Folder ? "AddDir" : "AddFile", record.Data()), 0);
    EXPECT_EQ(BurnProject(), "");
    auto [files, paths] = ReadBack();
    EXPECT_EQ(files, c.Expected) << "7z";
    EXPECT_EQ(paths, ListedPaths(c.Expected, {})) << "isoinfo";
    engine.Call<int32_t>("DeInitialize");
  }
}

}  // namespace
}  // namespace qeltest
