#pragma once
// The callbacks registered with the engine; the user value given at
// registration comes back as the last argument of every call.
#include <cstdint>

#include "engine/EngineInterface.h"

// The engine's names for the interface's callback types.
using QelInfoTextCallback = EngineInfoTextCallback;
using QelProcessCallback = EngineProcessCallback;
using QelTextCallback = EngineTextCallback;      // burn file, erase done, burn done, verify file
using QelNotifyCallback = EngineNotifyCallback;  // finalize, job done, start verify
using QelAddFileCallback = EngineAddFileCallback;
using QelCreateDirCallback = EngineCreateDirCallback;
using QelRemoveFileCallback = EngineRemoveFileCallback;
using QelAudioDecodeDoneCallback = EngineAudioDecodeDoneCallback;
using QelVideoScannerCallback = EngineVideoScannerCallback;
using QelVideoScanDoneCallback = EngineVideoScanDoneCallback;
using QelVerifyErrorCallback = EngineVerifyErrorCallback;
using QelVerifyDoneCallback = EngineVerifyDoneCallback;
using QelRawDataCallback = EngineRawDataCallback;
using QelCompareFilesCallback = EngineCompareFilesCallback;

namespace qel {

template <typename F>
struct Registered {
  F Function = nullptr;
  void* User = nullptr;
};

struct Callbacks {
  Registered<QelInfoTextCallback> InfoText;
  int32_t InfoTextLevel = 0;
  Registered<QelProcessCallback> Process;
  Registered<QelTextCallback> BurnFile, EraseDone, BurnDone, VerifyFile;
  Registered<QelNotifyCallback> Finalize, JobDone, StartVerify;
  Registered<QelAddFileCallback> AddFile;
  Registered<QelCreateDirCallback> CreateDir;
  Registered<QelRemoveFileCallback> RemoveFile;
  Registered<QelAudioDecodeDoneCallback> AudioDecodeDone;
  Registered<QelVideoScannerCallback> VideoScanner;
  Registered<QelVideoScanDoneCallback> VideoScanDone;
  Registered<QelVerifyErrorCallback> VerifyError;
  Registered<QelVerifyDoneCallback> VerifyDone;
  Registered<QelRawDataCallback> RawData;
  Registered<QelCompareFilesCallback> CompareFiles;
};

}  // namespace qel
