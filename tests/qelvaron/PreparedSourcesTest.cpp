// What Prepare and Burn make of sources as they lie on the PC: raw projects and adds on a share that
// stopped answering, sources no longer files, boot images changed after Prepare, and the paths the
// engine names in its warnings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShareFixture.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace prepared_sources_test {

class PreparedSourcesTest : public ShareFixture {
 protected:
  std::optional<std::string> InChild(const std::function<std::string()>& work) {
    return BurnFixture::InChild(work, 90);
  }

  // One raw track of `sectors` 2352-byte sectors from the start of the project's raw data file.
  static std::vector<uint8_t> OneRawTrack(int32_t sectors) {
    std::vector<uint8_t> row(rec::raw_track::Size, 0);
    rec::PutI32(row.data(), rec::raw_track::Number, 1);
    rec::PutI32(row.data(), rec::raw_track::Index, 1);
    rec::PutI32(row.data(), rec::raw_track::Length, sectors);
    return row;
  }

  // The source `name` written afresh, the earlier sources and the pseudo drive's disc gone.
  fs::path FreshSource(const std::string& name, const std::string& bytes) {
    fs::remove_all(root / "src");
    fs::remove(root / "disc");
    return WriteSource(name, bytes);
  }

  // Sets the file's modification time to `seconds` past the epoch: what utimensat answered.
  static int SetModified(const fs::path& file, time_t seconds) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    return utimensat(AT_FDCWD, file.c_str(), times, 0);
  }

  // The engine started over the pseudo drive's disc, its jobs recorded: what Start answered.
  int32_t StartRecordedOnPseudoDisc() {
    const int32_t started = Start(PseudoDrive(root / "disc"));
    if (started == 0) recorder.Register(engine);
    return started;
  }

  // A data project of the share's folder, slow.bin and `more` of 4096 bytes each, the share
  // stopping to answer even a look once they were added: "" once so, else the step that failed.
  std::string FolderAddedFromAStuckShare(std::optional<HungShare>& hung, const fs::path& share, const fs::path& hang,
                                         const std::vector<std::string>& more) {
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096, more); !failed.empty()) return failed;
    CreateProject(ptData);
    if (AddDir(share, u"\\") != 0) return "not added";
    std::ofstream(hang) << "stop";
    return "";
  }

  void SetBootImage(const fs::path& image) {
    ChangeOptions([&](uint8_t* options) {
      rec::PutU8(options, rec::options::Bootable, 1);
      rec::PutText(options, rec::options::BootImage, FileNameToString(image.string()), 259);
    });
  }

  // The information texts as the engine gives them, each UTF-16 unit kept.
  struct Infos {
    std::mutex Mutex;
    std::vector<std::u16string> Texts;
  };
  // The texts, one a line, each unit outside ASCII as \uXXXX.
  static std::string Listed(const std::vector<std::u16string>& texts) {
    std::string listed;
    for (const std::u16string& text : texts) {
      listed += "\n";
      for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7f) listed += static_cast<char>(unit);
        else {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
          listed += escaped;
        }
      }
    }
    return listed;
  }
  void RecordInfos(Infos& infos) {
    engine.Call<int32_t>(
        "SetInfoTextEventCallback",
        +[](const char16_t* text, int32_t, void* user) {
          auto& seen = *static_cast<Infos*>(user);
          std::lock_guard lock(seen.Mutex);
          seen.Texts.emplace_back(text);
        },
        int32_t{0}, static_cast<void*>(&infos));
  }
};

// A raw project's data file lies on a share that stops answering (an image kept on a network
// drive): Prepare, or Burn after it, looks at the file and waits; Abort answers and ends the wait
// (code 33), as it does for a data project's files, so that the program's window and every other
// export do not wait for good.
TEST_F(PreparedSourcesTest, AbortEndsPrepareOrBurnOfARawProjectWhoseFileLiesOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"Prepare", "Burn"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (!OwnMounts()) return "no mount namespace";
      HungShare hung(share, 2352 * 40, hang, true);
      if (!hung.Mounted()) return "no fuse";
      if (Start("[Drive E]\nMedium=CD-R\nStatus=blank\n") != 0) return "not started";
      recorder.Register(engine);
      CreateProject(ptRaw);
      if (AddFile(share / "slow.bin", u"") != 0) return "not added";
      const std::vector<uint8_t> row = OneRawTrack(40);
      if (engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(row.data()), int32_t{1}) != 0)
        return "no raw structure";
      if (name == "Burn" && engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      std::ofstream(hang) << "stop";
      return AbortWhileItWaits(name, [&] { return engine.Call<int32_t>(name.c_str()); });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// The person adds a file or a folder from a share that has stopped answering: the add waits for
// the share. Abort answers meanwhile and ends the add (code 33), so that the program's window,
// which calls every export, does not wait for good.
TEST_F(PreparedSourcesTest, AbortEndsAnAddFromAShareThatStoppedAnswering) {
  const char* const exports[] = {"AddFile", "AddDir"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      std::optional<HungShare> hung;
      if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096); !failed.empty()) return failed;
      recorder.Register(engine);
      CreateProject(ptData);
      std::ofstream(hang) << "stop";
      return AbortWhileItWaits(
          name, [&] { return name == "AddFile" ? AddFile(share / "slow.bin", u"\\") : AddDir(share, u"\\"); });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// A project's file that is no longer a regular file when Prepare looks at it, through a link that
// leads to a device, to itself, or through another link to a pipe: Prepare names it (code 8) and
// never opens it.
TEST_F(PreparedSourcesTest, ASourceLeadingToNoFileWhenPreparedIsNamed) {
  struct Case {
    const char* What;
    std::function<void(const fs::path& source)> Put;
  };
  const Case cases[] = {
      {"a link to a device", [](const fs::path& source) { fs::create_symlink("/dev/zero", source); }},
      {"a link to itself", [](const fs::path& source) { fs::create_symlink(source.filename(), source); }},
      {"a link to a link to a pipe",
       [](const fs::path& source) {
         const fs::path pipe = source.parent_path() / "pipe";
         ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
         fs::create_symlink(pipe, source.parent_path() / "hop");
         fs::create_symlink("hop", source);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    const fs::path source = WriteSource("changed.bin", "a file when added");
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (Start(kOneWriter) != 0) return "not started";
      recorder.Register(engine);
      CreateProject(ptData);
      AddFile(WriteSource("kept.txt", "kept"), u"\\");
      if (AddFile(source, u"\\") != 0) return "not added";
      fs::remove(source);
      c.Put(source);
      const int32_t prepared = engine.Call<int32_t>("Prepare");
      return std::to_string(prepared) + " " + Utf8(Text(prepared));
    });
    if (!Told(told, "8 Invalid source path: " + source.string(), "Prepare did not return")) return;
  }
}

// The boot image is removed, or replaced by a pipe, or written again in place to its size, between
// Prepare and Burn: Burn refuses it, naming the boot image (code 8), or the burn names it, as for
// a project's file; it never waits on a pipe nor writes bytes Prepare never saw.
TEST_F(PreparedSourcesTest, ABootImageChangedAfterPrepareIsNamed) {
  const std::string seen = RandomBytes(4096, 31), other = RandomBytes(4096, 32);
  struct Case {
    const char* What;
    std::function<void(const fs::path& boot)> Change;
  };
  const Case cases[] = {
      {"removed", [](const fs::path& boot) { fs::remove(boot); }},
      {"replaced by a pipe",
       [](const fs::path& boot) {
         fs::remove(boot);
         mkfifo(boot.c_str(), 0644);
       }},
      {"written again in place",
       [&](const fs::path& boot) {
         std::ofstream(boot, std::ios::binary | std::ios::in | std::ios::out) << other;
         SetModified(boot, 1'200'000'000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path boot = FreshSource("boot.img", seen);
    ASSERT_EQ(SetModified(boot, 1'000'000'000), 0);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (StartRecordedOnPseudoDisc() != 0) return "not started";
      SetBootImage(boot);
      CreateProject(ptData);
      AddFile(WriteSource("f.txt", "f"), u"\\");
      if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      c.Change(boot);
      if (const int32_t burn = StartJob("Burn"); burn != 0) return "named: " + Utf8(Text(burn));
      if (!recorder.WaitDone()) return "the burn never ended";
      const std::string done = DoneText("burndone:");
      if (!done.empty()) return "named: " + done;
      return ReadAll(root / "disc").find(other) == std::string::npos ? "written as seen" : "written with other bytes";
    });
    ASSERT_TRUE(told) << "the child never ended";
    EXPECT_TRUE(told->find(boot.string()) != std::string::npos || *told == "written as seen") << *told;
  }
}

// A folder added holds entries the add leaves out or renames, whose names are not UTF-8 (a Latin-1
// name from an old archive): each warning names the entry's path with its own bytes, as the
// platform lists such names, so the program can show and find the very file.
TEST_F(PreparedSourcesTest, AWarningOfAnAddedFolderNamesTheEntryByItsOwnBytes) {
  const fs::path folder = root / "src" / "odd";
  WriteSource("odd/caf\xe9.txt", "latin");
  fs::create_symlink("nowhere", folder / "gone\xe9");
  ASSERT_EQ(mkfifo((folder / "pipe\xe9").c_str(), 0644), 0);
  ASSERT_EQ(Start(kOneWriter), 0);
  Infos infos;
  RecordInfos(infos);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(folder, u"\\"), 0);
  for (const char* name : {"caf\xe9.txt", "gone\xe9", "pipe\xe9"}) {
    SCOPED_TRACE(name);
    const std::string path = (folder / name).string();
    std::lock_guard lock(infos.Mutex);
    const bool named = std::any_of(infos.Texts.begin(), infos.Texts.end(), [&](const std::u16string& text) {
      return text.ends_with(u": " + FileNameToString(path));
    });
    EXPECT_TRUE(named) << "no warning ends with the entry's path; warned:" << Listed(infos.Texts);
  }
}

// The order the program gives while the image is laid out comes after Prepare's look at the
// sources; the share holding a project's file stops answering then. The layout takes what the look
// saw, so Prepare answers for a project of any kind (a UDF volume's layout reads the session's
// first sectors ahead), and so does Abort.
class ShareStoppedWhileArrangedTest : public PreparedSourcesTest {};

TEST_F(ShareStoppedWhileArrangedTest, PrepareOfAnyDataProjectAnswersWhenTheShareStopsAfterItsLook) {
  struct Case {
    const char* What;
    int32_t Type;
  };
  const Case cases[] = {{"ISO 9660", ptData}, {"UDF", 6}, {"ISO 9660 and UDF", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      std::optional<HungShare> hung;
      if (std::string failed = StartStoppingTheShareOnOrder(hung, share, hang); !failed.empty()) return failed;
      CreateProject(c.Type);
      AddFile(WriteSource("a.txt", "a"), u"\\");
      if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
      return AbortWhileItWaits("Prepare", [&] { return engine.Call<int32_t>("Prepare"); });
    });
    if (!Told(told, "Abort answered 0, Prepare 0", "the child never ended")) return;
    EXPECT_TRUE(fs::exists(hang)) << "the order was not asked for";
  }
}

// The program is started from one folder with a relative drive configuration whose media folder
// is relative too, then changes folder (a file dialog, a project opened elsewhere): the media
// folder stays the one beside the configuration file.
TEST_F(PreparedSourcesTest, ARelativeMediaFolderStaysBesideTheConfigurationAfterTheProgramChangesFolder) {
  const fs::path started = root / "started", elsewhere = root / "elsewhere";
  fs::create_directories(started / "conf");
  fs::create_directories(elsewhere);
  std::ofstream(started / "conf" / "drives.ini") << "[Media]\nFolder=media\n" << kOneWriter;
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (chdir(started.c_str()) != 0) return "no start folder";
    setenv("QELVARON_DRIVES", "conf/drives.ini", 1);
    if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) != 0) return "not started";
    if (chdir(elsewhere.c_str()) != 0) return "no other folder";
    recorder.Register(engine);
    if (BurnOnto(u'E', "f.txt", "f") != "") return "not burnt";
    return fs::exists(started / "conf" / "media" / "E.medium") ? "beside the configuration" : "elsewhere";
  });
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_EQ(*told, "beside the configuration");
  EXPECT_FALSE(fs::exists(elsewhere / "conf")) << "nothing made in the folder changed to";
}

// An audio project's track lies on a share that stops answering once added (the person's music
// on a network drive): Prepare, or Burn after it, reads the track and waits; Abort answers and
// ends the wait (code 33), as for a data project's files.
TEST_F(PreparedSourcesTest, AbortEndsPrepareOrBurnOfAnAudioProjectWhoseTrackLiesOnAShareThatStoppedAnswering) {
  struct Case {
    const char* What;
    const char* Export;
    bool LooksStop;  // else the share still answers looks at the track, not reads of it
  };
  const Case cases[] = {{"Prepare, the share answering nothing", "Prepare", true},
                        {"Prepare, the share answering looks but no reads", "Prepare", false},
                        {"Burn after Prepare", "Burn", true}};
  std::string wav = kes_test::WavHeader(2, 44100, 2352 * 4);
  wav.append(2352 * 4, '\x11');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = c.Export;
    const fs::path share = ShareFolder(), hang = HangFile();
    const fs::path track = WriteSource("track.wav", wav);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (!OwnMounts()) return "no mount namespace";
      HungShare hung(share, wav.size(), hang, c.LooksStop);
      if (!hung.Mounted()) return "no fuse";
      if (Start("[Drive E]\nMedium=CD-R\nStatus=blank\n") != 0) return "not started";
      recorder.Register(engine);
      CreateProject(0);
      if (AddFile(track, u"\\") != 0) return "not added";
      if (name == "Burn" && engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      // The track's path now leads onto the share.
      if (mount((share / "slow.bin").c_str(), track.c_str(), nullptr, MS_BIND, nullptr) != 0) return "no bind mount";
      std::ofstream(hang) << "stop";
      return AbortWhileItWaits(name, [&] { return engine.Call<int32_t>(name.c_str()); });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// The media folder the configuration names cannot be used, and its path is not UTF-8: the text
// of the refused start names the folder with its own bytes, as the platform lists such names.
TEST_F(PreparedSourcesTest, AnUnusableMediaFolderWhoseNameIsNotUtf8IsNamedByItsOwnBytes) {
  const fs::path file = WriteSource(
      "m\xe9"
      "dia",
      "not a folder");
  std::ofstream(root / "drives.ini") << "[Media]\nFolder=" << file.string() << "\n" << kOneWriter;
  sandbox.Announce();
  ASSERT_EQ(engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}), 31);
  const std::u16string text = Text(31);
  EXPECT_NE(text.find(u"the media folder " + FileNameToString(file.string()) + u" cannot be used"),
            std::u16string::npos)
      << Listed({text});
}

// The journal is named by a relative path and the program changes folder after the engine started
// (a file dialog, a project opened elsewhere): every call goes on in the one journal, taken from
// the folder the engine started in, as a relative drive configuration is.
TEST_F(PreparedSourcesTest, ARelativeJournalStaysInTheFolderTheEngineStartedIn) {
  const fs::path started = root / "started", elsewhere = root / "elsewhere";
  fs::create_directories(started);
  fs::create_directories(elsewhere);
  sandbox.UseDrives(kOneWriter);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (chdir(started.c_str()) != 0) return "no start folder";
    sandbox.Announce();
    setenv("QELVARON_JOURNAL", "journal.txt", 1);
    if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) != 0) return "not started";
    if (chdir(elsewhere.c_str()) != 0) return "no other folder";
    CreateProject(ptData);
    return "";
  });
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_NE(ReadAll(started / "journal.txt").find("CreateProject"), std::string::npos) << "the call was journalled";
  EXPECT_FALSE(fs::exists(elsewhere / "journal.txt")) << "a second journal in the folder changed to";
}

// The journal lies on a share that has stopped answering even the opening of a file (a network
// drive gone away): the engine starts, and every export answers, Abort too, whatever the journal
// waits for.
TEST_F(PreparedSourcesTest, AJournalOnAShareThatStoppedAnsweringHoldsNoExport) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    HungShare hung(share, 16, hang, true);
    if (!hung.Mounted()) return "no fuse";
    std::ofstream(hang) << "stop";
    setenv("QELVARON_JOURNAL", (share / "slow.bin").c_str(), 1);
    auto called = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answer = called->get_future();
    std::thread([this, called] {
      std::vector<uint8_t> medium(rec::medium::Size);
      std::string answers = std::to_string(Start(kOneWriter));
      answers += " " + std::to_string(engine.Call<int32_t>("SetBurnDevice", u'E'));
      answers += " " + std::to_string(CreateProject(ptData));
      answers += " " + std::to_string(engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data()));
      answers += " " + std::to_string(engine.Call<int32_t>("Abort"));
      called->set_value(answers);
    }).detach();
    if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return "the exports did not return";
    return answer.get();
  });
  Told(told, "0 0 0 0 0", "the child never ended");
}

// The disc a copy or an image of a disc is to read lies on a share that has already stopped
// answering even a look at its file (the image device's media folder on a network drive): the
// export waits for the look; Abort answers meanwhile, and the export and its job end.
TEST_F(PreparedSourcesTest, AbortEndsACopyOrImageOfADiscOnAShareThatStoppedAnsweringBeforeItStarts) {
  const char* const exports[] = {"CopyDisk", "CreateImage"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(1 << 20, 7), kTwoWriters); !failed.empty()) return failed;
      engine.Call<int32_t>("SetBurnDevice", u'F');
      std::optional<HungShare> hung;
      if (std::string failed = DiscOfEOnStuckShare(hung, share, hang, true); !failed.empty()) return failed;
      std::ofstream(hang) << "stop";
      recorder.Reset();
      std::vector<uint8_t> copy(rec::copy_disk_rec::Size);
      std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
      rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16((root / "disc.iso").string()), 259);
      rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
      const std::string answered = AbortWhileItWaits(name, [&] {
        return name == "CopyDisk"
                   ? engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data()))
                   : engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
      });
      if (answered != "Abort answered 0, " + name + " 0")
        return answered == "Abort answered 0, " + name + " 33" ? "ended" : answered;
      return AbortAndWait() == "ended: Aborted by user" ? "ended" : "the job did not end";
    });
    if (!Told(told, "ended", "the child never ended")) return;
  }
}

// A project of 2,000 files, every one on a share that stops answering once they were added: the
// size asked for is one measured at once, but the look at its sources never returns, so it is
// answered without it, with what is known: the files' sectors.
TEST_F(PreparedSourcesTest, TheSizeOfTwoThousandFilesOnAShareThatStoppedAnsweringIsTheirSectors) {
  const fs::path share = ShareFolder(), hang = HangFile();
  const std::vector<std::string> more = NumberedNames(1, 2000);
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = FolderAddedFromAStuckShare(hung, share, hang, more); !failed.empty()) return failed;
    return SizeAnswered();
  });
  Told(told, std::to_string(2000 * 4096), "the child never ended");
}

// Paths whose names are not UTF-8 (Latin-1 names from an old archive) given to the exports that
// write or read a file at a path the caller chose: each reaches the file by its own bytes.
TEST_F(PreparedSourcesTest, EveryExportReachesAPathThatIsNotUtf8ByItsBytes) {
  ASSERT_NO_FATAL_FAILURE(BurnAndRead(RandomBytes(64 << 10, 41)));
  const int32_t session = OpenSession(1);
  const fs::path into = root / "into\xe9";
  fs::create_directories(into);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", FileNameToString(into.string()).c_str()), 0);
  EXPECT_TRUE(fs::exists(into / "disc.bin")) << "ImportFile";
  const fs::path iso = root / "caf\xe9.iso";
  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, FileNameToString(iso.string()), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "") << "CreateImage";
  EXPECT_TRUE(fs::exists(iso)) << "CreateImage";
  const fs::path track = root / "t\xe9.iso";
  EXPECT_EQ(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, FileNameToString(track.string()).c_str(),
                                 int32_t{1}),
            0);
  EXPECT_TRUE(fs::exists(track)) << "SaveTrackToFile";
  // The image written is burnt to the other drive and verified, the verify naming it by its own bytes.
  std::vector<std::u16string> named;
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  engine.Call<int32_t>(
      "SetVerifyFileEventCallback",
      +[](const char16_t* text, void* user) { static_cast<std::vector<std::u16string>*>(user)->emplace_back(text); },
      static_cast<void*>(&named));
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("BurnISO", FileNameToString(iso.string()).c_str(),
                                 static_cast<const uint8_t*>(options.data())),
            0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "") << "BurnISO";
  EXPECT_TRUE(std::find(named.begin(), named.end(), FileNameToString("caf\xe9.iso")) != named.end())
      << "the verify names the image by its bytes:" << Listed(named);
}

// A small file of a project of each kind is written again in place, to its size, between Prepare
// and Burn (another program saves it): the burn names it, or the disc holds the bytes Prepare saw;
// never bytes Prepare never saw.
TEST_F(PreparedSourcesTest, ASmallFileWrittenAgainAfterPrepareIsNamedInEveryKindOfDataProject) {
  struct Case {
    const char* What;
    int32_t Type;
  };
  const Case cases[] = {{"ISO 9660", ptData}, {"UDF", 6}, {"ISO 9660 and UDF", 7}};
  const std::string seen = RandomBytes(8192, 61), other = RandomBytes(8192, 62);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path source = FreshSource("small.bin", seen);
    ASSERT_EQ(SetModified(source, 1'000'000'000), 0);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (StartRecordedOnPseudoDisc() != 0) return "not started";
      CreateProject(c.Type);
      AddFile(WriteSource("a.txt", "a"), u"\\");
      if (AddFile(source, u"\\") != 0) return "not added";
      if (const int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
        return "not prepared: " + Utf8(Text(prepared));
      std::ofstream(source, std::ios::binary | std::ios::in | std::ios::out) << other;
      SetModified(source, 1'200'000'000);
      if (const int32_t burn = StartJob("Burn"); burn != 0) return "named: " + Utf8(Text(burn));
      if (!recorder.WaitDone()) return "the burn never ended";
      const std::string done = DoneText("burndone:"), disc = ReadAll(root / "disc");
      if (!done.empty()) return done.find(source.string()) != std::string::npos ? "named" : "failed: " + done;
      if (disc.find(other) != std::string::npos) return "written with bytes Prepare never saw";
      return disc.find(seen) != std::string::npos ? "written as seen" : "written without the file";
    });
    ASSERT_TRUE(told) << "the child never ended";
    EXPECT_TRUE(*told == "named" || *told == "written as seen") << *told;
  }
}

// A project's file grows to 4 GiB after it was added (another program writes it): Prepare lays the
// image out from its look at the file, so below ISO 9660 level 3 it names the file (code 41)
// rather than lay out a file that one extent cannot hold.
TEST_F(PreparedSourcesTest, AFileGrownToFourGiBAfterItWasAddedIsNamedByPrepareBelowLevelThree) {
  ASSERT_EQ(Start(PseudoDrive(root / "disc")), 0);
  std::vector<uint8_t> iso(rec::iso_info::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
  rec::PutI32(iso.data(), rec::iso_info::Level, 2);
  ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const fs::path source = WriteSource("grows.bin", "small when added");
  ASSERT_EQ(AddFile(source, u"\\"), 0);
  fs::resize_file(source, (uint64_t{4} << 30) + 1);
  const int32_t prepared = engine.Call<int32_t>("Prepare");
  EXPECT_EQ(prepared, 41) << Utf8(Text(prepared));
  fs::remove(source);
}

// A folder added with its contents, and a folder inside it, carry their sources' modification time
// in every tree a reader lists: ISO 9660, Joliet and Rock Ridge, as isoinfo lists them.
TEST_F(PreparedSourcesTest, AnAddedFoldersFoldersCarryTheirTimeInEveryTree) {
  const fs::path folder = root / "src" / "kept";
  WriteSource("kept/inner/deeper/f.txt", "f");
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};  // 9 September 2001
  for (const fs::path& item : {folder / "inner" / "deeper", folder / "inner"})
    ASSERT_EQ(utimensat(AT_FDCWD, item.c_str(), times, 0), 0);
  ASSERT_EQ(Start(PseudoDrive(root / "disc")), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(folder, u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  const char* const trees[] = {"", "-J", "-R"};
  for (const std::string tree : trees) {
    SCOPED_TRACE("isoinfo " + tree);
    std::stringstream listing(CommandOutput("isoinfo " + tree + " -l -i '" + (root / "disc").string() + "'"));
    int folders = 0;
    for (std::string line; std::getline(listing, line);) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      const bool named = line.ends_with(" inner") || line.ends_with(" INNER") || line.ends_with(" deeper") ||
                         line.ends_with(" DEEPER");
      if (!named || line.front() != 'd') continue;
      ++folders;
      EXPECT_NE(line.find("Sep  9 2001"), std::string::npos) << line;
    }
    EXPECT_EQ(folders, 2) << "both folders listed";
  }
}

// The folder a disc's file is taken into, or an image of the disc is written into, lies on a share
// that has stopped answering (the person saves onto a network drive that went away): Abort answers
// meanwhile, and the export, or its job, ends.
TEST_F(PreparedSourcesTest, AbortEndsAWriteIntoAFolderOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"ImportFile", "SaveTrackToFile", "CreateImage"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 8)); !failed.empty()) return failed;
      const int32_t session = OpenSession(1);
      HungShare hung(share, 4096, hang, true);
      if (!hung.Mounted()) return "no fuse";
      std::ofstream(hang) << "stop";
      recorder.Reset();
      const std::u16string folder = U16(share.string()), file = U16((share / "disc.iso").string());
      std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
      rec::PutText(request.data(), rec::create_image_rec::ImagePath, file, 259);
      rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
      const std::string answered = AbortWhileItWaits(name, [&] {
        if (name == "ImportFile") return engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str());
        if (name == "SaveTrackToFile")
          return engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, file.c_str(), int32_t{1});
        return engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
      });
      if (name != "CreateImage" || answered != "Abort answered 0, CreateImage 0")
        return answered.starts_with("Abort answered 0, " + name + " ") ? "ended" : answered;
      return AbortAndWait() == "ended: Aborted by user" ? "ended" : "the job did not end";
    });
    if (!Told(told, "ended", "the child never ended")) return;
  }
}

// The image device presents an image file on a share that has stopped answering (the person chose
// a BIN image on a network drive that went away): asked about its medium, the engine waits for the
// share; Abort answers meanwhile and the question is answered.
TEST_F(PreparedSourcesTest, AbortAnswersWhileTheImageDevicesFileLiesOnAShareThatStoppedAnswering) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    HungShare hung(share, 2352 * 40, hang, true);
    if (!hung.Mounted()) return "no fuse";
    if (Start(kOneWriter, true) != 0) return "not started";
    if (engine.Call<int32_t>("SetImageFilePath", U16((share / "slow.bin").string()).c_str()) != 0) return "no path";
    if (engine.Call<int32_t>("SetReadDevice", u'Z') != 0) return "no image device";
    std::ofstream(hang) << "stop";
    std::vector<uint8_t> medium(rec::medium::Size);
    const std::string answered = AbortWhileItWaits("GetMediumInformation", [&] {
      return engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, medium.data());
    });
    return answered.starts_with("Abort answered 0, GetMediumInformation ") ? "answered" : answered;
  });
  Told(told, "answered", "the child never ended");
}

// A drive's state file lies on a share that has stopped answering (the media folder on a network
// drive that went away): asked about the drive's medium, or to make an image of its disc, the
// engine waits for the share; Abort answers meanwhile, and so does the export.
TEST_F(PreparedSourcesTest, AbortAnswersWhileADrivesStateFileLiesOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"GetMediumInformation", "CreateImage"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile(), state = root / "media" / "E.medium";
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 5)); !failed.empty()) return failed;
      HungShare hung(share, fs::file_size(state), hang, true);
      if (!hung.Mounted()) return "no fuse";
      if (mount((share / "slow.bin").c_str(), state.c_str(), nullptr, MS_BIND, nullptr) != 0) return "no bind mount";
      std::ofstream(hang) << "stop";
      std::vector<uint8_t> medium(rec::medium::Size);
      std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
      rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16((root / "disc.iso").string()), 259);
      rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
      const std::string answered = AbortWhileItWaits(name, [&] {
        return name == "CreateImage"
                   ? engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1})
                   : engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data());
      });
      return answered.starts_with("Abort answered 0, " + name + " ") ? "answered" : answered;
    });
    if (!Told(told, "answered", "the child never ended")) return;
  }
}

// The media folder lies on a share that answers looks but stopped answering the making of files,
// and the drive has no medium yet: asked about it, or to prepare a disc or erase one (which first
// take the drive's lock file), the engine makes its first file there and waits for the share;
// Abort answers meanwhile, and so does the export (code 33).
TEST_F(PreparedSourcesTest, AbortAnswersWhileADrivesFirstMediumIsMadeOnAShareThatStoppedAnswering) {
  struct Case {
    const char* Export;
    std::function<int32_t()> Call;
  };
  std::vector<uint8_t> medium(rec::medium::Size);
  const Case cases[] = {
      {"GetMediumInformation",
       [&] { return engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data()); }},
      {"Prepare", [&] { return engine.Call<int32_t>("Prepare"); }},
      {"Erase", [&] { return engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); }},
  };
  const fs::path media = root / "media";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Export);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = StartRecordedWithOwnMounts(kOneWriter); !failed.empty()) return failed;
      engine.Call<int32_t>("SetBurnDevice", u'E');
      CreateProject(ptData);
      if (AddFile(WriteSource("disc.bin", "disc"), u"\\") != 0) return "not added";
      HungShare hung(media, HungShare::Making::Hangs);
      if (!hung.Mounted()) return "no fuse";
      return AbortWhileItWaits(c.Export, c.Call);
    });
    if (!Told(told, "Abort answered 0, " + std::string(c.Export) + " 33", "the child never ended")) return;
  }
}

// The image BurnISO is given lies on a share that stops answering looks at it once its signature
// was read (a network drive going away): the export answers, and Abort ends the job's wait on it.
TEST_F(PreparedSourcesTest, AbortEndsABurnOfAnImageOnAShareThatStoppedAnsweringAfterItsSignature) {
  const fs::path share = ShareFolder();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    HungShare hung(share, 2048 * 40, HungShare::AfterRead::LooksStop);
    if (!hung.Mounted()) return "no fuse";
    if (Start(kOneWriter) != 0) return "not started";
    recorder.Register(engine);
    if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0) return "no burn device";
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    recorder.Reset();
    const std::u16string image = U16((share / "slow.bin").string());
    const std::string answered = AbortWhileItWaits("BurnISO", [&] {
      return engine.Call<int32_t>("BurnISO", image.c_str(), static_cast<const uint8_t*>(options.data()));
    });
    if (answered == "Abort answered 0, BurnISO 33") return "ended";
    if (answered != "Abort answered 0, BurnISO 0") return answered;
    return AbortAndWait() == "ended: Aborted by user" ? "ended" : "the job did not end";
  });
  Told(told, "ended", "the child never ended");
}

// The image BurnISO is given lies on a share that fails every look at it once its signature was
// read (a network drive gone away): its size cannot be read, so nothing is burnt, and BurnISO
// answers the read or write error (32) instead of burning an empty disc.
TEST_F(PreparedSourcesTest, AnImageWhoseSizeCannotBeReadAfterItsSignatureIsNotBurnt) {
  const fs::path share = ShareFolder();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    HungShare hung(share, 2048 * 40, HungShare::AfterRead::LooksFail);
    if (!hung.Mounted()) return "no fuse";
    if (Start(kOneWriter) != 0) return "not started";
    recorder.Register(engine);
    if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0) return "no burn device";
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    recorder.Reset();
    const std::u16string image = U16((share / "slow.bin").string());
    const int32_t answered =
        engine.Call<int32_t>("BurnISO", image.c_str(), static_cast<const uint8_t*>(options.data()));
    if (answered == 0 && recorder.WaitDone()) return "burnt: " + DoneText("burndone:");
    return "BurnISO " + std::to_string(answered) + ", status " + std::to_string(MediumStatus());
  });
  Told(told, "BurnISO 32, status 0", "the child never ended");
}

// An audio project's track, or a raw project's BIN named by its cue sheet, is a pipe when Prepare
// looks at it, or a pipe is added as a track: the call answers, refusing it, and never waits for
// a writer to the pipe.
TEST_F(PreparedSourcesTest, APipeInAnAudioOrRawProjectIsRefusedWithoutWaiting) {
  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  struct Case {
    const char* What;
    std::function<int32_t(const fs::path& pipe)> Call;  // the pipe lies at `pipe` when called
  };
  const Case cases[] = {
      {"an audio track swapped before Prepare",
       [&](const fs::path& pipe) {
         CreateProject(0);
         AddFile(WriteSource("one.wav", wav), u"\\");
         fs::remove(pipe);
         mkfifo(pipe.c_str(), 0644);
         return engine.Call<int32_t>("Prepare");
       }},
      {"a pipe added as a track",
       [&](const fs::path& pipe) {
         mkfifo(pipe.c_str(), 0644);
         CreateProject(0);
         return AddFile(pipe, u"\\");
       }},
      {"a cue sheet's BIN swapped before Prepare",
       [&](const fs::path& pipe) {
         WriteSource("one.bin", RandomBytes(2352 * 40, 5));
         const fs::path cue =
             WriteSource("disc.cue", "FILE \"one.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
         CreateProject(ptRaw);
         AddFile(cue, u"");
         const std::vector<uint8_t> row = OneRawTrack(40);
         engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(row.data()), int32_t{1});
         fs::remove(pipe);
         mkfifo(pipe.c_str(), 0644);
         return engine.Call<int32_t>("Prepare");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    const fs::path pipe = root / "src" / (std::string(c.What).find("BIN") != std::string::npos ? "one.bin" : "one.wav");
    fs::create_directories(pipe.parent_path());
    std::optional<std::string> told = BurnFixture::InChild(
        [&]() -> std::string {
          if (Start("[Drive F]\nMedium=CD-R\n") != 0) return "not started";
          return c.Call(pipe) != 0 ? "refused" : "taken";
        },
        30);
    ASSERT_TRUE(told) << "the call waited on the pipe";
    EXPECT_EQ(*told, "refused");
  }
}

// A project of more than 2,000 files, every one on a share that stops answering once they were
// added: the size asked for is answered at once and measured meanwhile on the engine's own thread.
// The program then ends: DeInitialize answers, whatever that measure waits for.
TEST_F(PreparedSourcesTest, TheEngineEndsWhileALargeProjectOnAShareThatStoppedAnsweringIsMeasured) {
  const fs::path share = ShareFolder(), hang = HangFile();
  const std::vector<std::string> more = NumberedNames(1, 2100);
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = FolderAddedFromAStuckShare(hung, share, hang, more); !failed.empty()) return failed;
    double size = 0;
    if (engine.Call<int32_t>("GetImageSize", &size) != 0) return "no size";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    auto ended = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = ended->get_future();
    std::thread([this, ended] { ended->set_value(engine.Call<int32_t>("DeInitialize")); }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return "DeInitialize did not return within 10 s";
    return "ended";
  });
  Told(told, "ended", "the child never ended");
}

// A disc whose sectors lie on a share that has stopped answering is opened to list its trees (the
// program's disc browser, or an import of an earlier session): Abort answers meanwhile and ends the
// wait (code 33), as it does for a read of the disc's files.
TEST_F(PreparedSourcesTest, AbortEndsOpeningADiscOnAShareThatStoppedAnswering) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 9)); !failed.empty()) return failed;
    std::optional<HungShare> hung;
    if (std::string failed = DiscOfEOnStuckShare(hung, share, hang, false); !failed.empty()) return failed;
    std::ofstream(hang) << "stop";
    int32_t session = 0;
    return AbortWhileItWaits("OpenDiskSession", [&] {
      return engine.Call<int32_t>("OpenDiskSession", int32_t{-2}, int32_t{1}, &session, int32_t{0});
    });
  });
  Told(told, "Abort answered 0, OpenDiskSession 33", "the child never ended");
}

}  // namespace prepared_sources_test
}  // namespace qeltest
