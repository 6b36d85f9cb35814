// Device table, device information with capabilities, selection, index
// checks, medium information and speeds.
#include <gtest/gtest.h>

#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

using DevicesTest = SdkTest;

// Lists the drives, selects them for reading and burning, and checks which calls the engine
// receives for each selection. The component numbers devices from 1, while the engine is addressed
// by the character code of the drive letter, so device 1 is E or 69 and device 2 is F or 70. The
// device table must be read before an index is valid, and the burn list and the speed list have
// index ranges of their own. Bad indexes raise an exception, and the journal shows that the engine
// was not called.
TEST_F(DevicesTest, DeviceInformationCarriesIdentityAndCapabilityAnswers) {
  UseDrives(std::string(kTwoWriters) +
            "[Drive G]\nVendor=  KESV \nProduct=Picky Reader\nRevision=2.10\n"
            "Profile=ReadDVD,WriteDVDRWPlus,MultiSession,CDTextRead,LightScribe\nMedium=none\n");
  std::vector<int32_t> announced;
  sdk->OnGetDeviceInfo = [&](TComponent* sender, int32_t index) {
    EXPECT_EQ(sender, sdk.get());
    announced.push_back(index);
  };
  MainWindowSettings();
  Activate();
  sdk->GetDevices();
  ASSERT_EQ(sdk->DeviceCount(), 3);
  sdk->SetReadDevice(1);
  // Leaves just the second listing in the journal, so the count below is 83 capability questions
  // for each of three drives, 249 in all; the announcements are not cleared and cover both
  // listings.
  ClearJournal();
  ASSERT_TRUE(sdk->GetDevices());
  EXPECT_EQ(announced, (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(LinesOf("SetReadDevice").back(), "SetReadDevice(69)") << "the read device E is selected again";
  EXPECT_EQ(sdk->Devices(3)[0], u'G');
  TDeviceInfo picky = sdk->DeviceInfo(3);
  EXPECT_EQ(picky.VendorID, u"KESV") << "blanks trimmed";
  EXPECT_EQ(picky.ProductID, u"Picky Reader");
  EXPECT_EQ(picky.ProductRevision, u"2.10");
  const TDeviceCapabilities& c = picky.Capabilities;
  EXPECT_TRUE(c.ReadDVD && c.WriteDVDRWPlus && c.MultiSession && c.CDTextRead && c.LightScribe);
  EXPECT_FALSE(c.ReadCDR || c.WriteBlurayRE || c.CDTextWrite || c.PacketWrite || c.LabelFlash || c.Smart);
  EXPECT_EQ(LinesOf("AnalyseDeviceCapability").size(), 3 * 83u);
  EXPECT_TRUE(sdk->DeviceInfo(1).Capabilities.WriteBlurayRE);
}

TEST_F(DevicesTest, TwoBurnDevicesAreListedInTheirOrder) {
  ActivateWithDevices();
  // Device 2 is chosen first, so the burn list runs 2, 1 and its order differs from that of the
  // device table.
  sdk->SetBurnDevice(2);
  ASSERT_TRUE(sdk->AddBurnDevice(1));
  ASSERT_EQ(sdk->BurnDeviceCount(), 2);
  EXPECT_EQ(sdk->BurnDevices(1), 2);
  EXPECT_EQ(sdk->BurnDevices(2), 1);
  EXPECT_EQ(sdk->BurnDevice(), 2);
  ClearJournal();
  // The index is a place in the burn list, not a device number. Entry 1 is device 2, so 70 is
  // sent; read as a device number it would have sent 69. Device 1 then moves up to entry 1.
  sdk->RemoveBurnDevice(1);
  EXPECT_EQ(LinesOf("RemoveBurnDevice"), std::vector<std::string>{"RemoveBurnDevice(70)"})
      << "the letter of the burn list's first entry, F";
  EXPECT_EQ(sdk->BurnDeviceCount(), 1);
  EXPECT_EQ(sdk->BurnDevices(1), 1);
}

TEST_F(DevicesTest, DeviceIndexesOutsideTheTableRaiseBeforeAnyEngineCall) {
  ActivateWithDevices();
  ClearJournal();
  struct Case {
    std::function<void()> Call;
    String Message;
  };
  // Two drives are listed, so 3 is the first index past the table and 0 lies just below it.
  // BurnSpeeds(1) is out of range because no speeds have been read yet.
  const Case cases[] = {
      {[&] { sdk->GetDeviceInfo(3); }, u"DeviceInfo index out of bounds"},
      {[&] { sdk->GetDeviceInfo(27); }, u"DeviceInfo index out of bounds"},
      {[&] { sdk->SetBurnDevice(3); }, u"BurnDevice index out of bounds"},
      {[&] { sdk->SetReadDevice(0); }, u"ReadDevice index out of bounds"},
      {[&] { sdk->AddBurnDevice(3); }, u"Devices index out of bounds"},
      {[&] { sdk->EjectDevice(27); }, u"Devices index out of bounds"},
      {[&] { sdk->SetRegionalCode(0, 2); }, u"Devices index out of bounds"},
      {[&] { sdk->RemoveBurnDevice(2); }, u"RemoveBurnDevice index out of bounds"},
      {[&] { sdk->Devices(3); }, u"Devices index out of bounds"},
      {[&] { sdk->DeviceInfo(27); }, u"DeviceInfo index out of bounds"},
      {[&] { sdk->BurnSpeeds(1); }, u"BurnSpeeds index out of bounds"},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << "no exception for " << StringToUtf8(c.Message);
    } catch (const EDiscBurnerSDK& error) {
      EXPECT_EQ(error.Message(), c.Message);
    }
  }
  // Checked once after the loop, so it covers all the calls above: each index is tested before
  // anything is sent.
  EXPECT_TRUE(Journal().empty());
}

// A drive command selects its drive as read device, addresses it as -2 and
// selects the read device again.
TEST_F(DevicesTest, DriveCommandsGoThroughTheReadDeviceAndRestoreIt) {
  ActivateWithDevices();
  // The read device is E while the commands go to F, so selecting the target and restoring the old
  // choice show up as different codes, 70 and 69.
  sdk->SetReadDevice(1);
  struct Case {
    std::function<bool()> Command;
    std::string Sent;
  };
  const Case cases[] = {{[&] { return sdk->EjectDevice(2); }, "EjectDevice(-2)"},
                        {[&] { return sdk->CloseDevice(2); }, "CloseDevice(-2)"},
                        {[&] { return sdk->LockDevice(2); }, "LockMedium(-2, 1)"},
                        {[&] { return sdk->UnlockDevice(2); }, "LockMedium(-2, 0)"},
                        {[&] { return sdk->SetRegionalCode(2, 3); }, "SetRegionalCode(-2, 3)"}};
  for (const Case& c : cases) {
    ClearJournal();
    // The answer is ignored on purpose: the read device must be restored whether or not the engine
    // carries out the command.
    c.Command();
    std::vector<std::string> lines = Journal();
    // Selection, command and restoration make at least three lines. Further calls may stand
    // between the command and the restoration, so the last line is looked up from the end.
    ASSERT_GE(lines.size(), 3u) << c.Sent;
    EXPECT_EQ(lines.front(), "SetReadDevice(70)");
    EXPECT_EQ(lines[1], c.Sent);
    EXPECT_EQ(lines.back(), "SetReadDevice(69)");
  }
}

TEST_F(DevicesTest, BurnDeviceIndexIsCheckedEvenWhileInactive) {
  // The active check would have set 4096, so an error code still at 0 shows that the range check
  // comes first.
  EXPECT_THROW(sdk->SetBurnDevice(27), EDiscBurnerSDK);
  EXPECT_EQ(sdk->LastError(), 0) << "raised before the active check";
}

TEST_F(DevicesTest, MediumInformationOfABlankDisc) {
  ActivateWithDevices();
  sdk->SetBurnDevice(1);
  sdk->SetReadDevice(1);
  ASSERT_TRUE(sdk->GetMediumInformation(-1));
  const TMediumInfo& medium = sdk->MediumInformation();
  EXPECT_EQ(medium.MediumStatus, mtEmptyDisk);
  EXPECT_EQ(medium.MediumTypeCode, mtcBluray_RE);
  EXPECT_GT(medium.MediumSize, 0);
  EXPECT_EQ(medium.MediumUsedSize, 0);
  EXPECT_TRUE(sdk->DeviceReady(1));
}

TEST_F(DevicesTest, SpeedsAndTheirText) {
  ActivateWithDevices();
  sdk->SetBurnDevice(1);
  sdk->SetReadDevice(1);
  // Fills the speed list; until then every index into it is out of range. The first entry is the
  // fastest speed.
  ASSERT_TRUE(sdk->GetSpeeds(-1));
  ASSERT_GT(sdk->BurnSpeedCount(), 0);
  EXPECT_EQ(sdk->BurnSpeeds(1), sdk->MaxBurnSpeed());
  // One step of the speed factor for the disc in drive E, as 16 times this value reads 16x.
  const int32_t bd = 4495;
  // The factor is rounded to the nearest whole number. Integer division makes bd * 5 / 2 equal
  // 11237, just under 2.5 times, so it gives 2x; bd * 7 / 2 + 1 is 15733, just over 3.5 times, so
  // it gives 4x. A speed of 0 has no text.
  const std::pair<int32_t, String> cases[] = {
      {bd * 16, u"16x"}, {bd * 5 / 2, u"2x"}, {bd * 7 / 2 + 1, u"4x"}, {bd * 3 / 2 + 1, u"2x"}, {0, u""}};
  for (const auto& [speed, text] : cases) EXPECT_EQ(sdk->SpeedToText(speed), text) << speed;
  sdk->SetBurnSpeed(sdk->BurnSpeeds(1));
  EXPECT_EQ(sdk->BurnSpeed(), sdk->BurnSpeeds(1));
}

}  // namespace
}  // namespace sdktest
