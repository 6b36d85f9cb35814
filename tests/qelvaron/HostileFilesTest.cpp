// Files another program or user put in the engine's way: a source swapped for a
// pipe, links and files planted where the engine writes, names of any bytes.
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "BurnFixture.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

constexpr uid_t kOtherUser = 65534;

class HostileFilesTest : public BurnFixture {
 protected:
  // The names in the root of the last session, one a line.
  std::string LastSessionRoot() {
    std::string names;
    for (const std::u16string& name : List(OpenSession(LastSession()), u"\\")) names += Utf8(name) + "\n";
    return names;
  }

  struct WrittenTarget {
    const char* Name;
    std::vector<const char*> Written;  // the files the call makes
    std::function<std::string(const fs::path& folder)> Write;
  };

  // Burns a disc holding disc.bin on drive E and reads it there; the calls that
  // write files into a folder, each answering 0 or an empty burn-done text.
  std::vector<WrittenTarget> BurnAndListWriters(const std::string& contents) {
    EXPECT_EQ(Start("[Drive E]\nMedium=CD-RW\nStatus=blank\n", true), 0);
    EXPECT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    recorder.Register(engine);
    EXPECT_EQ(CreateProject(ptData), 0);
    EXPECT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\"), 0);
    EXPECT_EQ(BurnProject(), "");
    EXPECT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
    return {
        {"a file imported from a session",
         {"disc.bin"},
         [this](const fs::path& folder) {
           return std::to_string(
               engine.Call<int32_t>("ImportFile", OpenSession(1), u"\\disc.bin", U16(folder.string()).c_str()));
         }},
        {"a track saved to a file",
         {"track.iso"},
         [this](const fs::path& folder) {
           return std::to_string(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1},
                                                      U16((folder / "track.iso").string()).c_str(), int32_t{1}));
         }},
        {"an ISO image of a disc",
         {"copy.iso"},
         [this](const fs::path& folder) { return CreateImage(folder / "copy.iso", 1); }},
        {"a BIN image of a disc and its cue sheet",
         {"copy.bin", "copy.cue"},
         [this](const fs::path& folder) { return CreateImage(folder / "copy.bin", 2); }},
        {"an image written by the image writer",
         {"out.iso"},
         [this](const fs::path& folder) {
           engine.Call<int32_t>("SetBurnDevice", u'Z');
           engine.Call<int32_t>("SetImageFilePath", U16((folder / "out.iso").string()).c_str());
           std::string done = BurnProject();
           engine.Call<int32_t>("SetBurnDevice", u'E');
           return done;
         }},
    };
  }

  // A path given to the engine as the program gives it: a byte that is not UTF-8 as its lone surrogate.
  static std::u16string PathText(const fs::path& path) { return FileNameToString(path.string()); }
};

TEST_F(HostileFilesTest, ASourceSwappedForAPipeDoesNotHoldTheBurn) {
  struct Case {
    const char* When;
    bool WhileBurning;
    const char* Told;
  };
  const Case cases[] = {
      {"between Prepare and Burn", false, "answer 8: Invalid source path: "},
      {"while the burn runs", true, "done: Read or write error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.When);
    fs::remove_all(root / "media");
    fs::create_directories(root / "media");
    const fs::path swapped = root / "src" / "b.bin";
    fs::remove(swapped);
    std::optional<std::string> told = InChild([&] {
      if (Start(kOneWriter) != 0) _exit(100);
      recorder.Register(engine);
      CreateProject(ptData);
      AddFile(WriteSource("kept.txt", "kept"), u"\\");
      if (BurnProject() != "") _exit(101);
      CreateProject(ptData, 0);
      AddFile(WriteSource("a.bin", RandomBytes(24 << 20, 31)), u"\\");
      AddFile(WriteSource("b.bin", "swapped"), u"\\");
      if (engine.Call<int32_t>("Prepare") != 0) _exit(102);
      auto swap = [&] {
        fs::remove(swapped);
        mkfifo(swapped.c_str(), 0600);
      };
      std::once_flag once;
      if (c.WhileBurning) {
        // The files are read in name order: the large one is still being read.
        recorder.Hook = [&](const std::string& event) {
          if (event == "process") std::call_once(once, swap);
        };
      } else {
        swap();
      }
      int32_t answer = StartJob("Burn");
      if (answer != 0) return "answer " + std::to_string(answer) + ": " + Utf8(Text(answer)) + "\n" + LastSessionRoot();
      recorder.WaitDone();
      recorder.Hook = nullptr;
      return "done: " + DoneText("burndone:") + "\n" + LastSessionRoot();
    });
    ASSERT_TRUE(told) << "the burn did not end";
    const std::string named =
        swapped.string() + (c.WhileBurning ? ": the file was removed or replaced while it was read" : "");
    EXPECT_EQ(*told, c.Told + named + "\nkept.txt\n") << "the old disc stays whole";
  }
}

// Another user may write in the folder a file is written to (a shared project
// folder, /tmp): a link or a file of theirs at the names the engine once wrote
// to first neither receives the person's data nor becomes the person's file.
TEST_F(HostileFilesTest, ALinkOrFilePlantedBesideAWrittenFileIsNeitherFollowedNorReused) {
  const std::string contents = RandomBytes(70000, 41);
  const std::vector<WrittenTarget> targets = BurnAndListWriters(contents);
  const fs::path victim = root / "victim.txt", shared = root / "shared";
  for (const WrittenTarget& target : targets) {
    for (bool link : {true, false}) {
      SCOPED_TRACE(std::string(target.Name) + (link ? ", a link planted" : ", a file planted"));
      fs::remove_all(shared);
      fs::create_directories(shared);
      std::ofstream(victim) << "victim";
      for (const char* written : target.Written) {
        const fs::path planted = shared / (std::string(written) + ".part");
        if (link) fs::create_symlink(victim, planted);
        else std::ofstream(planted) << "planted";
        chmod(planted.c_str(), 0666);
        if (getuid() == 0) lchown(planted.c_str(), kOtherUser, kOtherUser);
      }
      const std::string outcome = target.Write(shared);
      EXPECT_TRUE(outcome == "0" || outcome.empty()) << outcome;
      EXPECT_EQ(ReadAll(victim), "victim");
      for (const char* written : target.Written) {
        struct stat info {};
        ASSERT_EQ(lstat((shared / written).c_str(), &info), 0) << written;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << written;
        EXPECT_EQ(info.st_uid, getuid()) << written;
        EXPECT_EQ(info.st_mode & 022, 0u) << written << " is not writable by others";
        EXPECT_NE(ReadAll(shared / written), "planted") << written;
        if (std::string(written) == "disc.bin") {
          EXPECT_EQ(ReadAll(shared / written), contents);
        }
      }
    }
  }
}

// The temporaries in the folder: names that start with one of the files' names and ".part.".
std::set<std::string> Temporaries(const fs::path& folder, const std::vector<const char*>& files) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    for (const char* file : files)
      if (entry.path().filename().string().starts_with(std::string(file) + ".part."))
        names.insert(entry.path().filename().string());
  return names;
}

// A job killed half way leaves its temporary beside the target: the next write
// there removes what writers no longer alive left, and leaves a living writer's
// temporary alone, and a link of a temporary's name (none is made so) unfollowed.
TEST_F(HostileFilesTest, ATemporaryOfAWriterNoLongerAliveIsRemovedByTheNextWriteThere) {
  const std::vector<WrittenTarget> targets = BurnAndListWriters(RandomBytes(70000, 42));
  const fs::path victim = root / "victim.txt", shared = root / "shared";
  fs::create_directories(shared);
  std::ofstream(victim) << "victim";
  AwaitOneThread();
  const pid_t killed = fork();
  if (killed == 0) {
    recorder.Hook = [](const std::string& event) {
      if (event == "process") raise(SIGKILL);
    };
    CreateImage(shared / "copy.iso", 1);
    _exit(0);
  }
  ASSERT_EQ(test_support::WaitWithLimit(killed, std::chrono::seconds(60)), 128 + SIGKILL);
  ASSERT_EQ(Temporaries(shared, {"copy.iso"}).size(), 1u) << "the killed job left its temporary";
  const std::string dead = std::to_string(killed), living = std::to_string(getpid());
  for (const WrittenTarget& target : targets) {
    SCOPED_TRACE(target.Name);
    std::set<std::string> kept;
    for (const char* written : target.Written) {
      const std::string name = std::string(written) + ".part.";
      const fs::path left = shared / (name + dead + "-Aaaaaa");
      std::ofstream(left) << "left by a dead writer";
      ASSERT_EQ(setxattr(left.c_str(), kTemporaryMark, "", 0, 0), 0) << "made as a temporary";
      fs::create_symlink(victim, shared / (name + dead + "-Bbbbbb"));
      std::ofstream(shared / (name + living + "-Cccccc")) << "a living writer's";
      kept.insert(name + dead + "-Bbbbbb");
      kept.insert(name + living + "-Cccccc");
    }
    const std::string outcome = target.Write(shared);
    EXPECT_TRUE(outcome == "0" || outcome.empty()) << outcome;
    std::set<std::string> left = Temporaries(shared, target.Written);
    for (const std::string& name : kept) EXPECT_EQ(left.erase(name), 1u) << name;
    EXPECT_EQ(left, std::set<std::string>()) << "left beside the written files";
    for (const std::string& name : kept) fs::remove(shared / name);
    EXPECT_EQ(ReadAll(victim), "victim");
  }

  EXPECT_EQ(Temporaries(shared, {"copy.iso"}), std::set<std::string>()) << "the killed job's is gone too";

  // A job that fails leaves nothing beside its target either: the image writer's source grows as it is read.
  const fs::path failed = root / "failed";
  fs::create_directories(failed);
  recorder.Hook = [this](const std::string& event) {
    if (event == "process") std::ofstream(root / "src" / "disc.bin", std::ios::app) << "grown";
  };
  EXPECT_NE(targets.back().Write(failed), "");
  recorder.Hook = nullptr;
  EXPECT_EQ(Temporaries(failed, {"out.iso"}), std::set<std::string>());
  EXPECT_FALSE(fs::exists(failed / "out.iso"));
}

// The folder an image goes to may be gone by the time the job writes it: the job names the folder.
TEST_F(HostileFilesTest, AnImageWhoseFolderIsGoneNamesTheFolder) {
  const std::vector<WrittenTarget> targets = BurnAndListWriters("contents");
  const fs::path gone = root / "gone";
  for (const WrittenTarget& target : targets) {
    if (std::string(target.Name).find("image") == std::string::npos)
      continue;  // the jobs, not the calls answering at once
    SCOPED_TRACE(target.Name);
    EXPECT_EQ(target.Write(gone), "Read or write error: " + gone.string() + ": the folder does not exist");
    EXPECT_FALSE(fs::exists(gone));
  }
}

// A foreign disc's Rock Ridge names may be Latin-1, and the person's folders
// may have names that are not UTF-8: each reaches the file system as its bytes.
TEST_F(HostileFilesTest, APathThatIsNotUtf8ReachesTheFileSystemByteForByte) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  const std::string latin = "caf\xe9.txt";
  WriteSource("foreign/" + latin, "latin");
  const fs::path image = root / "x\xe9.iso";
  ASSERT_EQ(std::system(("xorriso -outdev '" + image.string() + "' -map '" + (root / "src" / "foreign").string() +
                         "' / -commit >/dev/null 2>&1")
                            .c_str()),
            0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("BurnISO", PathText(image).c_str(), static_cast<const uint8_t*>(options.data())), 0);
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(DoneText("burndone:"), "");

  const int32_t session = OpenSession(1);
  const std::u16string name = FileNameToString(latin);
  EXPECT_EQ(List(session, u"\\"), std::vector<std::u16string>{name});
  char buffer[16] = {};
  int32_t actual = 0;
  EXPECT_EQ(engine.Call<int32_t>("ReadFileContents", session, (u"\\" + name).c_str(), int64_t{0},
                                 reinterpret_cast<uint8_t*>(buffer), int32_t{16}, &actual),
            0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max(actual, 0))), "latin");
  const fs::path folder = root / "d\xfcr";
  fs::create_directories(folder);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, (u"\\" + name).c_str(), PathText(folder).c_str()), 0);
  EXPECT_EQ(ReadAll(folder / latin), "latin");

  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, PathText(folder / "caf\xe9.iso"), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 1);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(ReadAll(folder / "caf\xe9.iso").substr(0, fs::file_size(image)), ReadAll(image));
}

// A disc may name an entry "..": listed, it would stand for the folder above.
TEST_F(HostileFilesTest, ADiscEntryNamedDotDotIsNotListed) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  WriteSource("crafted/ab", "up");
  WriteSource("crafted/keep.txt", "kept");
  const fs::path image = root / "crafted.iso";
  ASSERT_EQ(std::system(("xorriso -outdev '" + image.string() + "' -map '" + (root / "src" / "crafted").string() +
                         "' / -commit >/dev/null 2>&1")
                            .c_str()),
            0);
  std::string bytes = ReadAll(image);
  const std::string name(
      "NM\x07\x01\x00"
      "ab",
      7);
  ASSERT_NE(bytes.find(name), std::string::npos);
  for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at))
    bytes.replace(at + 5, 2, "..");
  std::ofstream(image, std::ios::binary) << bytes;
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("BurnISO", PathText(image).c_str(), static_cast<const uint8_t*>(options.data())), 0);
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"keep.txt"});
}

// Folder names longer than a disc name may be are cut and kept apart, as file names are;
// a source gone since it was added is named.
TEST_F(HostileFilesTest, ALongFolderNameIsCutAndAGoneSourceIsNamed) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::u16string stem(300, u'd');
  ASSERT_EQ(CreateDir(stem + u"1", u"\\"), 0);
  ASSERT_EQ(CreateDir(stem + u"2", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("one.txt", "one"), u"\\" + stem + u"1"), 0);
  const fs::path gone = WriteSource("gone.txt", "gone");
  ASSERT_EQ(AddFile(gone, u"\\"), 0);
  fs::remove(gone);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 8);
  EXPECT_EQ(Utf8(Text(8)), "Invalid source path: " + gone.string());

  WriteSource("gone.txt", "back");
  ASSERT_EQ(BurnProject(), "");
  std::vector<std::u16string> names = List(OpenSession(1), u"\\");
  ASSERT_EQ(names.size(), 3u);
  names.erase(std::find(names.begin(), names.end(), u"gone.txt"));
  EXPECT_NE(names[0], names[1]);
  for (const std::u16string& name : names) {
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.starts_with(stem.substr(0, 200))) << Utf8(name);
  }
}

// The text of an invalid source names the file of the call that failed: never one an earlier
// call named, which a program would show as the one at fault.
TEST_F(HostileFilesTest, AnInvalidSourceTextNamesTheFailedCallsFileOnly) {
  ASSERT_EQ(Start(kOneWriter), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const fs::path gone = WriteSource("gone.txt", "gone"), missing = root / "src" / "missing.iso";
  ASSERT_EQ(AddFile(gone, u"\\"), 0);
  fs::remove(gone);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 8);
  ASSERT_EQ(Utf8(Text(8)), "Invalid source path: " + gone.string());
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  struct FailingCall {
    const char* Name;
    std::function<int32_t()> Run;
    std::string Said;
  };
  const FailingCall calls[] = {
      {"an add of a missing file", [&] { return AddFile(root / "src" / "absent.txt", u"\\"); }, "Invalid source path"},
      {"an ISO image that is not there",
       [&] {
         return engine.Call<int32_t>("BurnISO", PathText(missing).c_str(), static_cast<const uint8_t*>(options.data()));
       },
       "Invalid source path: " + missing.string()},
  };
  for (const FailingCall& call : calls) {
    SCOPED_TRACE(call.Name);
    EXPECT_EQ(call.Run(), 8);
    EXPECT_EQ(Utf8(Text(8)), call.Said);
  }
}

// A boot image gone since it was set is named as a project file gone is, whether it went
// before Prepare or between Prepare and Burn.
TEST_F(HostileFilesTest, AGoneBootImageIsNamed) {
  struct Case {
    const char* When;
    bool BeforePrepare;
  };
  const Case cases[] = {{"before Prepare", true}, {"between Prepare and Burn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.When);
    ASSERT_EQ(Start(kOneWriter), 0);
    const fs::path boot = WriteSource("boot.img", RandomBytes(4096, 12));
    ChangeOptions([&](uint8_t* options) {
      rec::PutU8(options, rec::options::Bootable, 1);
      rec::PutText(options, rec::options::BootImage, U16(boot.string()), 259);
    });
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
    if (c.BeforePrepare) fs::remove(boot);
    const int32_t prepared = engine.Call<int32_t>("Prepare");
    if (!c.BeforePrepare) {
      ASSERT_EQ(prepared, 0);
      fs::remove(boot);
    }
    EXPECT_EQ(c.BeforePrepare ? prepared : engine.Call<int32_t>("Burn"), 8);
    EXPECT_EQ(Utf8(Text(8)), "Invalid source path: " + boot.string());
    engine.Call<int32_t>("DeInitialize");
  }
}

// A sub-folder swapped for a link to another folder after the add looked at it
// and before it enters it is left out: nothing the link leads to goes in.
TEST_F(HostileFilesTest, AFolderSwappedForALinkDuringAnAddIsLeftOut) {
  ASSERT_EQ(Start(kOneWriter), 0);
  struct Swap {
    fs::path Folder, Elsewhere;
    std::vector<std::u16string> Added;
  };
  Swap swap{root / "src" / "album" / "b", root / "elsewhere", {}};
  WriteSource("album/a.txt", "first");
  WriteSource("album/b/own.txt", "own");
  fs::create_directories(swap.Elsewhere);
  std::ofstream(swap.Elsewhere / "secret.txt") << "not for the disc";
  // The add reports a.txt before it enters b: the swap lands between the two.
  engine.Call<int32_t>(
      "SetAddFileEventCallback",
      +[](const char16_t* path, const char16_t*, const char16_t*, const char16_t*, double, double, void* user) {
        auto& seen = *static_cast<Swap*>(user);
        seen.Added.emplace_back(path);
        if (seen.Added.size() > 1) return;
        fs::remove_all(seen.Folder);
        fs::create_directory_symlink(seen.Elsewhere, seen.Folder);
      },
      static_cast<void*>(&swap));
  ASSERT_EQ(CreateProject(ptData), 0);
  AddDir(root / "src" / "album", u"\\", 2);
  EXPECT_EQ(swap.Added, std::vector<std::u16string>{u"\\album\\a.txt"});
  EXPECT_TRUE(fs::exists(swap.Elsewhere / "secret.txt"));
}

}  // namespace
}  // namespace qeltest
