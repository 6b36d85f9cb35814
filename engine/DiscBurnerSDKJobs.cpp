// TDiscBurnerSDK: jobs, engine dialogs and job properties.
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"

namespace rec = engine_records;

// CheckActive throws EDiscBurnerSDK unless the component is active, so the null entries of an
// unbound export table are not reached. CheckResult then keeps the engine's code in FLastError and
// turns it into true for 0, false for anything else. The other job methods follow the same two
// steps.
bool TDiscBurnerSDK::Prepare() {
  CheckActive();
  return CheckResult(Engine().Prepare());
}

bool TDiscBurnerSDK::Burn() {
  CheckActive();
  return CheckResult(Engine().Burn());
}

// The options record goes as the engine holds it.
bool TDiscBurnerSDK::BurnISO(const String& filePath) {
  CheckActive();
  std::vector<uint8_t> options(rec::options::Size, 0);
  Engine().GetOptions(options.data());
  return CheckResult(Engine().BurnISO(filePath.c_str(), options.data()));
}

// The flag is not part of the record but travels as the export's second argument. Both paths are
// packed with the same limit of 259.
bool TDiscBurnerSDK::CreateImage(const String& imageFilePath, const String& secondPath, TFileFormat format, bool flag) {
  CheckActive();
  namespace C = rec::create_image_rec;
  std::vector<uint8_t> record(C::Size, 0);
  rec::PutText(record.data(), C::ImagePath, imageFilePath, 259);
  rec::PutText(record.data(), C::SecondPath, secondPath, 259);
  rec::PutU16(record.data(), C::Format.Offset, format);
  // The read error settings are packed from the live object at each call, so a change made to them
  // before the call takes effect.
  FReadErrorCorrectionParams->Pack(record.data() + C::ReadErrorBlock.Offset);
  return CheckResult(Engine().CreateImage(record.data(), BoolToEngineFlag(flag)));
}

bool TDiscBurnerSDK::CopyDisk(TWriteMethod writeMethod, TReadMode readMode, bool verifyAfterBurn, bool ejectAfterBurn) {
  CheckActive();
  namespace C = rec::copy_disk_rec;
  std::vector<uint8_t> record(C::Size, 0);
  rec::PutU8(record.data(), C::WriteMethod, writeMethod);
  rec::PutU8(record.data(), C::ReadMode, readMode);
  rec::PutU8(record.data(), C::Verify, BoolToEngineFlag(verifyAfterBurn));
  FReadErrorCorrectionParams->Pack(record.data() + C::ReadErrorBlock.Offset);
  rec::PutU8(record.data(), C::Eject, BoolToEngineFlag(ejectAfterBurn));
  return CheckResult(Engine().CopyDisk(record.data()));
}

bool TDiscBurnerSDK::Erase(bool fast, bool ejectAfterErase) {
  CheckActive();
  return CheckResult(Engine().Erase(BoolToEngineFlag(fast), BoolToEngineFlag(ejectAfterErase)));
}

bool TDiscBurnerSDK::CloseSession(int32_t index) {
  CheckActive();
  return CheckResult(Engine().CloseSession(index));
}

// While a call is out, success is told by the return value alone and FLastError stays as it was.
// CutCallsOut also marks those calls as cut, because an abort that arrives before the call has
// reached the engine would end nothing.
bool TDiscBurnerSDK::Abort() {
  // The call's thread writes the component's state: this thread touches none of it.
  if (CutCallsOut()) return Engine().Abort() == 0;
  CheckActive();
  return CheckResult(Engine().Abort());
}

bool TDiscBurnerSDK::SetImageFilePath(const String& path) {
  CheckActive();
  return CheckResult(Engine().SetImageFilePath(path.c_str()));
}

// No events are raised while the engine's own dialog runs.
bool TDiscBurnerSDK::RunDialog(const std::function<int32_t()>& dialog) {
  int32_t result;
  {
    FExecutingStdDialog = true;
    // The flag falls when the block is left, also when the dialog throws; otherwise events would
    // stay suppressed for good.
    TScopeExit dialogEnded([this] { FExecutingStdDialog = false; });
    result = dialog();
  }
  return CheckResult(result);
}

bool TDiscBurnerSDK::EraseDialog(const String& title) {
  CheckActive();
  return RunDialog([&] { return Engine().EraseDialog(title.c_str()); });
}

bool TDiscBurnerSDK::BurnDialog(bool autoRun, bool openSettings, bool viewSettings, const String& title,
                                const String& isoFilePath) {
  CheckActive();
  // Capturing by reference is sound here because RunDialog runs the function before it returns.
  return RunDialog([&] {
    return Engine().BurnDialog(BoolToEngineFlag(autoRun), BoolToEngineFlag(openSettings),
                               BoolToEngineFlag(viewSettings), title.c_str(), isoFilePath.c_str());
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
  // Just the value 1 counts as on: 0, which also stands if the engine writes nothing, and 2 both
  // give false.
  return verify == 1;
}

void TDiscBurnerSDK::SetVerify(bool value) {
  CheckActive();
  Engine().SetVerify(BoolToEngineFlag(value));
}

// The export's own result is not kept, so FLastError reads 0 afterwards and the size stays 0 when
// the engine writes none.
double TDiscBurnerSDK::ImageSize() {
  CheckActive();
  FLastError = 0;
  double size = 0;
  Engine().GetImageSize(&size);
  return size;
}

// Turns the engine's bit mask into a set: 3 gives ffISO and ffBin, 2 gives ffBin alone, and other
// bits are ignored. A failed query gives an empty set and leaves FLastError untouched.
TImageTypes TDiscBurnerSDK::PossibleImageTypes() {
  CheckActive();
  int32_t flags = 0;
  TImageTypes types;
  if (Engine().GetPossibleImageFormats(&flags) != 0) return types;
  if (flags & 1) types.Include(ffISO);
  if (flags & 2) types.Include(ffBin);
  return types;
}
