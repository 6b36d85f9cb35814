// The component as a window resource streams it: settings, nested option
// objects, enumerations and sets by name, events by method name, and
// activation once the whole window has been read.
#include <gtest/gtest.h>

#include "engine/EngineRecords.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Streams.h"
#include "tests/engine/SdkFixture.h"

// A window that owns the component and offers handlers for its events; each
// handler notes its name and the text it was given.
class TBurnerHost : public TComponent {
  KES_CLASS(TBurnerHost, TComponent)

 public:
  explicit TBurnerHost(TComponent* owner) : TComponent(owner) {}
  void BurnerProcess(TComponent*, float percent, float, float, double, double) { Percents.push_back(percent); }
  void BurnerBurnFile(TComponent*, const String& fileName) { Note("BurnFile", fileName); }
  void BurnerEraseDone(TComponent*, const String& error) { Note("EraseDone", error); }
  void BurnerFinalize(TComponent*) { Note("Finalize"); }
  void BurnerBurnDone(TComponent*, const String& error) { Note("BurnDone", error); }
  // Counted instead of noted, so this event leaves no entry in Calls.
  void BurnerJobDone(TComponent*) { ++JobsDone; }
  void BurnerStartVerify(TComponent*) { Note("StartVerify"); }
  void BurnerVerifyFile(TComponent*, const String& fileName) { Note("VerifyFile", fileName); }
  void BurnerVerifyError(TComponent*, const String& fileName, const String& error) {
    Note("VerifyError", fileName + u":" + error);
  }
  void BurnerVerifyDone(TComponent*, int32_t numErrors) { Note("VerifyDone", IntToStr(numErrors)); }
  // The result is the opposite of the false that the test passes in, which shows that the handler
  // really ran.
  void BurnerCompareFiles(TComponent*, const TFileEntry&, const TFileEntry&, bool& firstGoesBefore) {
    firstGoesBefore = true;
  }

  std::vector<float> Percents;
  int JobsDone = 0;
  std::vector<std::string> Calls;

 private:
  // An empty text leaves the bare name without a trailing space: an erase that ends without error
  // is noted as "EraseDone", a failed burn as "BurnDone failed".
  void Note(const std::string& name, const String& text = String()) {
    Calls.push_back(text.empty() ? name : name + " " + StringToUtf8(text));
  }
};

// Makes the handlers known by name. A form line such as "OnProcess = BurnerProcess" holds only the
// method's name, and the reader finds the method to bind through this table, so a new handler used
// in a form has to be added here too.
KES_PUBLISHED(TBurnerHost) {
  using C = TBurnerHost;
  b.Method(u"BurnerProcess", &C::BurnerProcess);
  b.Method(u"BurnerBurnFile", &C::BurnerBurnFile);
  b.Method(u"BurnerEraseDone", &C::BurnerEraseDone);
  b.Method(u"BurnerFinalize", &C::BurnerFinalize);
  b.Method(u"BurnerBurnDone", &C::BurnerBurnDone);
  b.Method(u"BurnerJobDone", &C::BurnerJobDone);
  b.Method(u"BurnerStartVerify", &C::BurnerStartVerify);
  b.Method(u"BurnerVerifyFile", &C::BurnerVerifyFile);
  b.Method(u"BurnerVerifyError", &C::BurnerVerifyError);
  b.Method(u"BurnerVerifyDone", &C::BurnerVerifyDone);
  b.Method(u"BurnerCompareFiles", &C::BurnerCompareFiles);
}

namespace sdktest {
namespace {

namespace rec = engine_records;

// Ends every line with CR LF, the last one included. The results are compared with written forms
// character by character, so the line ends have to match those of ObjectBinaryToText.
String Lines(std::initializer_list<String> lines) {
  String text;
  for (const String& line : lines) text += line + u"\r\n";
  return text;
}

// Moves a component tree between its text form and live objects. Read goes from text to binary to
// components, and Write goes the other way, so a form can be compared with what its components
// write back.
class StreamingTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The reader creates the nested component from the class name in the form, so both classes
    // have to be registered before a test reads one.
    RegisterClasses<TBurnerHost, TDiscBurnerSDK>();
  }

  // The root object is made here and the reader fills it, creating the burner inside. The caller
  // owns the host, and the burner lives no longer than the host does.
  std::unique_ptr<TBurnerHost> Read(const String& text) {
    TMemoryStream stream(ObjectTextToBinary(text));
    auto host = std::make_unique<TBurnerHost>(nullptr);
    TReader(stream).ReadRootComponent(host.get());
    return host;
  }

  // Returns the same kind of text that Read takes, which lets a test compare input and output
  // directly.
  static String Write(TComponent& root) {
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(root);
    return ObjectBinaryToText(stream.Bytes());
  }

  // Finds the nested component by the name "Burner" that the forms give it. The cast is unchecked,
  // so that name must belong to a TDiscBurnerSDK. Tests that go on to use the pointer at length
  // check it for null first.
  static TDiscBurnerSDK* BurnerOf(TComponent& host) {
    return static_cast<TDiscBurnerSDK*>(host.FindComponent(u"Burner"));
  }
};

// "Active = True" comes first in the stream; the engine starts only after the
// properties that follow it are in, so the project and records carry them.
TEST_F(StreamingTest, ActiveStreamedTrueActivatesInLoadedWithTheWindowsSettings) {
  // The fixture's own component goes first, so the engine calls looked at below are those of the
  // streamed one.
  sdk.reset();
  auto host = Read(Lines({
      u"object Host: TBurnerHost",
      u"  object Burner: TDiscBurnerSDK",
      u"    Active = True",
      u"    DLLName = 'Qelvaron.dll'",
      u"    AutoGetDeviceInfo = True",
      u"    ProjectType = ptBluray",
      u"    Options.VolumeLabel = 'Disc'",
      u"    Options.WriteMethod = wmTAO",
      u"    Options.Switches = [osJolietFileSystem, osBootable]",
      u"    ISOInfo.Level = ilLevel3",
      u"    ISOInfo.SetIdentifier = 'Kes'",
      u"    BootInfo.Emulation = beNone",
      u"    UDFOptions.Version = uv150",
      u"    OnProcess = BurnerProcess",
      u"    OnJobDone = BurnerJobDone",
      u"  end",
      u"end",
  }));
  TDiscBurnerSDK* burner = BurnerOf(*host);
  ASSERT_NE(burner, nullptr);
  EXPECT_TRUE(burner->Active()) << burner->LastError();
  // One initialisation only: reading Active and finishing the load must not each start the engine.
  EXPECT_EQ(LinesOf("Initialize").size(), 1u);
  // The 8 is ptBluray. The -1 is the session to continue, which this form does not set and which
  // therefore keeps its default.
  EXPECT_EQ(LinesOf("CreateProject"), std::vector<std::string>{"CreateProject(8, -1)"});
  std::vector<uint8_t> options = LastRecord("SetOptions");
  // The records are checked here by plain byte offsets, so a shifted field shows up even if the
  // named offsets in EngineRecords.h were shifted with it.
  ASSERT_EQ(options.size(), 1886u);
  // The volume label "Disc" starts at the first byte of the record.
  EXPECT_EQ(options[0], 'D');
  EXPECT_EQ(options[256], wmTAO);
  EXPECT_EQ(options[260], 1);
  EXPECT_EQ(options[261], 1) << "osBootable";
  EXPECT_EQ(options[790], 0) << "the streamed set replaces the built-in one";
  EXPECT_EQ(LastRecord("SetISOInfoEx")[1303], 3);
  // First letter of the set identifier "Kes".
  EXPECT_EQ(LastRecord("SetISOInfoEx")[984], 'K');
  EXPECT_EQ(LastRecord("SetBootInfoEx")[57], beNone);
  // uv150 goes to the engine as the number 0x150. Its low byte is stored first, so this offset
  // holds 0x50.
  EXPECT_EQ(LastRecord("SetUDFOptionsEx")[8], 0x50);
  ASSERT_TRUE(burner->OnProcess && burner->OnJobDone);
  // Raising the event on the component has to reach the host object that was read with it, where
  // the percentage is collected.
  burner->OnProcess(burner, 42.0f, 0, 0, 0, 0);
  EXPECT_EQ(host->Percents, std::vector<float>{42.0f}) << "bound to the window's method";
}

// Every setting the main window's resource gives the component, defaults
// included, with its ten event handlers.
String MainWindowForm() {
  // Active stands at the top, ahead of all other settings, so a test that reads this form also
  // shows that activation waits for the lines after it. The nested names, such as
  // "Options.CacheSize", are set on objects the component already holds, not on new ones.
  return Lines({
      u"object FrmMain: TBurnerHost",
      u"  object Burner: TDiscBurnerSDK",
      u"    Active = True",
      u"    DLLName = 'Qelvaron.dll'",
      u"    InitASPIType = atInternal",
      u"    ASPIType = atInternal",
      u"    EnableImageDevice = False",
      u"    InfoTextLevel = ilInfo",
      u"    MediaChangeNotification = False",
      u"    AutoGetDeviceInfo = True",
      u"    BurningDevicesOnly = False",
      u"    ProjectType = ptBluray",
      u"    SessionToContinue = -1",
      u"    Options.VolumeLabel = 'Disc'",
      u"    Options.WriteMethod = wmTAO",
      u"    Options.Switches = [osJolietFileSystem, osUnderrunProtection, osEjectAfterBurn]",
      u"    Options.CacheSize = 0",
      u"    Options.Copies = 0",
      u"    ISOInfo.DataPreparerIdentifier = 'TresiloMorvane'",
      u"    ISOInfo.PublisherIdentifier = 'TresiloMorvane'",
      u"    ISOInfo.AddSuffix = False",
      u"    ISOInfo.Level = ilLevel1",
      u"    ISOInfo.AllowManyDirectories = False",
      u"    ISOInfo.AllowLowercaseNames = False",
      u"    ISOInfo.AllowLongISO9660Names = False",
      u"    ISOInfo.AllowLongJolietNames = False",
      u"    ISOInfo.UseCreationDateTime = False",
      u"    ISOInfo.UseModificationDateTime = False",
      u"    ISOInfo.UseExpirationDateTime = False",
      u"    ISOInfo.UseEffectiveDateTime = False",
      u"    BootInfo.DeveloperID = 'TresiloMorvane'",
      u"    BootInfo.BootIndicator = True",
      u"    BootInfo.LoadSegment = 1984",
      u"    BootInfo.PlatformID = bp80x86",
      u"    BootInfo.Emulation = beNone",
      u"    BootInfo.SectorCount = 1",
      u"    CompressEncryptInfo.Compression = False",
      u"    CompressEncryptInfo.CompressionLevel = 0",
      u"    CompressEncryptInfo.Encryption = False",
      u"    UDFOptions.Version = uv150",
      u"    UDFOptions.PartitionType = upPhysical",
      u"    UDFOptions.WriteFileStreams = False",
      u"    UDFOptions.IsAvchdDisc = False",
      u"    DVDVideoOptions.Padding = False",
      u"    DVDVideoOptions.ForceUppercase = False",
      u"    ReadErrorCorrectionParams.ErrorCorrection = True",
      u"    ReadErrorCorrectionParams.BlankBadSectors = True",
      u"    ReadErrorCorrectionParams.HardwareRetryCount = 5",
      u"    ReadErrorCorrectionParams.SoftwareRetryCount = 5",
      u"    OnProcess = BurnerProcess",
      u"    OnBurnFile = BurnerBurnFile",
      u"    OnEraseDone = BurnerEraseDone",
      u"    OnFinalize = BurnerFinalize",
      u"    OnBurnDone = BurnerBurnDone",
      u"    OnJobDone = BurnerJobDone",
      u"    OnStartVerify = BurnerStartVerify",
      u"    OnVerifyFile = BurnerVerifyFile",
      u"    OnVerifyError = BurnerVerifyError",
      u"    OnVerifyDone = BurnerVerifyDone",
      u"  end",
      u"end",
  });
}

// Follows each group of settings from the form to the engine call or record that carries it, then
// raises the ten events by hand. The engine calls come from the journal, the records from the last
// call of each kind, and the handlers' work from the host's own lists.
TEST_F(StreamingTest, TheMainWindowsFullSettingsReachTheEngineAtActivation) {
  sdk.reset();
  auto host = Read(MainWindowForm());
  TDiscBurnerSDK* burner = BurnerOf(*host);
  ASSERT_NE(burner, nullptr);
  // Everything below reads records sent during activation, so the test stops here if the component
  // did not become active.
  ASSERT_TRUE(burner->Active()) << burner->LastError();
  EXPECT_EQ(Journal().front(), "Initialize(0, 0)") << "nothing streamed after Active reached the engine early";
  EXPECT_TRUE(LinesOf("SetASPI").empty()) << "the access layer goes with the initialisation";
  EXPECT_EQ(LinesOf("EnableImageDevice"), std::vector<std::string>{"EnableImageDevice(0)"});
  // The engine's switch has the opposite sense of the property: MediaChangeNotification = False
  // turns the disabling on and is sent as 1.
  EXPECT_EQ(LinesOf("EnableMCNDisabling"), std::vector<std::string>{"EnableMCNDisabling(1)"});
  // The 3 between the two pointers is ilInfo, the level named in the form.
  EXPECT_EQ(LinesOf("SetInfoTextEventCallback"), std::vector<std::string>{"SetInfoTextEventCallback(ptr, 3, ptr)"});
  EXPECT_EQ(LinesOf("CreateProject"), std::vector<std::string>{"CreateProject(8, -1)"});

  std::vector<uint8_t> options = LastRecord("SetOptions");
  // The size is asserted before any field is read, because the offsets below index into the vector
  // unchecked. The other records are handled in the same way where their size is known.
  ASSERT_EQ(options.size(), rec::options::Size);
  EXPECT_EQ(rec::GetText(options.data(), rec::options::VolumeLabel), u"Disc");
  EXPECT_EQ(options[rec::options::WriteMethod.Offset], wmTAO);
  // Each switch of the set has a byte of its own in the record. The three named in the form must
  // be 1, while the one checked after the loop is not in the form's set and must be 0.
  for (rec::TRecordField on : {rec::options::Joliet, rec::options::UnderrunProtection, rec::options::EjectAfterBurn})
    EXPECT_EQ(options[on.Offset], 1) << "offset " << on.Offset;
  EXPECT_EQ(options[rec::options::Bootable.Offset], 0);
  std::vector<uint8_t> iso = LastRecord("SetISOInfoEx");
  ASSERT_EQ(iso.size(), rec::iso_info::Size);
  EXPECT_EQ(rec::GetText(iso.data(), rec::iso_info::DataPreparer), u"TresiloMorvane");
  EXPECT_EQ(rec::GetText(iso.data(), rec::iso_info::Publisher), u"TresiloMorvane");
  EXPECT_EQ(rec::GetI32(iso.data(), rec::iso_info::Level), 1) << "ilLevel1 goes as 1";
  std::vector<uint8_t> boot = LastRecord("SetBootInfoEx");
  ASSERT_EQ(boot.size(), rec::boot_info::Size);
  EXPECT_EQ(rec::GetText(boot.data(), rec::boot_info::DeveloperId), u"TresiloMorvane");
  EXPECT_EQ(boot[rec::boot_info::BootIndicator.Offset], 1);
  // LoadSegment is written in decimal in the form; 1984 is 0x7C0.
  EXPECT_EQ(rec::GetI32(boot.data(), rec::boot_info::LoadSegment), 1984);
  EXPECT_EQ(boot[rec::boot_info::Emulation.Offset], beNone);
  EXPECT_EQ(rec::GetI32(boot.data(), rec::boot_info::SectorCount), 1);
  EXPECT_EQ(LastRecord("SetCompressEncrypt")[rec::compress_encrypt::Compression.Offset], 0);
  std::vector<uint8_t> udf = LastRecord("SetUDFOptionsEx");
  ASSERT_EQ(udf.size(), rec::udf_options::Size);
  // Read as a whole 32-bit number here, so the bytes 0x50 and 0x01 come out as 0x150.
  EXPECT_EQ(rec::GetI32(udf.data(), rec::udf_options::Revision), 0x150);
  EXPECT_EQ(rec::GetI32(udf.data(), rec::udf_options::PartitionType), 0);

  // The read-error settings travel in the copy job's record.
  static std::vector<uint8_t> copied;
  // The hook captures nothing and reaches the vector through its static storage. It copies the
  // record while the call is running, so the test does not depend on how long the component keeps
  // it, and returns 0 for success.
  Engine().CopyDisk = [](const uint8_t* record) {
    copied.assign(record, record + rec::copy_disk_rec::Size);
    return 0;
  };
  // Asserted because the vector is filled only if the call reaches the hook. With an empty vector
  // the iterator arithmetic below would run out of range.
  ASSERT_TRUE(burner->CopyDisk(wmDAO, rmRaw, false, false));
  const auto block = copied.begin() + rec::copy_disk_rec::ReadErrorBlock.Offset;
  // Four bytes in the order of the settings: error correction on, blank bad sectors on, five
  // hardware retries and five software retries.
  EXPECT_EQ(std::vector<uint8_t>(block, block + 4), (std::vector<uint8_t>{1, 1, 5, 5}));

  // The events are raised straight on the component, without a burn, in the order in which Calls
  // is compared below. Arguments differ from event to event so that a handler bound to the wrong
  // event would show.
  burner->OnProcess(burner, 12.5f, 0, 0, 0, 0);
  burner->OnBurnFile(burner, u"a.txt");
  burner->OnEraseDone(burner, u"");
  burner->OnFinalize(burner);
  burner->OnBurnDone(burner, u"failed");
  burner->OnJobDone(burner);
  burner->OnStartVerify(burner);
  burner->OnVerifyFile(burner, u"b.txt");
  burner->OnVerifyError(burner, u"b.txt", u"differs");
  burner->OnVerifyDone(burner, 1);
  EXPECT_EQ(host->Percents, std::vector<float>{12.5f});
  EXPECT_EQ(host->JobsDone, 1);
  // Ten events give eight entries, since the progress and job-done handlers keep their results in
  // Percents and JobsDone. The empty erase error leaves only the name.
  EXPECT_EQ(host->Calls,
            (std::vector<std::string>{"BurnFile a.txt", "EraseDone", "Finalize", "BurnDone failed", "StartVerify",
                                      "VerifyFile b.txt", "VerifyError b.txt:differs", "VerifyDone 1"}));
}

// Long property paths read and write like short ones: a stored form with
// non-default values under them reads back into the same form.
TEST_F(StreamingTest, LongPropertyPathsReadIntoTheComponentAndWriteBackUnchanged) {
  sdk.reset();
  // The lines stand in the order in which the component writes its properties, because the last
  // comparison is on the exact text. No line sets Active, so the engine stays untouched
  // throughout.
  const String form = Lines({
      u"object Host: TBurnerHost",
      u"  object Burner: TDiscBurnerSDK",
      u"    InfoTextLevel = ilMediumDebug",
      u"    MediaChangeNotification = True",
      u"    BurningDevicesOnly = True",
      u"    SessionToContinue = 2",
      u"    ISOInfo.DataPreparerIdentifier = 'Preparer'",
      u"    ISOInfo.PublisherIdentifier = 'Publisher'",
      u"    ISOInfo.AllowLongISO9660Names = True",
      u"    ISOInfo.UseModificationDateTime = True",
      u"    CompressEncryptInfo.CompressionLevel = 6",
      u"    UDFOptions.WriteFileStreams = True",
      u"    DVDVideoOptions.ForceUppercase = True",
      u"    ReadErrorCorrectionParams.ErrorCorrection = False",
      u"    ReadErrorCorrectionParams.HardwareRetryCount = 9",
      u"    OnVerifyError = BurnerVerifyError",
      u"    OnCompareFilesForArrangement = BurnerCompareFiles",
      u"  end",
      u"end",
  });
  auto host = Read(form);
  TDiscBurnerSDK& burner = *BurnerOf(*host);
  // The values are checked through the getters before the form is written back. A round trip alone
  // would not notice a value that is read and written wrongly in the same way.
  EXPECT_EQ(burner.InfoTextLevel(), ilMediumDebug);
  EXPECT_TRUE(burner.MediaChangeNotification());
  EXPECT_TRUE(burner.BurningDevicesOnly());
  EXPECT_EQ(burner.SessionToContinue(), 2);
  EXPECT_EQ(burner.ISOInfo()->DataPreparerIdentifier(), u"Preparer");
  EXPECT_EQ(burner.ISOInfo()->PublisherIdentifier(), u"Publisher");
  EXPECT_TRUE(burner.ISOInfo()->AllowLongISO9660Names());
  EXPECT_TRUE(burner.ISOInfo()->UseModificationDateTime());
  EXPECT_EQ(burner.CompressEncryptInfo()->CompressionLevel(), 6);
  EXPECT_TRUE(burner.UDFOptions()->WriteFileStreams());
  EXPECT_TRUE(burner.DVDVideoOptions()->ForceUppercase());
  EXPECT_FALSE(burner.ReadErrorCorrectionParams()->ErrorCorrection());
  EXPECT_EQ(burner.ReadErrorCorrectionParams()->HardwareRetryCount(), 9);
  // The event must be bound before it is called in the next lines.
  ASSERT_TRUE(burner.OnCompareFilesForArrangement);
  bool firstGoesBefore = false;
  // The entries can be empty, as the handler looks at neither of them and only sets the flag.
  burner.OnCompareFilesForArrangement(&burner, TFileEntry{}, TFileEntry{}, firstGoesBefore);
  EXPECT_TRUE(firstGoesBefore) << "bound to the window's method";

  // Every line of the form differs from its default, so none is dropped on writing, and nothing
  // that was not in the form may be added.
  EXPECT_EQ(Write(*host), form);
  // Reading, the getters and writing all work on the component's own values; none of them calls
  // the engine.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(StreamingTest, WrittenFormHoldsOnlyWhatDiffersFromTheDefaults) {
  sdk.reset();
  TBurnerHost host(nullptr);
  // Both names appear in the written text, in "object Host" and "object Burner", so they are set
  // before writing.
  host.SetName(u"Host");
  // The host owns the component and frees it, so there is no delete here.
  auto* burner = new TDiscBurnerSDK(&host);
  burner->SetName(u"Burner");
  EXPECT_EQ(Write(host), Lines({u"object Host: TBurnerHost", u"  object Burner: TDiscBurnerSDK", u"  end", u"end"}))
      << "the built-in library name is not stored";

  // LoadSegment is given here but is absent from the expected output below: 1984 is also its
  // default. The library name stays, because a name that is set and differs from the built-in one
  // is stored.
  auto read = Read(Lines({
      u"object Host: TBurnerHost",
      u"  object Burner: TDiscBurnerSDK",
      u"    DLLName = 'Qelvaron.dll'",
      u"    ProjectType = ptBluray",
      u"    Options.Switches = [osFinalize, osPadDataTracks]",
      u"    BootInfo.LoadSegment = 1984",
      u"    OnJobDone = BurnerJobDone",
      u"  end",
      u"end",
  }));
  // Without an Active line the component stays inactive once loading is done.
  EXPECT_FALSE(BurnerOf(*read)->Active());
  // The set is written as a whole when it differs from the default set, with its members listed by
  // name.
  EXPECT_EQ(Write(*read), Lines({
                              u"object Host: TBurnerHost",
                              u"  object Burner: TDiscBurnerSDK",
                              u"    DLLName = 'Qelvaron.dll'",
                              u"    ProjectType = ptBluray",
                              u"    Options.Switches = [osFinalize, osPadDataTracks]",
                              u"    OnJobDone = BurnerJobDone",
                              u"  end",
                              u"end",
                          }));
  EXPECT_TRUE(Journal().empty()) << "streaming an inactive component touches no engine";
}

}  // namespace
}  // namespace sdktest
