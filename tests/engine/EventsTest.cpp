// Jobs and the engine's callbacks: events raised on the interface thread
// while the engine's thread waits, values handed back, direct tree events.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/EngineRecords.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/Libraries.h"
#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

class EventsTest : public SdkTest {
 protected:
  // Notes each event's name and the thread it ran on.
  void Note(const std::string& event) {
    events.push_back(event);
    if (std::this_thread::get_id() != interfaceThread) foreignThreads.push_back(event);
  }

  std::thread::id interfaceThread = std::this_thread::get_id();
  std::vector<std::string> events, foreignThreads;
};

TEST_F(EventsTest, DataDiscJobReportsOnTheInterfaceThreadInTheEnginesOrder) {
  ActivateOnFirstDrive(ptData);
  sdk->Options()->SetSwitches({osJolietFileSystem, osVerifyAfterBurn});
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("a.txt", "alpha")), u"\\", u"", false, spDontSavePath));
  float lastPercent = -1;
  String burnt, verified;
  sdk->OnInfoText = [&](TComponent*, const String&, TInfoTextLevel level) {
    EXPECT_EQ(level, ilInfo);
    Note("info");
  };
  sdk->OnProcess = [&](TComponent*, float percent, float, float, double, double) {
    lastPercent = percent;
    Note("process");
  };
  sdk->OnBurnFile = [&](TComponent*, const String& file) {
    burnt = file;
    Note("burnfile");
  };
  sdk->OnStartVerify = [&](TComponent*) { Note("startverify"); };
  sdk->OnVerifyFile = [&](TComponent*, const String& file) {
    verified = file;
    Note("verifyfile");
  };
  sdk->OnVerifyDone = [&](TComponent*, int32_t errors) { Note("verifydone " + std::to_string(errors)); };
  sdk->OnFinalize = [&](TComponent*) { Note("finalize"); };

  EXPECT_EQ(BurnProject(), u"");
  EXPECT_TRUE(foreignThreads.empty()) << ::testing::PrintToString(foreignThreads);
  EXPECT_EQ(events.front(), "info");
  EXPECT_FLOAT_EQ(lastPercent, 100.0f);
  EXPECT_NE(burnt.find(u"a.txt"), String::npos);
  EXPECT_NE(verified.find(u"a.txt"), String::npos);
  auto at = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
  EXPECT_LT(at("burnfile"), at("startverify"));
  EXPECT_LT(at("startverify"), at("verifydone 0"));
  EXPECT_EQ(events.back(), "finalize");
}

// Prepare and Burn called on a thread of their own while this thread serves its messages: what
// the engine raises meanwhile comes on this thread once the call has returned, in the engine's
// order, so a handler may call the engine (whose lock the call holds) without waiting for good.
TEST_F(EventsTest, EventsRaisedWhileACallRunsComeOnTheInterfaceThreadAfterIt) {
  ActivateOnFirstDrive(ptData);
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("a.txt", std::string(200000, 'a'))), u"\\", u"", false, spDontSavePath));
  std::vector<std::string> duringCall;
  bool ended = false;
  const auto noted = [&](const std::string& event) {
    Note(event);
    if (sdk->CallOut()) duringCall.push_back(event);
    sdk->DataProjectCount();
  };
  sdk->OnInfoText = [&](TComponent*, const String&, TInfoTextLevel) { noted("info"); };
  sdk->OnProcess = [&](TComponent*, float, float, float, double, double) { noted("process"); };
  sdk->OnBurnDone = [&](TComponent*, const String& error) { noted("burndone" + StringToUtf8(error)); };
  sdk->OnJobDone = [&](TComponent*) {
    noted("jobdone");
    ended = true;
  };

  ASSERT_TRUE(sdk->CallServing([this] { return sdk->Prepare(); }));
  ASSERT_TRUE(sdk->CallServing([this] { return sdk->Burn(); }));
  RunNestedLoop([&] { return ended; });
  EXPECT_TRUE(foreignThreads.empty()) << ::testing::PrintToString(foreignThreads);
  EXPECT_TRUE(duringCall.empty()) << ::testing::PrintToString(duringCall);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "burndone");
  EXPECT_EQ(events.back(), "jobdone");
}

// A handler of an event held while a call ran frees the engine: the events held behind it go
// with the engine, and nothing of it is touched after (run under ASan). The call out ends only
// once the engine has ended the burn, so every event of the burn is held; the engine's job-done
// comes to the test itself.
TEST_F(EventsTest, AHeldEventsHandlerFreeingTheEngineEndsTheEvents) {
  ActivateOnFirstDrive(ptData);
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("a.txt", std::string(400000, 'a'))), u"\\", u"", false, spDontSavePath));
  int progressRaised = 0;
  sdk->OnProcess = [&](TComponent*, float, float, float, double, double) {
    ++progressRaised;
    sdk.reset();
  };
  sdk->OnBurnDone = [&](TComponent*, const String&) { Note("burndone"); };
  ASSERT_TRUE(sdk->CallServing([this] { return sdk->Prepare(); }));
  std::promise<void> burnEnded;
  std::future<void> burnEnd = burnEnded.get_future();
  Engine().SetJobDoneEventCallback([](void* ended) { static_cast<std::promise<void>*>(ended)->set_value(); },
                                   &burnEnded);
  ASSERT_TRUE(sdk->CallServing([&] {
    const bool started = sdk->Burn();
    if (started) burnEnd.wait();
    return started;
  }));
  ProcessMessages();
  EXPECT_FALSE(sdk);
  EXPECT_EQ(progressRaised, 1);
  EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
}

// A program frees the component during a burn and at once makes a new one that burns to the same
// drive: freeing ends the burn and lets go of the drive first, so the new burn is not refused as
// the drive in use. Run many times (--gtest_repeat): the old burn's thread may be anywhere.
TEST_F(EventsTest, ABurnFreedMidJobLeavesTheDriveToTheNextComponent) {
  const struct {
    const char* When;
    bool FromProgress;  // else right after the burn starts
  } cases[] = {{"freed from a progress handler", true}, {"freed right after the burn starts", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.When);
    if (!sdk) {
      sdk = std::make_unique<TDiscBurnerSDK>(nullptr);
      sdk->SetDLLName(u"Qelvaron.dll");
    }
    ASSERT_NO_FATAL_FAILURE(ActivateOnFirstDrive(ptData));
    ASSERT_TRUE(
        sdk->AddFile(U16(WriteSource("big.bin", std::string(4000000, 'a'))), u"\\", u"", false, spDontSavePath));
    String secondBurn = u"<never burnt>";
    const auto burnAgain = [&] {
      sdk = std::make_unique<TDiscBurnerSDK>(nullptr);
      sdk->SetDLLName(u"Qelvaron.dll");
      ActivateOnFirstDrive(ptData);
      if (sdk->AddFile(U16(WriteSource("small.txt", "small")), u"\\", u"", false, spDontSavePath))
        secondBurn = BurnProject();
    };
    bool freed = false, firstEnded = false;
    sdk->OnJobDone = [&](TComponent*) { firstEnded = true; };
    sdk->OnProcess = [&](TComponent*, float, float, float, double, double) {
      if (!c.FromProgress || freed) return;
      freed = true;
      sdk.reset();
      burnAgain();
    };
    ASSERT_TRUE(sdk->Prepare());
    ASSERT_TRUE(sdk->Burn());
    if (c.FromProgress) RunNestedLoop([&] { return freed || firstEnded; });
    else {
      sdk.reset();
      burnAgain();
    }
    EXPECT_EQ(secondBurn, u"");
    sdk.reset();
  }
}

// The engine verifies only after its start-verify call returned: a source
// the handler changes on the interface thread is found to differ.
TEST_F(EventsTest, VerificationStartsOnlyAfterTheHandlerFinished) {
  ActivateOnFirstDrive(ptData);
  sdk->Options()->SetSwitches({osJolietFileSystem, osVerifyAfterBurn});
  fs::path source = WriteSource("changing.bin", std::string(50000, 'a'));
  ASSERT_TRUE(sdk->AddFile(U16(source), u"\\", u"", false, spDontSavePath));
  sdk->OnStartVerify = [&](TComponent*) {
    Note("startverify");
    std::ofstream(source, std::ios::binary) << std::string(50000, 'b');
  };
  String failed, reason;
  int32_t errors = -1;
  sdk->OnVerifyError = [&](TComponent*, const String& file, const String& error) {
    Note("verifyerror");
    failed = file;
    reason = error;
  };
  sdk->OnVerifyDone = [&](TComponent*, int32_t count) { errors = count; };
  EXPECT_EQ(BurnProject(), u"Verification failed");
  EXPECT_EQ(events, (std::vector<std::string>{"startverify", "verifyerror"}));
  EXPECT_NE(failed.find(u"changing.bin"), String::npos);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(foreignThreads.empty());
}

// The engine writes a raw sector only when the handler's Read equals the
// buffer size and its ReturnCode is 0; the handler runs on the interface
// thread, so the engine's thread got the values only by waiting for it.
TEST_F(EventsTest, RawDataHandlerHandsReadAndReturnCodeBack) {
  UseDrives("[Drive F]\nMedium=CD-RW\n");
  ActivateOnFirstDrive(ptRaw);
  ASSERT_TRUE(sdk->AddRawTrack(1, 1, rtfAudio, {rdtData}, {}, 0, 3, 0));
  ASSERT_TRUE(sdk->AddRawTrack(2, 1, rtfMode1, {rdtData}, {}, 3, 2, 0));
  struct Case {
    int32_t Short;
    int32_t ReturnCode;
    bool Written;
  };
  for (const Case c : {Case{0, 5, false}, Case{1, 0, false}, Case{0, 0, true}}) {
    sdk->OnRawData = [&](TComponent*, int32_t lba, void* buffer, int32_t bufferSize, int32_t& read,
                         int32_t& returnCode) {
      Note("rawdata");
      std::memset(buffer, lba & 0xFF, static_cast<std::size_t>(bufferSize));
      read = bufferSize - c.Short;
      returnCode = c.ReturnCode;
    };
    const String outcome = BurnProject();
    EXPECT_EQ(outcome.empty(), c.Written) << c.Short << " " << c.ReturnCode << " " << StringToUtf8(outcome);
  }
  EXPECT_TRUE(foreignThreads.empty());
  std::vector<uint8_t> raw(2352), user(2048);
  ASSERT_TRUE(sdk->ReadSectors(-1, 1, 1, true, raw.data()));
  EXPECT_EQ(std::count(raw.begin(), raw.end(), 1), 2352);
  ASSERT_TRUE(sdk->ReadSectors(-1, 4, 1, false, user.data()));
  EXPECT_EQ(std::count(user.begin(), user.end(), 4), 2048);
  EXPECT_EQ(LinesOf("ReadSectors").back().substr(0, 30), "ReadSectors(-1, 4, 1, 0, ptr, ");
  EXPECT_NE(LinesOf("ReadSectors").front().find(", 2352)"), std::string::npos);
}

// A raw-data handler may fill its sector after the component is gone (freed by the handler, or
// by the program while the handler's box is up): the sector it was handed is still its own then.
TEST_F(EventsTest, ARawDataHandlerFillsItsSectorAfterTheComponentIsFreed) {
  const struct {
    const char* When;
    bool WhileABoxIsUp;  // else the handler frees it
  } cases[] = {{"freed by the handler", false}, {"freed by another thread's message during a box", true}};
  const HWND freer = AllocateHWnd([this](TMessage& message) {
    if (message.Msg == WM_USER) sdk.reset();
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.When);
    sdk = std::make_unique<TDiscBurnerSDK>(nullptr);
    sdk->SetDLLName(u"Qelvaron.dll");
    UseDrives("[Drive F]\nMedium=CD-RW\n");
    ASSERT_NO_FATAL_FAILURE(ActivateOnFirstDrive(ptRaw));
    ASSERT_TRUE(sdk->AddRawTrack(1, 1, rtfAudio, {rdtData}, {}, 0, 3, 0));
    bool filled = false;
    sdk->OnRawData = [&](TComponent*, int32_t, void* buffer, int32_t bufferSize, int32_t& read, int32_t& returnCode) {
      if (!c.WhileABoxIsUp) sdk.reset();
      else {
        std::thread([freer] { PostMessage(freer, WM_USER, 0, 0); }).join();
        RunNestedLoop([&] { return !sdk; });
      }
      std::memset(buffer, 1, static_cast<std::size_t>(bufferSize));
      read = bufferSize;
      returnCode = 0;
      filled = true;
    };
    ASSERT_TRUE(sdk->Prepare());
    ASSERT_TRUE(sdk->Burn());
    RunNestedLoop([&] { return filled; });
  }
  DeallocateHWnd(freer);
}

TEST_F(EventsTest, RefusedJobRaisesNoEvent) {
  ActivateOnFirstDrive(ptData);
  sdk->OnBurnDone = [&](TComponent*, const String&) { Note("burndone"); };
  sdk->OnJobDone = [&](TComponent*) { Note("jobdone"); };
  EXPECT_FALSE(sdk->Burn()) << "nothing prepared";
  EXPECT_NE(sdk->LastError(), 0);
  ProcessMessages();
  EXPECT_TRUE(events.empty());
}

// An erase run from inside the engine's dialog raises nothing; once the dialog
// is over, also when it ended in an exception, events flow again.
TEST_F(EventsTest, NoEventsWhileAnEngineDialogRuns) {
  ActivateOnFirstDrive(ptData);
  sdk->OnEraseDone = [&](TComponent*, const String&) { Note("erasedone"); };
  Engine().EraseDialog = [](EngineText) {
    int32_t idle = Engine().CloseSession(-9);
    if (Engine().Erase(1, 0) != 0) return 99;
    while (Engine().CloseSession(-9) != idle) ProcessMessages();
    return 0;
  };
  Engine().BurnDialog = [](uint8_t, uint8_t, uint8_t, EngineText, EngineText) -> int32_t {
    throw std::runtime_error("dialog failed");
  };
  EXPECT_TRUE(sdk->EraseDialog(u"Erase"));
  EXPECT_THROW(sdk->BurnDialog(false, false, false, u"Burn", u""), std::runtime_error);
  ProcessMessages();
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(sdk->Erase(true, false));
  RunNestedLoop([&] { return !events.empty(); });
  EXPECT_EQ(events, std::vector<std::string>{"erasedone"});
}

// The arrangement handler decides the order of files on the disc.
TEST_F(EventsTest, ArrangementHandlerOrdersTheFilesOnTheDisc) {
  ActivateOnFirstDrive(ptData);
  for (const char* name : {"a.bin", "b.bin"})
    ASSERT_TRUE(sdk->AddFile(U16(WriteSource(name, std::string(5000, 'x'))), u"\\", u"", false, spDontSavePath));
  int calls = 0;
  sdk->OnCompareFilesForArrangement = [&](TComponent*, const TFileEntry& first, const TFileEntry& second,
                                          bool& firstGoesBefore) {
    ++calls;
    EXPECT_FALSE(firstGoesBefore);
    firstGoesBefore = first.FileName == u"b.bin" && second.FileName == u"a.bin";
  };
  ASSERT_EQ(BurnProject(), u"");
  EXPECT_GT(calls, 0);
  sdk->SetDiskSession(1);
  ASSERT_TRUE(sdk->LoadDirectory(u"\\"));
  ASSERT_EQ(sdk->DirectoryCount(), 2);
  TFileEntry a = sdk->DirectoryContents(1), b = sdk->DirectoryContents(2);
  ASSERT_EQ(a.FileName, u"a.bin");
  EXPECT_LT(b.Address, a.Address) << "b was put first";
}

// Tree events come at once, during the interface thread's own call.
TEST_F(EventsTest, TreeEventsAreRaisedDirectlyDuringTheCall) {
  ActivateOnFirstDrive(ptData);
  String added, created, removed;
  double size = 0;
  sdk->OnAddFile = [&](TComponent*, const String& path, const String&, const String&, const String&, double,
                       double fileSize) {
    Note("addfile");
    added = path;
    size = fileSize;
  };
  sdk->OnCreateDir = [&](TComponent*, const String& name, const String&, const String&, const String&) {
    Note("createdir");
    created = name;
  };
  sdk->OnRemoveFile = [&](TComponent*, const String& path, const String&, const String&) {
    Note("removefile");
    removed = path;
  };
  ASSERT_TRUE(sdk->CreateDir(u"Docs", u"\\"));
  EXPECT_NE(created.find(u"Docs"), String::npos);
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("n.txt", "12345")), u"\\Docs\\", u"", false, spDontSavePath));
  EXPECT_NE(added.find(u"n.txt"), String::npos);
  EXPECT_EQ(size, 5);
  ASSERT_TRUE(sdk->RemoveFile(u"n.txt", u"\\Docs\\"));
  EXPECT_NE(removed.find(u"n.txt"), String::npos);
  EXPECT_EQ(events, (std::vector<std::string>{"createdir", "addfile", "removefile"}));
  EXPECT_TRUE(foreignThreads.empty());
}

TEST_F(EventsTest, JobPropertiesAndJobRecords) {
  ActivateOnFirstDrive(ptData);
  sdk->SetVerify(true);
  EXPECT_TRUE(sdk->Verify());
  sdk->SetVerify(false);
  EXPECT_FALSE(sdk->Verify());
  EXPECT_EQ(sdk->PossibleImageTypes(), (TImageTypes{ffISO, ffBin}));

  sdk->Options()->SetVolumeLabel(u"Held");
  ClearJournal();
  EXPECT_FALSE(sdk->BurnISO(U16(root / "missing.iso")));
  EXPECT_EQ(JournalNames(), (std::vector<std::string>{"GetOptions", "BurnISO", "GetErrorDeviceName"}));
  std::vector<uint8_t> sent = LastRecord("BurnISO");
  ASSERT_EQ(sent.size(), 1886u);
  EXPECT_EQ(sent[0], 'H') << "the options record as the engine holds it";

  // The copy job's record, caught before any job starts.
  static std::vector<uint8_t> copied;
  Engine().CopyDisk = [](const uint8_t* record) {
    copied.assign(record, record + 39);
    return 0;
  };
  sdk->ReadErrorCorrectionParams()->SetHardwareRetryCount(7);
  ASSERT_TRUE(sdk->CopyDisk(wmDAO, rmRaw, true, true));
  ASSERT_EQ(copied.size(), 39u);
  EXPECT_EQ(std::vector<uint8_t>(copied.begin(), copied.begin() + 7),
            (std::vector<uint8_t>{wmDAO, rmRaw, 1, 1, 1, 7, 5}));
  EXPECT_EQ(copied[23], 1);
}

// The stand-in engine registered as "CatchingEngine.dll", with one export
// replaced; the replacement forwards to the stand-in's own.
HMODULE RegisterCatchingEngine(const std::string& replacedName, FARPROC replacement) {
  HMODULE standIn = LoadLibrary(u"Qelvaron.dll");
  if (standIn == nullptr) return nullptr;
  std::vector<std::pair<std::string, FARPROC>> exports;
#define FORWARD_EXPORT(name, params) exports.emplace_back(#name, GetProcAddress(standIn, #name));
  ENGINE_EXPORTS(FORWARD_EXPORT)
#undef FORWARD_EXPORT
  for (auto& [name, entry] : exports)
    if (name == replacedName) entry = replacement;
  RegisterBuiltinModule(u"CatchingEngine.dll", std::move(exports));
  return standIn;
}

// Catches the info-text registration on its way, so that a test can send
// texts of any level to the component.
class InfoTextLevelsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    standIn = RegisterCatchingEngine("SetInfoTextEventCallback", reinterpret_cast<FARPROC>(&CatchRegistration));
    ASSERT_NE(standIn, nullptr);
    forwardRegistration =
        reinterpret_cast<decltype(forwardRegistration)>(GetProcAddress(standIn, "SetInfoTextEventCallback"));
    sdk->SetDLLName(u"CatchingEngine.dll");
  }

  void TearDown() override {
    SdkTest::TearDown();
    FreeLibrary(standIn);
  }

  static int32_t CatchRegistration(EngineInfoTextCallback callback, int32_t level, void* user) {
    registered = callback;
    registeredUser = user;
    return forwardRegistration(callback, level, user);
  }

  HMODULE standIn = nullptr;
  static inline decltype(TEngineExports::SetInfoTextEventCallback) forwardRegistration = nullptr;
  static inline EngineInfoTextCallback registered = nullptr;
  static inline void* registeredUser = nullptr;
};

// The engine is asked for every level; the component drops what lies above
// the level its owner chose, and what lies below any level.
TEST_F(InfoTextLevelsTest, TextsAboveTheChosenLevelRaiseNothing) {
  MainWindowSettings();
  Activate();
  EXPECT_EQ(LinesOf("SetInfoTextEventCallback"), std::vector<std::string>{"SetInfoTextEventCallback(ptr, 3, ptr)"});
  ASSERT_NE(registered, nullptr);
  ASSERT_EQ(registeredUser, sdk.get());
  std::vector<TInfoTextLevel> raised;
  sdk->OnInfoText = [&](TComponent*, const String& text, TInfoTextLevel level) {
    EXPECT_EQ(text, u"note");
    raised.push_back(level);
  };
  struct Case {
    TInfoTextLevel Chosen;
    int32_t Sent;
    std::vector<TInfoTextLevel> Raised;
  };
  const Case cases[] = {
      {ilInfo, 0, {ilInfo}},  {ilInfo, 1, {}},
      {ilInfo, -1, {}},       {ilMediumDebug, 2, {ilMediumDebug}},
      {ilMediumDebug, 3, {}}, {ilHighDebug, 3, {ilHighDebug}},
      {ilHighDebug, 4, {}},
  };
  for (const Case& c : cases) {
    sdk->SetInfoTextLevel(c.Chosen);
    raised.clear();
    registered(u"note", c.Sent, registeredUser);
    EXPECT_EQ(raised, c.Raised) << "chosen " << static_cast<int>(c.Chosen) << ", sent " << c.Sent;
  }
}

// Catches the video-scan-done registration, so that a test can hand the
// component video format records of its own.
class VideoScanDoneTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    standIn = RegisterCatchingEngine("SetVideoScanDoneEventCallback", reinterpret_cast<FARPROC>(&CatchRegistration));
    ASSERT_NE(standIn, nullptr);
    sdk->SetDLLName(u"CatchingEngine.dll");
  }

  void TearDown() override {
    SdkTest::TearDown();
    FreeLibrary(standIn);
  }

  static int32_t CatchRegistration(EngineVideoScanDoneCallback callback, void* user) {
    registered = callback;
    registeredUser = user;
    return 0;
  }

  HMODULE standIn = nullptr;
  static inline EngineVideoScanDoneCallback registered = nullptr;
  static inline void* registeredUser = nullptr;
};

// An aspect-ratio byte outside the enumeration is reported as unknown.
TEST_F(VideoScanDoneTest, AspectRatioByteIsRangeChecked) {
  Activate();
  ASSERT_NE(registered, nullptr);
  TVideoFormat reported;
  sdk->OnVideoScanDone = [&](TComponent*, const String&, const String&, int32_t, const TVideoFormat& format) {
    reported = format;
  };
  const std::pair<uint8_t, TAspectRatio> cases[] = {
      {0, arSquarePixels}, {3, ar221x2Display}, {4, arUnknown}, {5, arUnknown}, {0xFF, arUnknown}};
  for (const auto& [stored, expected] : cases) {
    std::vector<uint8_t> record(engine_records::video_format::Size, 0);
    engine_records::PutU8(record.data(), engine_records::video_format::AspectRatio, stored);
    engine_records::PutI32(record.data(), engine_records::video_format::Width, 720);
    reported = TVideoFormat{};
    registered(u"movie.mpg", u"", 0, record.data(), registeredUser);
    EXPECT_EQ(reported.AspectRatio, expected) << int{stored};
    EXPECT_EQ(reported.Width, 720);
  }
}

}  // namespace
}  // namespace sdktest
