#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "EngineFixture.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

class DrivesTest : public EngineTest {};

TEST_F(DrivesTest, ListsTheConfiguredDrivesAndTheImageDeviceFirst) {
  ASSERT_EQ(Start("[Drive E]\nProduct=Writer One\n[Drive G]\nVendor=ACME\nProfile=reader\nMedium=DVD-ROM\n"
                  "Status=complete\n",
                  true),
            0);
  std::vector<char16_t> table(rec::device_list::Size / 2);
  int32_t count = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{0}), 0);
  ASSERT_EQ(count, 3);
  auto entry = [&](int i) {
    return rec::GetText(reinterpret_cast<uint8_t*>(table.data()), rec::device_list::Entry(i));
  };
  EXPECT_EQ(entry(0)[0], u'Z') << "the image device is entry 1";
  EXPECT_EQ(entry(1).substr(0, 2), u"E:");
  EXPECT_NE(entry(1).find(u"Writer One"), std::u16string::npos);
  EXPECT_EQ(entry(2)[0], u'G');

  ASSERT_EQ(engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{1}), 0);
  EXPECT_EQ(count, 2) << "the reader is left out when only writers are asked for";
}

TEST_F(DrivesTest, CapabilitiesFollowTheProfile) {
  ASSERT_EQ(Start("[Drive E]\nProfile=ReadCDR,WriteCDR,CDTextWrite\n"), 0);
  int32_t handle = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetDeviceCapabilitiesHandle", int32_t{1}, &handle), 0);
  struct Case {
    uint32_t First, Second;
    uint8_t Expected;
  };
  const Case cases[] = {{0x1, 0, 1}, {0x80000, 0, 1}, {0x100000, 0, 0}, {27, 0xFFFF, 1}, {0, 0x80, 0}};
  for (const Case& c : cases) {
    uint8_t flag = 9;
    engine.Call<int32_t>("AnalyseDeviceCapability", handle, c.First, c.Second, &flag);
    EXPECT_EQ(flag, c.Expected) << c.First << "/" << c.Second;
  }
  EXPECT_EQ(engine.Call<int32_t>("ReleaseDeviceCapabilities", handle), 0);
}

TEST_F(DrivesTest, MediumInformationDescribesTheBlankMedium) {
  ASSERT_EQ(Start(kOneWriter), 0);
  std::vector<uint8_t> medium = Medium(-1);
  EXPECT_EQ(rec::GetText(medium.data(), rec::medium::MediumType), u"DVD+RW");
  EXPECT_EQ(rec::GetU8(medium.data(), rec::medium::Status), 0);
  EXPECT_EQ(rec::GetI32(medium.data(), rec::medium::LastSession), 0);
  EXPECT_EQ(rec::GetU8(medium.data(), rec::medium::TypeCode), 10);
  EXPECT_DOUBLE_EQ(rec::GetF64(medium.data(), rec::medium::FreeSize),
                   rec::GetF64(medium.data(), rec::medium::MediumSize));
}

// The three calls the job window makes directly, in kB/s of the medium's family.
TEST_F(DrivesTest, BurnSpeedsComeFromTheDriveAndItsMedium) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nSpeeds=2,16,4,8\n"), 0);
  int32_t fastest = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetMaxBurnSpeed", int32_t{-1}, &fastest), 0);
  EXPECT_EQ(fastest, 16 * 1385);
  float factor = 0;
  ASSERT_EQ(engine.Call<int32_t>("ConvertSpeedFromKBPerSec", fastest, &factor), 0);
  EXPECT_FLOAT_EQ(factor, 16.0f);
  EXPECT_NE(engine.Call<int32_t>("ConvertSpeedFromKBPerSec", int32_t{0}, &factor), 0);

  struct Case {
    int32_t Room;
    std::vector<int32_t> Speeds;
  };
  const Case cases[] = {{20, {16 * 1385, 8 * 1385, 4 * 1385, 2 * 1385}}, {2, {16 * 1385, 8 * 1385}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Room);
    std::vector<uint8_t> records(20 * rec::speed::Size, 0xEE);
    int32_t count = c.Room;
    ASSERT_EQ(engine.Call<int32_t>("GetPossibleBurnSpeeds", int32_t{-1}, records.data(), &count), 0);
    std::vector<int32_t> speeds;
    for (int32_t i = 0; i < count; ++i)
      speeds.push_back(rec::GetI32(records.data() + i * rec::speed::Size, rec::speed::KBPerSec));
    EXPECT_EQ(speeds, c.Speeds);
    EXPECT_EQ(records[static_cast<std::size_t>(count) * rec::speed::Size], 0xEE) << "nothing written beyond";
  }
}

TEST_F(DrivesTest, CorruptConfigurationFailsInitialisationWithItsText) {
  const char* corrupt[] = {
      "[Drive E]\nMedium=FLOPPY\n",
      "[Drive E]\nSpeeds=fast\n",
      "[Drive E]\nWriteRate=fast\n",
      "[Drive E]\nWriteRate=-16\n",
      "Vendor=X\n",
      "[Drive E]\n[Drive E]\n",
      "[Drive 7]\n",
      "[Drive E]\nProfile=ReadEverything\n",
      "[Drive E]\nMedium=CD-R\nCapacity=400000\n",
      "[Drive E]\nCapacity=400000\nMedium=CD-R\n",
      "[Drive E]\nCapacity=2000000000000\n",
      "[Drive E]\nCapacity=99999999999999999999\n",
  };
  for (const char* text : corrupt) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Start(text), 31);
    std::u16string message = Text(31);
    EXPECT_NE(message.find(u"drive configuration"), std::u16string::npos);
    EXPECT_NE(message.find(u"line"), std::u16string::npos);
  }
}

TEST_F(DrivesTest, ADamagedMediumStateFileIsReportedAndKept) {
  const char* damaged[] = {
      "Kind=DVD+RW\nStatus=banana\n", "Kind=DVD+RW\nSectorSize=0\n", "Kind=DVD+RW\nSession=-5,10,1,1\n",
      "Kind=DVD+RW\nWhat=ever\n", "",
      // Sessions and tracks beyond the medium, that is negative free space.
      "Kind=DVD+RW\nCapacity=2295104\nSession=0,2295105,1,1\nTrack=1,1,0,2295105,1,1,3\n",
      "Kind=DVD+RW\nCapacity=1000\nSession=990,20,1,1\nTrack=1,1,990,20,1,1,3\n",
      // Sizes whose sums or byte counts overflow 64 bits.
      "Kind=DVD+RW\nCapacity=2295104\nSession=9223372036854775800,100,1,1\nTrack=1,1,0,10,1,1,3\n",
      "Kind=DVD+RW\nCapacity=99999999999999999999\n", "Kind=DVD+RW\nCapacity=4611686018427387904\n",
      // A medium larger than its kind, a session naming no track, sectors outside the media folder.
      "Kind=CD-R\nCapacity=2295104\n", "Kind=DVD+RW\nCapacity=2295104\nSession=0,10,1,1\n",
      "Kind=DVD+RW\nCapacity=2295104\nSectors=../E.img\n"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    std::ofstream(root / "media" / "E.medium") << text;
    ASSERT_EQ(Start(kOneWriter), 0);
    std::vector<uint8_t> medium(rec::medium::Size);
    EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data()), 39);
    EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 39);
    EXPECT_EQ(Text(39), u"The medium's state file is damaged");
    char16_t device[100] = {};
    ASSERT_EQ(engine.Call<int32_t>("GetErrorDeviceName", device, int32_t{100}), 0);
    EXPECT_EQ(std::u16string(device).substr(0, 2), u"E:");
    std::ifstream file(root / "media" / "E.medium");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
    engine.Call<int32_t>("DeInitialize");
  }
}

// Another program may put a pipe where the engine keeps its own files: each is refused with its
// text, the configuration's naming it, and neither holds the engine (run in a child, at a limit).
TEST_F(DrivesTest, AConfigurationOrStateFileThatIsAPipeIsRefusedWithoutWaiting) {
  struct Case {
    const char* What;
    fs::path Pipe;
    int32_t Code;
    std::string Told;
  };
  const fs::path config = root / "drives.ini", state = root / "media" / "E.medium";
  const Case cases[] = {
      {"the drive configuration", config, 31,
       "The drive configuration file is invalid: " + config.string() + ": not a regular file"},
      {"the medium's state file", state, 39, "The medium's state file is damaged"},
  };
  const fs::path told = root / "told.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    sandbox.UseDrives(kOneWriter);
    sandbox.Announce();
    fs::remove(c.Pipe);
    ASSERT_EQ(mkfifo(c.Pipe.c_str(), 0600), 0);
    pid_t child = fork();
    if (child == 0) {
      int32_t code = engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0});
      std::vector<uint8_t> medium(rec::medium::Size);
      if (code == 0) code = engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data());
      const std::u16string text = Text(code);
      std::ofstream(told) << code << ": " << std::string(text.begin(), text.end());
      _exit(0);
    }
    ASSERT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(30)), 0) << "-1: held at the limit";
    EXPECT_EQ(test_support::FileText(told.string()), std::to_string(c.Code) + ": " + c.Told);
    fs::remove(c.Pipe);
  }
}

// A window asks for the medium several times in a row; the state file is read once for all of
// them, and read again as soon as another program has changed it.
TEST_F(DrivesTest, TheStateFileIsReadOnceUntilItChanges) {
  ASSERT_EQ(Start(kOneWriter), 0);
  Medium(-1);
  const fs::path state = root / "media" / "E.medium";
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Closes are watched too: the kernel folds an event into an identical one still unread.
  ASSERT_GE(inotify_add_watch(watch, state.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  const auto opens = [&] {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        count += (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return count;
  };
  const auto kind = [&] {
    const std::u16string text = rec::GetText(Medium(-1).data(), rec::medium::MediumType);
    return std::string(text.begin(), text.end());
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kind(), "DVD+RW");
  EXPECT_EQ(opens(), 1);
  close(watch);

  struct Change {
    const char* Name;
    bool Replaced;
    const char* Kind;
  };
  const Change changes[] = {{"replaced by a renamed file", true, "CD-RW"}, {"rewritten in place", false, "DVD-RW"}};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    const fs::path written = change.Replaced ? fs::path(state.string() + ".new") : state;
    std::ofstream(written) << "Kind=" << change.Kind << "\nCapacity=1000\nStatus=0\nSectorSize=2048\n";
    if (change.Replaced) fs::rename(written, state);
    EXPECT_EQ(kind(), change.Kind);
  }
}

// The profile decides what a drive writes, not only which drives are listed as writers: a
// reader and a CD writer holding a DVD+RW refuse every write to it, whichever drive was chosen.
TEST_F(DrivesTest, ADriveWritesOnlyTheMediaItsProfileWrites) {
  ASSERT_EQ(Start("[Drive E]\nProfile=reader\nMedium=DVD+RW\n"
                  "[Drive F]\nProfile=ReadCDR,ReadDVD,WriteCDR,WriteCDRW\nMedium=DVD+RW\n"
                  "[Drive G]\nProfile=ReadDVD,WriteDVDRWPlus\nMedium=DVD+RW\n"),
            0);
  constexpr int32_t kCannotWrite = 44;
  const fs::path file = WriteSource("a.txt", "a");
  std::vector<uint8_t> options(rec::options::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetOptions", options.data()), 0);
  struct Case {
    char16_t Letter;
    int32_t Expected;
  };
  for (const Case& c : {Case{u'E', kCannotWrite}, Case{u'F', kCannotWrite}, Case{u'G', 0}}) {
    SCOPED_TRACE(static_cast<char>(c.Letter));
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", c.Letter), 0);
    ASSERT_EQ(CreateProject(2), 0);
    ASSERT_EQ(AddFile(file, u"\\"), 0);
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), c.Expected);
    if (c.Expected == 0) continue;
    EXPECT_EQ(engine.Call<int32_t>("BurnISO", file.u16string().c_str(), static_cast<const uint8_t*>(options.data())),
              kCannotWrite);
    EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), kCannotWrite);
    EXPECT_EQ(Text(kCannotWrite), u"The drive cannot write this kind of medium");
  }
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  EXPECT_EQ(engine.Call<int32_t>("Burn"), kCannotWrite) << "prepared for G, burnt to E";
  for (char16_t letter : {u'E', u'F', u'G'}) {
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", letter), 0);
    EXPECT_EQ(rec::GetI32(Medium(-2).data(), rec::medium::LastSession), 0) << static_cast<char>(letter);
  }
  ASSERT_EQ(engine.Call<int32_t>("MultiDeviceDialog"), 0);
  char16_t chosen[8] = {};
  int32_t count = 8;
  ASSERT_EQ(engine.Call<int32_t>("GetBurnDevice", chosen, &count), 0);
  EXPECT_EQ(std::u16string(chosen, static_cast<std::size_t>(count)), u"FG") << "every writer, not the reader";
}

// A media folder the engine cannot make or write in is named, with the configuration line naming
// it (the default folder with the read or write error's code).
TEST_F(DrivesTest, AnUnusableMediaFolderIsNamedWithItsConfigurationLine) {
  const fs::path file = WriteSource("plain.txt", "not a folder");
  for (const fs::path& folder : {file, file / "media"}) {
    SCOPED_TRACE(folder.string());
    std::ofstream(root / "drives.ini") << "[Drive E]\nMedium=DVD+RW\n\n[Media]\nFolder=" << folder.string() << "\n";
    sandbox.Announce();
    EXPECT_EQ(engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}), 31);
    const std::u16string text = Text(31);
    EXPECT_NE(text.find(U16((root / "drives.ini").string() + ": line 5: the media folder " + folder.string() +
                            " cannot be used: ")),
              std::u16string::npos)
        << std::string(text.begin(), text.end());
  }
  setenv("XDG_CONFIG_HOME", (root / "noconfig").c_str(), 1);
  setenv("XDG_DATA_HOME", file.c_str(), 1);
  unsetenv("QELVARON_DRIVES");
  EXPECT_EQ(engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}), 32);
  EXPECT_NE(Text(32).find(U16("the media folder " + (file / "Qelvaron" / "media").string() + " cannot be used: ")),
            std::u16string::npos);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

// What a child without HOME found wrong, by its exit status.
enum HomelessOutcome { hoRight, hoNotStarted, hoPlantedUsed, hoHomeUnused, hoMadeInTmp, hoNoNamespace = 77 };

// In a mount namespace of its own, where /tmp and the password database's home
// are empty file systems, starts the engine without HOME: a drive
// configuration planted in /tmp names drive H, the one in the home drive G.
int StartHomeless(Library& engine) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return hoNoNamespace;
  const fs::path home = found->pw_dir;
  if (home == "/" || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/tmp", "tmpfs", 0, nullptr) != 0 || mount("tmpfs", home.c_str(), "tmpfs", 0, nullptr) != 0)
    return hoNoNamespace;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QELVARON_DRIVES"}) unsetenv(variable);
  for (const auto& [folder, drives] :
       {std::pair{fs::path("/tmp"), "[Drive H]\nProduct=Planted\n"}, std::pair{home, "[Drive G]\nProduct=Own\n"}}) {
    fs::create_directories(folder / ".config" / "Qelvaron");
    std::ofstream(folder / ".config" / "Qelvaron" / "drives.ini") << drives;
  }
  if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) != 0) return hoNotStarted;
  std::vector<char16_t> table(rec::device_list::Size / 2);
  int32_t count = 0;
  engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{0});
  std::u16string letters;
  for (int i = 0; i < count; ++i)
    letters += rec::GetText(reinterpret_cast<uint8_t*>(table.data()), rec::device_list::Entry(i)).substr(0, 1);
  engine.Call<int32_t>("DeInitialize");
  if (letters.find(u'H') != std::u16string::npos) return hoPlantedUsed;
  if (letters.find(u'G') == std::u16string::npos) return hoHomeUnused;
  return fs::exists("/tmp/.local") || !fs::is_directory(home / ".local/share/Qelvaron/media") ? hoMadeInTmp : hoRight;
}

TEST_F(DrivesTest, WithoutHomeTheHomeFolderIsThePasswordDatabases) {
  pid_t child = fork();
  if (child == 0) _exit(StartHomeless(engine));
  const int status = test_support::WaitWithLimit(child, std::chrono::seconds(60));
  if (status == hoNoNamespace) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
  EXPECT_NE(status, hoNotStarted) << "the engine started with the home of the password database";
  EXPECT_NE(status, hoPlantedUsed) << "the drive configuration in /tmp was used";
  EXPECT_NE(status, hoHomeUnused) << "the drive configuration in the home was not used";
  EXPECT_NE(status, hoMadeInTmp) << "the media folder was made in /tmp, not in the home";
  EXPECT_EQ(status, hoRight);
}

// A folder variable that is no absolute path names no folder of the person's: the engine started
// from another folder (where other users may write) takes neither a drive configuration planted
// there nor makes its media there, and its drives stay the same once the program changes folder.
// Each row starts the engine in a mount namespace of its own, where the password database's home
// is an empty file system holding the person's configuration (drive G); the folder the engine
// starts in holds planted ones (drive H) at the relative names. With HOME relative the home is
// the password database's, as without HOME.
TEST_F(DrivesTest, ARelativeHomeOrDataOrConfigFolderIsNotTakenFromTheCurrentFolder) {
  const fs::path started = root / "started", told = root / "told.txt";
  for (const std::string variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
    SCOPED_TRACE(variable);
    fs::remove_all(started);
    for (const fs::path& planted : {started / "rel" / "Qelvaron", started / "rel" / ".config" / "Qelvaron"}) {
      fs::create_directories(planted);
      std::ofstream(planted / "drives.ini") << "[Drive H]\nProduct=Planted\n";
    }
    const pid_t child = fork();
    if (child == 0) {
      std::vector<char> buffer(16384);
      passwd entry{};
      passwd* found = nullptr;
      if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) _exit(77);
      const fs::path home = found->pw_dir;
      if (home == "/" || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", home.c_str(), "tmpfs", 0, nullptr) != 0)
        _exit(77);
      fs::create_directories(home / ".config" / "Qelvaron");
      std::ofstream(home / ".config" / "Qelvaron" / "drives.ini") << "[Drive G]\nProduct=Own\n";
      for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QELVARON_DRIVES"}) unsetenv(variable);
      setenv("HOME", home.c_str(), 1);
      setenv(variable.c_str(), "rel", 1);
      fs::current_path(started);
      std::string outcome;
      if (int32_t code = engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}); code != 0) {
        outcome = "Initialize answered " + std::to_string(code);
      } else {
        std::vector<char16_t> table(rec::device_list::Size / 2);
        int32_t count = 0;
        engine.Call<int32_t>("GetDevices", table.data(), &count, uint8_t{0});
        for (int i = 0; i < count; ++i)
          outcome += std::string(1, static_cast<char>(rec::GetText(reinterpret_cast<uint8_t*>(table.data()),
                                                                   rec::device_list::Entry(i))[0]));
        if (fs::exists(started / "rel" / "Qelvaron" / "media") || fs::exists(started / "rel" / ".local"))
          outcome += ", media made in the folder started in";
        fs::current_path("/");
        std::vector<uint8_t> medium(rec::medium::Size);
        if (int32_t code = engine.Call<int32_t>("GetMediumInformation", int32_t{1}, medium.data()); code != 0)
          outcome += ", the medium answered " + std::to_string(code) + " once the program changed folder";
        engine.Call<int32_t>("DeInitialize");
        if (!fs::is_directory(home / ".local" / "share" / "Qelvaron" / "media")) outcome += ", no media in the home";
      }
      std::ofstream(told) << outcome;
      _exit(0);
    }
    const int status = test_support::WaitWithLimit(child, std::chrono::seconds(60));
    if (status == 77) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(test_support::FileText(told.string()), "G");
  }
}

// A relative media folder in the drive configuration lies beside the configuration file, not in
// the folder the engine starts in, and stays the same once the program changes folder: the medium
// is then still there. So for a configuration file named by a relative path.
TEST_F(DrivesTest, ARelativeMediaFolderLiesBesideTheConfigurationFile) {
  struct Case {
    const char* Folder;   // as the configuration names it
    bool RelativeDrives;  // QELVARON_DRIVES names the file from the folder started in
    const char* Made;     // where the media folder must be, from the test's folder
  };
  const Case cases[] = {{"media-here", false, "conf/media-here"},
                        {"./deeper/media", false, "conf/deeper/media"},
                        {"../beside/media", false, "beside/media"},
                        {"media-here", true, "conf/media-here"}};
  const fs::path started = root / "started", elsewhere = root / "elsewhere", before = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Folder) + (c.RelativeDrives ? ", the file named relatively" : ""));
    for (const fs::path& folder : {started, elsewhere, root / "conf", root / "beside"}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    std::ofstream(root / "conf" / "drives.ini") << "[Media]\nFolder=" << c.Folder << "\n[Drive E]\nMedium=DVD+RW\n";
    setenv("QELVARON_DRIVES", c.RelativeDrives ? "../conf/drives.ini" : (root / "conf" / "drives.ini").c_str(), 1);
    fs::current_path(started);
    const int32_t initialized = engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0});
    fs::current_path(elsewhere);
    std::vector<uint8_t> medium(rec::medium::Size);
    const int32_t looked = engine.Call<int32_t>("GetMediumInformation", int32_t{1}, medium.data());
    const std::u16string why = Text(initialized);
    engine.Call<int32_t>("DeInitialize");
    fs::current_path(before);
    EXPECT_EQ(initialized, 0) << std::string(why.begin(), why.end());
    EXPECT_EQ(looked, 0) << "the medium once the program changed folder";
    EXPECT_TRUE(fs::exists(root / c.Made / "E.medium"));
    EXPECT_TRUE(fs::is_empty(started)) << "nothing is made in the folder started in";
  }
}

TEST_F(DrivesTest, ExportsRefuseWorkBeforeInitialisationButGetTextAnswers) {
  int32_t type = 0;
  EXPECT_EQ(engine.Call<int32_t>("GetProjectType", &type), 5);
  EXPECT_EQ(Text(171), u"Too long directory nesting, maximum is 8 directory levels");
}

TEST_F(DrivesTest, DefaultSetIsOneBlankRewritableWriter) {
  setenv("XDG_CONFIG_HOME", (root / "noconfig").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  unsetenv("QELVARON_DRIVES");
  ASSERT_EQ(engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}), 0);
  std::vector<uint8_t> medium = Medium(1);
  EXPECT_EQ(rec::GetText(medium.data(), rec::medium::MediumType), u"BD-RE");
  EXPECT_EQ(rec::GetU8(medium.data(), rec::medium::Status), 0);
  EXPECT_TRUE(fs::exists(root / "data" / "Qelvaron" / "media" / "E.medium"));
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace qeltest
