// TDiscBurnerSDK: construction, activation, engine settings and errors.
#include "engine/DiscBurnerSDKMain.h"

#include <algorithm>
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "platform/classes/Published.h"
#include "platform/win/HiddenWindow.h"

namespace {
// True while some component owns the loaded engine; the export table is process-wide.
bool gEngineInUse = false;

// CheckResult makes its buffer one character longer than this and zeroes it, so a name that fills
// all 100 places still has an end.
constexpr int kErrorDeviceChars = 100;
constexpr int kLastErrorTextChars = 1024;
// A text that fills its buffer may go on (a long path it names): it is asked for again with more room, up to this.
constexpr int kLongestErrorTextChars = 65536;
constexpr int kTextChars = 1025;

// Without a zero in the buffer the search stops at its end, and the text is the whole capacity
// rather than a read past it.
String TextUpToZero(const char16_t* buffer, std::size_t capacity) {
  return String(buffer, std::find(buffer, buffer + capacity, u'\0'));
}
}  // namespace

TDiscBurnerSDK::TDiscBurnerSDK(TComponent* owner) : TComponent(owner) {
  FActive = false;
  FDLLName = DefaultDLLName();
  FInitASPIType = atInternal;
  FLastError = 0;
  FOptions = std::make_unique<TBurningOptions>(this);
  FISOInfo = std::make_unique<TISOInfo>(this);
  FBootInfo = std::make_unique<TBootInfo>(this);
  FUDFOptions = std::make_unique<TUDFOptions>(this);
  FDVDVideoOptions = std::make_unique<TDVDVideoOptions>(this);
  FCompressEncryptInfo = std::make_unique<TCompressEncryptInfo>(this);
  FReadErrorCorrectionParams = std::make_unique<TReadErrorCorrectionParams>();
  FMessageWindow = AllocateHWnd([this](TMessage& message) { MessageWindowProc(message); });
}

// The order matters. Calls still out run on threads that use this object, so they are ended first;
// the window goes next, and only then is the engine unloaded. At design time FActive is just a
// recorded property with no engine behind it, so there is nothing to unload.
TDiscBurnerSDK::~TDiscBurnerSDK() {
  EndCallsOut();
  DeallocateHWnd(FMessageWindow);
  FMessageWindow = nullptr;
  if (!IsDesigning() && FActive) DoActivate(false);
}

String TDiscBurnerSDK::DefaultDLLName() { return u"DiscSDKU32w.dll"; }

void TDiscBurnerSDK::Loaded() {
  TComponent::Loaded();
  if (IsDesigning() || !FActive) return;
  // While loading, SetActive only recorded the wish. The flag is taken back before the real start,
  // so it stays false if DoActivate fails or throws, and the destructor then does not unload an
  // engine that another component owns.
  FActive = false;
  FActive = DoActivate(true);
}

void TDiscBurnerSDK::SetActive(bool value) {
  FLastError = 0;
  if (value == FActive) return;
  if (IsDesigning() || IsLoading()) {
    FActive = value;
    return;
  }
  // FActive changes only after DoActivate succeeds; on failure it keeps its old value and
  // FLastError holds the reason.
  if (DoActivate(value)) FActive = value;
}

// Stopping always returns true. Starting returns false with FLastError set when the library cannot
// be loaded, bound or initialized, and throws when another component already holds the engine. The
// caller sets FActive, not this method.
bool TDiscBurnerSDK::DoActivate(bool value) {
  if (!value) {
    if (FAudioPlaying) {
      // Playback has to stop while the exports are still bound, since FreeEngineLibrary empties
      // the table.
      Engine().AudioFileStop();
      FAudioPlaying = false;
    }
    // A job's thread waiting on a handler would keep the job, and its drive, after the engine.
    LetEventSendersGo();
    FreeEngineLibrary();
    gEngineInUse = false;
    ForgetEngineState();
    return true;
  }
  if (gEngineInUse) throw EDiscBurnerSDK(u"Only one instance of TDiscBurnerSDK can be active at a time");
  switch (LoadEngineLibrary(FDLLName.c_str())) {
    case 1: FLastError = SDK_DLL_NOT_FOUND; return false;
    case 2: FLastError = SDK_DLL_STRUCTURE; return false;
    default: break;
  }
  int32_t result = Engine().Initialize(FInitASPIType, BoolToEngineFlag(FEnableImageDevice));
  if (result != 0) {
    // The code is saved before the library is unloaded. gEngineInUse is still false here, so a
    // later attempt is not refused.
    FLastError = result;
    FreeEngineLibrary();
    return false;
  }
  gEngineInUse = true;
  {
    // The engine's threads share this flag, hence the lock. It is cleared before
    // RegisterCallbacks, or events from the new engine would go unraised as if it were being shut
    // down.
    const std::lock_guard lock(FHeldLock);
    FSendersLetGo = false;
  }
  // From here the settings stored while inactive are handed to the engine. The Push methods are
  // called directly because FActive is still false, so CanPush would hold the setters back. The
  // results of the temporary path and the language do not stop the activation.
  PushTempPath();
  if (!FLanguageFile.empty() && !FLanguage.empty()) PushLanguage();
  PushImageDevice();
  PushMediaChangeNotification();
  RegisterCallbacks();
  UpdateBurnDevices();
  ApplyProjectType();
  return true;
}

// What belonged to the unloaded engine: counts, selections and the open session.
void TDiscBurnerSDK::ForgetEngineState() {
  FDeviceCount = 0;
  FBurnSpeedCount = 0;
  FReadSpeedCount = 0;
  FBurnDeviceCount = 0;
  FReadDevice = 0;
  // The handle is only dropped, not closed through the engine: DoActivate has already unloaded the
  // library by now.
  FSessionHandle.reset();
  FDiskSession = -1;
  FDirectoryContents.clear();
}

void TDiscBurnerSDK::CheckActive() {
  if (FActive) return;
  // Set before the throw, so that LastErrorText can explain the failure to whoever catches it.
  FLastError = SDK_NOT_INITIALIZED;
  throw EDiscBurnerSDK(u"TDiscBurnerSDK must be Active for this function");
}

// Keeps the code of the latest engine call, 0 included. The device name is fetched only on
// failure, so a success leaves the name of an earlier failure in place.
bool TDiscBurnerSDK::CheckResult(int32_t result) {
  FLastError = result;
  if (result != 0) {
    char16_t buffer[kErrorDeviceChars + 1] = {};
    if (Engine().GetErrorDeviceName(buffer, kErrorDeviceChars) == 0)
      FLastErrorDevice = TextUpToZero(buffer, kErrorDeviceChars);
    else FLastErrorDevice.clear();
  }
  return result == 0;
}

// The binding's own codes, 4096 to 4098, are answered first and without the engine, because they
// arise when no engine is available. Other codes need an active one.
String TDiscBurnerSDK::LastErrorText() const {
  switch (FLastError) {
    case SDK_NOT_INITIALIZED: return u"SDK DLL is not initialized";
    case SDK_DLL_NOT_FOUND: return u"SDK DLL file not found";
    case SDK_DLL_STRUCTURE: return u"Structure error in SDK DLL: functions not found";
    default: break;
  }
  // Success has no text, whatever the engine would say for code 0.
  if (FLastError == 0 || !FActive) return String();
  // Length goes in as the capacity and comes back as the text's length. A result of 1023 from 1024
  // places may be cut, so 2048 are tried next; a result of 1000 is returned at once. Doubling
  // reaches the limit of 65536 on the seventh try, whose text is returned even if full.
  for (int capacity = kLastErrorTextChars;; capacity *= 2) {
    std::vector<char16_t> buffer(static_cast<std::size_t>(capacity));
    int32_t length = capacity;
    if (Engine().GetText(FLastError, buffer.data(), &length) != 0) return String();
    // The engine keeps the last place for the ending zero: a text that took every other one was cut.
    if (length != capacity - 1 || capacity >= kLongestErrorTextChars)
      return String(buffer.data(), static_cast<std::size_t>(std::clamp(length, 0, capacity)));
  }
}

// The query goes through CheckResult, so it replaces FLastError, unlike LastErrorText. On failure
// the caller's text is left unchanged.
bool TDiscBurnerSDK::GetTextEx(int32_t textID, String& text) {
  CheckActive();
  char16_t buffer[kTextChars] = {};
  int32_t length = kTextChars;
  if (!CheckResult(Engine().GetText(textID, buffer, &length))) return false;
  text = TextUpToZero(buffer, kTextChars);
  return true;
}

String TDiscBurnerSDK::GetText(int32_t textID) {
  String text;
  return GetTextEx(textID, text) ? text : String();
}

// ---------------------------------------------------------------- engine settings

TASPIType TDiscBurnerSDK::ASPIType() const {
  if (!gEngineInUse) return FInitASPIType;
  int32_t value = 0;
  Engine().GetASPI(&value);
  // Only the low byte is used, and it is clamped to the range from atInternal to atFrogASPI before
  // the cast.
  return static_cast<TASPIType>(std::clamp<int32_t>(value & 0xFF, atInternal, atFrogASPI));
}

void TDiscBurnerSDK::WriteASPIType(TASPIType value) {
  if (gEngineInUse) Engine().SetASPI(value);
  else FInitASPIType = value;
}

bool TDiscBurnerSDK::SetASPIType(TASPIType aspiType) {
  CheckActive();
  return CheckResult(Engine().SetASPI(aspiType));
}

void TDiscBurnerSDK::SetEnableImageDevice(bool value) {
  FLastError = 0;
  if (value == FEnableImageDevice) return;
  FEnableImageDevice = value;
  if (CanPush()) PushImageDevice();
}

void TDiscBurnerSDK::SetTempPath(const String& value) {
  FLastError = 0;
  if (value == FTempPath) return;
  // Without a running engine the path is only stored; DoActivate pushes it later.
  if (!CanPush()) {
    FTempPath = value;
    return;
  }
  String previous = FTempPath;
  // PushTempPath reads the field, so the new value must be in place before the call. If the engine
  // refuses it, the old path returns and the property keeps matching what the engine last
  // accepted, while FLastError keeps the refusal.
  FTempPath = value;
  if (!PushTempPath()) FTempPath = previous;
}

void TDiscBurnerSDK::SetMediaChangeNotification(bool value) {
  FLastError = 0;
  if (value == FMediaChangeNotification) return;
  FMediaChangeNotification = value;
  if (CanPush()) PushMediaChangeNotification();
}

void TDiscBurnerSDK::SetLanguage(const String& value) {
  FLastError = 0;
  if (value == FLanguage) return;
  FLanguage = value;
  // A language is chosen from a language file, so without one the name is just stored until
  // SetLanguageFile or the next activation pushes both.
  if (CanPush() && !FLanguageFile.empty()) PushLanguage();
}

void TDiscBurnerSDK::SetLanguageFile(const String& value) {
  FLastError = 0;
  if (value == FLanguageFile) return;
  FLanguageFile = value;
  if (CanPush()) PushLanguage();
}

bool TDiscBurnerSDK::PushTempPath() { return CheckResult(Engine().SetTmpPath(FTempPath.c_str())); }

bool TDiscBurnerSDK::PushLanguage() {
  return CheckResult(Engine().SetLanguage(FLanguage.c_str(), FLanguageFile.c_str()));
}

void TDiscBurnerSDK::PushImageDevice() { Engine().EnableImageDevice(BoolToEngineFlag(FEnableImageDevice)); }

void TDiscBurnerSDK::PushMediaChangeNotification() {
  // The export switches the disabling on, the opposite of the property, hence the negation: a
  // property of false passes a flag of true.
  Engine().EnableMCNDisabling(BoolToEngineFlag(!FMediaChangeNotification));
}

// Each default given here equals the initial value of its field in the class, so the two must be
// changed together. Active may be read before the other properties, since SetActive only records
// it during loading and Loaded starts the engine afterwards.
KES_PUBLISHED_CPP(TDiscBurnerSDK) {
  using C = TDiscBurnerSDK;
  b.Property(u"Active", &C::Active, &C::SetActive).Default(false);
  b.Property(u"DLLName", &C::DLLName, &C::SetDLLName).Stored(&C::DLLNameDiffersFromDefault);
  b.Property(u"InitASPIType", &C::InitASPIType, &C::SetInitASPIType).Default(atInternal);
  b.Property(u"ASPIType", &C::ASPIType, &C::WriteASPIType).Default(atInternal);
  b.Property(u"EnableImageDevice", &C::EnableImageDevice, &C::SetEnableImageDevice).Default(false);
  b.Property(u"TempPath", &C::TempPath, &C::SetTempPath);
  b.Property(u"InfoTextLevel", &C::InfoTextLevel, &C::SetInfoTextLevel).Default(ilInfo);
  b.Property(u"MediaChangeNotification", &C::MediaChangeNotification, &C::SetMediaChangeNotification).Default(false);
  b.Property(u"LanguageFile", &C::LanguageFile, &C::SetLanguageFile);
  b.Property(u"Language", &C::Language, &C::SetLanguage);
  b.Property(u"AutoGetDeviceInfo", &C::AutoGetDeviceInfo, &C::SetAutoGetDeviceInfo).Default(false);
  b.Property(u"BurningDevicesOnly", &C::BurningDevicesOnly, &C::SetBurningDevicesOnly).Default(false);
  b.Property(u"ProjectType", &C::ProjectType, &C::SetProjectType).Default(ptNone);
  b.Property(u"SessionToContinue", &C::SessionToContinue, &C::SetSessionToContinue).Default(-1);
  b.Property(u"Options", &C::Options, &C::SetOptions);
  b.Property(u"ISOInfo", &C::ISOInfo, &C::SetISOInfo);
  b.Property(u"BootInfo", &C::BootInfo, &C::SetBootInfo);
  b.Property(u"CompressEncryptInfo", &C::CompressEncryptInfo, &C::SetCompressEncryptInfo);
  b.Property(u"UDFOptions", &C::UDFOptions, &C::SetUDFOptions);
  b.Property(u"DVDVideoOptions", &C::DVDVideoOptions, &C::SetDVDVideoOptions);
  b.Property(u"ReadErrorCorrectionParams", &C::ReadErrorCorrectionParams, &C::SetReadErrorCorrectionParams);
  b.Property(u"OnInfoText", &C::OnInfoText, &C::OnInfoText);
  b.Property(u"OnGetDeviceInfo", &C::OnGetDeviceInfo, &C::OnGetDeviceInfo);
  b.Property(u"OnProcess", &C::OnProcess, &C::OnProcess);
  b.Property(u"OnBurnFile", &C::OnBurnFile, &C::OnBurnFile);
  b.Property(u"OnEraseDone", &C::OnEraseDone, &C::OnEraseDone);
  b.Property(u"OnFinalize", &C::OnFinalize, &C::OnFinalize);
  b.Property(u"OnBurnDone", &C::OnBurnDone, &C::OnBurnDone);
  b.Property(u"OnJobDone", &C::OnJobDone, &C::OnJobDone);
  b.Property(u"OnAddFile", &C::OnAddFile, &C::OnAddFile);
  b.Property(u"OnCreateDir", &C::OnCreateDir, &C::OnCreateDir);
  b.Property(u"OnRemoveFile", &C::OnRemoveFile, &C::OnRemoveFile);
  b.Property(u"OnAudioDecodeDone", &C::OnAudioDecodeDone, &C::OnAudioDecodeDone);
  b.Property(u"OnVideoScanner", &C::OnVideoScanner, &C::OnVideoScanner);
  b.Property(u"OnVideoScanDone", &C::OnVideoScanDone, &C::OnVideoScanDone);
  b.Property(u"OnStartVerify", &C::OnStartVerify, &C::OnStartVerify);
  b.Property(u"OnVerifyFile", &C::OnVerifyFile, &C::OnVerifyFile);
  b.Property(u"OnVerifyError", &C::OnVerifyError, &C::OnVerifyError);
  b.Property(u"OnVerifyDone", &C::OnVerifyDone, &C::OnVerifyDone);
  b.Property(u"OnRawData", &C::OnRawData, &C::OnRawData);
  b.Property(u"OnCompareFilesForArrangement", &C::OnCompareFilesForArrangement, &C::OnCompareFilesForArrangement);
}
