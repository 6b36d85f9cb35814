// Initialisation, texts, engine settings and callback registration.
#include <optional>
#include <string>
#include <utility>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/ExportSupport.h"
#include "qelvaron/IsoBuilder.h"

using namespace qel;

namespace {

template <typename F>
int32_t Register(Registered<F> Callbacks::*slot, F function, void* user) {
  return WithEngine([&](Engine& engine) {
    engine.Registered().*slot = {function, user};
    return cdOk;
  });
}

// Ends the current initialisation, if any. The lock is let go before the job
// is stopped: a job's callback handler may be calling an export right now.
void ShutDownEngine() {
  std::unique_ptr<Engine> engine;
  {
    ExportTicket ticket;
    std::lock_guard lock(EngineMutex());
    EngineFreeing freeing(ticket);
    engine = std::move(CurrentEngine());
  }
  if (engine) engine->Jobs().ShutDown();
}

// The media folder made or checked through a bounded call of `wait`: it may lie on a share that
// stopped answering, and Abort then ends the wait (code 33). A folder named by a configuration line
// is the configuration's fault; the default one is the disk's.
int32_t MakeMediaFolderOf(const JobControl& wait, const DriveConfig& config) {
  const std::optional<std::pair<bool, std::string>> made = BoundedCall(wait, [config] {
    std::string error;
    const bool usable = MakeMediaFolder(config, error);
    return std::make_pair(usable, error);
  });
  if (!made) return cdAborted;
  if (made->first) return cdOk;
  const int32_t code = config.MediaFolderLine > 0 ? cdDriveConfig : cdIoError;
  SetCodeDetail(code, FileNameToString(made->second));
  return code;
}

}  // namespace

// A second initialisation starts afresh, as the library may stay loaded
// between uses.
QEL_EXPORT int32_t Initialize(int32_t aspiType, uint8_t imageDevice) {
  QEL_JOURNAL("Initialize", aspiType, imageDevice);
  AnchorJournal();
  ShutDownEngine();
  // An Abort waiting meanwhile (this one may wait on a share) learns when the engine is free, as
  // from any export: the job started first by the new engine is the caller's.
  ExportTicket ticket;
  std::lock_guard lock(EngineMutex());
  EngineFreeing freeing(ticket);
  std::unique_ptr<Engine>& engine = CurrentEngine();
  DriveConfig config;
  std::string error;
  if (!LoadDriveConfig(config, error)) {
    SetCodeDetail(cdDriveConfig, FileNameToString(error));
    return cdDriveConfig;
  }
  // The looks at the media folder and at the pseudo-drives' files are bounded calls of this wait.
  SourceWait wait(WaitFor::Read);
  ExportWaitScope scope(wait.Control());
  if (const int32_t code = MakeMediaFolderOf(wait.Control(), config); code != cdOk) return code;
  SetCodeDetail(cdIoError, u"");
  try {
    InitIsoLibrary();
    engine = std::make_unique<Engine>(config, imageDevice != 0);
    engine->Settings().AspiType = aspiType;
  } catch (const std::exception&) {
    return cdIoError;
  }
  SetCodeDetail(cdDriveConfig, u"");
  return cdOk;
}

QEL_EXPORT int32_t DeInitialize() {
  QEL_JOURNAL("DeInitialize");
  ShutDownEngine();
  return cdOk;
}

QEL_EXPORT int32_t ForceDeInitialize() {
  QEL_JOURNAL("ForceDeInitialize");
  return DeInitialize();
}

// Works without an initialised engine, so a failed initialisation can be explained.
QEL_EXPORT int32_t GetText(int32_t code, char16_t* buffer, int32_t* length) {
  QEL_JOURNAL("GetText", code, static_cast<const void*>(buffer), length != nullptr ? *length : 0);
  if (buffer == nullptr || length == nullptr || *length <= 0) return cdBadParameter;
  std::u16string text = DetailedCodeText(code);
  CopyText(text, buffer, static_cast<std::size_t>(*length));
  *length = static_cast<int32_t>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(*length - 1)));
  return cdOk;
}

QEL_EXPORT int32_t GetErrorDeviceName(char16_t* buffer, int32_t length) {
  QEL_JOURNAL("GetErrorDeviceName", static_cast<const void*>(buffer), length);
  if (buffer == nullptr || length <= 0) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    CopyText(engine.ErrorDevice(), buffer, static_cast<std::size_t>(length));
    return cdOk;
  });
}

QEL_EXPORT int32_t SetTmpPath(const char16_t* path) {
  QEL_JOURNAL("SetTmpPath", TextArg{path});
  return WithEngine([&](Engine& engine) {
    engine.Settings().TmpPath = TextOf(path);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetTmpPath(char16_t* buffer, int32_t length) {
  QEL_JOURNAL("GetTmpPath", static_cast<const void*>(buffer), length);
  return WithEngine([&](Engine& engine) {
    CopyText(engine.Settings().TmpPath, buffer, static_cast<std::size_t>(std::max(length, 0)));
    return cdOk;
  });
}

// The engine speaks English only; a language file is remembered but not read.
QEL_EXPORT int32_t SetLanguage(const char16_t* language, const char16_t* languageFile) {
  QEL_JOURNAL("SetLanguage", TextArg{language}, TextArg{languageFile});
  return WithEngine([&](Engine& engine) {
    engine.Settings().Language = TextOf(language);
    engine.Settings().LanguageFile = TextOf(languageFile);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetLanguage(char16_t* buffer, int32_t length) {
  QEL_JOURNAL("GetLanguage", static_cast<const void*>(buffer), length);
  return WithEngine([&](Engine& engine) {
    CopyText(engine.Settings().Language, buffer, static_cast<std::size_t>(std::max(length, 0)));
    return cdOk;
  });
}

QEL_EXPORT int32_t EnableImageDevice(uint8_t enable) {
  QEL_JOURNAL("EnableImageDevice", enable);
  return WithEngine([&](Engine& engine) {
    engine.Drives().SetImageDevice(enable != 0);
    return cdOk;
  });
}

QEL_EXPORT int32_t EnableMCNDisabling(uint8_t enable) {
  QEL_JOURNAL("EnableMCNDisabling", enable);
  return WithEngine([&](Engine& engine) {
    engine.Settings().McnDisabling = enable != 0;
    return cdOk;
  });
}

QEL_EXPORT int32_t SetASPI(int32_t aspiType) {
  QEL_JOURNAL("SetASPI", aspiType);
  return WithEngine([&](Engine& engine) {
    engine.Settings().AspiType = aspiType;
    return cdOk;
  });
}

QEL_EXPORT int32_t GetASPI(int32_t* aspiType) {
  QEL_JOURNAL("GetASPI", static_cast<const void*>(aspiType));
  return WithEngine([&](Engine& engine) {
    if (aspiType == nullptr) return cdBadParameter;
    *aspiType = engine.Settings().AspiType;
    return cdOk;
  });
}

QEL_EXPORT int32_t SetVerify(uint8_t verify) {
  QEL_JOURNAL("SetVerify", verify);
  return WithEngine([&](Engine& engine) {
    engine.Settings().Verify = verify != 0;
    return cdOk;
  });
}

QEL_EXPORT int32_t GetVerify(uint8_t* verify) {
  QEL_JOURNAL("GetVerify", static_cast<const void*>(verify));
  return WithEngine([&](Engine& engine) {
    if (verify == nullptr) return cdBadParameter;
    *verify = engine.Settings().Verify ? 1 : 0;
    return cdOk;
  });
}

QEL_EXPORT int32_t ResetCallbacks() {
  QEL_JOURNAL("ResetCallbacks");
  return WithEngine([&](Engine& engine) {
    engine.Registered() = Callbacks{};
    return cdOk;
  });
}

QEL_EXPORT int32_t SetInfoTextEventCallback(QelInfoTextCallback callback, int32_t level, void* user) {
  QEL_JOURNAL("SetInfoTextEventCallback", reinterpret_cast<const void*>(callback), level, user);
  return WithEngine([&](Engine& engine) {
    engine.Registered().InfoText = {callback, user};
    engine.Registered().InfoTextLevel = level;
    return cdOk;
  });
}

#define QEL_REGISTRATION(exportName, slot, type)                             \
  QEL_EXPORT int32_t exportName(type callback, void* user) {                 \
    QEL_JOURNAL(#exportName, reinterpret_cast<const void*>(callback), user); \
    return Register<type>(&Callbacks::slot, callback, user);                 \
  }

QEL_REGISTRATION(SetProcessEventCallback, Process, QelProcessCallback)
QEL_REGISTRATION(SetBurnFileEventCallback, BurnFile, QelTextCallback)
QEL_REGISTRATION(SetEraseDoneEventCallback, EraseDone, QelTextCallback)
QEL_REGISTRATION(SetFinalizeEventCallback, Finalize, QelNotifyCallback)
QEL_REGISTRATION(SetBurnDoneEventCallback, BurnDone, QelTextCallback)
QEL_REGISTRATION(SetJobDoneEventCallback, JobDone, QelNotifyCallback)
QEL_REGISTRATION(SetAddFileEventCallback, AddFile, QelAddFileCallback)
QEL_REGISTRATION(SetCreateDirEventCallback, CreateDir, QelCreateDirCallback)
QEL_REGISTRATION(SetRemoveFileEventCallback, RemoveFile, QelRemoveFileCallback)
QEL_REGISTRATION(SetAudioDecodeDoneEventCallback, AudioDecodeDone, QelAudioDecodeDoneCallback)
QEL_REGISTRATION(SetVideoScannerEventCallback, VideoScanner, QelVideoScannerCallback)
QEL_REGISTRATION(SetVideoScanDoneEventCallback, VideoScanDone, QelVideoScanDoneCallback)
QEL_REGISTRATION(SetStartVerifyEventCallback, StartVerify, QelNotifyCallback)
QEL_REGISTRATION(SetVerifyFileEventCallback, VerifyFile, QelTextCallback)
QEL_REGISTRATION(SetVerifyErrorEventCallback, VerifyError, QelVerifyErrorCallback)
QEL_REGISTRATION(SetVerifyDoneEventCallback, VerifyDone, QelVerifyDoneCallback)
QEL_REGISTRATION(SetRAWDataEventCallback, RawData, QelRawDataCallback)
QEL_REGISTRATION(SetCompareFilesForArrangementEventCallback, CompareFiles, QelCompareFilesCallback)
