// The component as a window resource streams it: settings, nested option
// objects, enumerations and sets by name, events by method name, and
// activation once the whole window has been read.
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "tests/engine/SdkFixture.h"

// A window that owns the component and offers handlers for its events.
class TBurnerHost : public TComponent {
  KES_CLASS(TBurnerHost, TComponent)

 public:
  explicit TBurnerHost(TComponent* AOwner) : TComponent(AOwner) {}
  void BurnerProcess(TComponent*, float Percent, float, float, double, double) { Percents.push_back(Percent); }
  void BurnerJobDone(TComponent*) { ++JobsDone; }

  std::vector<float> Percents;
  int JobsDone = 0;
};

KES_PUBLISHED(TBurnerHost) {
  b.Method(u"BurnerProcess", &TBurnerHost::BurnerProcess);
  b.Method(u"BurnerJobDone", &TBurnerHost::BurnerJobDone);
}

namespace sdktest {
namespace {

String Lines(std::initializer_list<String> lines) {
  String text;
  for (const String& line : lines) text += line + u"\r\n";
  return text;
}

class StreamingTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    RegisterClasses<TBurnerHost, TDiscBurnerSDK>();
  }

  std::unique_ptr<TBurnerHost> Read(const String& text) {
    TMemoryStream stream(ObjectTextToBinary(text));
    auto host = std::make_unique<TBurnerHost>(nullptr);
    TReader(stream).ReadRootComponent(host.get());
    return host;
  }

  static String Write(TComponent& root) {
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(root);
    return ObjectBinaryToText(stream.Bytes());
  }

  static TDiscBurnerSDK* BurnerOf(TComponent& host) {
    return static_cast<TDiscBurnerSDK*>(host.FindComponent(u"Burner"));
  }
};

// "Active = True" comes first in the stream; the engine starts only after the
// properties that follow it are in, so the project and records carry them.
TEST_F(StreamingTest, ActiveStreamedTrueActivatesInLoadedWithTheWindowsSettings) {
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
  EXPECT_EQ(LinesOf("Initialize").size(), 1u);
  EXPECT_EQ(LinesOf("CreateProject"), std::vector<std::string>{"CreateProject(8, -1)"});
  std::vector<uint8_t> options = LastRecord("SetOptions");
  ASSERT_EQ(options.size(), 1886u);
  EXPECT_EQ(options[0], 'D');
  EXPECT_EQ(options[256], wmTAO);
  EXPECT_EQ(options[260], 1);
  EXPECT_EQ(options[261], 1) << "osBootable";
  EXPECT_EQ(options[790], 0) << "the streamed set replaces the built-in one";
  EXPECT_EQ(LastRecord("SetISOInfoEx")[1303], 3);
  EXPECT_EQ(LastRecord("SetISOInfoEx")[984], 'K');
  EXPECT_EQ(LastRecord("SetBootInfoEx")[57], beNone);
  EXPECT_EQ(LastRecord("SetUDFOptionsEx")[8], 0x50);
  ASSERT_TRUE(burner->OnProcess && burner->OnJobDone);
  burner->OnProcess(burner, 42.0f, 0, 0, 0, 0);
  EXPECT_EQ(host->Percents, std::vector<float>{42.0f}) << "bound to the window's method";
}

TEST_F(StreamingTest, WrittenFormHoldsOnlyWhatDiffersFromTheDefaults) {
  sdk.reset();
  TBurnerHost host(nullptr);
  host.SetName(u"Host");
  auto* burner = new TDiscBurnerSDK(&host);
  burner->SetName(u"Burner");
  EXPECT_EQ(Write(host), Lines({u"object Host: TBurnerHost", u"  object Burner: TDiscBurnerSDK", u"  end", u"end"}))
      << "the built-in library name is not stored";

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
  EXPECT_FALSE(BurnerOf(*read)->Active());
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
