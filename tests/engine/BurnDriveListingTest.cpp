// A drive reached through the engine's libburn support, as the component lists
// it: a stdio pseudo-drive standing after the virtual drives.
#include <gtest/gtest.h>

#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

using BurnDriveListingTest = SdkTest;

TEST_F(BurnDriveListingTest, APseudoDriveIsListedWithItsLetterCapabilitiesAndMedium) {
  std::ofstream(root / "disc.iso").flush();
  UseDrives(std::string(kTwoWriters) + "[Burn Drive]\nAddress=stdio:" + (root / "disc.iso").string() + "\n");
  MainWindowSettings();
  Activate();
  ASSERT_TRUE(sdk->GetDevices());
  ASSERT_EQ(sdk->DeviceCount(), 3);
  EXPECT_EQ(sdk->Devices(3).substr(0, 2), u"G:") << "lettered after the virtual drives E and F";
  TDeviceInfo pseudo = sdk->DeviceInfo(3);
  EXPECT_FALSE(pseudo.ProductID.empty());
  EXPECT_TRUE(pseudo.Capabilities.ReadDVDRAM && pseudo.Capabilities.WriteDVDRAM && pseudo.Capabilities.WriteTest);
  EXPECT_FALSE(pseudo.Capabilities.WriteBlurayRE || pseudo.Capabilities.WriteCDR);
  ASSERT_TRUE(sdk->GetMediumInformation(3));
  EXPECT_EQ(sdk->MediumInformation().MediumType, u"DVD-RAM");
  EXPECT_EQ(sdk->MediumInformation().MediumStatus, mtEmptyDisk);
  EXPECT_GT(sdk->MediumInformation().MediumFreeSize, 0);
}

}  // namespace
}  // namespace sdktest
