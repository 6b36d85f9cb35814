// What the disc holds for each kind of source as it lies on the PC: links to files (relative
// and absolute), a boot image behind a link, sources that are no longer files when the image is
// laid out. The disc is read back by isoinfo and 7z.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "BurnFixture.h"

namespace qeltest {
namespace source_kinds_on_disc_test {

class SourceKindsOnDiscTest : public BurnFixture {
 protected:
  fs::path Disc() const { return root / "disc"; }

  static std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  // The line isoinfo lists for the item in the Rock Ridge tree: its kind and mode first, a link's
  // target last.
  std::string ListedLine(const std::string& folder, const std::string& name) {
    std::stringstream listing(CommandOutput("isoinfo -R -l -i " + Quoted(Disc())));
    std::string line, current;
    while (std::getline(listing, line)) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (line.starts_with("Directory listing of ")) current = line.substr(21);
      else if (current == folder && (line.ends_with(" " + name) || line.find(" " + name + " -> ") != std::string::npos))
        return line;
    }
    return "";
  }

  // The bytes of the disc's file as isoinfo takes them out.
  std::string Taken(const std::string& path) {
    return CommandOutput("isoinfo -R -x " + Quoted(path) + " -i " + Quoted(Disc()));
  }
};

// A folder added holds links to its files, and to a file elsewhere by its absolute path: the add
// follows each link to the file it leads to, so the disc holds that file's bytes, as a file.
TEST_F(SourceKindsOnDiscTest, ALinkToAFileInAnAddedFolderGoesOnTheDiscAsTheFile) {
  const fs::path outside = WriteSource("outside.txt", "outside");
  WriteSource("linked/a.txt", "a");
  const fs::path folder = root / "src" / "linked";
  ASSERT_EQ(symlink("a.txt", (folder / "relative.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (folder / "absolute.txt").c_str()), 0);
  ASSERT_EQ(Start(PseudoDrive(Disc())), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(folder, u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  struct Case {
    const char* Name;
    const char* Bytes;
  };
  const Case cases[] = {{"relative.txt", "a"}, {"absolute.txt", "outside"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string line = ListedLine("/", c.Name);
    ASSERT_FALSE(line.empty()) << CommandOutput("isoinfo -R -l -i " + Quoted(Disc()));
    EXPECT_EQ(line.substr(0, 1), "-") << line;
    EXPECT_EQ(Taken("/" + std::string(c.Name)), c.Bytes);
    EXPECT_EQ(CommandOutput("7z x -so " + Quoted(Disc()) + " " + c.Name), c.Bytes);
  }
}

// A project's file that is no longer a regular file when Prepare looks at it (the person or
// another program put something else at its name) is named by Prepare: the disc would hold
// something else than the file added, and the burn refuses it anyway.
TEST_F(SourceKindsOnDiscTest, ASourceNoLongerAFileWhenPreparedIsNamed) {
  struct Case {
    const char* What;
    std::function<void(const fs::path& source)> Put;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& source) { ASSERT_EQ(mkfifo(source.c_str(), 0644), 0); }},
      {"a folder", [](const fs::path& source) { fs::create_directory(source); }},
      {"a socket",
       [](const fs::path& source) {
         int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         source.string().copy(address.sun_path, sizeof address.sun_path - 1);
         ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(socketFd);
       }},
      {"a link that leads nowhere", [](const fs::path& source) { fs::create_symlink("nowhere", source); }},
      {"a link to a folder", [](const fs::path& source) { fs::create_directory_symlink("/", source); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("kept.txt", "kept"), u"\\"), 0);
    const fs::path source = WriteSource("changed.bin", "a file when added");
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    fs::remove(source);
    c.Put(source);
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), 8);
    EXPECT_EQ(Utf8(Text(8)), "Invalid source path: " + source.string());
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(source);
  }
}

// The boot image is set by a link's path: the disc boots the file the link leads to. Led
// elsewhere between Prepare and Burn to a file of the same size, or, set by its own path, swapped
// then for another file of its size and time, the burn names the boot image rather than write
// bytes Prepare never saw, as it names a project's file changed so.
TEST_F(SourceKindsOnDiscTest, ABootImageBehindALinkIsTheFileItLeadsToAndOneChangedAfterPrepareIsNamed) {
  const std::string bootBytes = RandomBytes(4096, 21), otherBytes = RandomBytes(4096, 22);
  const fs::path folder = root / "src" / "boot", link = folder / "boot.img", real = folder / "real.img";
  struct Case {
    const char* What;
    fs::path Set;                        // the boot image's path as set
    std::function<void()> AfterPrepare;  // nothing: kept
  };
  const Case cases[] = {
      {"a link kept", link, nullptr},
      {"a link led elsewhere", link,
       [&] {
         fs::remove(link);
         ASSERT_EQ(symlink("other.img", link.c_str()), 0);
       }},
      {"a file swapped by rename", real,
       [&] {
         fs::rename(folder / "other.img", real);
         const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, real.c_str(), times, 0), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(folder);
    WriteSource("boot/real.img", bootBytes);
    WriteSource("boot/other.img", otherBytes);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, real.c_str(), times, 0), 0);
    ASSERT_EQ(symlink("real.img", link.c_str()), 0);
    fs::remove(Disc());
    ASSERT_EQ(Start(PseudoDrive(Disc())), 0);
    recorder.Register(engine);
    ChangeOptions([&](uint8_t* options) {
      rec::PutU8(options, rec::options::Bootable, 1);
      rec::PutText(options, rec::options::BootImage, U16(c.Set.string()), 259);
    });
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    if (c.AfterPrepare) c.AfterPrepare();
    ASSERT_EQ(StartJob("Burn"), 0);
    EXPECT_TRUE(recorder.WaitDone());
    const std::string done = DoneText("burndone:"), sectors = ReadAll(Disc());
    // Written, the disc holds the bytes Prepare saw; else the boot image is named.
    if (c.AfterPrepare && !done.empty())
      EXPECT_EQ(done,
                "Read or write error: " + c.Set.string() + ": the file was removed or replaced while it was read");
    else EXPECT_EQ(done, "");
    if (done.empty()) {
      EXPECT_NE(sectors.find(bootBytes), std::string::npos) << "the boot image Prepare saw is on the disc";
      EXPECT_EQ(sectors.find(otherBytes), std::string::npos) << "bytes Prepare never saw are not";
    }
    engine.Call<int32_t>("DeInitialize");
  }
}

// A project's file, or the folder it lies in, changed between Prepare and Burn by a rename (a small
// file for another of its size and time, the folder for a file or a link to another folder holding
// a file of that name, size and time): the burn names the file rather than write bytes Prepare
// never saw, as it does for a link put at the file's name (or Burn refuses it, naming it).
TEST_F(SourceKindsOnDiscTest, AFileOrItsFolderSwappedByRenameAfterPrepareIsNamed) {
  const fs::path folder = root / "src" / "in", source = folder / "small.bin", aside = root / "src" / "aside";
  struct Case {
    const char* What;
    std::function<void()> Swap;
  };
  const Case cases[] = {
      {"the file for another of its size and time", [&] { fs::rename(aside / "small.bin", source); }},
      {"the folder for a file",
       [&] {
         fs::remove_all(folder);
         fs::rename(aside / "small.bin", folder);
       }},
      {"the folder for a link to another",
       [&] {
         fs::remove_all(folder);
         fs::create_directory_symlink(aside, folder);
       }},
      {"the folder for another",
       [&] {
         fs::remove_all(folder);
         fs::rename(aside, folder);
       }},
  };
  const std::string seen = RandomBytes(8192, 51), other = RandomBytes(8192, 52);
  ASSERT_EQ(Start(PseudoDrive(Disc())), 0);
  recorder.Register(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    fs::remove(Disc());
    // The file lies after one larger than what the image is read ahead by before the burn.
    const fs::path before = WriteSource("a.bin", RandomBytes(32 << 20, 50));
    WriteSource("in/small.bin", seen);
    WriteSource("aside/small.bin", other);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    for (const fs::path& file : {source, aside / "small.bin"})
      ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(before, u"\\"), 0);
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    c.Swap();
    // Refused at once when the name is no longer a file, else named by the burn.
    if (const int32_t burn = StartJob("Burn"); burn != 0) {
      EXPECT_EQ(burn, 8);
      EXPECT_EQ(Utf8(Text(8)), "Invalid source path: " + source.string());
    } else {
      ASSERT_TRUE(recorder.WaitDone());
      EXPECT_EQ(DoneText("burndone:"),
                "Read or write error: " + source.string() + ": the file was removed or replaced while it was read");
    }
    EXPECT_EQ(ReadAll(Disc()).find(other), std::string::npos) << "bytes Prepare never saw are not on the disc";
    fs::remove_all(folder);
  }
}

// A folder added as it lies: each file and folder on the disc has the mode, owner and time its
// source has, as isoinfo lists them from the Rock Ridge tree.
TEST_F(SourceKindsOnDiscTest, EachItemOfAnAddedFolderKeepsItsModeOwnerAndTime) {
  const fs::path folder = root / "src" / "kinds";
  WriteSource("kinds/run.sh", "run");
  WriteSource("kinds/private/note.txt", "note");
  struct Case {
    const char* Name;  // in the folder
    mode_t Mode;
    const char* Listed;  // the mode as listed
  };
  const Case cases[] = {{"run.sh", 0751, "-rwxr-x--x"}, {"private", 0700, "drwx------"}};
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};  // 9 September 2001
  for (const Case& c : cases) {
    const fs::path item = folder / c.Name;
    ASSERT_EQ(chmod(item.c_str(), c.Mode), 0);
    ASSERT_EQ(lchown(item.c_str(), 5, 6), 0);  // ids isoinfo lists alike in octal
    ASSERT_EQ(utimensat(AT_FDCWD, item.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  ASSERT_EQ(Start(PseudoDrive(Disc())), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(folder, u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::stringstream line(ListedLine("/", c.Name));
    std::string mode, links, owner, group, size, month, day, year;
    line >> mode >> links >> owner >> group >> size >> month >> day >> year;
    EXPECT_EQ(mode, c.Listed);
    EXPECT_EQ(owner + ":" + group, "5:6");
    EXPECT_EQ(month + " " + day + " " + year, "Sep 9 2001");
  }
}

}  // namespace source_kinds_on_disc_test
}  // namespace qeltest
