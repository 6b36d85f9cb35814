// TDiscBurnerSDK: engine callbacks and the hidden window that turns them
// into events on the interface thread.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

namespace rec = engine_records;

namespace {
String TextOf(EngineText text) { return text != nullptr ? String(text) : String(); }

struct TInfoTextEventData {
  String InfoText;
  TInfoTextLevel Level;
};
struct TProcessEventData {
  float Percent, DeviceBuffer, Cache;
  double BytesWritten, ImageSize;
};
struct TBurnFileEventData {
  String FileName;
};
struct TEraseDoneEventData {
  String Error;
};
struct TBurnDoneEventData {
  String Error;
};
struct TAudioDecodeDoneEventData {
  String FileName, Error;
  int32_t ErrorCode;
};
struct TVideoScannerEventData {
  float Percent;
  String FileName;
};
struct TVideoScanDoneEventData {
  String FileName, Error;
  int32_t ErrorCode;
  TVideoFormat CurrentFormat;
};
struct TVerifyFileEventData {
  String FileName;
};
struct TVerifyErrorEventData {
  String FileName, Error;
};
struct TRawDataEventData {
  int32_t LBA;
  void* Buffer;
  int32_t BufferSize;
  int32_t Read;
  int32_t ReturnCode;
};

TVideoFormat UnpackVideoFormat(const uint8_t* r) {
  namespace V = rec::video_format;
  TVideoFormat format;
  if (r == nullptr) return format;
  format.Useable = rec::GetU8(r, V::Useable) == 1;
  format.Width = rec::GetI32(r, V::Width);
  format.Height = rec::GetI32(r, V::Height);
  format.BitRate = rec::GetI32(r, V::BitRate);
  format.FPS = rec::GetF64(r, V::Fps);
  format.AspectRatio = EngineEnum(rec::GetU8(r, V::AspectRatio), arUnknown);
  format.Playtime = rec::GetI32(r, V::PlayTime);
  return format;
}

template <typename T>
const T& Data(WPARAM data) {
  return *reinterpret_cast<const T*>(data);
}

template <typename T>
std::shared_ptr<void> CopyOf(const void* data) {
  return std::make_shared<T>(*static_cast<const T*>(data));
}

// A raw-data record with a sector of its own for the handler to fill: a handler still running
// once its sender is let go fills this, never the engine's buffer, which the ended job has freed.
struct TRawDataCopy {
  TRawDataEventData Event;
  std::vector<uint8_t> Sector;
};

std::shared_ptr<void> RawDataCopyOf(const void* data) {
  const auto& original = *static_cast<const TRawDataEventData*>(data);
  auto copy = std::make_shared<TRawDataCopy>(TRawDataCopy{original, {}});
  if (original.Buffer != nullptr && original.BufferSize > 0) {
    const auto* bytes = static_cast<const uint8_t*>(original.Buffer);
    copy->Sector.assign(bytes, bytes + original.BufferSize);
    copy->Event.Buffer = copy->Sector.data();
  }
  return {copy, &copy->Event};
}

// The handler's answers and its sector, into the engine's record and buffer.
void TakeRawDataAnswer(void* data, const void* answered) {
  auto& original = *static_cast<TRawDataEventData*>(data);
  const auto& answer = *static_cast<const TRawDataEventData*>(answered);
  original.Read = answer.Read;
  original.ReturnCode = answer.ReturnCode;
  if (answer.Buffer != original.Buffer)
    std::copy_n(static_cast<const uint8_t*>(answer.Buffer), answer.BufferSize, static_cast<uint8_t*>(original.Buffer));
}

// The record lives on its sender's stack, which a held event or a let-go sender leaves: the event
// is raised from a copy. Null for an event without a record.
std::shared_ptr<void> EventCopy(UINT message, const void* data) {
  switch (message) {
    case WM_SDK_INFOTEXT: return CopyOf<TInfoTextEventData>(data);
    case WM_SDK_PROCESS: return CopyOf<TProcessEventData>(data);
    case WM_SDK_BURNFILE: return CopyOf<TBurnFileEventData>(data);
    case WM_SDK_ERASEDONE: return CopyOf<TEraseDoneEventData>(data);
    case WM_SDK_BURNDONE: return CopyOf<TBurnDoneEventData>(data);
    case WM_SDK_AUDIODECODEDONE: return CopyOf<TAudioDecodeDoneEventData>(data);
    case WM_SDK_VIDEOSCANNER: return CopyOf<TVideoScannerEventData>(data);
    case WM_SDK_VIDEOSCANDONE: return CopyOf<TVideoScanDoneEventData>(data);
    case WM_SDK_VERIFYFILE: return CopyOf<TVerifyFileEventData>(data);
    case WM_SDK_VERIFYERROR: return CopyOf<TVerifyErrorEventData>(data);
    case WM_SDK_VERIFYDONE: return CopyOf<int32_t>(data);
    case WM_SDK_RAWDATA: return RawDataCopyOf(data);
    default: return nullptr;
  }
}
}  // namespace

// The engine's entry points; the user value is the component.
struct TEngineCallbacks {
  static TDiscBurnerSDK& Sdk(void* user) { return *static_cast<TDiscBurnerSDK*>(user); }
  // A marshalled event is sent only when it can be raised.
  template <typename Handler>
  static bool Wanted(TDiscBurnerSDK& sdk, const Handler& handler) {
    return !sdk.FExecutingStdDialog && static_cast<bool>(handler);
  }

  static void InfoText(EngineText text, int32_t level, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnInfoText) || level > sdk.FInfoTextLevel || level < 0) return;
    TInfoTextEventData data{TextOf(text), static_cast<TInfoTextLevel>(level)};
    sdk.SendEventMessage(WM_SDK_INFOTEXT, &data);
  }
  static void Process(float percent, float deviceBuffer, float cache, double bytesWritten, double imageSize,
                      void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnProcess)) return;
    TProcessEventData data{percent, deviceBuffer, cache, bytesWritten, imageSize};
    sdk.SendEventMessage(WM_SDK_PROCESS, &data);
  }
  static void BurnFile(EngineText fileName, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnBurnFile)) return;
    TBurnFileEventData data{TextOf(fileName)};
    sdk.SendEventMessage(WM_SDK_BURNFILE, &data);
  }
  static void EraseDone(EngineText error, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnEraseDone)) return;
    TEraseDoneEventData data{TextOf(error)};
    sdk.SendEventMessage(WM_SDK_ERASEDONE, &data);
  }
  static void Finalize(void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (Wanted(sdk, sdk.OnFinalize)) sdk.SendEventMessage(WM_SDK_FINALIZE, nullptr);
  }
  static void BurnDone(EngineText error, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnBurnDone)) return;
    TBurnDoneEventData data{TextOf(error)};
    sdk.SendEventMessage(WM_SDK_BURNDONE, &data);
  }
  static void JobDone(void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (Wanted(sdk, sdk.OnJobDone)) sdk.SendEventMessage(WM_SDK_JOBDONE, nullptr);
  }
  static void AudioDecodeDone(EngineText fileName, EngineText error, int32_t errorCode, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnAudioDecodeDone)) return;
    TAudioDecodeDoneEventData data{TextOf(fileName), TextOf(error), errorCode};
    sdk.SendEventMessage(WM_SDK_AUDIODECODEDONE, &data);
  }
  static void VideoScanner(float percent, EngineText fileName, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnVideoScanner)) return;
    TVideoScannerEventData data{percent, TextOf(fileName)};
    sdk.SendEventMessage(WM_SDK_VIDEOSCANNER, &data);
  }
  static void VideoScanDone(EngineText fileName, EngineText error, int32_t errorCode, EngineRecord format, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnVideoScanDone)) return;
    TVideoScanDoneEventData data{TextOf(fileName), TextOf(error), errorCode, UnpackVideoFormat(format)};
    sdk.SendEventMessage(WM_SDK_VIDEOSCANDONE, &data);
  }
  static void StartVerify(void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (Wanted(sdk, sdk.OnStartVerify)) sdk.SendEventMessage(WM_SDK_STARTVERIFY, nullptr);
  }
  static void VerifyFile(EngineText fileName, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnVerifyFile)) return;
    TVerifyFileEventData data{TextOf(fileName)};
    sdk.SendEventMessage(WM_SDK_VERIFYFILE, &data);
  }
  static void VerifyError(EngineText fileName, EngineText error, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnVerifyError)) return;
    TVerifyErrorEventData data{TextOf(fileName), TextOf(error)};
    sdk.SendEventMessage(WM_SDK_VERIFYERROR, &data);
  }
  static void VerifyDone(int32_t numErrors, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnVerifyDone)) return;
    int32_t data = numErrors;
    sdk.SendEventMessage(WM_SDK_VERIFYDONE, &data);
  }
  static int32_t RawData(int32_t lba, void* buffer, int32_t bufferSize, int32_t* read, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnRawData)) return 0;
    TRawDataEventData data{lba, buffer, bufferSize, read != nullptr ? *read : 0, 0};
    sdk.SendEventMessage(WM_SDK_RAWDATA, &data);
    if (read != nullptr) *read = data.Read;
    return data.ReturnCode;
  }

  // Raised at once on the engine's thread.
  static void AddFile(EngineText fullPath, EngineText jolietName, EngineText isoName, EngineText udfName,
                      double dateTime, double fileSize, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnAddFile)) return;
    Fire(sdk.OnAddFile, &sdk, TextOf(fullPath), TextOf(jolietName), TextOf(isoName), TextOf(udfName), dateTime,
         fileSize);
  }
  static void CreateDir(EngineText fullName, EngineText jolietName, EngineText isoName, EngineText udfName,
                        void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnCreateDir)) return;
    Fire(sdk.OnCreateDir, &sdk, TextOf(fullName), TextOf(jolietName), TextOf(isoName), TextOf(udfName));
  }
  static void RemoveFile(EngineText fullPath, EngineText destinationPath, EngineText file, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!Wanted(sdk, sdk.OnRemoveFile)) return;
    Fire(sdk.OnRemoveFile, &sdk, TextOf(fullPath), TextOf(destinationPath), TextOf(file));
  }
  static int32_t CompareFiles(EngineRecord entry1, EngineRecord entry2, void* user) {
    TDiscBurnerSDK& sdk = Sdk(user);
    if (!sdk.OnCompareFilesForArrangement || entry1 == nullptr || entry2 == nullptr) return 0;
    bool firstGoesBefore = false;
    Fire(sdk.OnCompareFilesForArrangement, &sdk, EngineEntryToFileEntry(entry1), EngineEntryToFileEntry(entry2),
         firstGoesBefore);
    return firstGoesBefore ? -1 : 0;
  }
};

void TDiscBurnerSDK::RegisterCallbacks() {
  using C = TEngineCallbacks;
  TEngineExports& e = Engine();
  e.SetInfoTextEventCallback(&C::InfoText, ilHighDebug, this);
  e.SetProcessEventCallback(&C::Process, this);
  e.SetBurnFileEventCallback(&C::BurnFile, this);
  e.SetEraseDoneEventCallback(&C::EraseDone, this);
  e.SetFinalizeEventCallback(&C::Finalize, this);
  e.SetBurnDoneEventCallback(&C::BurnDone, this);
  e.SetJobDoneEventCallback(&C::JobDone, this);
  e.SetAddFileEventCallback(&C::AddFile, this);
  e.SetCreateDirEventCallback(&C::CreateDir, this);
  e.SetRemoveFileEventCallback(&C::RemoveFile, this);
  e.SetAudioDecodeDoneEventCallback(&C::AudioDecodeDone, this);
  e.SetVideoScannerEventCallback(&C::VideoScanner, this);
  e.SetVideoScanDoneEventCallback(&C::VideoScanDone, this);
  e.SetStartVerifyEventCallback(&C::StartVerify, this);
  e.SetVerifyFileEventCallback(&C::VerifyFile, this);
  e.SetVerifyErrorEventCallback(&C::VerifyError, this);
  e.SetVerifyDoneEventCallback(&C::VerifyDone, this);
  e.SetRAWDataEventCallback(&C::RawData, this);
  e.SetCompareFilesForArrangementEventCallback(&C::CompareFiles, this);
}

// An event an engine's thread waits on: its record's copy, whether the interface thread has
// taken it to raise and has answered it, or whether its sender was let go unanswered.
struct TDiscBurnerSDK::TSentEvent {
  UINT Message;
  std::shared_ptr<void> Copy;
  bool Taken = false, Answered = false, LetGo = false;
};

// The engine's thread waits until the handler has run, which keeps what the handler sees in step
// with the job. A handler that frees this (or deactivates it) lets the wait go at once, so the
// job ends and lets go of its drive before the engine goes.
void TDiscBurnerSDK::SendEventMessage(UINT message, void* data) {
  // A call's thread never waits for the interface thread, which may be waiting for the lock it holds.
  if (HoldEvent(message, reinterpret_cast<WPARAM>(data))) return;
  if (GetWindowThreadProcessId(FMessageWindow, nullptr) == GetCurrentThreadId()) {
    SendMessage(FMessageWindow, message, reinterpret_cast<WPARAM>(data), 0);
    return;
  }
  auto sent = std::make_shared<TSentEvent>(TSentEvent{message, EventCopy(message, data)});
  {
    const std::lock_guard lock(FHeldLock);
    if (FSendersLetGo) return;
    FSentEvents.push_back(sent);
  }
  PostMessage(FMessageWindow, WM_SDK_SENTEVENTS, 0, 0);
  std::unique_lock lock(FHeldLock);
  FSentAnswered.wait(lock, [&sent] { return sent->Answered || sent->LetGo; });
  // Raw data is answered by its handler; one let go may still be running, and answers nothing.
  if (message == WM_SDK_RAWDATA && !sent->LetGo) TakeRawDataAnswer(data, sent->Copy.get());
}

void TDiscBurnerSDK::RaiseSentEvents() {
  for (;;) {
    std::shared_ptr<TSentEvent> sent;
    {
      const std::lock_guard lock(FHeldLock);
      const auto waiting = std::ranges::find_if(FSentEvents, [](const auto& event) { return !event->Taken; });
      if (waiting == FSentEvents.end()) return;
      sent = *waiting;
      sent->Taken = true;
    }
    const TGuard<TDiscBurnerSDK> self(this);
    // A handler that threw has run all the same; one that freed this let the sender go then.
    const TScopeExit answer([&self, &sent] {
      if (self) self->AnswerSentEvent(*sent);
    });
    if (!RaiseOrHold(sent->Message, reinterpret_cast<WPARAM>(sent->Copy.get()))) return;
  }
}

void TDiscBurnerSDK::AnswerSentEvent(TSentEvent& sent) {
  {
    const std::lock_guard lock(FHeldLock);
    sent.Answered = true;
    std::erase_if(FSentEvents, [&sent](const auto& waiting) { return waiting.get() == &sent; });
  }
  FSentAnswered.notify_all();
}

void TDiscBurnerSDK::LetEventSendersGo() {
  {
    const std::lock_guard lock(FHeldLock);
    FSendersLetGo = true;
    for (const std::shared_ptr<TSentEvent>& sent : FSentEvents) sent->LetGo = true;
    FSentEvents.clear();
  }
  FSentAnswered.notify_all();
}

void TDiscBurnerSDK::MessageWindowProc(TMessage& message) {
  if (message.Msg >= WM_SDK_INFOTEXT && message.Msg <= WM_SDK_RAWDATA) {
    RaiseOrHold(message.Msg, message.WParam);
  } else if (message.Msg == WM_SDK_SENTEVENTS) {
    RaiseSentEvents();
  } else if (message.Msg == WM_SDK_HELDEVENTS) {
    RaiseHeldEvents();
  } else if (message.Msg != WM_SDK_CALLENDED)
    message.Result = DefWindowProc(FMessageWindow, message.Msg, message.WParam, message.LParam);
}

// Held only while a call runs: otherwise the engine's thread waits for its handler as ever, which
// keeps what the handler sees in step with the job. Raw data is answered by its handler, so it is
// raised at once even while a call runs.
// Sent before a call began, it arrives while the call runs; else the events held come first.
// False when a handler freed this.
bool TDiscBurnerSDK::RaiseOrHold(UINT message, WPARAM data) {
  if (HoldEvent(message, data)) return true;
  return RaiseHeldEvents() && DispatchEventMessage(message, data);
}

bool TDiscBurnerSDK::HoldEvent(UINT message, WPARAM data) {
  if (message == WM_SDK_RAWDATA) return false;
  const std::lock_guard lock(FHeldLock);
  if (FCallsOut == 0) return false;
  FHeldEvents.push_back([this, message, copy = EventCopy(message, reinterpret_cast<const void*>(data))] {
    return DispatchEventMessage(message, reinterpret_cast<WPARAM>(copy.get()));
  });
  return true;
}

bool TDiscBurnerSDK::DispatchEventMessage(UINT message, WPARAM data) {
  switch (message) {
    case WM_SDK_INFOTEXT: {
      const auto& d = Data<TInfoTextEventData>(data);
      return Fire(OnInfoText, this, d.InfoText, d.Level);
    }
    case WM_SDK_PROCESS: {
      const auto& d = Data<TProcessEventData>(data);
      return Fire(OnProcess, this, d.Percent, d.DeviceBuffer, d.Cache, d.BytesWritten, d.ImageSize);
    }
    case WM_SDK_BURNFILE: return Fire(OnBurnFile, this, Data<TBurnFileEventData>(data).FileName);
    case WM_SDK_ERASEDONE: return Fire(OnEraseDone, this, Data<TEraseDoneEventData>(data).Error);
    case WM_SDK_FINALIZE: return Fire(OnFinalize, this);
    case WM_SDK_BURNDONE: return Fire(OnBurnDone, this, Data<TBurnDoneEventData>(data).Error);
    case WM_SDK_JOBDONE: return Fire(OnJobDone, this);
    case WM_SDK_AUDIODECODEDONE: {
      const auto& d = Data<TAudioDecodeDoneEventData>(data);
      return Fire(OnAudioDecodeDone, this, d.FileName, d.Error, d.ErrorCode);
    }
    case WM_SDK_VIDEOSCANNER: {
      const auto& d = Data<TVideoScannerEventData>(data);
      return Fire(OnVideoScanner, this, d.Percent, d.FileName);
    }
    case WM_SDK_VIDEOSCANDONE: {
      const auto& d = Data<TVideoScanDoneEventData>(data);
      return Fire(OnVideoScanDone, this, d.FileName, d.Error, d.ErrorCode, d.CurrentFormat);
    }
    case WM_SDK_STARTVERIFY: return Fire(OnStartVerify, this);
    case WM_SDK_VERIFYFILE: return Fire(OnVerifyFile, this, Data<TVerifyFileEventData>(data).FileName);
    case WM_SDK_VERIFYERROR: {
      const auto& d = Data<TVerifyErrorEventData>(data);
      return Fire(OnVerifyError, this, d.FileName, d.Error);
    }
    case WM_SDK_VERIFYDONE: return Fire(OnVerifyDone, this, Data<int32_t>(data));
    case WM_SDK_RAWDATA: {
      auto& d = *reinterpret_cast<TRawDataEventData*>(data);
      return Fire(OnRawData, this, d.LBA, d.Buffer, d.BufferSize, d.Read, d.ReturnCode);
    }
    default: return true;
  }
}
