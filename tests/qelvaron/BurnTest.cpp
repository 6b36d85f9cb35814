#include <functional>
#include <future>
#include <cstring>
#include <cwctype>
#include <random>

#include "JobRecorder.h"

namespace qeltest {
namespace {

constexpr int32_t ptData = 2, ptRaw = 10;

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return std::towlower(x) == std::towlower(y); });
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class BurnTest : public EngineTest {
 protected:
  int32_t StartJob(const char* exportName) {
    recorder.Reset();
    return engine.Call<int32_t>(exportName);
  }

  // Prepares and burns the project; returns the burn-done text.
  std::string BurnProject() {
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), 0) << Utf8(Text(LastCode()));
    EXPECT_EQ(StartJob("Burn"), 0);
    EXPECT_TRUE(recorder.WaitDone());
    return DoneText("burndone:");
  }

  std::string DoneText(const std::string& prefix) {
    std::lock_guard lock(recorder.Mutex);
    for (const std::string& event : recorder.Events)
      if (event.starts_with(prefix)) return event.substr(prefix.size());
    return "<none>";
  }

  int32_t LastCode() { return 0; }
  static std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

  void SetSwitch(rec::Field field, uint8_t on) {
    ChangeOptions([&](uint8_t* options) { rec::PutU8(options, field, on); });
  }

  int32_t MediumStatus() { return rec::GetU8(Medium(-1).data(), rec::Medium::Status); }
  int32_t LastSession() { return rec::GetI32(Medium(-1).data(), rec::Medium::LastSession); }

  int32_t OpenSession(int32_t number) {
    int32_t session = 0;
    EXPECT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, number, &session, int32_t{0}), 0);
    return session;
  }

  JobRecorder recorder;
};

TEST_F(BurnTest, ImageWrittenThroughTheImageDeviceReadsBackWithXorriso) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "out.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string text = "plain text\n", data = RandomBytes(300000, 1);
  ASSERT_EQ(AddFile(WriteSource("a.txt", text), u"\\", u"Long Mixed Case Name.txt"), 0);
  ASSERT_EQ(CreateDir(u"Sub Folder", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("b.bin", data), u"\\Sub Folder"), 0);
  EXPECT_EQ(BurnProject(), "");
  ASSERT_TRUE(fs::exists(image));

  struct Reading { const char* Option; const char* Folder; };
  for (const Reading& reading : {Reading{"", "rockridge"}, Reading{"-read_fs norock", "joliet"}}) {
    SCOPED_TRACE(reading.Folder);
    fs::path out = root / reading.Folder;
    std::string command = std::string("xorriso ") + reading.Option + " -osirrox on -indev " + image.string() +
                          " -extract / " + out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(out / "Long Mixed Case Name.txt"), text);
    EXPECT_EQ(ReadAll(out / "Sub Folder" / "b.bin"), data);
  }
}

TEST_F(BurnTest, CallbacksComeFromTheEngineThreadInTheDocumentedOrder) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("one.bin", RandomBytes(200000, 2)), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("two.bin", RandomBytes(100000, 3)), u"\\"), 0);
  EXPECT_EQ(BurnProject(), "");
  std::vector<std::string> withoutProgress;
  for (const std::string& event : recorder.Events)
    if (event != "process") withoutProgress.push_back(event);
  const std::vector<std::string> expected = {
      "file:\\one.bin", "file:\\two.bin", "startverify", "verifyfile:\\one.bin", "verifyfile:\\two.bin",
      "verifydone:0",   "finalize",       "burndone:",   "jobdone"};
  EXPECT_EQ(withoutProgress, expected);
  auto position = [&](const std::string& event) {
    return std::find(recorder.Events.begin(), recorder.Events.end(), event) - recorder.Events.begin();
  };
  EXPECT_LT(position("process"), position("startverify")) << "progress comes while writing";
  EXPECT_EQ(recorder.Threads.count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(MediumStatus(), 1) << "not finalised: appendable";
}

TEST_F(BurnTest, AFileThatDiffersOnReadBackIsReportedAndTheSessionKept) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  SetSwitch(rec::Options::VerifyAfterBurn, 1);
  fs::path source = WriteSource("changing.bin", RandomBytes(50000, 8));
  recorder.Hook = [&](const std::string& event) {
    if (event == "startverify") std::ofstream(source, std::ios::binary) << RandomBytes(50000, 9);
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(source, u"\\"), 0);
  EXPECT_EQ(BurnProject(), "Verification failed");
  const std::vector<std::string> tail(recorder.Events.end() - 6, recorder.Events.end());
  const std::vector<std::string> expected = {"verifyfile:\\changing.bin", "verifyerror:\\changing.bin", "verifydone:1",
                                             "finalize", "burndone:Verification failed", "jobdone"};
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(LastSession(), 1);
}

// The library may stay loaded between uses: a new initialisation forgets the
// settings and the project, while the media keep what was burnt.
TEST_F(BurnTest, ANewInitialisationStartsAfreshButTheMediumKeepsItsSession) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(root.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("kept.txt", "kept"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("DeInitialize"), 0);

  ASSERT_EQ(Start(kOneWriter), 0);
  int32_t type = 0;
  uint8_t verify = 9;
  char16_t tmp[260] = {u'x'};
  ASSERT_EQ(engine.Call<int32_t>("GetProjectType", &type), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetVerify", &verify), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetTmpPath", tmp, int32_t{260}), 0);
  EXPECT_EQ(type, 11) << "no project";
  EXPECT_EQ(verify, 0);
  EXPECT_EQ(std::u16string(tmp), u"");
  EXPECT_EQ(LastSession(), 1);
  EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"kept.txt"});
}

TEST_F(BurnTest, SecondSessionContinuesTheFirst) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string first = RandomBytes(70000, 4);
  ASSERT_EQ(AddFile(WriteSource("first.bin", first), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("second.txt", "second"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(LastSession(), 2);

  int32_t older = OpenSession(1), newer = OpenSession(2);
  EXPECT_EQ(List(older, u"\\"), std::vector<std::u16string>{u"first.bin"});
  EXPECT_EQ(List(newer, u"\\"), (std::vector<std::u16string>{u"first.bin", u"second.txt"}));
  std::string read(first.size(), '\0');
  int32_t got = 0;
  ASSERT_EQ(engine.Call<int32_t>("ReadFileContents", newer, u"\\first.bin", int64_t{0},
                                 reinterpret_cast<uint8_t*>(read.data()), static_cast<int32_t>(read.size()), &got), 0);
  EXPECT_EQ(read, first);

  std::vector<uint8_t> session(rec::Session::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, int32_t{2}, session.data()), 0);
  EXPECT_GT(rec::GetI32(session.data(), rec::Session::StartLba), 0);
  EXPECT_EQ(rec::GetU8(session.data(), rec::Session::LastSession), 1);
}

TEST_F(BurnTest, FilesAreImportedAndVerifiedFromASession) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(150000, 17);
  ASSERT_EQ(CreateDir(u"sub", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\sub"), 0);
  ASSERT_EQ(BurnProject(), "");
  fs::create_directories(root / "import");
  std::ofstream(root / "import" / "absent.txt") << "kept";
  const std::u16string folder = U16((root / "import").string());
  int32_t session = OpenSession(1);

  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\sub\\disc.bin", folder.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "import" / "disc.bin"), contents);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\sub\\absent.txt", folder.c_str()), 9);
  EXPECT_EQ(ReadAll(root / "import" / "absent.txt"), "kept") << "a failed import leaves the PC's file alone";
  EXPECT_EQ(engine.Call<int32_t>("VerifyFile", session, u"\\sub\\disc.bin"), 0);
  EXPECT_EQ(engine.Call<int32_t>("VerifyFile", session, u"\\sub\\absent.txt"), 9);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", int32_t{999}, u"\\sub\\disc.bin", folder.c_str()), 3);
}

TEST_F(BurnTest, AFinalisedDiscTakesNoFurtherSession) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+R\n"), 0);
  recorder.Register(engine);
  SetSwitch(rec::Options::Finalize, 1);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("only.txt", "only"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(MediumStatus(), 2);
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("more.txt", "more"), u"\\"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 326);
}

TEST_F(BurnTest, DiscCopyKeepsSessionsAndLeavesNoTemporaryImage) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD-R\n"), 0);
  recorder.Register(engine);
  fs::create_directories(root / "tmp");
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16((root / "tmp").string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("one.txt", "one"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("two.txt", "two"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::vector<uint8_t> copy(rec::CopyDiskRec::Size, 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data())), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(LastSession(), 2);
  EXPECT_EQ(List(OpenSession(2), u"\\"), (std::vector<std::u16string>{u"one.txt", u"two.txt"}));
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

// The one-drive disc copy of the application: the disc becomes an ISO image,
// which is burnt back onto the same rewritable medium with auto erase.
TEST_F(BurnTest, AnIsoImageOfADiscReadsBackAndBurnsBack) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(90000, 15);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  fs::path image = root / "disc.iso";
  std::vector<uint8_t> request(rec::CreateImageRec::Size, 0);
  rec::PutText(request.data(), rec::CreateImageRec::ImagePath, U16(image.string()), 259);
  rec::PutU16(request.data(), rec::CreateImageRec::Format.Offset, 1);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(DoneText("burndone:"), "");
  std::string extract = "xorriso -osirrox on -indev " + image.string() + " -extract / " + (root / "out").string() +
                        " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "out" / "disc.bin"), contents);

  std::vector<uint8_t> options(rec::Options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  auto burnIso = [&](const fs::path& path, uint8_t autoErase) {
    rec::PutU8(options.data(), rec::Options::AutoErase, autoErase);
    return engine.Call<int32_t>("BurnISO", U16(path.string()).c_str(), static_cast<const uint8_t*>(options.data()));
  };
  std::ofstream(root / "not.iso", std::ios::binary) << RandomBytes(40 * 2048, 16);
  EXPECT_EQ(burnIso(root / "absent.iso", 1), 8);
  EXPECT_EQ(burnIso(root / "not.iso", 1), 15);
  EXPECT_EQ(burnIso(image, 0), 326) << "a written medium without auto erase";
  recorder.Reset();
  ASSERT_EQ(burnIso(image, 1), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(LastSession(), 1) << "erased, then written";
  EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"disc.bin"});
}

TEST_F(BurnTest, IsoRecordIdentifiersAndLabelReachTheVolumeDescriptor) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  std::vector<uint8_t> iso(rec::IsoInfo::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
  rec::PutText(iso.data(), rec::IsoInfo::Publisher, u"TRESILOMORVANE", 127);
  rec::PutText(iso.data(), rec::IsoInfo::System, u"QELSYS", 30);
  ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
  ChangeOptions([](uint8_t* options) { rec::PutText(options, rec::Options::VolumeLabel, u"DISC", 127); });
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> volume(rec::IsoVolume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOVolumeInformation", OpenSession(1), volume.data()), 0);
  EXPECT_EQ(rec::GetText(volume.data(), rec::IsoVolume::Label), u"DISC");
  EXPECT_EQ(rec::GetText(volume.data(), rec::IsoVolume::Shifted(rec::IsoInfo::Publisher)), u"TRESILOMORVANE");
  EXPECT_EQ(rec::GetText(volume.data(), rec::IsoVolume::Shifted(rec::IsoInfo::System)), u"QELSYS");
}

TEST_F(BurnTest, FileTimesReachTheDisc) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("dated.txt", "dated"), u"\\"), 0);
  const uint8_t modification[14] = {101, 2, 3, 4, 5, 6}, access[14] = {102, 7, 8, 9, 10, 11}, creation[14] = {};
  ASSERT_EQ(engine.Call<int32_t>("SetFileTimes", u"\\dated.txt", creation, modification, access), 0);
  ASSERT_EQ(BurnProject(), "");

  int32_t session = OpenSession(1);
  std::vector<uint8_t> entry(rec::FileEntry::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetFileEntry", session, u"\\dated.txt", entry.data()), 0);
  EXPECT_TRUE(std::equal(modification, modification + 14, entry.begin() + rec::FileEntry::Modification.Offset));
  EXPECT_TRUE(std::equal(access, access + 14, entry.begin() + rec::FileEntry::Access.Offset));
}

TEST_F(BurnTest, BootRecordMakesTheDiscBootable) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  fs::path bootImage = WriteSource("boot.img", RandomBytes(4096, 12));
  std::vector<uint8_t> boot(rec::BootInfo::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetBootInfoEx", boot.data()), 0);
  rec::PutI32(boot.data(), rec::BootInfo::Emulation, 0);
  rec::PutI32(boot.data(), rec::BootInfo::SectorCount, 4);
  ASSERT_EQ(engine.Call<int32_t>("SetBootInfoEx", static_cast<const uint8_t*>(boot.data())), 0);
  ChangeOptions([&](uint8_t* options) {
    rec::PutU8(options, rec::Options::Bootable, 1);
    rec::PutText(options, rec::Options::BootImage, U16(bootImage.string()), 259);
  });
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> track(rec::Track::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, int32_t{1}, track.data()), 0);
  EXPECT_NE(rec::GetU8(track.data(), rec::Track::FileSystems) & rec::Track::fsBootable, 0);
  std::vector<uint8_t> volume(rec::BootVolume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetBootVolumeInformation", OpenSession(1), volume.data()), 0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::BootVolume::DescriptorAddress), 17);
}

TEST_F(BurnTest, VideoDiscsNeedTheirFolders) {
  ASSERT_EQ(Start(kOneWriter), 0);
  constexpr int32_t ptVideoDVD = 5, ptBluray = 8;
  fs::path video = WriteSource("VIDEO_TS/VIDEO_TS.IFO", "ifo");
  fs::path index = WriteSource("index.bdmv", "index");
  struct Case { const char* What; int32_t Type; std::vector<std::u16string> Folders; bool WithIndex; int32_t Code; };
  const Case cases[] = {
      {"DVD without VIDEO_TS", ptVideoDVD, {}, false, 15},
      {"DVD with VIDEO_TS", ptVideoDVD, {u"VIDEO_TS"}, false, 0},
      {"Blu-ray index without STREAM", ptBluray, {u"BDMV", u"CERTIFICATE"}, true, 15},
      {"Blu-ray index with STREAM", ptBluray, {u"BDMV", u"BDMV\\STREAM"}, true, 0},
      {"Blu-ray data without index", ptBluray, {u"BDMV", u"CERTIFICATE"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(CreateProject(c.Type), 0);
    for (const std::u16string& folder : c.Folders) {
      std::size_t split = folder.rfind(u'\\');
      std::u16string parent = split == std::u16string::npos ? u"\\" : u"\\" + folder.substr(0, split);
      ASSERT_EQ(CreateDir(split == std::u16string::npos ? folder : folder.substr(split + 1), parent), 0);
    }
    ASSERT_EQ(AddFile(c.Folders.empty() ? video : WriteSource("f.txt", "f"), u"\\"), 0);
    if (c.WithIndex) {
      ASSERT_EQ(AddFile(index, u"\\BDMV"), 0);
    }
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), c.Code);
  }
  EXPECT_EQ(engine.Call<int32_t>("IsValidVideoTsFolder", U16(video.parent_path().string()).c_str()), 0);
  EXPECT_EQ(engine.Call<int32_t>("IsValidVideoTsFolder", U16((root / "src").string()).c_str()), 15);
}

TEST_F(BurnTest, APreparedLayoutIsNotWrittenToAnotherMedium) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD+RW\nStatus=appendable\n"), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  EXPECT_EQ(engine.Call<int32_t>("Burn"), 37);
}

// Fast and full erase blank the medium; an aborted one leaves it as it was.
TEST_F(BurnTest, EraseMakesTheMediumBlank) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  struct Case { uint8_t Fast; bool Abort; const char* Done; int32_t Sessions; };
  const Case cases[] = {{1, false, "erasedone:", 0}, {0, false, "erasedone:", 0}, {0, true, "erasedone:Aborted by user", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Fast) + (c.Abort ? " aborted" : ""));
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.txt", "data"), u"\\"), 0);
    recorder.Hook = nullptr;
    ASSERT_EQ(BurnProject(), "");
    ASSERT_EQ(LastSession(), 1);

    recorder.Hook = [&](const std::string& event) {
      if (c.Abort && event == "process") engine.Call<int32_t>("Abort");
    };
    recorder.Reset();
    ASSERT_EQ(engine.Call<int32_t>("Erase", c.Fast, uint8_t{0}), 0);
    ASSERT_TRUE(recorder.WaitDone());
    EXPECT_EQ(recorder.Events.back(), "jobdone");
    EXPECT_EQ(recorder.Events[recorder.Events.size() - 2], c.Done);
    EXPECT_EQ(LastSession(), c.Sessions);
    EXPECT_EQ(MediumStatus(), c.Sessions == 0 ? 0 : 1);
  }
}

TEST_F(BurnTest, BinWithThreeRawTracksKeepsEachTrackAtItsOffset) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  struct Track { int32_t Format; int32_t Start; int32_t Length; int SectorSize; };
  const Track tracks[] = {{1, 0, 10, 2048}, {0, 10, 20, 2352}, {1, 30, 5, 2048}};
  std::string data;
  std::vector<uint8_t> layout;
  for (std::size_t i = 0; i < 3; ++i) {
    std::vector<uint8_t> row(rec::RawTrack::Size, 0);
    rec::PutI32(row.data(), rec::RawTrack::Number, static_cast<int32_t>(i + 1));
    rec::PutI32(row.data(), rec::RawTrack::Index, 1);
    rec::PutI32(row.data(), rec::RawTrack::Format, tracks[i].Format);
    rec::PutI32(row.data(), rec::RawTrack::DataTypeMask, 4);
    rec::PutI32(row.data(), rec::RawTrack::StartAddress, tracks[i].Start);
    rec::PutI32(row.data(), rec::RawTrack::Length, tracks[i].Length);
    rec::PutI64(row.data(), rec::RawTrack::Offset, static_cast<int64_t>(data.size()));
    layout.insert(layout.end(), row.begin(), row.end());
    data += RandomBytes(static_cast<std::size_t>(tracks[i].Length * tracks[i].SectorSize), 10 + static_cast<unsigned>(i));
  }
  ASSERT_EQ(CreateProject(ptRaw), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", data), u""), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(layout.data()), int32_t{3}), 0);
  ASSERT_EQ(BurnProject(), "");

  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'F'), 0);
  std::vector<uint8_t> request(rec::CreateImageRec::Size, 0);
  rec::PutText(request.data(), rec::CreateImageRec::ImagePath, U16((root / "copy.bin").string()), 259);
  rec::PutU16(request.data(), rec::CreateImageRec::Format.Offset, 2);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{2}, U16((root / "track2.bin").string()).c_str(),
                                 int32_t{2}), 0);
  EXPECT_EQ(ReadAll(root / "track2.bin"), data.substr(10 * 2048, 20 * 2352));
  std::string copy = ReadAll(root / "copy.bin");
  ASSERT_EQ(copy.size(), 35u * 2352);

  std::size_t offset = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> info(rec::Track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-2}, static_cast<int32_t>(i + 1), info.data()), 0);
    EXPECT_EQ(rec::GetI32(info.data(), rec::Track::StartLba), tracks[i].Start);
    EXPECT_EQ(rec::GetI32(info.data(), rec::Track::TrackSize), tracks[i].Length);
    int user = tracks[i].SectorSize == 2048 ? 16 : 0;
    std::string expected = data.substr(offset, static_cast<std::size_t>(tracks[i].SectorSize));
    EXPECT_EQ(copy.substr(static_cast<std::size_t>(tracks[i].Start) * 2352 + static_cast<std::size_t>(user),
                          expected.size()),
              expected);
    std::vector<uint8_t> sector(2352);
    ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-2}, tracks[i].Start, int32_t{1}, uint8_t{1}, sector.data(),
                                   int32_t{2352}), 0);
    EXPECT_EQ(std::string(sector.begin() + user, sector.begin() + user + static_cast<long>(expected.size())), expected);
    offset += static_cast<std::size_t>(tracks[i].Length * tracks[i].SectorSize);
  }
}

// Without a data file the raw sectors come from the raw-data callback.
TEST_F(BurnTest, RawTracksCanBeFedByTheRawDataCallback) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-RW\n"), 0);
  recorder.Register(engine);
  static int32_t answer = 0;
  engine.Call<int32_t>("SetRAWDataEventCallback",
                       +[](int32_t lba, void* buffer, int32_t size, int32_t* read, void*) {
                         std::memset(buffer, lba & 0xFF, static_cast<std::size_t>(size));
                         *read = size;
                         return answer;
                       },
                       static_cast<void*>(nullptr));
  std::vector<uint8_t> layout(2 * rec::RawTrack::Size, 0);
  struct Row { int32_t Format, Start, Length; };
  const Row rows[] = {{0, 0, 3}, {1, 3, 2}};
  for (std::size_t i = 0; i < 2; ++i) {
    uint8_t* row = layout.data() + i * rec::RawTrack::Size;
    rec::PutI32(row, rec::RawTrack::Number, static_cast<int32_t>(i + 1));
    rec::PutI32(row, rec::RawTrack::Index, 1);
    rec::PutI32(row, rec::RawTrack::Format, rows[i].Format);
    rec::PutI32(row, rec::RawTrack::StartAddress, rows[i].Start);
    rec::PutI32(row, rec::RawTrack::Length, rows[i].Length);
  }
  ASSERT_EQ(CreateProject(ptRaw), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(layout.data()), int32_t{2}), 0);

  answer = 5;
  EXPECT_EQ(BurnProject(), "Read or write error") << "a refusing caller ends the job";
  EXPECT_EQ(MediumStatus(), 0);

  answer = 0;
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> raw(2352), user(2048);
  ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{1}, int32_t{1}, uint8_t{1}, raw.data(),
                                 int32_t{2352}), 0);
  EXPECT_EQ(std::count(raw.begin(), raw.end(), 1), 2352);
  ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{4}, int32_t{1}, uint8_t{0}, user.data(),
                                 int32_t{2048}), 0);
  EXPECT_EQ(std::count(user.begin(), user.end(), 4), 2048);
}

TEST_F(BurnTest, AbortLeavesTheMediumAsItWasAndNoPartialImage) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  recorder.Hook = [this](const std::string& event) {
    if (event == "process") engine.Call<int32_t>("Abort");
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("big.bin", RandomBytes(24 << 20, 5)), u"\\"), 0);

  for (char16_t device : {u'E', u'Z'}) {
    SCOPED_TRACE(static_cast<char>(device));
    fs::path image = root / "aborted.iso";
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", device), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
    EXPECT_EQ(BurnProject(), "Aborted by user");
    EXPECT_EQ(recorder.Events.back(), "jobdone");
    EXPECT_FALSE(fs::exists(image));
    EXPECT_FALSE(fs::exists(image.string() + ".part"));
  }
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  EXPECT_EQ(MediumStatus(), 0);
  std::error_code error;
  EXPECT_EQ(fs::exists(root / "media" / "E.img") ? fs::file_size(root / "media" / "E.img", error) : 0u, 0u);

  recorder.Hook = nullptr;
  ASSERT_EQ(BurnProject(), "");
  recorder.Hook = [this](const std::string& event) {
    if (event == "process") engine.Call<int32_t>("Abort");
  };
  fs::path image = root / "aborted.bin";
  std::vector<uint8_t> request(rec::CreateImageRec::Size, 0);
  rec::PutText(request.data(), rec::CreateImageRec::ImagePath, U16(image.string()), 259);
  rec::PutU16(request.data(), rec::CreateImageRec::Format.Offset, 2);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "Aborted by user");
  EXPECT_FALSE(fs::exists(image));
  EXPECT_FALSE(fs::exists(image.string() + ".part"));
}

TEST_F(BurnTest, BadMediaGiveTheirCodesAndStayUntouched) {
  struct Case { const char* Drive; int32_t Code; };
  const Case cases[] = {
      {"[Drive E]\nMedium=DVD+R\nCapacity=100\n", 145},
      {"[Drive E]\nMedium=DVD-ROM\nStatus=complete\n", 21},
      {"[Drive E]\nMedium=DVD-R\nStatus=complete\n", 326},
      {"[Drive E]\nMedium=none\n", 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Drive);
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    ASSERT_EQ(Start(c.Drive), 0);
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.bin", RandomBytes(400000, 6)), u"\\"), 0);
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), c.Code);
    std::string stateBefore = ReadAll(root / "media" / "E.medium");
    EXPECT_FALSE(stateBefore.empty());
    EXPECT_FALSE(Text(c.Code).empty());
    char16_t device[100] = {};
    ASSERT_EQ(engine.Call<int32_t>("GetErrorDeviceName", device, int32_t{100}), 0);
    EXPECT_EQ(std::u16string(device).substr(0, 2), u"E:");
    EXPECT_EQ(engine.Call<int32_t>("Burn"), 37) << "nothing prepared, nothing burnt";
    EXPECT_EQ(ReadAll(root / "media" / "E.medium"), stateBefore);
    EXPECT_FALSE(fs::exists(root / "media" / "E.img"));
  }
}

// A source that goes away or shrinks after Prepare must not end as a session
// with zeros in its place reported as written.
TEST_F(BurnTest, ASourceChangedAfterPrepareFailsTheBurnAndLeavesTheMediumAsItWas) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("first.bin", RandomBytes(60000, 13)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  const std::string state = ReadAll(root / "media" / "E.medium"), sectors = ReadAll(root / "media" / "E.img");

  struct Case { const char* What; std::function<void(const fs::path&)> Change; int32_t BurnCode; const char* Done; };
  const Case cases[] = {
      {"removed", [](const fs::path& file) { fs::remove(file); }, 8, "<none>"},
      {"shrunk", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "short"; }, 0,
       "Read or write error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    fs::path source = WriteSource("second.bin", RandomBytes(300000, 14));
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    c.Change(source);
    ASSERT_EQ(StartJob("Burn"), c.BurnCode);
    if (c.BurnCode == 0) {
      ASSERT_TRUE(recorder.WaitDone());
    }
    EXPECT_EQ(DoneText("burndone:"), c.Done);
    EXPECT_EQ(ReadAll(root / "media" / "E.medium"), state);
    EXPECT_EQ(ReadAll(root / "media" / "E.img"), sectors);
  }
}

TEST_F(BurnTest, EraseOfAWriteOnceMediumIsRefused) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-R\n"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 24);
}

// The job's thread is blocked inside a callback (as when the interface thread
// is busy); de-initialising must not wait for it.
TEST_F(BurnTest, DeInitializeDoesNotWaitForAThreadInsideACallback) {
  static JobRecorder blocked;
  static std::promise<void> entered, release;
  static std::shared_future<void> released = release.get_future().share();
  ASSERT_EQ(Start(kOneWriter), 0);
  blocked.Register(engine);
  blocked.Hook = [](const std::string& event) {
    if (event != "process") return;
    static bool once = false;
    if (std::exchange(once, true)) return;
    entered.set_value();
    released.wait();
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.bin", RandomBytes(1 << 20, 7)), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Burn"), 0);
  entered.get_future().wait();
  auto deinit = std::async(std::launch::async, [this] { return engine.Call<int32_t>("DeInitialize"); });
  EXPECT_EQ(deinit.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  release.set_value();
  deinit.wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(BurnTest, JournalRecordsCallsWithTheirRecordBytes) {
  setenv("QELVARON_JOURNAL", (root / "journal.txt").c_str(), 1);
  ASSERT_EQ(Start(kOneWriter), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"x", u"\\"), 0);
  std::string journal = ReadAll(root / "journal.txt");
  EXPECT_NE(journal.find("Initialize(0, 0)\n"), std::string::npos);
  EXPECT_NE(journal.find("CreateProject(2, -1)\n"), std::string::npos);
  std::size_t record = journal.find("CreateDir([");
  ASSERT_NE(record, std::string::npos);
  EXPECT_EQ(journal.find("])", record) - record - std::string("CreateDir([").size(), 2 * rec::CreateDirRec::Size);
}


TEST_F(BurnTest, ImageDevicePresentsImageFilesAsDiscs) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  WriteSource("iso/readme.txt", "inside");
  std::string command = "xorriso -as mkisofs -quiet -o " + (root / "plain.iso").string() + " " +
                        (root / "src" / "iso").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string dataSector(2352, '\x55');
  dataSector.replace(0, 12, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12));
  std::ofstream(root / "data.bin", std::ios::binary) << dataSector << dataSector;
  std::ofstream(root / "audio.bin", std::ios::binary) << std::string(3 * 2352, '\x11');

  struct Case { const char* File; int32_t Sectors; uint8_t FormatEx; };
  const Case cases[] = {{"data.bin", 2, 1}, {"audio.bin", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16((root / c.File).string()).c_str()), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
    std::vector<uint8_t> track(rec::Track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-2}, int32_t{1}, track.data()), 0);
    EXPECT_EQ(rec::GetI32(track.data(), rec::Track::TrackSize), c.Sectors);
    uint8_t formatEx = 9;
    ASSERT_EQ(engine.Call<int32_t>("GetTrackFormatEx", int32_t{-2}, int32_t{1}, &formatEx), 0);
    EXPECT_EQ(formatEx, c.FormatEx);
  }

  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16((root / "plain.iso").string()).c_str()), 0);
  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{1}, int32_t{1}, &session, int32_t{0}), 0);
  std::vector<std::u16string> names = List(session, u"\\");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(SameText(names[0], u"readme.txt")) << "no dot entries";
  std::vector<uint8_t> volume(rec::IsoVolume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOVolumeInformation", session, volume.data()), 0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::IsoVolume::DescriptorAddress), 16);
  EXPECT_EQ(static_cast<uint64_t>(rec::GetI32(volume.data(), rec::IsoVolume::VolumeSize)) * 2048,
            fs::file_size(root / "plain.iso"));
  int32_t size = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetFileAllocationTable", session, (u"\\" + names[0]).c_str(),
                                 static_cast<uint8_t*>(nullptr), &size), 26);
  ASSERT_EQ(size, 11) << "one extent";
  std::vector<uint8_t> table(static_cast<std::size_t>(size));
  ASSERT_EQ(engine.Call<int32_t>("GetFileAllocationTable", session, (u"\\" + names[0]).c_str(), table.data(), &size), 0);
  EXPECT_EQ(rec::GetU8(table.data(), rec::AllocationTable::ExtentCount), 1);
  EXPECT_EQ(rec::GetU32(table.data(), 7), 6u) << "length in bytes";
}

}  // namespace
}  // namespace qeltest
