#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "crashreport/delivery/kovNVPrgrAlert.h"

TEST(ProgressAlertTest, TheBarRunsThroughWeightedAreas) {
  IProgressAlert alert = CreateProgressAlert(u"Sending");
  alert->AddArea(u"prepare", 100);
  alert->AddArea(u"", 100);
  alert->AddArea(u"send", 200);
  EXPECT_EQ(alert->Caption(), u"prepare");
  alert->AreaDone();
  EXPECT_EQ(alert->Caption(), u"prepare");  // an empty text repeats the one before
  alert->SetPosition(500);
  EXPECT_EQ(alert->BarValue(), 375);  // (100 + 50) x 1000 / 400
  alert->SetCurrentArea(-1);
  alert->SetCurrentArea(4);
  EXPECT_EQ(alert->GetCurrentArea(), 1);
  alert->SetCurrentArea(3);  // every area done
  EXPECT_EQ(alert->Caption(), u"send");
  EXPECT_EQ(alert->BarValue(), 1000);
}

TEST(ProgressAlertTest, AnAlertShownWithoutAreasWaitsOverTheWholeRange) {
  IProgressAlert alert = CreateProgressAlert(u"Sending");
  EXPECT_TRUE(alert->Show(nullptr, false));
  EXPECT_FALSE(alert->Show(nullptr, false));
  EXPECT_EQ(alert->Caption(), u"Please wait...");
  alert->SetPosition(250);
  EXPECT_EQ(alert->BarValue(), 250);
  alert->Close();
  EXPECT_FALSE(alert->IsShown());
}

// A 2 x 2 icon over the button face 0x00F0E0D0: its pixels' alpha decides
// how much of the face shows through.
TEST(ProgressAlertTest, TheIconIsBlendedOverTheButtonFace) {
  std::vector<uint8_t> bits(40 + 2 * 2 * 4, 0);
  const int32_t header[] = {40, 2, 2};
  std::memcpy(bits.data(), header, sizeof header);
  const uint32_t pixels[] = {0xFF0000FF, 0x00FF0000, 0x80008000, 0xFFFFFFFF};  // bottom row first
  std::memcpy(bits.data() + 40, pixels, sizeof pixels);
  const TResourceEntry entry{RT_BITMAP, u"KEISEND32", -1, bits.data(), uint32_t(bits.size())};
  const HMODULE module = RegisterResourceModule(&entry, 1);
  const INVBitmap icon = AlertIcon(module, u"KEISEND32", 2, 0x00F0E0D0);
  const bool wrongSize = bool(AlertIcon(module, u"KEISEND32", 3, 0x00F0E0D0));
  const bool unknown = bool(AlertIcon(module, u"KEIPLWAIT", 2, 0x00F0E0D0));
  UnregisterResourceModule(module);
  ASSERT_TRUE(icon);
  const std::vector<uint8_t> expected = {
      0xFF, 0x00, 0x00, 0, 239, 223, 208, 0,  // opaque blue; the face through a clear pixel
      119,  175,  103,  0, 255, 255, 255, 0,  // green at half; opaque white
  };
  EXPECT_EQ(icon->Bits(), expected);
  EXPECT_FALSE(wrongSize);
  EXPECT_FALSE(unknown);
}

// A slot file another user made first is passed over: that user could hold its lock for good
// and keep every alert off the slot. Handing the file to another user takes the superuser.
TEST(ProgressAlertTest, ASlotFileOfAnotherUserIsPassedOver) {
  if (getuid() != 0) GTEST_SKIP() << "handing a file to another user takes the superuser";
  const std::string path = std::filesystem::temp_directory_path().string() + "/kovProgressAlertPos0-0";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const bool handed = fchown(fd, 65534, 65534) == 0 && fchmod(fd, 0666) == 0;
  {
    const TAlertSlot slot;
    EXPECT_TRUE(handed);
    EXPECT_NE(slot.Index(), 0);
  }
  // Given back, so that the slot serves again.
  EXPECT_EQ(fchown(fd, 0, 0) | fchmod(fd, 0600), 0);
  close(fd);
}
