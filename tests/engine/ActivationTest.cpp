// Loading, activation, the single-instance rule, the active guard, option
// pushes and what deactivation leaves behind.
#include <gtest/gtest.h>

#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

using ActivationTest = SdkTest;

// Drives one component through loading, activation, option changes and deactivation, and judges it
// mainly by the journal of calls that reached the engine. JournalNames gives the order of the
// calls, LinesOf the calls of one name with their arguments, and LastRecord the bytes last handed
// over, so tests clear the journal after set-up whose calls are not in question. Options set while
// inactive are held in the component and go out with the next activation; once it is active, a
// change is pushed at once. Loading faults come back through LastError, while breaking the
// component's own rules raises EDiscBurnerSDK.
TEST_F(ActivationTest, ActivationSendsSettingsCallbacksProjectAndOptionsInOrder) {
  MainWindowSettings();
  Activate();
  std::vector<std::string> names = JournalNames();
  // The whole list is compared, so a call added, dropped or moved during activation fails here.
  // The option groups follow CreateProject, each read before it is written, except the UDF
  // options, which are written without a read.
  const std::vector<std::string> expected = {"Initialize",
                                             "SetTmpPath",
                                             "EnableImageDevice",
                                             "EnableMCNDisabling",
                                             "SetInfoTextEventCallback",
                                             "SetProcessEventCallback",
                                             "SetBurnFileEventCallback",
                                             "SetEraseDoneEventCallback",
                                             "SetFinalizeEventCallback",
                                             "SetBurnDoneEventCallback",
                                             "SetJobDoneEventCallback",
                                             "SetAddFileEventCallback",
                                             "SetCreateDirEventCallback",
                                             "SetRemoveFileEventCallback",
                                             "SetAudioDecodeDoneEventCallback",
                                             "SetVideoScannerEventCallback",
                                             "SetVideoScanDoneEventCallback",
                                             "SetStartVerifyEventCallback",
                                             "SetVerifyFileEventCallback",
                                             "SetVerifyErrorEventCallback",
                                             "SetVerifyDoneEventCallback",
                                             "SetRAWDataEventCallback",
                                             "SetCompareFilesForArrangementEventCallback",
                                             "GetBurnDevice",
                                             "CreateProject",
                                             "GetOptions",
                                             "SetOptions",
                                             "GetISOInfoEx",
                                             "SetISOInfoEx",
                                             "GetBootInfoEx",
                                             "SetBootInfoEx",
                                             "GetCompressEncrypt",
                                             "SetCompressEncrypt",
                                             "SetUDFOptionsEx"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(LinesOf("Initialize"), std::vector<std::string>{"Initialize(0, 0)"});
  EXPECT_EQ(LinesOf("EnableMCNDisabling"), std::vector<std::string>{"EnableMCNDisabling(1)"})
      << "notification off means disabling on";
  // The journal writes pointers as ptr, so the expected line holds whatever the addresses are.
  EXPECT_EQ(LinesOf("SetInfoTextEventCallback"), std::vector<std::string>{"SetInfoTextEventCallback(ptr, 3, ptr)"});
  EXPECT_EQ(LinesOf("CreateProject"), std::vector<std::string>{"CreateProject(8, -1)"});
  EXPECT_EQ(sdk->LastError(), 0);
}

TEST_F(ActivationTest, PushedRecordsCarryTheMainWindowsOptions) {
  MainWindowSettings();
  Activate();
  std::vector<uint8_t> options = LastRecord("SetOptions");
  // A fatal check, since the fixed offsets below would read past the end of a shorter record.
  ASSERT_EQ(options.size(), 1886u);
  // Offset 0 starts the volume label: a later test sets the label Quiet and finds Q here.
  EXPECT_EQ(options[0], 'D');
  EXPECT_EQ(options[256], wmTAO);
  EXPECT_EQ(std::vector<uint8_t>(options.begin() + 790, options.begin() + 792), (std::vector<uint8_t>{1, 1}));
  std::vector<uint8_t> boot = LastRecord("SetBootInfoEx");
  ASSERT_EQ(boot.size(), 145u);
  // The value is stored low byte first: 1984 is 0x07C0, so byte 49 holds 0xC0 and byte 50 holds
  // 0x07. The bytes widen to int before the shift, so the high one is not lost.
  EXPECT_EQ(boot[49] | boot[50] << 8, 1984);
  EXPECT_EQ(boot[57], beNone);
  std::vector<uint8_t> udf = LastRecord("SetUDFOptionsEx");
  ASSERT_EQ(udf.size(), 40u);
  EXPECT_EQ(udf[8] | udf[9] << 8, 0x0150);
}

TEST_F(ActivationTest, LibraryFaultsLeaveTheComponentInactiveWithTheirCodes) {
  struct Case {
    String File;
    int32_t Code;
    String Text;
  };
  const Case cases[] = {{u"NoSuchEngine.dll", 4097, u"SDK DLL file not found"},
                        {u"PartialEngine.dll", 4098, u"Structure error in SDK DLL: functions not found"}};
  for (const Case& c : cases) {
    sdk->SetDLLName(c.File);
    // A library that cannot be used does not raise; the caller learns of it from Active and the
    // error code.
    sdk->SetActive(true);
    EXPECT_FALSE(sdk->Active());
    EXPECT_EQ(sdk->LastError(), c.Code);
    EXPECT_EQ(sdk->LastErrorText(), c.Text);
  }
  // The same component now gets a usable library, so a failed load must leave nothing behind that
  // blocks a later one.
  sdk->SetDLLName(u"Qelvaron.dll");
  Activate();
}

TEST_F(ActivationTest, OnlyOneComponentMayBeActive) {
  Activate();
  TDiscBurnerSDK second(nullptr);
  second.SetDLLName(u"Qelvaron.dll");
  try {
    second.SetActive(true);
    FAIL() << "no exception";
  } catch (const EDiscBurnerSDK& error) {
    EXPECT_EQ(error.Message(), u"Only one instance of TDiscBurnerSDK can be active at a time");
  }
  EXPECT_FALSE(second.Active());
  // The rule counts active components, not existing ones: second was refused a moment ago and may
  // start once the first has stopped.
  sdk->SetActive(false);
  second.SetActive(true);
  EXPECT_TRUE(second.Active());
  second.SetActive(false);
}

TEST_F(ActivationTest, EngineFacingCallsWhileInactiveRaiseAndSet4096) {
  // Plain getters such as BurnDevice and conversions such as SpeedToText are in the list too,
  // because they also need a loaded engine.
  const std::function<void()> calls[] = {[&] { sdk->GetDevices(); },
                                         [&] { sdk->BurnDevice(); },
                                         [&] { sdk->SpeedToText(1385); },
                                         [&] { sdk->SetAudioFileProperty(u"a", u"", u"", u"", u"", u"", u"", u"", 0, {}); },
                                         [&] { sdk->SetDiskSession(0); },
                                         [&] { sdk->Prepare(); },
                                         [&] { sdk->GetText(1); },
                                         [&] { sdk->CreateDir(u"A", u"\\"); }};
  for (const auto& call : calls) {
    // ADD_FAILURE does not leave the loop, so one call that fails to raise does not hide the
    // result of those after it.
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const EDiscBurnerSDK& error) {
      EXPECT_EQ(error.Message(), u"TDiscBurnerSDK must be Active for this function");
    }
    // The component supplies the text for this code itself, with no engine loaded; an engine code
    // such as 31 gets no text while inactive.
    EXPECT_EQ(sdk->LastError(), 4096);
    EXPECT_EQ(sdk->LastErrorText(), u"SDK DLL is not initialized");
  }
  EXPECT_TRUE(Journal().empty()) << "the engine was never touched";
}

TEST_F(ActivationTest, OptionSettersPushOnlyWhileActiveOneRecordPerChange) {
  // Set before activation, this label is held in the component; the last assertion finds it in a
  // record sent afterwards.
  sdk->Options()->SetVolumeLabel(u"Quiet");
  Activate();
  EXPECT_EQ(LinesOf("Initialize").size(), 1u);
  ClearJournal();
  // One change costs one read and one write: the engine's options are fetched, then a full record
  // goes back, so the label set earlier travels along with the new switch.
  sdk->Options()->SetSwitches({osTestBurn});
  EXPECT_EQ(JournalNames(), (std::vector<std::string>{"GetOptions", "SetOptions"}));
  EXPECT_EQ(LastRecord("SetOptions")[783], 1);
  EXPECT_EQ(LastRecord("SetOptions")[0], 'Q');
}

// An assigned copy keeps its own component: it pushes once, to its own engine.
TEST_F(ActivationTest, AssignCopiesValuesKeepsOwnerAndPushesOnce) {
  Activate();
  // This component stays inactive, as the single-instance rule demands while sdk is active; its
  // options are just a source of values.
  TDiscBurnerSDK other(nullptr);
  other.Options()->SetVolumeLabel(u"Copied");
  other.UDFOptions()->SetVersion(uv260);
  ClearJournal();
  other.CompressEncryptInfo()->SetCompressionLevel(9);
  other.DVDVideoOptions()->SetPadding(true);
  // Cleared after the source is prepared, so the list below holds the four assignments alone:
  // three read and write pairs and the single UDF write, seven calls.
  ClearJournal();
  sdk->SetOptions(other.Options());
  sdk->SetUDFOptions(other.UDFOptions());
  sdk->SetCompressEncryptInfo(other.CompressEncryptInfo());
  sdk->SetDVDVideoOptions(other.DVDVideoOptions());
  EXPECT_EQ(JournalNames(),
            (std::vector<std::string>{"GetOptions", "SetOptions", "SetUDFOptionsEx", "GetCompressEncrypt",
                                      "SetCompressEncrypt", "GetDVDVideoOptions", "SetDVDVideoOptions"}));
  EXPECT_EQ(LastRecord("SetCompressEncrypt")[1], 9);
  EXPECT_EQ(LastRecord("SetDVDVideoOptions")[0], 1);
  EXPECT_EQ(sdk->Options()->VolumeLabel(), u"Copied");
  ClearJournal();
  // If the assignment had also copied the owner, this change would go to the inactive component
  // and no SetOptions would appear.
  sdk->Options()->SetCopies(3);
  EXPECT_EQ(LinesOf("SetOptions").size(), 1u) << "still pushes to its own engine";
}

TEST_F(ActivationTest, DeactivationForgetsTheEnginesSessionAndSelections) {
  ActivateWithDevices();
  sdk->SetBurnDevice(1);
  sdk->SetReadDevice(1);
  sdk->SetDiskSession(0);
  // These fatal checks prove that there is a session and a burn device to forget; without them the
  // reset values below could pass on a component that never had any.
  ASSERT_EQ(sdk->DiskSession(), 0);
  ASSERT_EQ(sdk->BurnDeviceCount(), 1);
  sdk->SetActive(false);
  EXPECT_EQ(sdk->DiskSession(), -1);
  EXPECT_EQ(sdk->BurnDeviceCount(), 0);
  EXPECT_EQ(sdk->DeviceCount(), 0);
  // Device indexes start at 1, so 0 means that no read device is selected. Sessions start at 0,
  // which is why their empty value is -1.
  EXPECT_EQ(sdk->ReadDevice(), 0);
  Activate();
  EXPECT_FALSE(sdk->LoadDirectory(u"\\"));
  EXPECT_EQ(sdk->LastError(), 3) << "no session of the old engine counts as open";
  // The device table was emptied by deactivation, so it must be read again before index 1 is in
  // range.
  ASSERT_TRUE(sdk->GetDevices());
  ClearJournal();
  // The index is the same as before deactivation. A component that still remembered it could take
  // this for no change and leave the new engine without a read device; 69 is the character code of
  // drive letter E.
  sdk->SetReadDevice(1);
  EXPECT_EQ(LinesOf("SetReadDevice"), std::vector<std::string>{"SetReadDevice(69)"}) << "the new engine is told";
}

TEST_F(ActivationTest, SettingsAccessorsPushOnlyChanges) {
  Activate();
  ClearJournal();
  sdk->SetLanguage(u"English");
  EXPECT_TRUE(Journal().empty()) << "no language file yet";
  sdk->SetMediaChangeNotification(true);
  // The repeated value is no change and sends nothing. The one line logged carries 0 because the
  // engine's switch is the inverse of the property.
  sdk->SetMediaChangeNotification(true);
  EXPECT_EQ(LinesOf("EnableMCNDisabling"), std::vector<std::string>{"EnableMCNDisabling(0)"});
  sdk->SetActive(true);
  EXPECT_EQ(sdk->LastError(), 0);
}

TEST_F(ActivationTest, AspiTypeBeforeActivationIsTheNextInitialisationsLayer) {
  EXPECT_EQ(sdk->LastErrorText(), u"") << "nothing loaded yet";
  // With no engine loaded the value is just stored, and both getters read it back. It reaches the
  // engine as the first argument of Initialize, 1 here against 0 in the default activation.
  sdk->WriteASPIType(atWinASPI);
  EXPECT_EQ(sdk->InitASPIType(), atWinASPI);
  EXPECT_EQ(sdk->ASPIType(), atWinASPI);
  EXPECT_TRUE(Journal().empty());
  Activate();
  EXPECT_EQ(LinesOf("Initialize"), std::vector<std::string>{"Initialize(1, 0)"});
}

// The engine's text is only asked for while active, so a refused start has none.
TEST_F(ActivationTest, RefusedInitialisationKeepsTheEnginesCodeWithoutText) {
  // The unknown key makes the engine refuse to initialise, so the library loads but the component
  // stays inactive.
  UseDrives("[Drive E]\nNoSuchKey=1\n");
  sdk->SetActive(true);
  EXPECT_FALSE(sdk->Active());
  EXPECT_EQ(sdk->LastError(), 31);
  EXPECT_EQ(sdk->LastErrorText(), u"");
  UseDrives(kTwoWriters);
  Activate();
}

TEST_F(ActivationTest, SaveLogToFileReportsTheMissingFunctionWithoutTouchingTheEngine) {
  for (bool active : {false, true}) {
    if (active) Activate();
    // Drops the calls of the activation in the second round, so the empty journal below speaks for
    // SaveLogToFile alone.
    ClearJournal();
    EXPECT_FALSE(sdk->SaveLogToFile(U16(root / "engine.log")));
    EXPECT_EQ(sdk->LastError(), 4098);
    EXPECT_TRUE(Journal().empty());
  }
}

}  // namespace
}  // namespace sdktest
