#pragma once
// A TDiscBurnerSDK against the built stand-in engine, with its own drive
// configuration, media folder and call journal per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/MessageLoop.h"
#include "tests/support/DriveSandbox.h"

namespace sdktest {

namespace fs = std::filesystem;

inline constexpr const char* kTwoWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\n";

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Make("sdk-test"));
    root = sandbox.Root();
    sandbox.UseDrives(kTwoWriters);
    sandbox.Announce(true);
    sdk = std::make_unique<TDiscBurnerSDK>(nullptr);
    sdk->SetDLLName(u"Qelvaron.dll");
  }

  void TearDown() override {
    sdk.reset();
    sandbox.Remove();
  }

  // Rewrites the drive configuration; read when the engine starts.
  void UseDrives(const std::string& drives) const { sandbox.UseDrives(drives); }

  // The values the main window's resource gives the component.
  void MainWindowSettings() {
    sdk->SetAutoGetDeviceInfo(true);
    sdk->SetProjectType(ptBluray);
    sdk->Options()->SetVolumeLabel(u"Disc");
    sdk->Options()->SetWriteMethod(wmTAO);
    sdk->ISOInfo()->SetDataPreparerIdentifier(u"TresiloMorvane");
    sdk->ISOInfo()->SetPublisherIdentifier(u"TresiloMorvane");
    sdk->BootInfo()->SetDeveloperID(u"TresiloMorvane");
    sdk->BootInfo()->SetEmulation(beNone);
    sdk->UDFOptions()->SetVersion(uv150);
  }

  void Activate() {
    sdk->SetActive(true);
    ASSERT_TRUE(sdk->Active()) << sdk->LastError() << " " << StringToUtf8(sdk->LastErrorText());
  }

  // Active with the main window's settings and the drives listed.
  void ActivateWithDevices() {
    MainWindowSettings();
    Activate();
    ASSERT_TRUE(sdk->GetDevices());
    ASSERT_EQ(sdk->DeviceCount(), 2);
  }

  // The journal's lines, each "Name(args)".
  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    std::ifstream file(root / "journal.txt");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  void ClearJournal() const { fs::remove(root / "journal.txt"); }

  std::vector<std::string> JournalNames() const {
    std::vector<std::string> names;
    for (const std::string& line : Journal()) names.push_back(line.substr(0, line.find('(')));
    return names;
  }

  std::vector<std::string> LinesOf(const std::string& name) const {
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
      if (line.starts_with(name + "(")) lines.push_back(line);
    return lines;
  }

  // The bytes of the first record argument of the last call of name.
  std::vector<uint8_t> LastRecord(const std::string& name) const {
    std::vector<std::string> lines = LinesOf(name);
    if (lines.empty()) return {};
    const std::string& line = lines.back();
    std::size_t open = line.find('['), close = line.find(']', open);
    std::vector<uint8_t> bytes;
    for (std::size_t i = open + 1; i + 1 < close; i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    return bytes;
  }

  // Active on the first drive as burn and read device, holding a project of the given type.
  void ActivateOnFirstDrive(TProjectType type) {
    MainWindowSettings();
    sdk->SetProjectType(type);
    Activate();
    ASSERT_TRUE(sdk->GetDevices());
    ASSERT_GE(sdk->DeviceCount(), 1);
    sdk->SetBurnDevice(1);
    sdk->SetReadDevice(1);
  }

  // Prepares and burns the project, serving the engine's events on this
  // thread until the job ends; gives the burn-done text.
  String BurnProject() {
    String outcome = u"<none>";
    bool ended = false;
    sdk->OnBurnDone = [&](TComponent*, const String& error) { outcome = error; };
    sdk->OnJobDone = [&](TComponent*) { ended = true; };
    if (!sdk->Prepare() || !sdk->Burn()) return u"<refused " + IntToStr(sdk->LastError()) + u">";
    RunNestedLoop([&] { return ended; });
    return outcome;
  }

  fs::path WriteSource(const std::string& relative, const std::string& contents) const {
    return sandbox.WriteSource(relative, contents);
  }

  static String U16(const fs::path& path) { return Utf8ToString(path.string()); }

  kes_test::TDriveSandbox sandbox;
  fs::path root;
  std::unique_ptr<TDiscBurnerSDK> sdk;
};

}  // namespace sdktest
