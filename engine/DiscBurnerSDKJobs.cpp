// TDiscBurnerSDK: jobs, engine dialogs and job properties.
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"

namespace rec = EngineRecords;

bool TDiscBurnerSDK::Prepare() {
  CheckActive();
  return CheckResult(Engine().Prepare());
}

bool TDiscBurnerSDK::Burn() {
  CheckActive();
  return CheckResult(Engine().Burn());
}

// The options record goes as the engine holds it.
bool TDiscBurnerSDK::BurnISO(const String& FilePath) {
  CheckActive();
  std::vector<uint8_t> options(rec::Options::Size, 0);
  Engine().GetOptions(options.data());
  return CheckResult(Engine().BurnISO(FilePath.c_str(), options.data()));
}

bool TDiscBurnerSDK::CreateImage(const String& ImageFilePath, const String& SecondPath, TFileFormat Format,
                                 bool Flag) {
  CheckActive();
  namespace C = rec::CreateImageRec;
  std::vector<uint8_t> record(C::Size, 0);
  rec::PutText(record.data(), C::ImagePath, ImageFilePath, 259);
  rec::PutText(record.data(), C::SecondPath, SecondPath, 259);
  rec::PutU16(record.data(), C::Format.Offset, Format);
  FReadErrorCorrectionParams->Pack(record.data() + C::ReadErrorBlock.Offset);
  return CheckResult(Engine().CreateImage(record.data(), BoolToEngineFlag(Flag)));
}

bool TDiscBurnerSDK::CopyDisk(TWriteMethod WriteMethod, TReadMode ReadMode, bool VerifyAfterBurn,
                              bool EjectAfterBurn) {
  CheckActive();
  namespace C = rec::CopyDiskRec;
  std::vector<uint8_t> record(C::Size, 0);
  rec::PutU8(record.data(), C::WriteMethod, WriteMethod);
  rec::PutU8(record.data(), C::ReadMode, ReadMode);
  rec::PutU8(record.data(), C::Verify, BoolToEngineFlag(VerifyAfterBurn));
  FReadErrorCorrectionParams->Pack(record.data() + C::ReadErrorBlock.Offset);
  rec::PutU8(record.data(), C::Eject, BoolToEngineFlag(EjectAfterBurn));
  return CheckResult(Engine().CopyDisk(record.data()));
}

bool TDiscBurnerSDK::Erase(bool Fast, bool EjectAfterErase) {
  CheckActive();
  return CheckResult(Engine().Erase(BoolToEngineFlag(Fast), BoolToEngineFlag(EjectAfterErase)));
}

bool TDiscBurnerSDK::CloseSession(int32_t Index) {
  CheckActive();
  return CheckResult(Engine().CloseSession(Index));
}

bool TDiscBurnerSDK::Abort() {
  CheckActive();
  return CheckResult(Engine().Abort());
}

bool TDiscBurnerSDK::SetImageFilePath(const String& Path) {
  CheckActive();
  return CheckResult(Engine().SetImageFilePath(Path.c_str()));
}

// No events are raised while the engine's own dialog runs.
bool TDiscBurnerSDK::RunDialog(const std::function<int32_t()>& dialog) {
  int32_t result;
  {
    FExecutingStdDialog = true;
    TScopeExit dialogEnded([this] { FExecutingStdDialog = false; });
    result = dialog();
  }
  return CheckResult(result);
}

bool TDiscBurnerSDK::EraseDialog(const String& Title) {
  CheckActive();
  return RunDialog([&] { return Engine().EraseDialog(Title.c_str()); });
}

bool TDiscBurnerSDK::BurnDialog(bool AutoRun, bool OpenSettings, bool ViewSettings, const String& Title,
                                const String& ISOFilePath) {
  CheckActive();
  return RunDialog([&] {
    return Engine().BurnDialog(BoolToEngineFlag(AutoRun), BoolToEngineFlag(OpenSettings),
                               BoolToEngineFlag(ViewSettings), Title.c_str(), ISOFilePath.c_str());
  });
}

// No bound export serves it, so it reports the missing function without
// asking an engine that may not be loaded.
bool TDiscBurnerSDK::SaveLogToFile(const String&) {
  FLastError = SDK_DLL_STRUCTURE;
  return false;
}

bool TDiscBurnerSDK::Verify() {
  CheckActive();
  uint8_t verify = 0;
  Engine().GetVerify(&verify);
  return verify == 1;
}

void TDiscBurnerSDK::SetVerify(bool value) {
  CheckActive();
  Engine().SetVerify(BoolToEngineFlag(value));
}

double TDiscBurnerSDK::ImageSize() {
  CheckActive();
  FLastError = 0;
  double size = 0;
  Engine().GetImageSize(&size);
  return size;
}

TImageTypes TDiscBurnerSDK::PossibleImageTypes() {
  CheckActive();
  int32_t flags = 0;
  TImageTypes types;
  if (Engine().GetPossibleImageFormats(&flags) != 0) return types;
  if (flags & 1) types.Include(ffISO);
  if (flags & 2) types.Include(ffBin);
  return types;
}
